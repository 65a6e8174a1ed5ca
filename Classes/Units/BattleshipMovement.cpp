// A ship's orders and movement: routes, legs, the per-frame state machine, the fire timer and
// speed changes.

#include <algorithm>
#include <cmath>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Sprites/ParticleSystem.h"
#include "Sprites/Sprite.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"

namespace {

// Carries a ship along a route of tiles, one timed action per leg, and ties its firing to its
// halts. Both MoveTo forms store the route and set kMovePathSet; the next update calls StartMove,
// and OnLegEnd removes the tile reached and calls StartMove again until the route is empty.
// Arrival passes through kMoveArrived, where the fire timer starts, before the ship goes idle.
// With m_isControl unset, a foe in range ends a leg early but leaves m_path intact, and the fire
// timers later send the ship on along the rest.
constexpr float kPi = 3.14159265358979f;
constexpr float kNoStopDistance = -1;  // an AI ship with its fire off never stops for a foe

// The result is used as a modulus by update, so it must be at least 1. A speed of 55 gives 10
// frames between marks, and zero or NaN gives 100. The cap comes before the cast, since an int
// can't hold the quotient of a tiny speed.
int WakePeriodFor(float speed) {
  if (!(speed > 0)) return 100;
  return std::max(1, int(std::min(550.0f / speed, 1e6f)));
}

void AddMoveMarker(MapLayerHelper* layer, const kv::Vec2& tile, bool found) {
  const kv::Vec2 position = layer->TilePositionFromCood(tile);
  if (found) {
    if (TouchEffect* marker = TouchEffect::create(position)) layer->AddToMainNode(marker, -3);
  } else if (TouchDisableEffect* marker = TouchDisableEffect::create(position)) {
    layer->AddToMainNode(marker, -1);
  }
}

}  // namespace

// --- Orders ---

bool Battleship::MoveTo(const kv::Vec2& tile, bool quiet) {
  if (IsDead()) return false;
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return false;
  std::vector<kv::Vec2> route;
  // The search's own answer decides: a refused search leaves `route` as it was.
  const bool found = layer->FindRoute(GetTilePos(), tile, route) && !route.empty();
  // On failure the old route, its running leg and m_moveState stay as they are, so a refused order
  // doesn't halt the ship.
  if (found) {
    m_path = std::move(route);
    // The turn runs on the picture, not on the ship, so stopAllActions below doesn't reach it.
    if (m_sprite) m_sprite->stopActionByTag(kTurnActionTag);
    stopAllActions();
    m_moveState = kMovePathSet;
  }
  if (!quiet && m_isMyForce) AddMoveMarker(layer, tile, found);
  return found;
}

void Battleship::MoveTo(const std::vector<kv::Vec2>& route, bool quiet) {
  if (route.empty() || IsDead()) return;
  m_path = route;
  if (m_sprite) m_sprite->stopActionByTag(kTurnActionTag);
  stopAllActions();
  m_moveState = kMovePathSet;
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (layer && !quiet && m_isMyForce) AddMoveMarker(layer, route.back(), true);
}

// --- Legs ---

bool Battleship::FoeWithinAttackRange() const {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return false;
  // With fire off the reach is -1, which the next test turns into no foe at all; a ship without
  // batteries has range 0 and ends the same way.
  const float reach = m_fireEnabled ? m_attackRange : kNoStopDistance;
  if (!(reach > 0)) return false;
  const UnitList& foes = m_isMyForce ? layer->GetEnemyForce() : layer->GetMyForce();
  const kv::Vec2 here = getPosition();
  for (const Vehicle* foe : foes) {
    const kv::Vec2 d = foe->getPosition() - here;
    if (d.x * d.x + d.y * d.y < reach * reach) return true;
  }
  return false;
}

void Battleship::StopForFoe() {
  stopAllActions();
  m_moveState = kMoveArrived;
}

void Battleship::StartMove() {
  if (IsDead()) return;
  if (!m_isControl && m_moveState != kMoveArrived && m_moveState != kMoveIdle &&
      FoeWithinAttackRange()) {
    StopForFoe();
    return;
  }
  if (m_path.empty()) {
    // An idle ship stays idle here; setting kMoveArrived again would restart its fire timer.
    if (m_moveState > kMoveIdle) m_moveState = kMoveArrived;
    return;
  }
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  if (m_moveState == kMovePathSet) {
    StopFireTimer();
    if (m_isOilShip) StopOilFetch();
  }
  // A new leg replaces one still under way (after a speed change), so two legs never pull at once.
  stopActionByTag(kLegActionTag);
  if (!(m_speed > 0)) {
    // No leg of infinite length: the ship holds its position and keeps its route.
    m_isMoving = false;
    m_moveState = kMoveArrived;
    return;
  }
  m_isMoving = true;
  const kv::Vec2 here = getPosition();
  const kv::Vec2 target = layer->TilePositionFromCood(m_path.front());
  if (m_sprite) {
    // A picture drawn bow up at rotation 0 faces the target.
    const float degrees = std::atan2(here.y - target.y, here.x - target.x) * 180.0f / kPi;
    m_sprite->stopActionByTag(kTurnActionTag);
    // A target straight above gives degrees = -90 and rotation 0; one to the right gives 180 and
    // -270, the same heading as 90. At speed 32 the turn takes 0.5 s.
    kv::Action* turn = kv::RotateTo::create(std::fabs(16.0f / m_speed), -(degrees + 90.0f));
    turn->setTag(kTurnActionTag);
    m_sprite->runAction(turn);
  }
  const kv::Vec2 d = target - here;
  const float seconds = std::sqrt(d.x * d.x + d.y * d.y) / m_speed;
  kv::Action* leg =
      kv::Sequence::create(kv::MoveTo::create(seconds, target),
                           kv::CallFunc::create(this, callfunc_selector(Battleship::OnLegEnd)));
  leg->setTag(kLegActionTag);
  runAction(leg);
  m_moveState = kMoveMoving;
}

void Battleship::OnLegEnd() {
  if (!m_path.empty()) {
    m_path.erase(m_path.begin());
    m_isMoving = false;
  }
  StartMove();
}

// --- The frame ---

void Battleship::update(float) {
  if (m_smoke && !m_smoke->isActive() && double(m_hp) / double(m_maxHp) < 0.3)
    m_smoke->resetSystem();
  if (m_waterWave) {
    m_waterWave->setRotation(GetRotation());
    m_waterWave->setPosition(getPosition());
  }
  UpdateMarker();

  switch (m_moveState) {
    case kMoveArrived:
      StartFireTimer();
      if (m_isOilShip) {
        StopOilFetch();
        RestartOilFetchIfInField();
      }
      m_isMoving = false;
      m_moveState = kMoveIdle;
      SetAnim(false);
      break;
    case kMovePathSet:
      StartMove();
      SetAnim(true);
      break;
    case kMoveMoving:
      // HideWaterWave sets the bow wave's opacity to 0 during the stealth fade, and a ship so
      // hidden leaves no wake marks.
      if (m_wakeCounter % m_wakePeriod == 0 && !(m_waterWave && m_waterWave->getOpacity() == 0))
        AddWakeMark();
      ++m_wakeCounter;
      // StartMove tests for foes before a leg; this test stops the ship within one. The tile it
      // was heading for stays at the front of m_path.
      if (!m_isControl && FoeWithinAttackRange()) StopForFoe();
      break;
    case kMoveDead: AfterDeath(); break;
    default: break;
  }
}

void Battleship::AddWakeMark() {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer || !(m_speed > 0)) return;
  const float r = GetRotation() * kPi / 180.0f;
  // The mark lies astern of the ship's centre: at rotation 0 the offset is (0, -d), at 90 it is
  // (-d, 0).
  const float d = 0.35f * GetSpriteSize().height;
  const kv::Vec2 here = getPosition();
  SmokeEffectNode* mark = SmokeEffectNode::create(
      kv::Vec2(here.x - d * std::sin(r), here.y - d * std::cos(r)), "ship_wave_end.png");
  if (!mark) return;
  mark->SetStartScale(1.0f);
  mark->SetEndScale(1.4f);
  mark->SetFadeOutTime(50.0f / m_speed);
  mark->setRotation(GetRotation());
  layer->AddWaterEffect(mark);
}

// --- Fire timer ---

void Battleship::StartFireTimer() {
  schedule(schedule_selector(Battleship::FireTimer), m_fireInterval);
}

void Battleship::StopFireTimer() { unschedule(schedule_selector(Battleship::FireTimer)); }

void Battleship::FireTimer(float) {
  if (!m_fireEnabled || IsDead()) return;
  const bool fired = FireBatteries();
  // Ships with m_isControl set wait for orders. Others with route left go on at the next update if
  // nothing fired; after a shot, HalfIntervalCheck looks again midway, at 1.5 s for an interval of
  // 3 s.
  if (m_isControl || m_path.empty()) return;
  if (!fired) {
    m_moveState = kMovePathSet;
  } else if (m_fireInterval >= 2) {
    scheduleOnce(schedule_selector(Battleship::HalfIntervalCheck), m_fireInterval * 0.5f);
  }
}

// `elapsed` is the game time this one-shot timer accumulated since the fire tick that set it; a
// paused map adds nothing to it.
void Battleship::HalfIntervalCheck(float elapsed) {
  // A check that comes a full interval late leaves the decision to the next fire tick.
  if (!m_fireEnabled || IsDead() || !(elapsed < m_fireInterval) || m_path.empty()) return;
  if (!AnyBatteryFoeInRange()) m_moveState = kMovePathSet;
}

// --- Speed ---

void Battleship::SetSpeedValue(float speed) {
  m_speed = speed;
  m_wakePeriod = WakePeriodFor(speed);
}

void Battleship::ChangeSpeedTo(float factor, float seconds) {
  // The factor applies to m_baseSpeed, so calls don't compound: 0.5 twice on a base of 60 gives 30
  // both times.
  SetSpeedValue(factor * m_baseSpeed);
  if (m_moveState == kMovePathSet || m_moveState == kMoveMoving) m_moveState = kMoveArrived;
  if (seconds > 0)
    scheduleOnce(schedule_selector(Battleship::ResetSpeedTimer), std::min(seconds, 1e6f));
}

void Battleship::ResetSpeed() { SetSpeedValue(m_baseSpeed); }

void Battleship::ResetSpeedTimer(float) { ResetSpeed(); }
