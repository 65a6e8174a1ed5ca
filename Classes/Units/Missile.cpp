/*
 * Flies a missile to a fixed map point and deals its splash damage there. After create has copied
 * the settings, Fire places the node and hands the flight to an action sequence whose last step
 * calls Explode. update therefore moves nothing: it compares the position with that of the
 * previous frame to turn the pictures and lay smoke. Explode damages the opposing list and then
 * removes the node. Leaving the scene clears the link to the shooter.
 */
#include "Units/Missile.h"

#include <algorithm>
#include <cmath>

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Common/CommonHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Sprite.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kControlSpread = 150;
constexpr float kEndPull = 0.3f;
constexpr float kSmokeStep = 5;
constexpr float kBigExplosionSplash = 4;
constexpr int kSoundMissile = 7;

const char* DefaultPicture(int kind) {
  switch (kind) {
    case 2: return "missile_bgm109";
    case 3: return "missile_nuclear";
    case 4: return "missile_df21d";
    default: return "missile_agm84";
  }
}

}  // namespace

Missile* Missile::create(int side, const LauncherParam& param, Vehicle* shooter) {
  auto* missile = new Missile();
  if (!missile->initWithWeapon(side, param, shooter)) {
    delete missile;
    return nullptr;
  }
  missile->autorelease();
  return missile;
}

bool Missile::initWithWeapon(int side, const LauncherParam& param, Vehicle* shooter) {
  if (!kv::Node::init()) return false;
  m_side = side;
  m_param = param;
  m_shooter = UnitLink(shooter);
  m_speed = float(param.projectileSpeed);
  m_damage = param.damage;
  // A negative radius counts as 0, which still reaches units by the share of their height added in
  // Explode.
  m_splashRadius = float(std::max(0, param.splashRadius));
  return true;
}

void Missile::Fire(const kv::Vec2& from, const kv::Vec2& to, float curve) {
  m_start = from;
  m_target = to;
  setPosition(from);
  // Without this the first update would measure a jump from the old position, turning the pictures
  // and adding smoke distance for it.
  m_previous = from;
  AddWaterSplash(from);
  // Drawn before the speed test, so a missile without a flight uses up the same four numbers.
  // Named variables fix the order of the draws, which C++ does not promise for function arguments.
  const double u1 = kv::random01(), u2 = kv::random01();
  const double f1 = kv::random01(), f2 = kv::random01();
  if (!(m_speed > 0)) {
    // No flight to time: the missile is on its point at once.
    m_trail = false;
    runAction(kv::Sequence::create(
        kv::Place::create(to), kv::CallFunc::create(this, callfunc_selector(Missile::Explode))));
    return;
  }
  kv::BezierConfig config;
  config.controlPoint1 = from + kv::Vec2(float(u1 * 2 * kControlSpread - kControlSpread),
                                         float(u2 * 2 * kControlSpread - kControlSpread));
  // With from.x 0, to.x 1000 and f1 0.5, the point lies at x 850, so the curve comes in from the
  // launch side.
  config.controlPoint2 = kv::Vec2(to.x + float(f1 * kEndPull) * (from.x - to.x),
                                  to.y + float(f2 * kEndPull) * (from.y - to.y));
  config.endPosition = to;
  // The time is that of the straight line, 600 points at speed 200 taking 3 seconds. A curved path
  // is longer, so the missile covers it faster on average than its speed says.
  const float seconds = from.distance(to) / m_speed;
  runAction(kv::Sequence::create(kv::EaseIn::create(kv::BezierTo::create(seconds, config), curve),
                                 kv::Place::create(to),
                                 kv::CallFunc::create(this, callfunc_selector(Missile::Explode))));
}

void Missile::BuildPictures() {
  std::string picture = CommonHelper::GetMissileImageName(m_param.artIndex);
  std::string shadow = CommonHelper::GetMissileImageShadowName(m_param.artIndex);
  // If either name is missing both are replaced, so a picture is never paired with another
  // missile's shadow.
  if (picture.empty() || shadow.empty()) {
    picture = std::string(DefaultPicture(m_pictureKind)) + ".png";
    shadow = std::string(DefaultPicture(m_pictureKind)) + "_s.png";
  }
  m_picture = WeaponSprite(picture);
  m_shadow = WeaponSprite(shadow);
  if (m_shadow) {
    const kv::Size size = m_shadow->getContentSize();
    m_shadow->setPosition(0.8f * size.width, -0.5f * size.height);
    addChild(m_shadow, -1);
  }
  if (m_picture) addChild(m_picture, 0);
}

void Missile::onEnter() {
  kv::Node::onEnter();
  // Building here and not in create lets SetImgType still choose the picture. The test keeps a
  // second entry from adding another pair.
  if (!m_picture && !m_shadow) BuildPictures();
  SoundArchive::GetInstance()->PlaySFX(kSoundMissile);
  scheduleUpdate();
}

void Missile::onExit() {
  kv::Node::onExit();
  ClearUnitLinks();
}

void Missile::update(float dt) {
  const kv::Vec2 here = getPosition();
  const kv::Vec2 delta = here - m_previous;
  // A zero step has no direction, so a missile at rest keeps its last rotation.
  if (delta.x != 0 || delta.y != 0) {
    const float rotation = RotationForMotion(delta);
    if (m_picture) m_picture->setRotation(rotation);
    if (m_shadow) m_shadow->setRotation(rotation);
  }
  // This must come before m_previous is updated, since EffectUpdate measures the step from it.
  if (m_trail) EffectUpdate(dt);
  m_previous = here;
}

void Missile::EffectUpdate(float) {
  m_smokeDistance += getPosition().distance(m_previous);
  if (m_smokeDistance < kSmokeStep) return;
  // At most one puff a frame: 4 points carried over plus a step of 13 make 17, which gives one
  // puff and leaves 2.
  m_smokeDistance = std::fmod(m_smokeDistance, kSmokeStep);
  AddSmokePuff(getPosition());
}

kv::Rect Missile::Rect() const {
  const kv::Vec2 here = getPosition();
  return kv::Rect(here.x - m_splashRadius / 2, here.y - m_splashRadius / 2, m_splashRadius,
                  m_splashRadius);
}

void Missile::Explode() {
  const kv::Vec2 here = getPosition();
  if (const std::vector<Vehicle*>* foes = OpposingForce(m_side)) {
    for (size_t i = 0; i < foes->size(); ++i) {
      Vehicle* unit = (*foes)[i];
      // A splash radius of 30 and a unit 40 high give a reach of 40, measured between positions.
      if (unit->getPosition().distance(here) > m_splashRadius + 0.25f * unit->Rect().size.height)
        continue;
      // The blow may take the unit off the map, so this reference keeps it alive until Damage has
      // returned.
      kv::RefPtr<Vehicle> keep(unit);
      unit->Damage(m_damage, m_side == kSidePlayer ? m_shooter.Attacker(this) : nullptr, true);
      if (m_param.multiHit == 0) break;
    }
  }
  AddExplosion(here, "explode_small", m_splashRadius > kBigExplosionSplash, m_splashRadius);
  // Removal comes last because onExit clears the shooter link that the damage above needs for its
  // credit. The node may be gone afterwards, so no member may be touched after this call.
  RemoveMissile();
}

void Missile::RemoveMissile() { removeFromParentAndCleanup(true); }
