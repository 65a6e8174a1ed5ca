/*
 * Runs a helicopter's sortie as a chain of timers. Entering the scene builds the pictures and
 * starts the take-off, after which StartFlight begins the per-frame update. ReachTargetCheck turns
 * arrival into Hover, which stops that update and either lays a mine or starts FireTick. Both ways
 * end in ReturnToBase, which turns the flight home and lets ResumeFlight restart the update after
 * a pause. Init has to run before entry, because the take-off turns the pictures to the rotation
 * it computes.
 */
#include "Units/Helicopter.h"

#include <algorithm>
#include <cmath>

#include "Actions/Actions.h"
#include "Common/CommonHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Sprite.h"
#include "Units/BulletManager.h"
#include "Units/LeadPoint.h"
#include "Units/UnderWaterMine.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kHelicopterTurnRate = 10;
constexpr float kStartScale = 0.3f;
constexpr float kGrowSeconds = 1.5f;
constexpr float kShadowScale = 0.8f;
constexpr float kRotorSpeed = 1080;  // degrees a second
constexpr float kFireInterval = 1.0f;
constexpr float kResumeDelay = 1.0f;
constexpr int kMissileSpeed = 400;
constexpr int kMissileArt = 10;
constexpr float kMissileCurve = 3.0f;
constexpr int kMineZ = -3;
constexpr int kMineRadius = 50;

}  // namespace

Helicopter* Helicopter::create(int side, const LauncherParam& param) {
  auto* helicopter = new Helicopter();
  if (!helicopter->initWithHelicopter(side, param)) {
    delete helicopter;
    return nullptr;
  }
  helicopter->autorelease();
  return helicopter;
}

bool Helicopter::initWithHelicopter(int side, const LauncherParam& param) {
  if (!initWithAircraft(side, param)) return false;
  m_turnRate = kHelicopterTurnRate;
  // At least one missile, so a multi-hit value of 0 still gives one shot before FireTick sends it
  // home.
  m_missilesLeft = std::max(1, param.multiHit);
  m_formed = true;  // no escorts
  return true;
}

// The heading at the destination, and the picture rotation that faces it.
void Helicopter::Init() {
  const kv::Vec2 here = getPosition();
  // The angle runs from the destination back to here. With the destination straight up (+y), theta
  // is -90, the heading -180 and the picture rotation 180, which turns art that faces -y upward.
  const float theta = std::atan2(here.y - m_remembered.y, here.x - m_remembered.x) * 180.0f / kPi;
  m_heading = theta - 90.0f;
  m_takeOffRotation = 90.0f - theta;
}

void Helicopter::onEnter() {
  EnterWith("plane_uh60.png", "plane_uh60_s.png", "plane_uh60_p.png", kSoundHelicopter);
}

void Helicopter::EnterWith(const char* picture, const char* shadow, const char* rotor, int sound) {
  kv::Node::onEnter();
  // Entering again must not rebuild the pictures or repeat the take-off; it only restarts the
  // update, and not while hovering, when the flight has to stay stopped.
  if (m_entered) {
    if (m_airborne && !m_holding) scheduleUpdate();
    return;
  }
  m_entered = true;
  BuildPlanePictures(picture, shadow);
  if (m_picture) {
    // Lets the rotor, a child of the picture, fade along with it.
    m_picture->setCascadeOpacityEnabled(true);
    if (rotor) {
      if (kv::Sprite* blades =
              WeaponSprite(CommonHelper::GetPlanePropellerImageName(m_param.artIndex), rotor)) {
        const kv::Size size = m_picture->getContentSize();
        blades->setPosition(0.5f * size.width, 0.4f * size.height);
        blades->runAction(kv::RepeatForever::create(kv::RotateBy::create(1.0f, kRotorSpeed)));
        m_picture->addChild(blades);
      }
    }
  }
  for (kv::Sprite* sprite : {m_picture, m_shadow}) {
    if (!sprite) continue;
    sprite->setScale(kStartScale);
    sprite->setRotation(m_startHeading);
    // The turn and the growth run side by side; the turn lasts exactly until StartFlight, so no
    // flight update competes with it for the rotation.
    sprite->runAction(kv::RotateTo::create(kTakeOffSeconds, m_takeOffRotation));
    sprite->runAction(kv::ScaleTo::create(kGrowSeconds, sprite == m_shadow ? kShadowScale : 1.0f));
  }
  SoundArchive::GetInstance()->PlaySFX(sound);
  scheduleOnce(schedule_selector(Helicopter::StartFlight), kTakeOffSeconds);
}

void Helicopter::StartFlight(float) {
  m_airborne = true;
  scheduleUpdate();
}

void Helicopter::SetSpriteRotaton(float rotation) {
  if (m_picture) m_picture->setRotation(rotation);
  if (m_shadow) m_shadow->setRotation(rotation);
}

kv::Vec2 Helicopter::GetTargetPos() const {
  // Any mode but Seeking steers for the carrier's current position, so a moving ship is followed;
  // without a carrier the remembered point stands in.
  if (m_mode != kFlightSeeking)
    if (Vehicle* carrier = GetCarrier()) return carrier->getPosition();
  return m_remembered;
}

bool Helicopter::ReachTargetCheck() {
  switch (m_mode) {
    case kFlightExpired: return true;
    case kFlightStraight: return false;
    case kFlightSeeking:
      // Arrival only starts the hover, and m_holding keeps a further check from starting it twice.
      // The result stays false because the sortie goes on.
      if (!m_holding && ReachesDestination()) Hover();
      return false;
    default: return TouchesCarrier();
  }
}

void Helicopter::Hover() {
  m_holding = true;
  unscheduleUpdate();
  if (m_param.launcherType == kLaunchHelicopterOnWater) {
    LayMine();
    return;
  }
  schedule(schedule_selector(Helicopter::FireTick), kFireInterval);
}

void Helicopter::LayMine() {
  const std::vector<int>& extra = m_param.extra;
  if (extra.size() >= 2) {
    // With extra values 150, 600, 80 the mine gets speed factor 1.5, 10 seconds and radius 80.
    const float radius = float(extra.size() >= 3 ? extra[2] : kMineRadius);
    const int seconds = int(float(extra[1]) / 60.0f);
    if (UnderWaterMine* mine =
            UnderWaterMine::create(getPosition(), float(extra[0]) / 100.0f, radius, seconds))
      BulletManager::GetInstance()->AddToManager(mine, kMineZ);
  }
  ReturnToBase();
}

void Helicopter::FireTick(float) {
  Vehicle* foe = FirstInRadar(true);
  if (!foe) {
    // Counts empty ticks over the whole sortie; a tick with a target in between does not reset it.
    if (++m_emptyScans >= kEmptyScansHome) ReturnToBase();
    return;
  }
  LauncherParam missile;
  missile.reload = m_param.reload;
  missile.damage = m_param.damage;
  missile.projectileSpeed = kMissileSpeed;
  missile.splashRadius = m_param.splashRadius;
  missile.magazine = 1;
  missile.artIndex = kMissileArt;
  const kv::Vec2 aim =
      GetLaunchPositionSmart(getPosition(), float(kMissileSpeed), foe->getPosition(),
                             foe->GetRotation(), foe->GetSpeed(), foe->GetMoveState());
  // Credited to the carrier, to nobody once it has gone.
  BulletManager::GetInstance()->AddMissile(m_side, getPosition(), aim, missile, m_target.Get(), 0,
                                           kMissileCurve);
  // The last missile sends it home in the same tick, without waiting for another interval.
  if (--m_missilesLeft <= 0) ReturnToBase();
}

void Helicopter::ReturnToBase() {
  TurnHome();
  // Stops the firing at once, while m_holding stays set until ResumeFlight, so the helicopter
  // hangs still for the pause.
  unschedule(schedule_selector(Helicopter::FireTick));
  scheduleOnce(schedule_selector(Helicopter::ResumeFlight), kResumeDelay);
}

void Helicopter::ResumeFlight(float) {
  // Cleared before the update restarts, so that the flight no longer counts as hovering.
  m_holding = false;
  scheduleUpdate();
}

void Helicopter::TargetDead(Vehicle* unit) { PlaneGroup::TargetDead(unit); }

void Helicopter::Destroy() { FadeAway(); }
