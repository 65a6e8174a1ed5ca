/*
 * Flies a homing weapon from launch until it hits or is removed. Creation copies the launch
 * parameters, Fire sets the position, target and first heading, and entering the map starts the
 * per-frame update. Each update tests for a hit or an end before it moves the weapon by its
 * current mode. The mode, the target link and the remembered point are the state these steps
 * share: losing the target switches to seeking, which leads back to homing or on to straight
 * flight and expiry.
 */
#include "Units/TrackingMissile.h"

#include <cmath>

#include "Battle/MapLayerHelper.h"
#include "Common/CommonHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Sprite.h"
#include "Units/BulletManager.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kSeekRadius = 200;
constexpr float kSeekSquare = 80;
constexpr float kSmokeInterval = 0.05f;
constexpr int kSoundMissile = 7;

}  // namespace

TrackingMissile* TrackingMissile::create(int side, const LauncherParam& param, Vehicle* shooter,
                                         int pictureKind) {
  auto* weapon = new TrackingMissile();
  // Until autorelease the new object belongs to this function alone, so a failed init can delete
  // it directly.
  if (!weapon->initWithWeapon(side, param, shooter, pictureKind)) {
    delete weapon;
    return nullptr;
  }
  weapon->autorelease();
  return weapon;
}

bool TrackingMissile::initWithWeapon(int side, const LauncherParam& param, Vehicle* shooter,
                                     int pictureKind) {
  if (!kv::Node::init()) return false;
  m_side = side;
  m_param = param;
  m_shooter = UnitLink(shooter);
  m_pictureKind = pictureKind;
  // The speed is per frame at 60 frames a second: a projectile speed of 120 gives 2 points a
  // frame.
  m_speedPerFrame = float(param.projectileSpeed) / 60.0f;
  m_damage = param.damage;
  m_hitSize = float(param.splashRadius);
  m_heading = 180;
  m_turnRate = 10;
  m_mode = kFlightHoming;
  return true;
}

// --- Launch ---

void TrackingMissile::Fire(const kv::Vec2& from, Vehicle* target) {
  m_launchKind = 0;
  m_start = from;
  setPosition(from);
  m_target = UnitLink(target);
  // Init reads both the position and the target, so both must be set before this call.
  Init();
  LaunchEffect();
}

// The destination is known before Init, which aims an aircraft's first heading at it.
void TrackingMissile::Fire(const kv::Vec2& from, Vehicle* target, const kv::Vec2& destination) {
  m_remembered = destination;
  Fire(from, target);
  // Set after the inner Fire, which resets the launch kind to 0.
  m_launchKind = 2;
}

void TrackingMissile::Init() {
  const kv::Vec2 aim = GetTargetPos();
  const kv::Vec2 here = getPosition();
  m_heading = aim.x < here.x ? 45.0f : -45.0f;
  // The sign is kept, so the turn goes further from 0. A target to the left and below gives 45 +
  // 90 = 135, which moves the weapon right and up, away from it.
  if (aim.y < here.y) m_heading += m_heading > 0 ? 90.0f : -90.0f;
}

void TrackingMissile::LaunchEffect() { AddWaterSplash(getPosition()); }

// --- Entering ---

void TrackingMissile::BuildPictures(const std::string& picture, const std::string& shadow) {
  m_picture = WeaponSprite(CommonHelper::GetMissileImageName(m_param.artIndex), picture);
  m_shadow = WeaponSprite(CommonHelper::GetMissileImageShadowName(m_param.artIndex), shadow);
  if (m_shadow) {
    const kv::Size size = m_shadow->getContentSize();
    m_shadow->setPosition(0.8f * size.width, -0.5f * size.height);
    addChild(m_shadow, -1);
  }
  if (m_picture) addChild(m_picture, 0);
}

void TrackingMissile::onEnter() {
  kv::Node::onEnter();
  // Pictures that already exist are kept, so entering the map again adds no second pair.
  if (!m_picture && !m_shadow) {
    if (m_pictureKind == 1)
      BuildPictures("missile_rim7.png", "missile_rim7_s.png");
    else
      BuildPictures("missile_bgm109.png", "missile_bgm109_s.png");
  }
  schedule(schedule_selector(TrackingMissile::SmokeTrail), kSmokeInterval);
  SoundArchive::GetInstance()->PlaySFX(kSoundMissile);
  scheduleUpdate();
}

void TrackingMissile::onExit() {
  // A weapon that leaves the map by any way leaves the registry with it.
  if (m_registered) BulletManager::GetInstance()->RemoveTrackingMissileFormList(this);
  kv::Node::onExit();
  ClearUnitLinks();
}

void TrackingMissile::ClearUnitLinks() {
  m_target.Clear();
  m_shooter.Clear();
}

void TrackingMissile::SmokeTrail(float) { AddSmokePuff(getPosition()); }

// --- Flight ---

float TrackingMissile::TimeScale() { return EngineTimeScale(); }

const std::vector<Vehicle*>* TrackingMissile::OpposingList() const { return OpposingForce(m_side); }

void TrackingMissile::update(float) {
  // A target that left the map without dying is lost as if it had died.
  if (Vehicle* target = m_target.Get(); target && !target->isRunning()) TargetDead(target);
  if (ExplodeCheck()) {
    // The registry is left before the node is removed, because Destroy may release the last
    // reference to this weapon. The return then keeps Fly from running on it.
    BulletManager::GetInstance()->RemoveTrackingMissileFormList(this);
    Destroy();
    return;
  }
  // The frame's length in seconds is ignored; the distance flown depends on the number of frames
  // and the time scale.
  Fly(TimeScale());
}

void TrackingMissile::Fly(float timeScale) {
  // Seeking comes before the switch, so a target found now is already steered at in this frame.
  if (m_mode == kFlightSeeking && m_pictureKind != 1) SeekNewTarget();
  switch (m_mode) {
    case kFlightStraight: {
      MapLayerHelper* layer = MapLayerHelper::Peek();
      if (!layer || layer->IsOutOfMap(getPosition())) {
        // The weapon stays where it is for the rest of this frame; the next update finds the mode
        // Expired and removes it.
        m_mode = kFlightExpired;
        return;
      }
      MoveAlongHeading(timeScale);
      break;
    }
    case kFlightHoming:
    case kFlightSeeking: Steer(timeScale); break;
    default: break;
  }
}

void TrackingMissile::SeekNewTarget() {
  const std::vector<Vehicle*>* foes = OpposingList();
  if (!foes) return;
  const kv::Vec2 here = getPosition();
  Vehicle* found = nullptr;
  for (Vehicle* unit : *foes)
    if (!unit->IsDead() && unit->getPosition().distance(here) <= kSeekRadius) found = unit;
  if (found) {
    m_target = UnitLink(found);
    m_mode = kFlightHoming;
  }
}

// The angle is taken from the aim back to the weapon, and 270 shifts it to the heading convention.
// An aim straight to the right gives 180 + 270 = 450, which becomes 90; one straight below gives
// 90 + 270 = 360, which becomes 0.
int TrackingMissile::WantedHeading(const kv::Vec2& from, const kv::Vec2& aim) {
  const float degrees = std::atan2(from.y - aim.y, from.x - aim.x) * 180.0f / 3.14159f + 270.0f;
  return ModPositive(int(degrees), 360);
}

float TrackingMissile::SteerHeading(float heading, int wanted, float step) {
  // d is the gap counted upward from the heading, so below 180 the shorter way is to add and above
  // 180 to subtract. From 350 to a wanted 10 with step 10, d is 20 and the heading becomes 360;
  // next time d is 10, no more than the step, and the result is 10.
  const int d = ModPositive(wanted - int(heading) + 360, 360);
  if (d < 180 && float(d) > step) return heading + step;
  if (d > 180 && float(360 - d) > step) return heading - step;
  return float(wanted);
}

void TrackingMissile::Steer(float timeScale) {
  // The time scale multiplies both the turn and the distance, so the curve keeps about the same
  // size at any game speed. At 2 points and 10 degrees a frame, a full circle takes 36 frames and
  // 72 points.
  m_heading =
      SteerHeading(m_heading, WantedHeading(getPosition(), GetTargetPos()), m_turnRate * timeScale);
  MoveAlongHeading(timeScale);
}

void TrackingMissile::MoveAlongHeading(float timeScale) {
  const float h = m_heading * kPi / 180.0f;
  const float distance = m_speedPerFrame * timeScale;
  const kv::Vec2 delta(distance * std::sin(h), -distance * std::cos(h));
  setPosition(getPosition() + delta);
  // A time scale of 0 gives no motion and so no direction; the pictures then keep their last
  // rotation.
  if (delta.x != 0 || delta.y != 0) {
    const float rotation = RotationForMotion(delta);
    if (m_picture) m_picture->setRotation(rotation);
    if (m_shadow) m_shadow->setRotation(rotation);
  }
}

kv::Vec2 TrackingMissile::GetTargetPos() const {
  if (Vehicle* target = m_target.Get()) return target->getPosition();
  return m_remembered;
}

// --- Hits and ends ---

kv::Rect TrackingMissile::Rect() const {
  const kv::Vec2 here = getPosition();
  return kv::Rect(here.x - m_hitSize / 2, here.y - m_hitSize / 2, m_hitSize, m_hitSize);
}

bool TrackingMissile::ExplodeCheck() {
  switch (m_mode) {
    case kFlightExpired: return true;
    case kFlightStraight: return false;
    case kFlightSeeking: {
      const kv::Rect own = Rect();
      // Arrival is tested with two 80-point squares laid from their lower-left corners, not
      // centred. With hit size 20 and the weapon at (440, 440), its square spans 430 to 510 and
      // meets one starting at (500, 500). Arriving only changes the mode and deals no damage.
      const kv::Rect mine(own.origin.x, own.origin.y, kSeekSquare, kSeekSquare);
      const kv::Rect point(m_remembered.x, m_remembered.y, kSeekSquare, kSeekSquare);
      if (mine.intersectsRect(point)) m_mode = m_target.Get() ? kFlightHoming : kFlightStraight;
      return false;
    }
    default: {
      Vehicle* target = m_target.Get();
      if (!target || !target->Rect().intersectsRect(Rect())) return false;
      HitTarget(target);
      return true;
    }
  }
}

void TrackingMissile::HitTarget(Vehicle* target) {
  kv::RefPtr<Vehicle> keep(target);  // the hit may sink it
  target->Damage(m_damage, m_shooter.Attacker(this), true);
}

void TrackingMissile::TargetDead(Vehicle* unit) {
  // The death of any unit other than the current target changes nothing.
  if (!unit || unit != m_target.Get()) return;
  m_mode = kFlightSeeking;
  m_remembered = unit->getPosition();
  // Cleared last, since this link may hold the last reference to the unit whose position is read
  // above.
  m_target.Clear();
}

void TrackingMissile::Destroy() { removeFromParentAndCleanup(true); }

void TrackingMissile::BeIntercept() {
  BulletManager::GetInstance()->RemoveTrackingMissileFormList(this);
  Destroy();
}

void TrackingMissile::DestroyWithExplode() {
  BulletManager::GetInstance()->RemoveTrackingMissileFormList(this);
  Destroy();
}
