// The battle map layer's unit registry: the adders every spawn goes through, the two force
// lists, the lookups, and the start of a battle (the tutorial stages, the base camera, the
// stage's pre-built units).

#include <algorithm>

#include "Battle/MapLayerHelper.h"
#include "Common/Notifications.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Units/Battleship.h"

Battleship* MapLayerHelper::AddMyUnit(const kv::Vec2& tile, int shipId, bool useDefaults) {
  const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(shipId);
  if (!record) return nullptr;
  Battleship* ship = Battleship::create(record->typeId);
  if (!ship) return nullptr;
  ship->SetUnitDataFromSave(*record, useDefaults);
  ship->setPosition(TilePositionFromCood(tile));
  ship->SetIsControl(true);
  ship->SetIsMyForce(true);
  AddToMainNode(ship, 0);
  if (StageData::GetInstance()->IsShipBase(record)) ship->SetRotation(-90);
  Register(ship, true);
  m_myShipNum += 1;
  return ship;
}

Battleship* MapLayerHelper::AddMyUnit(const kv::Vec2& tile, const _SHIP_DATA& record) {
  Battleship* ship = Battleship::create(record.typeId);
  if (!ship) return nullptr;
  ship->SetUnitDataFromList(record, false);
  ship->setPosition(TilePositionFromCood(tile));
  ship->SetIsControl(true);
  ship->SetIsMyForce(true);
  AddToMainNode(ship, 0);
  if (StageData::GetInstance()->IsShipBase(&record)) ship->SetRotation(-90);
  Register(ship, true);
  m_myShipNum += 1;
  return ship;
}

Battleship* MapLayerHelper::AddEnemyUnit(const kv::Vec2& tile, const _SHIP_DATA& record,
                                         bool preBuilt) {
  Battleship* ship = Battleship::create(record.typeId);
  if (!ship) return nullptr;
  ship->SetUnitDataFromList(record, true);
  ship->setPosition(TilePositionFromCood(tile));
  ship->SetIsControl(false);
  ship->SetIsMyForce(false);
  // Periods are frames; fractions of a second stay valid.
  if (record.extra.size() >= 2 && record.extra[0] / 60.0f > 0 && record.extra[1] / 60.0f > 0)
    ship->SetEnableShipTransparency(true, record.extra[0] / 60.0f, record.extra[1] / 60.0f);
  ship->SetPreBuilt(preBuilt);
  AddToMainNode(ship, 0);
  if (record.extra.size() >= 3) ship->SetRotation(float(record.extra[2]));
  return Register(ship, false);
}

Battleship* MapLayerHelper::AddEnemyUnit(const EvilPath* route, const _SHIP_DATA& record,
                                         bool preBuilt) {
  if (!route || route->path.empty()) return nullptr;
  Battleship* ship = AddEnemyUnit(route->path.front(), record, preBuilt);
  if (ship) ship->MoveTo(route->path, false);
  return ship;
}

Battleship* MapLayerHelper::AddNpcUnit(const kv::Vec2& tile, const _SHIP_DATA& record) {
  Battleship* ship = Battleship::create(record.typeId);
  if (!ship) return nullptr;
  ship->SetUnitDataFromList(record, false);
  ship->setPosition(TilePositionFromCood(tile));
  ship->SetIsControl(false);
  ship->SetIsMyForce(true);
  AddToMainNode(ship, 0);
  if (!record.extra.empty()) ship->SetRotation(float(record.extra[0]));
  return Register(ship, true);
}

Battleship* MapLayerHelper::AddNpcUnit(const EvilPath* route, const _SHIP_DATA& record) {
  if (!route || route->path.empty()) return nullptr;
  Battleship* ship = AddNpcUnit(route->path.front(), record);
  if (ship && route->path.size() >= 2) ship->MoveTo(route->path, true);
  return ship;
}

void MapLayerHelper::RemoveUnitFromList(bool mine, Vehicle* unit) {
  UnitList& list = mine ? m_myForce : m_enemyForce;
  auto it = std::find(list.begin(), list.end(), unit);
  if (it == list.end()) return;
  list.erase(it);
  if (mine) {
    if (unit->IsMyForce() && unit->IsControl()) m_myShipNum -= 1;
    kv::NotificationCenter::getInstance()->postNotification(kNotificationUpdateBuyUnit, nullptr);
    RefreshLabelShipNum();
  }
}

Vehicle* MapLayerHelper::GetUnitByID(int id) const {
  if (id < 0) return nullptr;  // units default to -1
  for (Vehicle* unit : m_enemyForce)
    if (unit->GetID() == id) return unit;
  for (Vehicle* unit : m_myForce)
    if (unit->GetID() == id) return unit;
  return nullptr;
}

Vehicle* MapLayerHelper::GetUnitBySerial(uint32_t serial) const {
  for (const UnitList* list : {&m_myForce, &m_enemyForce})
    for (Vehicle* unit : *list)
      if (unit->GetBattleSerial() == serial) return unit;
  return nullptr;
}

bool MapLayerHelper::IsReachMaxShips() const { return m_maxShips <= m_myShipNum; }
int MapLayerHelper::GetMyShipNum() const { return m_myShipNum; }
int MapLayerHelper::GetMaxShips() const { return m_maxShips; }

void MapLayerHelper::SetIsUnitStateIconShow(int id, bool show) {
  if (Vehicle* unit = GetUnitByID(id)) unit->ShowStateIcon(show);
}

void MapLayerHelper::SetIsUnitHighlight(int id, bool on) {
  if (Vehicle* unit = GetUnitByID(id)) unit->ShowHighlight(on);
}

void MapLayerHelper::AllUnitStateIconShowOff() {
  for (const UnitList* list : {&m_myForce, &m_enemyForce})
    for (Vehicle* unit : *list) unit->ShowStateIcon(false);
}

void MapLayerHelper::AllUnitUnhighlight() {
  for (const UnitList* list : {&m_myForce, &m_enemyForce})
    for (Vehicle* unit : *list) unit->ShowHighlight(false);
}

namespace {

// The tutorial stages' locked target: a ship of type 1 at column 25, mid-map.
constexpr int kTutorialTargetType = 1;
constexpr float kTutorialTargetColumn = 25;
constexpr int kTutorialCoins = 2000;
constexpr int kFleetStageId = -2;  // the tutorial stage that fields the player's saved ships
constexpr float kFleetColumnsFromRight = 20;

// The row offset of the k-th ship of the player's fleet on the tutorial stage: 0, then
// alternately 5 rows up and down, moving out by 5 every second ship (0, -5, +5, -10, +10, ...).
int FleetRowOffset(int k) {
  if (k <= 0) return 0;
  return ((k - 1) / 2 + 1) * (k % 2 == 1 ? -5 : 5);
}

}  // namespace

// The start of a battle: the tutorial stages' placements, or the camera on the base and the
// oil timer.
void MapLayerHelper::StartModeSetUp() {
  if (m_scriptMode) SetWaveWaitBtnHide(true);
  if (m_stageId < 0) {
    _SHIP_DATA target;
    target.typeId = kTutorialTargetType;
    if (Battleship* ship =
            AddEnemyUnit(kv::Vec2(kTutorialTargetColumn, float(m_rows / 2)), target, false)) {
      ship->SetLockHp(true);
      ship->SetRotation(90);
    }
    int coins = kTutorialCoins;
    if (m_stageId == kFleetStageId) {
      coins = 0;
      int k = 0;
      GameData* save = GameData::GetInstance();
      // A copy: placing a ship must not be able to disturb the list being walked.
      const std::vector<UnitSaveData> units = save->GetVecUnitSaveDData();
      for (const UnitSaveData& unit : units) {
        const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(unit.shipId);
        if (!record || record->IsBase() || !save->IsShipCanUse(unit.shipId)) continue;
        const kv::Vec2 tile(float(m_columns) - kFleetColumnsFromRight,
                            float(m_rows / 2 + FleetRowOffset(k)));
        if (Battleship* ship = AddMyUnit(tile, unit.shipId, m_tutorialShips)) {
          ship->SetLockHp(true);
          ship->SetRotation(-90);
        }
        k += 1;
      }
    }
    CenterMapOn(kv::Vec2(m_mapSize.width / 2, m_mapSize.height / 2));
    m_battleState = kBattleSpawning;
    SetWaveWaitBtnHide(true);
    GameData::GetInstance()->AddCoin(coins, true);
    return;
  }
  Vehicle* base = nullptr;
  for (Vehicle* unit : m_myForce) {
    if (unit->IsBase()) {
      base = unit;
      break;
    }
  }
  // Without a base (no base tile, or no base selected) the camera looks at the map's centre.
  CenterMapOn(base ? base->getPosition() : kv::Vec2(m_mapSize.width / 2, m_mapSize.height / 2));
  if (m_oilInterval > 0 && m_oilIncome > 0)
    schedule(schedule_selector(MapLayerHelper::MapOilUpdate), float(m_oilInterval));
}

void MapLayerHelper::PlacePreBuiltUnits() {
  const std::vector<_SHIP_DATA>* records = StageData::GetInstance()->GetPreBuildUnitData(m_stageId);
  if (!records) return;
  for (const _SHIP_DATA& record : *records)
    if (record.roleType == 0 || record.roleType == 1 || record.roleType == 3)
      SpawnRecord(record, true);
}
