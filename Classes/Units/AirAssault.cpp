/*
 * Flies an air raid across the map and hands its escort planes out to the opposing units that come
 * within range. Fire places and registers the raid, onEnter builds the formation, and each update
 * moves the raid, realigns the escorts and lets AttackCheck detach some. m_escorts holds the
 * planes still in formation: detaching, interception and leaving the scene all take planes out of
 * it. m_formation stays whole, so that a plane's tag keeps naming its slot.
 */
#include "Units/AirAssault.h"

#include <algorithm>
#include <iterator>

#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Sprite.h"
#include "Units/BulletManager.h"
#include "Units/Plane.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kRaidTurnRate = 6;
constexpr float kRaidHeading = 270;
const kv::Vec2 kRaidFormation[] = {{-180, 0},   {-130, -70}, {-130, 70}, {-80, -120}, {-80, 120},
                                   {-30, -170}, {-30, 170},  {-80, 40},  {-80, -40}};

}  // namespace

AirAssault* AirAssault::create(int side, const LauncherParam& param) {
  auto* raid = new AirAssault();
  if (!raid->initWithAircraft(side, param)) {
    delete raid;
    return nullptr;
  }
  raid->m_turnRate = kRaidTurnRate;
  raid->m_mode = kFlightStraight;
  raid->m_radarRange = kRadarRange;
  raid->m_formation.assign(std::begin(kRaidFormation), std::end(kRaidFormation));
  raid->autorelease();
  return raid;
}

void AirAssault::Fire(const kv::Vec2& from, const kv::Vec2&) {
  kv::Vec2 start = from;
  // Without a map layer the raid starts at the caller's point. On a map of 40 columns and 15 rows
  // the start is tile (50, 7.5).
  if (MapLayerHelper* layer = MapLayerHelper::Peek()) {
    const kv::Size tiles = layer->GetMapTileCount();
    start =
        layer->TilePositionFromCood(kv::Vec2(tiles.width + kColumnsBeyond, tiles.height / 2.0f));
  }
  m_start = start;
  m_remembered = start;
  m_launchKind = 2;
  m_heading = kRaidHeading;
  setPosition(start);
  BulletManager::GetInstance()->AddToList(this);
}

int AirAssault::EscortsFor(int hp, int damage) {
  // Keeps the division below from dividing by zero. With hp 50 and damage 60, q is 0 and the
  // result is 1.
  if (damage <= 0) return 1;
  const int q = hp / damage;
  return hp - q > 0 ? q + 1 : q;
}

void AirAssault::onEnter() {
  kv::Node::onEnter();
  // The flag is not cleared on exit, so entering the scene again adds no second formation.
  if (!m_formed) {
    m_formed = true;
    BuildPlanePictures("plane_e3.png", "plane_e3_s.png");
    for (size_t i = 0; i < m_formation.size(); ++i) {
      Plane* escort = Plane::create(m_side, m_param);
      // A plane that cannot be created or placed is skipped and its slot stays empty, because the
      // tags follow i and not the number of escorts.
      if (!escort) continue;
      escort->JoinFormation(nullptr);
      escort->setTag(int(i));
      escort->setPosition(getPosition() + m_formation[i]);
      if (!BulletManager::GetInstance()->AddToManager(escort, kEscortZ)) continue;
      BulletManager::GetInstance()->AddToList(escort);
      m_escorts.emplace_back(escort);
    }
    SoundArchive::GetInstance()->PlaySFX(kSoundPlane);
  }
  SetSpriteRotaton(kPictureRotation);
  scheduleUpdate();
}

void AirAssault::onExit() {
  std::vector<kv::RefPtr<Plane>> escorts;
  // The list is emptied first, so an InterceptTargetDead call during the loop finds nothing to
  // erase and cannot disturb the iteration. The local references keep the planes alive until the
  // loop ends.
  escorts.swap(m_escorts);
  for (const kv::RefPtr<Plane>& escort : escorts) {
    BulletManager::GetInstance()->RemoveTrackingMissileFormList(escort.get());
    escort->Destroy();
  }
  PlaneGroup::onExit();
}

void AirAssault::SetSpriteRotaton(float rotation) {
  if (m_picture) m_picture->setRotation(rotation);
  if (m_shadow) m_shadow->setRotation(rotation);
  for (size_t i = 0; i < m_escorts.size(); ++i) {
    // The slot comes from the tag, since indices shift when escorts leave: once the first is gone,
    // index 0 holds tag 1, which stays at (-130, -70).
    const size_t slot = size_t(std::max(0, m_escorts[i]->getTag())) % m_formation.size();
    m_escorts[i]->setPosition(getPosition() + m_formation[slot]);
    m_escorts[i]->SetSpriteRotaton(rotation);
  }
}

bool AirAssault::ReachTargetCheck() { return m_mode == kFlightExpired; }

void AirAssault::update(float) {
  if (ReachTargetCheck()) {
    Destroy();
    return;
  }
  MoveAlongHeading(TimeScale());
  SetSpriteRotaton(kPictureRotation);
  if (!m_escorts.empty()) AttackCheck();
  MapLayerHelper* layer = MapLayerHelper::Peek();
  // The raid starts outside, so being outside ends it only after m_enteredMap is set. A missing
  // map layer counts as outside.
  const bool outside = !layer || layer->IsOutOfMap(getPosition());
  if (!outside) {
    m_enteredMap = true;
  } else if (m_enteredMap) {
    m_mode = kFlightExpired;
    Destroy();
  }
}

void AirAssault::AttackCheck() {
  const std::vector<Vehicle*>* foes = OpposingList();
  if (!foes) return;
  const kv::Vec2 here = getPosition();
  // The product is cut to a whole number before the division: a projectile speed of 75 gives 112 /
  // 60, not 112.5 / 60.
  const float speed = float(int(1.5f * float(m_param.projectileSpeed))) / 60.0f;
  for (size_t i = 0; i < foes->size() && !m_escorts.empty(); ++i) {
    Vehicle* unit = (*foes)[i];
    if (unit->IsDead() || unit->getPosition().distance(here) > m_radarRange) continue;
    const uint32_t serial = unit->GetBattleSerial();
    if (std::find(m_attacked.begin(), m_attacked.end(), serial) != m_attacked.end()) continue;
    // A unit gets what is left when the formation runs short, and is still marked as attacked, so
    // it draws no more later.
    const int n = std::min(EscortsFor(unit->GetHp(), m_damage), int(m_escorts.size()));
    for (int k = 0; k < n; ++k) {
      // The local reference keeps the plane alive across the erase. Once out of the list, it is no
      // longer pulled back to its slot by SetSpriteRotaton.
      kv::RefPtr<Plane> escort = m_escorts.front();
      m_escorts.erase(m_escorts.begin());
      escort->SetSpeedPerFrame(speed);
      escort->AttackTarget(unit, nullptr, m_heading, false);
    }
    m_attacked.push_back(serial);
  }
}

void AirAssault::InterceptTargetDead(TrackingMissile* weapon) {
  auto found = std::find_if(m_escorts.begin(), m_escorts.end(),
                            [weapon](const kv::RefPtr<Plane>& e) { return e.get() == weapon; });
  if (found != m_escorts.end()) m_escorts.erase(found);
}
