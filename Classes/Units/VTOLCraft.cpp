/*
 * Flies a craft out to its destination, lets it strike one target there and brings it home. The
 * flight mode decides what each check does: while seeking it first waits for arrival, then for
 * contact with the attack target, and in the default mode for contact with the carrier. The attack
 * target has its own link, beside the inherited one that names the carrier.
 */
#include "Units/VTOLCraft.h"

#include "Units/WeaponSupport.h"

VTOLCraft* VTOLCraft::create(int side, const LauncherParam& param) {
  auto* craft = new VTOLCraft();
  if (!craft->initWithHelicopter(side, param)) {
    delete craft;
    return nullptr;
  }
  craft->autorelease();
  return craft;
}

void VTOLCraft::onEnter() { EnterWith("plane_av8.png", "plane_av8_s.png", nullptr, kSoundPlane); }

void VTOLCraft::update(float) {
  if (Vehicle* target = m_attackTarget.Get(); target && !target->isRunning()) TargetDead(target);
  FlyFrame();
}

kv::Vec2 VTOLCraft::GetTargetPos() const {
  // Without an attack target the base class supplies the aim.
  if (m_mode == kFlightSeeking)
    if (Vehicle* target = m_attackTarget.Get()) return target->getPosition();
  return Helicopter::GetTargetPos();
}

bool VTOLCraft::ReachTargetCheck() {
  switch (m_mode) {
    case kFlightExpired: return true;
    case kFlightStraight: return false;
    case kFlightSeeking: {
      Vehicle* target = m_attackTarget.Get();
      if (!target) {
        if (!ReachesDestination()) return false;
        if (Vehicle* foe = FirstInRadar(true))
          m_attackTarget = UnitLink(foe);
        else
          TurnHome();
        return false;
      }
      if (!target->Rect().intersectsRect(Rect())) return false;
      // Home first: the strike may sink the target, and its death must not retarget the craft.
      kv::RefPtr<Vehicle> keep(target);
      m_attackTarget.Clear();
      // Read before TurnHome, so the credit does not depend on what that call does to the link.
      kv::Node* attacker = m_target.Attacker(this);
      TurnHome();
      target->Damage(m_damage, attacker, true);
      AddExplosion(target->getPosition(), "explode_small");
      return false;
    }
    default: return TouchesCarrier();
  }
}

void VTOLCraft::TargetDead(Vehicle* unit) {
  if (!unit) return;
  if (unit == m_attackTarget.Get()) {
    m_attackTarget.Clear();
    if (m_mode == kFlightSeeking) {
      Vehicle* next = m_retargeted ? nullptr : FirstInRadar(true);
      // Set whether or not a new target was found, so a second loss always leads home.
      m_retargeted = true;
      if (next)
        m_attackTarget = UnitLink(next);
      else
        TurnHome();
    }
  }
  // Tested separately, since the carrier's loss is the base class's matter.
  if (unit == m_target.Get()) Helicopter::TargetDead(unit);
}

void VTOLCraft::ClearUnitLinks() {
  Helicopter::ClearUnitLinks();
  m_attackTarget.Clear();
}
