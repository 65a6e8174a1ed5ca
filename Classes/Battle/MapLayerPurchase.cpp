// Buying a ship during the battle, the ships that may be bought, and their cool-downs.

#include <algorithm>
#include <cmath>

#include "Base/Random.h"
#include "Base/TimeTolerance.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Notifications.h"
#include "Core/NotificationCenter.h"
#include "Data/GameConfigData.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Script/ScriptManager.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"

namespace {

constexpr int kRefusalZ = -1;
constexpr float kOffMapColumns = 10;  // a ship without a launch tile appears this far right

}  // namespace

int MapLayerHelper::ShipBuildCost(int shipId) const {
  const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(shipId);
  if (!record) return 0;
  // A ship the save does not hold, and every ship a tutorial offers, is bought at level 0.
  const UnitSaveData* save = GameData::GetInstance()->GetUnitSaveData(shipId);
  const int level =
      m_scriptMode || m_tutorialShips || !save ? 0 : std::max(0, save->buildMoneyLevel);
  return record->GetBuildMoney(level);
}

float MapLayerHelper::ShipCoolDownTotal(int shipId) const {
  const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(shipId);
  if (!record) return 0;
  const UnitSaveData* save = GameData::GetInstance()->GetUnitSaveData(shipId);
  const int level = save && !m_tutorialShips ? std::max(0, save->freezeLevel) : 0;
  return float(record->GetFreeze(level)) / kFreezeFramesPerSecond;
}

PurchaseOutcome MapLayerHelper::BuyShip(int shipId, const kv::Vec2& mapPoint) {
  if (IsReachMaxShips()) return PurchaseOutcome::kLimit;
  if (GetShipCoolDown(shipId) > 0) return PurchaseOutcome::kCooling;
  auto refuse = [&](PurchaseOutcome outcome) {
    if (TouchDisableEffect* effect = TouchDisableEffect::create(mapPoint))
      AddToMainNode(effect, kRefusalZ);
    return outcome;
  };
  if (!IsInTouchableArea(mapPoint)) return refuse(PurchaseOutcome::kArea);
  const kv::Vec2 goal = TileCoordFromPosition(mapPoint);
  if (GetTile(goal) != 0) return refuse(PurchaseOutcome::kLand);

  const int cost = ShipBuildCost(shipId);
  if (cost <= 0 || GameData::GetInstance()->GetCoin() < cost) return PurchaseOutcome::kCost;

  kv::Vec2 launch;
  kv::Vec2 pathStart;
  if (!m_launchTiles.empty()) {
    const size_t n = m_launchTiles.size();
    const size_t index = std::min(size_t(std::floor(kv::random01() * double(n))), n - 1);
    launch = pathStart = m_launchTiles[index];
  } else {
    // The ship sails in from beyond the right edge: its route starts at the last column's first
    // open tile from the tapped row down, wrapping to the top, in one pass over the column.
    const int row = int(goal.y);
    bool found = false;
    for (int i = 0; i < m_rows && !found; ++i) {
      const kv::Vec2 tile(float(m_columns - 1), float((row + i) % m_rows));
      if (GetTile(tile) == 0) {
        pathStart = tile;
        found = true;
      }
    }
    if (!found) return refuse(PurchaseOutcome::kPath);
    launch = kv::Vec2(float(m_columns) + kOffMapColumns, goal.y);
  }

  std::vector<kv::Vec2> path;
  if (!FindRoute(pathStart, goal, path) || path.empty()) return refuse(PurchaseOutcome::kPath);

  GameData::GetInstance()->AddCoin(-cost, true);
  Battleship* ship = AddMyUnit(launch, shipId, m_tutorialShips);
  if (ship) ship->MoveTo(path, false);
  m_coolDowns[shipId] = ShipCoolDownTotal(shipId);
  kv::NotificationCenter::getInstance()->postNotification(kNotificationUpdateBuyUnit, nullptr);
  RefreshLabelShipNum();
  ReportEvent("buy", "#" + std::to_string(ship ? ship->GetBattleSerial() : 0) +
                         " ship=" + std::to_string(shipId) + " cost=" + std::to_string(cost));
  return PurchaseOutcome::kBought;
}

std::vector<BuyableShip> MapLayerHelper::GetBuyableShips() const {
  std::vector<BuyableShip> ships;
  if (m_tutorialShips) {
    // A tutorial offers the configured ships, owned or not, each as a fresh ship of level 0; the
    // playing script's own list replaces them.
    const std::vector<int>& offered = m_scriptManager
                                          ? m_scriptManager->GetTutorialShips()
                                          : GameConfigData::GetInstance()->GetTutorialShipID();
    for (int shipId : offered) {
      const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(shipId);
      if (!record || record->IsBase()) continue;
      ships.push_back(BuyableShip{shipId, ShipBuildCost(shipId), ShipCoolDownTotal(shipId)});
    }
    return ships;
  }
  GameData* save = GameData::GetInstance();
  for (int shipId : save->GetVecSelectShipID()) {
    if (!save->GetUnitSaveData(shipId)) continue;
    const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(shipId);
    if (!record || record->IsBase() || !save->IsShipCanUse(shipId)) continue;
    ships.push_back(BuyableShip{shipId, ShipBuildCost(shipId), ShipCoolDownTotal(shipId)});
  }
  return ships;
}

float MapLayerHelper::GetShipCoolDown(int shipId) const {
  auto it = m_coolDowns.find(shipId);
  return it == m_coolDowns.end() ? 0.0f : it->second;
}

void MapLayerHelper::CoolDownUpdate(float dt) {
  for (auto it = m_coolDowns.begin(); it != m_coolDowns.end();) {
    it->second -= dt;
    // Ends with the same tolerance as every timer, so a 2 s cool-down ends on the 120th frame.
    if (it->second <= float(kv::kTimeEpsilon))
      it = m_coolDowns.erase(it);
    else
      ++it;
  }
}
