/*
 * Steers a homing missile at another homing weapon by overriding the points where TrackingMissile
 * asks for a target position or a hit. m_targetWeapon is the shared state: Fire sets it, and a
 * hit, the target's loss or ClearUnitLinks resets it.
 */
#include "Units/AntiAirMissile.h"

#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

AntiAirMissile* AntiAirMissile::create(int side, const LauncherParam& param, Vehicle* shooter) {
  auto* missile = new AntiAirMissile();
  if (!missile->initWithWeapon(side, param, shooter, 1)) {
    delete missile;
    return nullptr;
  }
  missile->autorelease();
  return missile;
}

void AntiAirMissile::Fire(const kv::Vec2& from, TrackingMissile* target) {
  m_targetWeapon = target;
  TrackingMissile::Fire(from, nullptr);
}

void AntiAirMissile::Init() {
  const kv::Vec2 here = getPosition();
  const kv::Vec2 aim = GetTargetPos();
  // From (0, 0), a target at (0, 100) gives atan2 of -90 degrees and heading 0; one at (100, 0)
  // gives 180 and -270, which is the same as 90.
  m_heading = -(std::atan2(here.y - aim.y, here.x - aim.x) * 180.0f / kPi + 90.0f);
}

kv::Vec2 AntiAirMissile::GetTargetPos() const {
  if (m_targetWeapon) return m_targetWeapon->getPosition();
  return m_remembered;
}

bool AntiAirMissile::ExplodeCheck() {
  switch (m_mode) {
    case kFlightExpired: return true;
    case kFlightStraight: return false;
    default: {
      if (!m_targetWeapon || !m_targetWeapon->Rect().intersectsRect(Rect())) return false;
      kv::RefPtr<TrackingMissile> target = m_targetWeapon;
      // The member is cleared before BeIntercept, so a resulting InterceptTargetDead call no
      // longer matches and cannot turn this missile to Straight flight.
      m_targetWeapon.reset();
      target->BeIntercept();
      return true;
    }
  }
}

void AntiAirMissile::InterceptTargetDead(TrackingMissile* weapon) {
  if (!weapon || weapon != m_targetWeapon.get()) return;
  m_mode = kFlightStraight;
  m_targetWeapon.reset();
}

void AntiAirMissile::ClearUnitLinks() {
  TrackingMissile::ClearUnitLinks();
  m_targetWeapon.reset();
}
