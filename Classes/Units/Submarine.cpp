/*
 * Runs a submarine's short life as a chain of callbacks: onEnter starts the fade-in, Surfaced
 * turns on the per-frame update, update picks the moment to leave, and Dive, Submerge and
 * HideRipple take it away. m_diving marks the one-way step from waiting to leaving, and m_built
 * keeps the entry effects from running twice. The picture and the ripple may each be null, so they
 * are tested before use, and the timing runs on the submarine node itself, not on them.
 */
#include "Units/Submarine.h"

#include "Actions/Actions.h"
#include "Common/SoundArchive.h"
#include "Sprites/Animate.h"
#include "Sprites/Sprite.h"
#include "Units/BulletManager.h"
#include "Units/EffectParts.h"
#include "Units/Vehicle.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPictureRotation = 270;

}  // namespace

Submarine* Submarine::create(int side, const LauncherParam& param, uint32_t shooterSerial) {
  auto* submarine = new Submarine();
  if (!submarine->initWithLauncher(side, param, shooterSerial)) {
    // Not yet autoreleased at this point, so a failed init has to delete it directly.
    delete submarine;
    return nullptr;
  }
  submarine->autorelease();
  return submarine;
}

bool Submarine::initWithLauncher(int side, const LauncherParam& param, uint32_t shooterSerial) {
  if (!kv::Node::init()) return false;
  m_side = side;
  m_param = param;
  m_timeLeft = float(param.reload);
  m_shooterSerial = shooterSerial;
  return true;
}

void Submarine::RunRipple(const char* name, bool forever) {
  if (!m_ripple) return;
  // Ends the endless loop from the previous call, which would otherwise keep setting frames
  // alongside the new animation; it also ends when the new animation isn't found.
  m_ripple->stopAllActions();
  kv::Animation* animation = FindEffectAnimation(name);
  if (!animation) return;
  if (forever)
    m_ripple->runAction(kv::RepeatForever::create(kv::Animate::create(animation)));
  else
    m_ripple->runAction(kv::Animate::create(animation));
}

void Submarine::onEnter() {
  kv::Node::onEnter();
  // On a later entry the children already exist, so only the frame update is asked for again, and
  // not once the dive has begun.
  if (m_built) {
    if (!m_diving) scheduleUpdate();
    return;
  }
  m_built = true;
  m_picture = WeaponSprite("submarine_0.png");
  if (m_picture) {
    m_picture->setRotation(kPictureRotation);
    m_picture->setOpacity(0);
    addChild(m_picture, 0);
  }
  m_ripple = kv::Sprite::create();
  if (m_ripple) {
    m_ripple->setRotation(kPictureRotation);
    addChild(m_ripple, 1);
    RunRipple("submarine_water_enter", true);
  }
  SoundArchive::GetInstance()->PlaySFX(kSoundSubmarine);
  // The delay equals the picture's fade time, so the search for targets starts as the fade ends,
  // even without a picture.
  runAction(
      kv::Sequence::create(kv::DelayTime::create(kFadeSeconds),
                           kv::CallFunc::create(this, callfunc_selector(Submarine::Surfaced))));
  if (m_picture) m_picture->runAction(kv::FadeIn::create(kFadeSeconds));
}

void Submarine::Surfaced() {
  RunRipple("submarine_water_stop", true);
  scheduleUpdate();
}

void Submarine::update(float) {
  if (m_diving) return;
  // Counts scaled frames, not seconds, hence the unused argument: a reload of 300 at time scale 2
  // lasts 150 updates.
  m_timeLeft -= EngineTimeScale();
  // Checked before the search, so no torpedo leaves on the frame the time runs out.
  if (m_timeLeft <= 0) {
    Dive();
    return;
  }
  const std::vector<Vehicle*>* foes = OpposingForce(m_side);
  if (!foes) return;
  const kv::Vec2 here = getPosition();
  for (Vehicle* unit : *foes) {
    // A unit at exactly the range still counts as within it.
    if (unit->IsDead() || unit->getPosition().distance(here) > float(m_param.range)) continue;
    BulletManager::GetInstance()->AddTorpedo(m_side, here, unit, m_param);
    Dive();
    return;
  }
}

void Submarine::Dive() {
  // Set before anything else so that update and a later onEnter both treat the submarine as
  // leaving.
  m_diving = true;
  unscheduleUpdate();
  scheduleOnce(schedule_selector(Submarine::Submerge), kDiveDelay);
}

void Submarine::Submerge(float) {
  RunRipple("submarine_water_enter", false);
  if (m_picture) m_picture->runAction(kv::FadeOut::create(kFadeSeconds));
  runAction(
      kv::Sequence::create(kv::DelayTime::create(kFadeSeconds),
                           kv::CallFunc::create(this, callfunc_selector(Submarine::HideRipple)),
                           kv::RemoveSelf::create()));
}

void Submarine::HideRipple() {
  if (m_ripple) m_ripple->setVisible(false);
}
