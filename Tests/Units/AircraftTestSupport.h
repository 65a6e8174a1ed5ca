#pragma once
// Aircraft and submarines on the armed open sea (WeaponTestSupport.h): launcher settings built in
// the test, the projectile manager, and what the aircraft suites read — how far a picture is
// turned on the map, and whether the nose of a picture (the art faces -y at rotation 0) points
// along a motion.

#include <functional>
#include <vector>

#include "Base/Geometry.h"
#include "Units/WeaponParams.h"
#include "WeaponTestSupport.h"

class BulletManager;

namespace kv::test {

class AircraftTest : public WeaponTest {
 protected:
  void TearDown() override;

  static BulletManager* manager();
  // Launcher settings of that type; the rest at their defaults.
  static LauncherParam aircraft(int type, int speed, int splash, int range, int damage);
  // Whether the weapon is in the registry now.
  static bool registered(const void* weapon);
  // The rotation of `node` on the map: its own and its parents' up to the projectile layer.
  float mapRotation(const kv::Node* node) const;
  // The nose of a picture at that map rotation, a unit vector.
  static kv::Vec2 nose(float rotation);
  // Steps until `done` holds, at most `limit` frames; the frames taken (`limit` + 1 when never).
  int stepUntil(const std::function<bool()>& done, int limit);
  // The time scale back to 1 whatever a test set.
  static void setTimeScale(float scale);
};

}  // namespace kv::test
