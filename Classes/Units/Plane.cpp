/*
 * Carries a fighter from formation flight to a strike and back. Until AttackTarget schedules the
 * update, the fighter is placed from outside and just its contrail timer runs; from then on the
 * inherited FlyFrame steers by GetTargetPos and asks ReachTargetCheck whether to strike or land.
 * Two links decide the course: m_attackTarget is cleared on the hit or the loss, and m_target, the
 * carrier, then tells whether there is a home to fly to.
 */
#include "Units/Plane.h"

#include "Battle/MapLayerHelper.h"
#include "Sprites/Sprite.h"
#include "Units/BattleEffects.h"
#include "Units/BulletManager.h"
#include "Units/SmokePuffs.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPlaneTurnRate = 10;
constexpr float kContrailInterval = 0.04f;
constexpr float kContrailFade = 0.25f;
constexpr uint8_t kShadowOpacity = 180;
constexpr float kShadowScale = 0.8f;

}  // namespace

Plane* Plane::create(int side, const LauncherParam& param) {
  auto* plane = new Plane();
  if (!plane->initWithAircraft(side, param)) {
    delete plane;
    return nullptr;
  }
  plane->m_heading = 0;
  plane->m_turnRate = kPlaneTurnRate;
  plane->m_formed = true;  // a fighter puts up no escorts of its own
  plane->autorelease();
  return plane;
}

void Plane::JoinFormation(Vehicle* carrier) { m_target = UnitLink(carrier); }

void Plane::AttackTarget(Vehicle* unit, Vehicle* carrier, float heading, bool registerIt) {
  m_attackTarget = UnitLink(unit);
  m_target = UnitLink(carrier);
  m_heading = heading;
  m_mode = kFlightSeeking;
  // A null unit leaves the old destination in place; the next check finds no target and turns the
  // fighter home before it can steer there.
  if (unit) m_remembered = unit->getPosition();
  if (registerIt) BulletManager::GetInstance()->AddToList(this);
  scheduleUpdate();
}

void Plane::onEnter() {
  // Goes past PlaneGroup::onEnter, which would schedule the update and set a fighter in formation
  // flying on its own.
  kv::Node::onEnter();
  if (!m_picture && !m_shadow) {
    BuildPlanePictures("plane_f18.png", "plane_f18_s.png");
    if (m_shadow) {
      m_shadow->setOpacity(kShadowOpacity);
      m_shadow->setScale(kShadowScale);
    }
  }
  schedule(schedule_selector(Plane::Contrail), kContrailInterval);
}

void Plane::Contrail(float) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  // The shared trail is tried first; a separate puff node is the fallback when there is none or
  // Add declines.
  SmokePuffs* trail = SmokePuffs::In(layer->GetEffectBatch());
  if (trail && trail->Add(getPosition(), "smoke3.png", kContrailFade)) return;
  if (SmokeEffectNode* puff = SmokeEffectNode::create(getPosition(), "smoke3.png")) {
    puff->SetFadeOutTime(kContrailFade);
    layer->AddEffect(puff);
  }
}

void Plane::update(float) {
  // An attack target that left the map without dying is lost as if it had died.
  if (Vehicle* target = m_attackTarget.Get(); target && !target->isRunning()) TargetDead(target);
  FlyFrame();
}

// The node itself stays unturned, unlike the group's, which has to turn to carry its escorts.
void Plane::SetSpriteRotaton(float rotation) {
  if (m_picture) m_picture->setRotation(rotation);
  if (m_shadow) m_shadow->setRotation(rotation);
}

kv::Vec2 Plane::GetTargetPos() const {
  if (m_mode == kFlightSeeking)
    if (Vehicle* target = m_attackTarget.Get()) return target->getPosition();
  return PlaneGroup::GetTargetPos();
}

bool Plane::ReachTargetCheck() {
  switch (m_mode) {
    case kFlightExpired: return true;
    case kFlightStraight: return false;
    case kFlightSeeking: {
      Vehicle* target = m_attackTarget.Get();
      if (!target) {
        TurnHome();
        return false;
      }
      if (!target->Rect().intersectsRect(Rect())) return false;
      // Home first: the hit may sink the target, and its death must not send the fighter at
      // another one.
      kv::RefPtr<Vehicle> keep(target);
      m_attackTarget.Clear();
      kv::Node* attacker = m_target.Attacker(this);
      TurnHome();
      target->Damage(m_damage, attacker, true);
      // Damage may take the target off the map; the reference in keep lets its position be read
      // all the same.
      AddExplosion(target->getPosition(), "explode_small");
      return false;
    }
    default: return TouchesCarrier();
  }
}

void Plane::TargetDead(Vehicle* unit) {
  if (!unit) return;
  if (unit == m_attackTarget.Get()) {
    m_attackTarget.Clear();
    // A fighter already on its way back keeps its mode.
    if (m_mode == kFlightSeeking) TurnHome();
  }
  if (unit == m_target.Get()) PlaneGroup::TargetDead(unit);
}

void Plane::Destroy() { FadeAway(); }

void Plane::ClearUnitLinks() {
  PlaneGroup::ClearUnitLinks();
  m_attackTarget.Clear();
}
