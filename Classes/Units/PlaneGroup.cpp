/*
 * Flies the group and, through FlyFrame, the aircraft derived from it: a frame checks for arrival,
 * then moves, then turns the pictures. Control rests on m_mode, which ReachTargetCheck, TurnHome
 * and TargetDead change and the rest of the frame reads. Setting it to Expired asks for removal,
 * which the check of the following frame carries out. Escorts stay in m_escorts, carried by the
 * group's transform, until an attack, an interception or the group's exit takes them off the list.
 */
#include "Units/PlaneGroup.h"

#include <cstdint>
#include <iterator>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Common/CommonHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Sprite.h"
#include "Units/BulletManager.h"
#include "Units/Plane.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kGroupTurnRate = 6;
constexpr float kGrowSeconds = 0.6f;
constexpr float kFadeSeconds = 0.5f;
constexpr uint8_t kFadedOpacity = 128;
const kv::Vec2 kGroupFormation[] = {{0, -13}, {20, 13}, {-20, 13}};

}  // namespace

// Out of line: the escorts' type is complete only here.
PlaneGroup::PlaneGroup() = default;
PlaneGroup::~PlaneGroup() = default;

PlaneGroup* PlaneGroup::create(int side, const LauncherParam& param) {
  auto* group = new PlaneGroup();
  if (!group->initWithAircraft(side, param)) {
    delete group;
    return nullptr;
  }
  group->m_turnRate = kGroupTurnRate;
  group->m_formation.assign(std::begin(kGroupFormation), std::end(kGroupFormation));
  group->autorelease();
  return group;
}

bool PlaneGroup::initWithAircraft(int side, const LauncherParam& param) {
  if (!initWithWeapon(side, param, nullptr, 0)) return false;
  m_mode = kFlightSeeking;
  m_radarRange = float(param.range);
  m_smokeTrail = false;
  return true;
}

// An index past the end gives a zero offset; a fighter, whose formation is empty, gets that for
// any index.
kv::Vec2 PlaneGroup::GetFormationOffset(size_t i) const {
  return i < m_formation.size() ? m_formation[i] : kv::Vec2();
}

// --- Entering and leaving ---

void PlaneGroup::onEnter() {
  kv::Node::onEnter();
  if (!m_formed) {
    // Stays set for good, so a group that leaves the scene and enters again flies on without new
    // escorts.
    m_formed = true;
    for (const kv::Vec2& offset : m_formation) {
      Plane* escort = Plane::create(m_side, m_param);
      if (!escort) continue;
      escort->JoinFormation(m_target.Get());
      escort->setScale(0);
      escort->runAction(kv::ScaleTo::create(kGrowSeconds, 1.0f));
      escort->setPosition(getPosition() + offset);
      if (BulletManager::GetInstance()->AddToManager(escort, kEscortZ))
        m_escorts.emplace_back(escort);
    }
    SoundArchive::GetInstance()->PlaySFX(kSoundPlane);
  }
  SetSpriteRotaton(getRotation());
  scheduleUpdate();
}

void PlaneGroup::onExit() {
  // The escorts still in formation go with the group.
  std::vector<kv::RefPtr<Plane>> escorts;
  // The list is emptied before the walk, so nothing that Destroy sets off can change it underneath
  // the loop. The escorts fade out on their own after these references are gone, as their parent
  // still holds them.
  escorts.swap(m_escorts);
  for (const kv::RefPtr<Plane>& escort : escorts) escort->Destroy();
  TrackingMissile::onExit();
}

// --- Flight ---

void PlaneGroup::update(float) { FlyFrame(); }

void PlaneGroup::FlyFrame() {
  if (Vehicle* carrier = m_target.Get(); carrier && !carrier->isRunning() && !m_carrierLost) {
    // Set before the call so that the loss is reported once and not in every later frame.
    m_carrierLost = true;
    TargetDead(carrier);
  }
  if (ReachTargetCheck()) {
    BulletManager::GetInstance()->RemoveTrackingMissileFormList(this);
    Destroy();
    return;
  }
  // The check above may itself have set Expired and still returned false, as when the group breaks
  // up. The aircraft then stands still for this frame and is removed in the next.
  if (m_holding || m_mode == kFlightExpired) return;
  const float timeScale = TimeScale();
  const kv::Vec2 before = getPosition();
  if (m_mode == kFlightStraight) {
    MapLayerHelper* layer = MapLayerHelper::Peek();
    if (!layer || layer->IsOutOfMap(before)) {
      m_mode = kFlightExpired;
      return;
    }
    MoveAlongHeading(timeScale);
  } else {
    Steer(timeScale);
  }
  const kv::Vec2 delta = getPosition() - before;
  // A frame without motion has no direction, so the pictures keep their last rotation.
  if (delta.x != 0 || delta.y != 0) SetSpriteRotaton(RotationForMotion(delta));
}

void PlaneGroup::SetSpriteRotaton(float rotation) {
  // The node turns first because PlaceEscorts reads its transform. With the group turned by 180
  // degrees, the offset (20, 13) points to (-20, -13).
  setRotation(rotation);
  PlaceEscorts(rotation);
}

void PlaneGroup::PlaceEscorts(float rotation) {
  const kv::AffineTransform& transform = nodeToParentTransform();
  // Escorts and offsets are paired by index, so there must never be more escorts than offsets.
  // When BeIntercept takes the first escort, the others move up a place: the former second now
  // flies at (0, -13).
  for (size_t i = 0; i < m_escorts.size(); ++i) {
    m_escorts[i]->setPosition(transform.apply(m_formation[i]));
    m_escorts[i]->SetSpriteRotaton(rotation);
  }
}

Vehicle* PlaneGroup::GetCarrier() const {
  Vehicle* carrier = m_target.OnMap();
  return carrier && !carrier->IsDead() ? carrier : nullptr;
}

kv::Vec2 PlaneGroup::GetTargetPos() const {
  if (m_mode != kFlightSeeking)
    if (Vehicle* carrier = GetCarrier()) return carrier->getPosition();
  return m_remembered;
}

void PlaneGroup::TurnHome() { m_mode = GetCarrier() ? kFlightHoming : kFlightStraight; }

bool PlaneGroup::ReachesDestination() const {
  // The square grows with the time scale as the step does, so a faster frame does not leap over
  // the destination. A hit size of 20 at time scale 2 reaches 20 points to either side.
  const float side = m_hitSize * TimeScale();
  const kv::Vec2 here = getPosition();
  return kv::Rect(here.x - side / 2, here.y - side / 2, side, side).containsPoint(m_remembered);
}

bool PlaneGroup::TouchesCarrier() const {
  Vehicle* carrier = GetCarrier();
  return carrier && carrier->Rect().intersectsRect(Rect());
}

bool PlaneGroup::InRadar(const Vehicle* unit, bool insideMap) const {
  // Measured between positions, not rectangles; a unit at exactly the radar range still counts.
  if (unit->IsDead() || unit->getPosition().distance(getPosition()) > m_radarRange) return false;
  if (m_side == kSideEnemy && unit->IsBase()) return false;
  if (!insideMap) return true;
  MapLayerHelper* layer = MapLayerHelper::Peek();
  return layer && !layer->IsOutOfMap(unit->getPosition());
}

std::vector<Vehicle*> PlaneGroup::RadarSweep(bool insideMap) const {
  std::vector<Vehicle*> found;
  if (const std::vector<Vehicle*>* foes = OpposingList())
    for (Vehicle* unit : *foes)
      if (InRadar(unit, insideMap)) found.push_back(unit);
  return found;
}

// A walk of its own: a helicopter asks every second, and the question allocates nothing.
Vehicle* PlaneGroup::FirstInRadar(bool insideMap) const {
  if (const std::vector<Vehicle*>* foes = OpposingList())
    for (Vehicle* unit : *foes)
      if (InRadar(unit, insideMap)) return unit;
  return nullptr;
}

bool PlaneGroup::ReachTargetCheck() {
  switch (m_mode) {
    case kFlightExpired: return true;
    case kFlightStraight: return false;
    case kFlightSeeking: {
      if (!ReachesDestination()) return false;
      // Comes before the sweep so that a group that finds nothing already has its way home; a find
      // overrides the mode with Expired below.
      TurnHome();
      const std::vector<Vehicle*> found = RadarSweep(false);
      if (found.empty()) return false;
      std::vector<kv::RefPtr<Plane>> escorts;
      // Taken off the list before the group goes, or onExit would destroy the escorts just sent to
      // attack.
      escorts.swap(m_escorts);
      // With three escorts and two units found, the targets are units 0, 1 and 0 again.
      for (size_t i = 0; i < escorts.size(); ++i)
        escorts[i]->AttackTarget(found[i % found.size()], m_target.Get(), m_heading, true);
      m_mode = kFlightExpired;
      return false;
    }
    default: return TouchesCarrier();
  }
}

// The link to the dead carrier stays: what the aircraft hits later is credited to it, which is
// to nobody once it has left the map (GetCarrier no longer names it).
void PlaneGroup::TargetDead(Vehicle* unit) {
  if (!unit || unit != m_target.Get()) return;
  // A seeking aircraft needs no change here: it flies on to its destination, and TurnHome looks
  // for the carrier then.
  if (m_mode == kFlightHoming) m_mode = kFlightStraight;
}

// --- Pictures and ends ---

void PlaneGroup::BuildPlanePictures(const char* picture, const char* shadow) {
  m_picture = WeaponSprite(CommonHelper::GetPlaneImageName(m_param.artIndex), picture);
  m_shadow = WeaponSprite(CommonHelper::GetPlaneImageShadowName(m_param.artIndex), shadow);
  if (m_shadow) {
    const kv::Size size = m_picture ? m_picture->getContentSize() : kv::Size();
    // A picture of 40 by 60 puts the shadow at (16, -30); without a picture the size is zero and
    // the shadow sits at the node's origin.
    m_shadow->setPosition(0.4f * size.width, -0.5f * size.height);
    addChild(m_shadow, -1);
  }
  if (m_picture) addChild(m_picture, 0);
}

void PlaneGroup::FadeAway() {
  if (m_fading) return;
  m_fading = true;
  unscheduleUpdate();
  unscheduleAllSelectors();
  // Off the scene there is nothing to fade or remove, but the timers above are stopped all the
  // same.
  if (!getParent()) return;
  if (m_picture) {
    m_picture->setOpacity(kFadedOpacity);
    m_picture->runAction(kv::FadeOut::create(kFadeSeconds));
  }
  if (m_shadow) m_shadow->setVisible(false);
  runAction(kv::Sequence::create(kv::DelayTime::create(kFadeSeconds), kv::RemoveSelf::create()));
}

void PlaneGroup::BeIntercept() {
  if (!m_escorts.empty()) {
    // Holds the escort through the erase, which drops the list's own reference.
    kv::RefPtr<Plane> first = m_escorts.front();
    m_escorts.erase(m_escorts.begin());
    first->DestroyWithExplode();
  }
  // Tested again after the loss, so the call that takes the last escort ends the group too: three
  // escorts last for three interceptions. An aircraft without escorts goes at the first.
  if (m_escorts.empty()) DestroyWithExplode();
}

void PlaneGroup::DestroyWithExplode() {
  BulletManager::GetInstance()->RemoveTrackingMissileFormList(this);
  AddExplosion(getPosition(), "explode_small");
  Destroy();
}
