// The battle director: the per-frame state machine, the wave generator, the end of the battle.

#include <algorithm>
#include <string>

#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"

namespace {

// Frames a victory or defeat countdown runs before it acts.
constexpr int kEndCountdown = 181;

const char* SideName(const Vehicle& unit) {
  if (!unit.IsMyForce()) return "enemy";
  return unit.IsControl() ? "player" : "npc";
}

}  // namespace

// Takes one step per frame: waiting leads to spawning, spawning to wave over, and that to the next
// wait or to victory; defeat comes from onResetWhenUnitDead. Waits and countdowns count calls, not
// seconds, so they stretch when the frame rate drops.
void MapLayerHelper::update(float dt) {
  SoundArchive::GetInstance()->RefreshCatchInfo();
  UpdateMenuSpaceRect();
  switch (m_battleState) {
    case kBattleWaiting:
      // With a wait of 900 the counter climbs to 901 before the wave starts. A negative wave index
      // holds the counter still, so the wait does not run out by itself.
      if (m_stateCounter > m_waveWaitTime) {
        StartWave();
      } else if (m_waveIndex >= 0) {
        m_stateCounter += 1;
        UpdateWaveWaitBtn();
      }
      break;
    case kBattleSpawning: GenetatorUpdate(dt); break;
    case kBattleWaveOver:
      // The generator's two counters start over for each wave. With 3 waves the index goes 0, 1,
      // 2, and the step to 3 means victory.
      m_waveFrameCounter = 0;
      m_spawnIndex = 0;
      m_waveIndex += 1;
      if (m_waveIndex < m_waveCount) {
        m_battleState = kBattleWaiting;
        m_stateCounter = 0;
        m_waveWaitTime = StageData::GetInstance()->GetWaveWaitTime(m_stageId, m_waveIndex);
        RefreshLabel();
        SetWaveWaitBtnHide(false);
      } else {
        m_battleState = kBattleVictory;
        m_stateCounter = 0;
        // Holds off touches during the countdown; the final step below lifts the block before the
        // result shows.
        VoidTouch(true);
      }
      break;
    case kBattleVictory:
      // The end acts once: a map resumed after the result must not pay the victory again.
      if (m_battleOver) break;
      if (m_stateCounter < kEndCountdown) {
        m_stateCounter += 1;
        break;
      }
      m_battleOver = true;
      VoidTouch(false);
      m_unlockedShips.clear();
      for (int shipId : StageData::GetInstance()->GetUnlockShipsID(m_stageId)) {
        GameData* save = GameData::GetInstance();
        // Ships already unlocked or bought are passed over, so m_unlockedShips names only the new
        // ones for the result report.
        if (save->IsShipUnlock(shipId) || save->IsShipBought(shipId)) continue;
        save->ShipUnlock(shipId);
        m_unlockedShips.push_back(shipId);
      }
      ShowGameResultMenu();
      break;
    case kBattleDefeat:
      if (m_battleOver) break;
      if (m_stateCounter < kEndCountdown) {
        m_stateCounter += 1;
        break;
      }
      m_battleOver = true;
      VoidTouch(false);
      GameData::GetInstance()->AddLoseNum();
      ShowResult(false, 0);
      break;
    default: break;
  }
  UpdateMarkers();
}

void MapLayerHelper::StartWave() {
  m_stateCounter = 0;
  m_battleState = kBattleSpawning;
  SetWaveWaitBtnHide(true);
  if (m_waveTip) {
    m_waveTip->removeFromParentAndCleanup(true);
    m_waveTip = nullptr;
  }
  ReportEvent("wave", std::to_string(m_waveIndex + 1) + "/" + std::to_string(m_waveCount));
}

// Looks for the end of the wave first and spawns afterwards, so this method does not end a wave in
// the same call that spawns its last record.
void MapLayerHelper::GenetatorUpdate(float) {
  const std::vector<_SHIP_DATA>& records =
      StageData::GetInstance()->GetUnitData(m_stageId, m_waveIndex);
  const int count = int(records.size());
  if (m_spawnIndex >= count) {
    bool live = false;
    // An enemy that is not a Battleship counts as live too, and so holds the wave open.
    for (Vehicle* unit : m_enemyForce) {
      auto* ship = dynamic_cast<Battleship*>(unit);
      if (!ship || !ship->IsPreBuilt()) live = true;
    }
    if (!live) {
      // Pre-built enemies hold back only the last wave.
      if (m_enemyForce.empty() || m_waveIndex < m_waveCount - 1) {
        m_battleState = kBattleWaveOver;
        return;
      }
    }
  }
  // Times are frames since the wave began, and several due records go out in one call. With times
  // 0, 120, 60 the third waits behind the second and both come at 120.
  while (m_spawnIndex < count) {
    const _SHIP_DATA& record = records[size_t(m_spawnIndex)];
    // A record not yet due holds back the ones after it.
    if (m_waveFrameCounter < record.time) break;
    switch (record.roleType) {
      case 4: StartAirDrop(record); break;
      case 5:
        if (!record.extra.empty()) {
          ReportEvent("assistant", "text=" + std::to_string(record.extra.front()));
          AddAssistantBox(record.extra.front(), false);
        }
        break;
      default: SpawnRecord(record, false); break;
    }
    // Moves on even if the record made no unit, so one that cannot spawn does not stall the wave.
    m_spawnIndex += 1;
  }
  m_waveFrameCounter += 1;
}

void MapLayerHelper::SpawnRecord(const _SHIP_DATA& record, bool preBuilt) {
  // A map without routes skips the record (GetEvilPathByID gives none).
  const EvilPath* route = GetEvilPathByID(record.extraValue);
  Battleship* ship =
      record.roleType == 3 ? AddNpcUnit(route, record) : AddEnemyUnit(route, record, preBuilt);
  // The adders have to return null for a null route: the report below reads route->id without a
  // check.
  if (!ship) return;
  ReportEvent("spawn", "#" + std::to_string(ship->GetBattleSerial()) +
                           " type=" + std::to_string(record.typeId) +
                           " role=" + std::to_string(record.roleType) +
                           " route=" + std::to_string(route->id) + " side=" + SideName(*ship));
}

// Wins the battle early once no role-1 target is left, either alive or still to come in this or a
// later wave. Called when such an enemy dies.
void MapLayerHelper::StopGenerator() {
  const std::vector<_SHIP_DATA>& records =
      StageData::GetInstance()->GetUnitData(m_stageId, m_waveIndex);
  // A negative index cast to size_t would become huge and skip the loop, hence the max.
  for (size_t i = size_t(std::max(m_spawnIndex, 0)); i < records.size(); ++i)
    if (records[i].roleType == 1) return;  // a target of this wave is still to come
  // Drops the rest of this wave even when a check below returns, since no target is among those
  // records.
  m_spawnIndex = int(records.size());
  for (Vehicle* unit : m_enemyForce)
    if (!unit->IsDead() && unit->GetRoleType() == 1) return;  // a target still lives
  // A target of a later wave is still to come too: victory waits for it.
  for (int wave = m_waveIndex + 1; wave < m_waveCount; ++wave)
    for (const _SHIP_DATA& record : StageData::GetInstance()->GetUnitData(m_stageId, wave))
      if (record.roleType == 1) return;
  if (m_battleState == kBattleVictory || m_battleState == kBattleDefeat) return;
  m_battleState = kBattleVictory;
  m_stateCounter = 0;
  VoidTouch(true);
}

void MapLayerHelper::onResetWhenUnitDead(kv::Ref* object) {
  auto* unit = dynamic_cast<Vehicle*>(object);
  if (!unit) return;
  // Input and missiles hear of the death in script mode too; only the win and loss rules below are
  // left out there.
  OnUnitDeadInput(unit);
  BulletManager::GetInstance()->SendMsgToMissleWhenUnitDie(unit);
  if (m_scriptMode) return;
  if (unit->IsBase() && unit->IsMyForce()) {
    // The first result stands: losing the base during the victory countdown changes nothing.
    if (m_battleState == kBattleVictory || m_battleState == kBattleDefeat) return;
    m_battleState = kBattleDefeat;
    m_stateCounter = 0;
    VoidTouch(true);
    return;
  }
  if (unit->GetRoleType() == 1 && !unit->IsMyForce() &&
      (m_battleState == kBattleWaiting || m_battleState == kBattleSpawning))
    StopGenerator();
}

void MapLayerHelper::ShowGameResultMenu() {
  // The result value is the hit points of the first base found, or 0 when there is none.
  Vehicle* base = nullptr;
  for (Vehicle* unit : m_myForce) {
    if (unit->IsBase()) {
      base = unit;
      break;
    }
  }
  GameData::GetInstance()->AddVictoryNum();
  ShowResult(true, base ? base->GetHp() : 0);
}

void MapLayerHelper::ShowResult(bool win, int value) {
  std::string unlocked;
  for (int shipId : m_unlockedShips)
    unlocked += (unlocked.empty() ? "" : ",") + std::to_string(shipId);
  ReportEvent("result", std::string("win=") + (win ? "1" : "0") +
                            " value=" + std::to_string(value) +
                            " unlocked=" + (unlocked.empty() ? "none" : unlocked));
  if (m_resultHandler) m_resultHandler(win, value);
}

void MapLayerHelper::OnUnitDeathReport(const Vehicle* unit, uint32_t killerSerial, int coins,
                                       int exp) const {
  if (!unit) return;
  // Serial 0 stands for no killer.
  const std::string by = killerSerial ? "#" + std::to_string(killerSerial) : "none";
  ReportEvent("dead", "#" + std::to_string(unit->GetBattleSerial()) + " side=" + SideName(*unit) +
                          " by=" + by + " coins=" + std::to_string(coins) +
                          " exp=" + std::to_string(exp));
}
