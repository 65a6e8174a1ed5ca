/*
 * Shared steps of the aircraft suites: building launcher settings, looking a weapon up in the
 * registry, summing rotations and stepping frames until something holds.
 */
#include "AircraftTestSupport.h"

#include <cmath>

#include "Core/Director.h"
#include "Core/Scheduler.h"
#include "Units/BulletManager.h"
#include "Units/TrackingMissile.h"

namespace kv::test {

// The scheduler belongs to the shared Director, so a scale left over would carry into the next
// test.
void AircraftTest::TearDown() {
  setTimeScale(1);
  WeaponTest::TearDown();
}

BulletManager* AircraftTest::manager() { return BulletManager::GetInstance(); }

LauncherParam AircraftTest::aircraft(int type, int speed, int splash, int range, int damage) {
  LauncherParam param;
  param.launcherType = type;
  param.projectileSpeed = speed;
  param.splashRadius = splash;
  param.range = range;
  param.damage = damage;
  param.reload = 600;
  return param;
}

bool AircraftTest::registered(const void* weapon) {
  for (const auto& entry : manager()->GetVecTrackingMissile())
    if (entry.get() == weapon) return true;
  return false;
}

float AircraftTest::mapRotation(const kv::Node* node) const {
  float rotation = 0;
  for (; node && node != m_layer->GetMapNode(); node = node->getParent())
    rotation += node->getRotation();
  return rotation;
}

// Rotation 90 gives (-1, 0) and 180 gives (0, 1).
kv::Vec2 AircraftTest::nose(float rotation) {
  const float r = rotation * 3.14159265f / 180.0f;
  return kv::Vec2(-std::sin(r), -std::cos(r));
}

// The condition is first tested after one step, so the least result is 1 even if it held before.
int AircraftTest::stepUntil(const std::function<bool()>& done, int limit) {
  for (int frame = 1; frame <= limit; ++frame) {
    step();
    if (done()) return frame;
  }
  return limit + 1;
}

void AircraftTest::setTimeScale(float scale) {
  kv::Director::getInstance()->getScheduler()->setTimeScale(scale);
}

}  // namespace kv::test
