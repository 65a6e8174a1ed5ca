// A launcher's frame: the reload and the automatic fire of each type.

#include <cmath>
#include <cstdint>

#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Units/Launcher.h"
#include "Units/LeadPoint.h"
#include "Units/Vehicle.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kAutoMissileCurve = 3.0f;
constexpr float kBarrageCurve = 1.5f;
constexpr int kSweepPeriod = 60;
constexpr int kSweepStart = 1;
constexpr int kSweepBeams = 8;
constexpr float kSweepReach = 1000;
constexpr float kHelicopterPull = 20;
constexpr float kHelicopterJitter = 10;

// Measured from position to position, ignoring the units' sizes. A unit exactly at the range
// counts as inside.
bool WithinRange(const Vehicle* ship, const Vehicle* unit, int range) {
  return ship->getPosition().distance(unit->getPosition()) <= float(range);
}

}  // namespace

void Launcher::update(float) {
  // With the fire system off the reload stands still too, whereas turning off automatic fire alone
  // lets it run on.
  if (!m_fireSystemOn) return;
  if (m_reloadLeft > 0) {
    // The frame's seconds are ignored: a reload of 100 takes 100 updates at time scale 1 and 50 at
    // scale 2.
    m_reloadLeft -= EngineTimeScale();
    if (m_reloadLeft <= 0) {
      m_reloadLeft = 0;
      m_shotsLeft = m_param.magazine;
    }
  }
  // This is tested after the countdown, so a launcher that finishes reloading can fire in the same
  // frame.
  if (!(m_reloadLeft > 0) && m_autoFireOn) FireSysUpdate();
}

void Launcher::FireSysUpdate() {
  if (!m_container) return;
  // ReportShot reads this flag to tell automatic shots from ordered ones. It must be lowered again
  // below, or later commands would be reported as automatic.
  m_autoFiring = true;
  switch (m_param.launcherType) {
    case kLaunchMissile:
    case kLaunchHoming:
    case kLaunchLaser:
    case kLaunchSalvo: AutoFireAtEach(); break;
    case kLaunchPlane:
    case kLaunchHelicopter:
    case kLaunchHelicopter2:
    case kLaunchPlane2:
    case kLaunchVtol: AutoFireAircraft(); break;
    case kLaunchBarrage: AutoFireBarrage(); break;
    case kLaunchHeavyMissile: AutoFireHeavyMissile(); break;
    case kLaunchSweep: AutoFireSweep(); break;
    default: break;
  }
  m_autoFiring = false;
}

void Launcher::AutoFireAtEach() {
  const std::vector<Vehicle*>* foes = OpposingList();
  if (!foes) return;
  int found = 0;
  // The bound is the number of units found, not m_shotsLeft, because a laser empties the magazine
  // with its first launch. With a magazine of 3, the first three units in range are shot at.
  for (size_t i = 0; i < foes->size() && found < m_param.magazine; ++i) {
    Vehicle* unit = (*foes)[i];
    if (!WithinRange(m_container, unit, m_param.range)) continue;
    ++found;
    switch (m_param.launcherType) {
      case kLaunchMissile: LaunchMissile(unit->getPosition(), false, kAutoMissileCurve); break;
      case kLaunchHoming: LaunchTrackingMissile(unit, false); break;
      case kLaunchLaser: LaunchLaserGun(unit->getPosition(), false); break;
      default: LaunchFullMissileAttack(unit->getPosition()); break;
    }
  }
  // Shots left over are dropped: a magazine of 3 with two units in range fires twice and still
  // reloads in full. With nobody in range the magazine stays as it is.
  if (found > 0) {
    m_shotsLeft = 0;
    m_reloadLeft = float(m_param.reload);
  }
}

// The wait counts down and the next sortie flies on the frame it runs out, so sorties are exactly
// the wait apart.
void Launcher::AutoFireAircraft() {
  // At 0 the search goes on every frame until a target turns up. The wait moves only when
  // FireSysUpdate runs, so it stands still during a reload and the two times add up.
  if (m_launchWait > 0 && --m_launchWait > 0) return;
  const std::vector<Vehicle*>* foes = OpposingList();
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!foes || !layer) return;
  for (size_t i = 0; i < foes->size(); ++i) {
    Vehicle* unit = (*foes)[i];
    if (layer->IsOutOfMap(unit->getPosition()) || !WithinRange(m_container, unit, m_param.range) ||
        unit->IsBase())
      continue;
    m_launchWait = kAircraftWait;
    const int type = m_param.launcherType;
    if (type == kLaunchPlane || type == kLaunchPlane2) {
      LaunchPlane(m_container, GetLaunchPosition(unit->getPosition(), unit->GetRotation(),
                                                 unit->GetSpeed(), unit->GetMoveState()));
      return;
    }
    const kv::Vec2 ship = m_container->getPosition();
    kv::Vec2 point =
        GetLaunchPositionSmart(ship, float(m_param.projectileSpeed), unit->getPosition(),
                               unit->GetRotation(), unit->GetSpeed(), unit->GetMoveState());
    // The pull lies between 10 and 30. With the ship at x 100, a lead point at x 400 and a middle
    // draw of 0.5, the pull is 20 and the helicopter is sent to x 380.
    const float pull =
        kHelicopterPull + float(kv::random01() * 2 * kHelicopterJitter - kHelicopterJitter);
    point.x += point.x > ship.x ? -pull : pull;
    point.y += float(kv::random01() * 2 * kHelicopterJitter - kHelicopterJitter);
    LaunchHelicopter(m_container, point);
    return;
  }
}

void Launcher::AutoFireBarrage() {
  if (m_container->IsMyForce()) return;
  MapLayerHelper* layer = MapLayerHelper::Peek();
  const FirePointGroup* group = layer ? layer->GetFirePointGroup(m_firePointGroupId) : nullptr;
  if (!group) return;
  const int count = int(group->points.size());
  if (m_volleyIndex < count) {
    // Points go in list order, so a late point holds back those after it. With times 0, 0 and 30,
    // two missiles leave in the first frame and the third 30 frames later.
    while (m_volleyIndex < count && group->points[size_t(m_volleyIndex)].time <= m_launchWait) {
      LaunchMissile(group->points[size_t(m_volleyIndex)].position, true, kBarrageCurve);
      ++m_volleyIndex;
    }
    ++m_launchWait;
  }
  if (m_volleyIndex >= count) {
    // The missiles were free, so the magazine never triggers the reload and it is started by hand.
    // Clearing both counters makes the next volley begin at the first point.
    m_reloadLeft = float(m_param.reload);
    m_launchWait = 0;
    m_volleyIndex = 0;
  }
}

void Launcher::AutoFireHeavyMissile() {
  if (m_container->IsMyForce()) return;
  const std::vector<Vehicle*>* foes = OpposingList();
  if (!foes) return;
  int fired = 0;
  for (size_t i = 0; i < foes->size() && fired < m_param.magazine; ++i) {
    Vehicle* unit = (*foes)[i];
    if (!WithinRange(m_container, unit, m_param.range)) continue;
    // Unlike AutoFireAtEach, nothing is settled after the loop: each launch draws its own shot,
    // and TakeShot starts the reload when the last one goes.
    LaunchMissile(unit->getPosition(), false, kAutoMissileCurve);
    ++fired;
  }
}

// Beams go exactly a period apart, as the aircraft's sorties do.
void Launcher::AutoFireSweep() {
  if (m_container->IsMyForce()) return;
  if (m_launchWait > 0 && --m_launchWait > 0) return;
  const int period = Extra(0, kSweepPeriod);
  const int start = Extra(1, kSweepStart);
  int beams = Extra(2, kSweepBeams);
  // This also keeps the division by beams below from dividing by zero.
  if (beams < 1) beams = kSweepBeams;
  m_launchWait = period;
  // The step is cut to whole degrees: with start 1 and 7 beams, the second beam points at 1 + 360
  // / 7 = 52 degrees. Multiplying in 64 bits before dividing avoids overflow and keeps the cut
  // from adding up over the beams.
  const float a = float(start + int(int64_t(m_volleyIndex) * 360 / beams)) * kPi / 180.0f;
  LaunchLaserGun(m_container->getPosition() + kv::Vec2(std::cos(a), std::sin(a)) * kSweepReach,
                 true);
  // The beams are free, so the end of the sweep starts the reload itself. The wait stays at a
  // period, so the next sweep's first beam comes that long after the reload.
  if (++m_volleyIndex >= beams) {
    m_reloadLeft = float(m_param.reload);
    m_volleyIndex = 0;
    m_launchWait = period;
  }
}
