/*
 * Fires a ship's guns or missiles at opposing units, or answers incoming homing weapons, depending
 * on the battery type. For guns and missiles the caller drives FireUpdate, which picks units from
 * OpposingList and passes each shot to BulletManager; gun shots go through AddBullet, which adds
 * the flash and the sound. The anti-missile type ignores those calls and runs from its own
 * schedule, started in onEnter. Both paths read the ship through m_container, so SetContainer must
 * come before any firing.
 */
#include "Units/BatteryManager.h"

#include <cmath>

#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Units/BattleEffects.h"
#include "Units/BulletManager.h"
#include "Units/LeadPoint.h"
#include "Units/TrackingMissile.h"
#include "Units/Vehicle.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSoundGun = 6;
constexpr float kAntiMissileTick = 0.5f;
constexpr int kBatteryMissileSpeed = 250;
constexpr int kPlayerMissileSplash = 2;
constexpr int kEnemyMissileSplash = 5;
constexpr float kBatteryMissileCurve = 3.0f;
constexpr int kAntiAirSpeed = 300;
constexpr int kAntiAirSplash = 10;

float Radians(float degrees) { return degrees * kPi / 180.0f; }

}  // namespace

BatteryManager* BatteryManager::create(const BatteryParam& param) {
  auto* battery = new BatteryManager();
  if (!battery->initWithParam(param)) {
    delete battery;
    return nullptr;
  }
  battery->autorelease();
  return battery;
}

bool BatteryManager::initWithParam(const BatteryParam& param) {
  if (!kv::Node::init()) return false;
  m_param = param;
  return true;
}

void BatteryManager::onEnter() {
  kv::Node::onEnter();
  if (m_param.batteryType == kBatteryAntiMissile)
    schedule(schedule_selector(BatteryManager::AutoControlFireSchedule), kAntiMissileTick);
}

const std::vector<Vehicle*>* BatteryManager::OpposingList() const {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  // A non-null result also proves that m_container is set, which is why FireUpdate and
  // FireCheckOnly use it without a test of their own.
  if (!layer || !m_container) return nullptr;
  return m_container->IsMyForce() ? &layer->GetEnemyForce() : &layer->GetMyForce();
}

bool BatteryManager::FireUpdate() {
  if (m_param.batteryType == kBatteryAntiMissile) return false;
  const std::vector<Vehicle*>* foes = OpposingList();
  if (!foes) return false;
  const kv::Vec2 here = m_container->getPosition();
  const int side = SideCodeOf(m_container->IsMyForce());
  const float range = float(m_param.range);
  int shots = 0;
  for (size_t i = foes->size(); i-- > 0;) {
    // The size is read again because the list may shrink while shots are being made: if it falls
    // from 5 to 3 during index 4, index 3 is skipped and index 2 comes next.
    if (i >= foes->size()) continue;
    Vehicle* unit = (*foes)[i];
    if (unit->IsDead() || here.distance(unit->getPosition()) > range) continue;
    if (m_param.batteryType == kBatteryMissile) {
      LauncherParam missile;
      missile.projectileSpeed = kBatteryMissileSpeed;
      missile.splashRadius = m_container->IsMyForce() ? kPlayerMissileSplash : kEnemyMissileSplash;
      missile.damage = m_param.damage;
      missile.multiHit = 0;
      const int state = unit->GetMoveState();
      // A moving unit is led using its rotation, speed and move state; a standing one needs no
      // lead.
      const kv::Vec2 aim =
          state == kMoveArrived || state == kMoveIdle
              ? unit->getPosition()
              : GetLaunchPositionSmart(here, float(kBatteryMissileSpeed), unit->getPosition(),
                                       unit->GetRotation(), unit->GetSpeed(), state);
      BulletManager::GetInstance()->AddMissile(side, here, aim, missile, m_container, 1,
                                               kBatteryMissileCurve);
    } else {
      AddBullet(side, here, unit->getPosition());
    }
    // The count is tested after the shot, so a targetsPerVolley of 0 still allows one.
    if (++shots >= m_param.targetsPerVolley) break;
  }
  return shots > 0;
}

bool BatteryManager::FireCheckOnly() const {
  if (m_param.batteryType == kBatteryAntiMissile) return false;
  const std::vector<Vehicle*>* foes = OpposingList();
  if (!foes) return false;
  const kv::Vec2 here = m_container->getPosition();
  // Uses the same range and Dead tests as FireUpdate, but stops at the first match and fires
  // nothing.
  for (const Vehicle* unit : *foes)
    if (!unit->IsDead() && here.distance(unit->getPosition()) <= float(m_param.range)) return true;
  return false;
}

kv::Vec2 BatteryManager::MuzzlePoint(const kv::Vec2& from, const kv::Vec2& to, const kv::Size& size,
                                     float rotation) {
  const int r = int(rotation);
  const float towardTarget = std::atan2(from.x - to.x, from.y - to.y) * 180.0f / kPi;
  // Subtracting the ship's rotation brings the direction into the ship's own frame, in whole
  // degrees. The result serves as the ellipse's parameter, so between the axes the muzzle lies
  // only roughly on the line to the target.
  const float a = Radians(float(int(towardTarget) + 90 - r));
  const float x = size.width / 2 * std::cos(a);
  const float y = size.height / 2 * std::sin(a);
  const float rr = Radians(float(r));
  // Turns the point back by the ship's rotation and flips y. For a 40 by 80 ship at (0, 0) and a
  // target straight to the right, the muzzle is about (20, 0) at rotation 0 and (40, 0) at
  // rotation 90.
  return from +
         kv::Vec2(x * std::cos(rr) - y * std::sin(rr), -(x * std::sin(rr) + y * std::cos(rr)));
}

void BatteryManager::AddBullet(int side, const kv::Vec2& from, const kv::Vec2& to) {
  if (!m_container) return;
  const kv::Vec2 muzzle =
      MuzzlePoint(from, to, m_container->Rect().size, m_container->GetRotation());
  BulletManager::GetInstance()->AddBullet(side, muzzle, to, m_param, m_container);
  AddFireEffect(muzzle, to);
  SoundArchive::GetInstance()->PlaySFX(kSoundGun);
}

const char* BatteryManager::FireAnimationName(int artIndex) {
  switch (artIndex) {
    case 1: return "ship_fire1";
    case 2: return "ship_fire3";
    default: return "ship_fire2";
  }
}

void BatteryManager::AddFireEffect(const kv::Vec2& muzzle, const kv::Vec2& to) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  FireEffectNode* flash = FireEffectNode::create(muzzle, FireAnimationName(m_param.artIndex));
  if (!flash) return;
  flash->setAnchorPoint(kv::Vec2(0.5f, 0.75f));
  // Turns the picture's -y side toward the target: a target straight above gives -180, one
  // straight below gives -360.
  flash->setRotation(-(std::atan2(muzzle.y - to.y, muzzle.x - to.x) * 180.0f / kPi + 270.0f));
  layer->AddEffect(flash);
}

void BatteryManager::AutoControlFireSchedule(float dt) {
  // Each tick adds about 30, so an interval of 120 charges in four ticks and the fifth may fire.
  if (m_chargeFrames < float(m_param.interval)) {
    m_chargeFrames += dt * 60.0f;
    return;
  }
  if (!m_container || !MapLayerHelper::Peek()) return;
  const kv::Vec2 here = m_container->getPosition();
  const int side = SideCodeOf(m_container->IsMyForce());
  LauncherParam answer;
  answer.reload = m_param.interval;
  answer.projectileSpeed = kAntiAirSpeed;
  answer.splashRadius = kAntiAirSplash;
  answer.damage = m_param.damage;
  answer.multiHit = 0;
  BulletManager* manager = BulletManager::GetInstance();
  manager->WalkRegistry([&](TrackingMissile* weapon) {
    if (!weapon->IsCanBeIntercept() || weapon->GetSide() == side ||
        here.distance(weapon->getPosition()) > float(m_param.range))
      return true;
    manager->AddAntiAirMissile(side, here, weapon, answer, m_container);
    // The count and the charge survive a tick that finds too few weapons. With 3 targets per
    // volley and 2 answered, the next tick looks again at once, and may answer the same weapons a
    // second time, until the third shot resets both.
    if (++m_interceptCount >= m_param.targetsPerVolley) {
      m_interceptCount = 0;
      m_chargeFrames = 0;
      return false;
    }
    return true;
  });
}
