// A launcher's settings, its magazine and its launches.

#include "Units/Launcher.h"

#include <string>

#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Units/BulletManager.h"
#include "Units/LeadPoint.h"
#include "Units/Vehicle.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kSalvoInterval = 0.5f;
constexpr int kSalvoDefault = 5;
constexpr float kSalvoSpread = 30;
constexpr float kSalvoCurve = 1.5f;

}  // namespace

// The launcher comes back autoreleased, so the caller must add it to a parent or retain it to keep
// it. A failed init deletes it and gives null.
Launcher* Launcher::create(const LauncherParam& param) {
  auto* launcher = new Launcher();
  if (!launcher->initWithParam(param)) {
    delete launcher;
    return nullptr;
  }
  launcher->autorelease();
  return launcher;
}

bool Launcher::initWithParam(const LauncherParam& param) {
  if (!kv::Node::init()) return false;
  InitParam(param);
  return true;
}

// A launcher starts loaded, but the barrage and sweep types also start with a full reload to wait
// out before their first fire. For other types m_reloadLeft is left as it stands.
void Launcher::InitParam(const LauncherParam& param) {
  m_param = param;
  m_shotsLeft = param.magazine;
  m_firePointGroupId = -1;
  if (param.launcherType == kLaunchBarrage) {
    m_reloadLeft = float(param.reload);
    m_firePointGroupId = Extra(0, 1);
  } else if (param.launcherType == kLaunchSweep) {
    m_reloadLeft = float(param.reload);
  }
}

// With an extra list of {6}, Extra(0, 5) gives 6 and Extra(1, 1) falls back to 1. Settings with a
// short list thus keep working.
int Launcher::Extra(size_t index, int fallback) const {
  return index < m_param.extra.size() ? m_param.extra[index] : fallback;
}

// Without a container the launcher counts as not the player's.
int Launcher::Side() const { return SideCodeOf(m_container && m_container->IsMyForce()); }

const std::vector<Vehicle*>* Launcher::OpposingList() const {
  return m_container ? OpposingForce(Side()) : nullptr;
}

// The magazine and the reload are not reset here, so a launcher that enters the scene again
// carries on with the shots it had. update runs only once scheduled.
void Launcher::onEnter() {
  kv::Node::onEnter();
  m_launchWait = 0;
  m_volleyIndex = 0;
  scheduleUpdate();
}

// --- The magazine ---

bool Launcher::TakeShot() {
  // A magazine of 3 goes 3, 2, 1 with false for the first two shots, and the third returns true
  // and starts the reload. A call on an empty magazine clamps the count back to 0 and starts the
  // reload from its full length again.
  --m_shotsLeft;
  if (m_shotsLeft > 0) return false;
  m_shotsLeft = 0;
  m_reloadLeft = float(m_param.reload);
  return true;
}

bool Launcher::EmptyMagazine() {
  m_shotsLeft = 0;
  m_reloadLeft = float(m_param.reload);
  return true;
}

// --- Launches ---

void Launcher::ReportShot() const {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  // The text is built only when someone listens, which spares the string work on each shot in a
  // battle without a listener.
  if (!layer || !m_container || !MapLayerHelper::HasEventListener()) return;
  layer->ReportEvent("fire", "#" + std::to_string(m_container->GetBattleSerial()) +
                                 " index=" + std::to_string(m_index) +
                                 " type=" + std::to_string(m_param.launcherType) +
                                 " auto=" + (m_autoFiring ? "1" : "0"));
}

bool Launcher::LaunchMissile(const kv::Vec2& point, bool free, float curve) {
  if (!m_container) return false;
  const int pictureKind = m_param.launcherType == kLaunchHeavyMissile ? 4 : 1;
  // The manager's answer decides only whether the shot is reported. The magazine pays either way,
  // and the other launches through the manager follow the same pattern.
  if (BulletManager::GetInstance()->AddMissile(Side(), m_container->getPosition(), point, m_param,
                                               m_container, pictureKind, curve))
    ReportShot();
  // A free missile leaves the magazine alone and returns false, so a caller that fires free has to
  // do its own accounting, as AutoFireBarrage and the salvo do.
  return free ? false : TakeShot();
}

bool Launcher::LaunchTrackingMissile(Vehicle* target, bool free) {
  if (!m_container || !target) return false;
  if (BulletManager::GetInstance()->AddTrackingMissile(Side(), m_container->getPosition(), target,
                                                       m_param, m_container))
    ReportShot();
  return free ? false : TakeShot();
}

bool Launcher::LaunchLaserGun(const kv::Vec2& point, bool free) {
  if (!m_container) return false;
  if (BulletManager::GetInstance()->AddLaser(Side(), m_container, point, m_param, m_container))
    ReportShot();
  return free ? false : EmptyMagazine();
}

// The side and the settings come from this launcher, while the start position and the ship handed
// to the planes come from the argument.
bool Launcher::LaunchPlane(Vehicle* ship, const kv::Vec2& point) {
  if (!m_container || !ship) return false;
  if (BulletManager::GetInstance()->AddPlaneGroup(Side(), ship->getPosition(), ship, point,
                                                  m_param))
    ReportShot();
  return TakeShot();
}

// The helicopter takes off facing away from the ship's bow.
bool Launcher::LaunchHelicopter(Vehicle* ship, const kv::Vec2& point) {
  if (!m_container || !ship) return false;
  if (BulletManager::GetInstance()->AddHelicopter(Side(), ship->getPosition(), ship, point, m_param,
                                                  ship->GetRotation() + 180.0f))
    ReportShot();
  return TakeShot();
}

// The flight path is wholly the caller's. The container is needed only for the side and the
// report.
bool Launcher::LaunchBomberPlane(const kv::Vec2& from, const kv::Vec2& to) {
  if (!m_container) return false;
  if (BulletManager::GetInstance()->AddBomberPlane(Side(), from, to, m_param)) ReportShot();
  return EmptyMagazine();
}

bool Launcher::LaunchSubMarine(const kv::Vec2& point) {
  if (!m_container) return false;
  if (BulletManager::GetInstance()->AddSubmarine(Side(), point, m_param, m_container)) ReportShot();
  return EmptyMagazine();
}

bool Launcher::LaunchB52(const kv::Vec2& point) {
  if (!m_container) return false;
  if (BulletManager::GetInstance()->AddB52(Side(), m_container->getPosition(), point, m_param))
    ReportShot();
  return TakeShot();
}

bool Launcher::LaunchAirAssault(const kv::Vec2& point) {
  if (!m_container) return false;
  if (BulletManager::GetInstance()->AddAirAssault(Side(), m_container->getPosition(), point,
                                                  m_param))
    ReportShot();
  return TakeShot();
}

bool Launcher::LaunchNuclear(const kv::Vec2& point) {
  if (!m_container) return false;
  if (BulletManager::GetInstance()->AddNuclearMissile(Side(), m_container->getPosition(), point,
                                                      m_param))
    ReportShot();
  return TakeShot();
}

bool Launcher::LaunchAllFire() {
  // Without a battle the order is skipped, yet the magazine still empties and the reload starts.
  // No shot is reported from here.
  if (MapLayerHelper* layer = MapLayerHelper::Peek()) layer->AllMissileLaunch();
  return EmptyMagazine();
}

// Nothing flies yet: the call stores the salvo and starts the timer, so the first missile leaves
// one interval later. The whole salvo costs one shot. A call during a running salvo replaces its
// point and remaining count.
bool Launcher::LaunchFullMissileAttack(const kv::Vec2& point) {
  m_salvoPoint = point;
  m_salvoLeft = Extra(0, kSalvoDefault);
  // The flag has to be copied now, because FireSysUpdate clears m_autoFiring before the first tick
  // comes.
  m_salvoAuto = m_autoFiring;
  schedule(schedule_selector(Launcher::SalvoTick), kSalvoInterval);
  return TakeShot();
}

void Launcher::SalvoTick(float) {
  // Catches a count of 0 or less from the extra list: the first tick then stops the timer without
  // a missile.
  if (m_salvoLeft <= 0) {
    unschedule(schedule_selector(Launcher::SalvoTick));
    return;
  }
  // A draw of 0 gives -30, 0.5 gives 0 and 0.75 gives 15. The two axes draw separately, so the
  // missiles scatter over a square and not a circle.
  const float dx = float(kv::random01() * 2 * kSalvoSpread - kSalvoSpread);
  const float dy = float(kv::random01() * 2 * kSalvoSpread - kSalvoSpread);
  // The tick runs outside FireSysUpdate, so the flag is raised just for this launch's report and
  // lowered again. The missile is free because LaunchFullMissileAttack has already paid for the
  // salvo.
  m_autoFiring = m_salvoAuto;
  LaunchMissile(m_salvoPoint + kv::Vec2(dx, dy), true, kSalvoCurve);
  m_autoFiring = false;
  if (--m_salvoLeft <= 0) unschedule(schedule_selector(Launcher::SalvoTick));
}

// The fixed kLeadSpeed is used here, not the launcher's own projectile speed. Without a container
// the lead is reckoned from the map origin.
kv::Vec2 Launcher::GetLaunchPosition(const kv::Vec2& target, float heading, float speed,
                                     int state) const {
  const kv::Vec2 from = m_container ? m_container->getPosition() : kv::Vec2();
  return GetLaunchPositionSmart(from, kLeadSpeed, target, heading, speed, state);
}
