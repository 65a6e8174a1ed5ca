/*
 * Flies a bomber in from beyond the map's last column, drops its load near the target and removes
 * the plane after it leaves the map. Fire picks the start and the course and must run before the
 * first update, which moves the plane along m_course. The damage travels with the cluster bombs
 * made in DropBomb; the plane's own end does none. m_dropped links the two halves of the flight:
 * it blocks a second drop and permits the removal.
 */
#include "Units/BomberB52.h"

#include <algorithm>
#include <cmath>

#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Common/CommonHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Sprite.h"
#include "Units/BattleEffects.h"
#include "Units/BulletManager.h"
#include "Units/ClusterBomb.h"
#include "Units/PlaneGroup.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kClusterZ = 8;
constexpr float kSmokeOffsets[] = {13, -13, 25, -25};

}  // namespace

BomberB52* BomberB52::create(int side, const LauncherParam& param) {
  auto* bomber = new BomberB52();
  if (!bomber->initWithBomber(side, param)) {
    delete bomber;
    return nullptr;
  }
  bomber->autorelease();
  return bomber;
}

bool BomberB52::initWithBomber(int side, const LauncherParam& param) {
  if (!initWithWeapon(side, param, nullptr)) return false;
  // One row of smoke falls per 10 points flown: speed 50 gives 0.2 s. Without speed the trail is
  // off, which also avoids a division by zero.
  if (m_speed > 0)
    m_smokeInterval = 10.0f / m_speed;
  else
    m_trail = false;
  return true;
}

std::vector<kv::Vec2> BomberB52::DropOffsets(int multiHit) {
  // A multiHit of 0 still drops one bomb in the middle and 9 drops four; 2 gives the pair at x =
  // 30 and -30.
  const int n = std::clamp(multiHit, 1, 4);
  if (n == 1) return {kv::Vec2(0, 0)};
  const kv::Vec2 all[] = {{30, 0}, {-30, 0}, {0, -30}, {0, 30}};
  return std::vector<kv::Vec2>(all, all + n);
}

int BomberB52::GetVariant() const {
  return CommonHelper::GetPlaneImageName(m_param.artIndex) == "plane_b52a.png" ? 1 : 0;
}

void BomberB52::Fire(const kv::Vec2& from, const kv::Vec2& to) {
  const double r = kv::random01();
  kv::Vec2 start = from;
  // `from` counts only when there is no map layer.
  if (MapLayerHelper* layer = MapLayerHelper::Peek()) {
    const kv::Size tiles = layer->GetMapTileCount();
    start = layer->TilePositionFromCood(
        kv::Vec2(tiles.width + kColumnsBeyond, float(r * double(tiles.height))));
  }
  m_start = start;
  m_target = to;
  m_previous = start;
  setPosition(start);
  const float degrees = std::atan2(start.y - to.y, start.x - to.x) * 180.0f / kPi;
  // A target straight to the left gives degrees = 0 and course 270, for which update's step points
  // to (-1, 0). The cast drops fractions of a degree.
  m_course = float(ModPositive(int(degrees + 270.0f), 360));
}

void BomberB52::BuildBomberPictures() {
  std::string picture = CommonHelper::GetPlaneImageName(m_param.artIndex);
  std::string shadow = CommonHelper::GetPlaneImageShadowName(m_param.artIndex);
  if (picture.empty()) {
    picture = m_param.level > 3 ? "plane_b52b.png" : "plane_b52a.png";
    shadow = "plane_b52_s.png";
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

void BomberB52::onEnter() {
  kv::Node::onEnter();
  // Entering the scene again must not add the pictures or play the sound twice.
  if (!m_built) {
    m_built = true;
    BuildBomberPictures();
    SoundArchive::GetInstance()->PlaySFX(PlaneGroup::kSoundPlane);
  }
  scheduleUpdate();
}

void BomberB52::update(float dt) {
  if (!(m_speed > 0)) {
    // Nothing to fly: the load falls on the point at once.
    setPosition(m_target);
    DropAll();
    Explode();
    return;
  }
  const float h = m_course * kPi / 180.0f;
  // A step is one sixtieth of m_speed, whatever dt says: 120 gives 2 points at time scale 1.
  const float distance = m_speed / 60.0f * EngineTimeScale();
  setPosition(getPosition() + kv::Vec2(distance * std::sin(h), -distance * std::cos(h)));
  Missile::update(dt);
  if (!m_dropped && getPosition().distance(m_target) <= kDropReach) DropAll();
  // The plane starts outside the map, so the edge test has to wait for the drop, or it would be
  // removed on its first update.
  if (!m_dropped) return;
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer || layer->IsOutOfMap(getPosition())) Explode();
}

void BomberB52::DropAll() {
  if (m_dropped) return;
  m_dropped = true;
  const float a = (m_picture ? m_picture->getRotation() : 0.0f) * kPi / 180.0f;
  for (const kv::Vec2& o : DropOffsets(m_param.multiHit))
    DropBomb(
        kv::Vec2(o.x * std::cos(a) - o.y * std::sin(a), o.x * std::sin(a) + o.y * std::cos(a)));
}

void BomberB52::DropBomb(const kv::Vec2& offset) {
  const float rotation = m_picture ? m_picture->getRotation() : 0.0f;
  // The same offset on start and target keeps the bombs on parallel paths and their pattern
  // intact.
  if (ClusterBomb* bomb =
          ClusterBomb::create(getPosition() + offset, m_target + offset, rotation + 180.0f,
                              0.5f * m_speed, m_splashRadius, m_damage, GetVariant()))
    BulletManager::GetInstance()->AddToManager(bomb, kClusterZ);
}

void BomberB52::EffectUpdate(float seconds) {
  m_smokeTime += seconds;
  if (m_smokeTime < m_smokeInterval) return;
  m_smokeTime = 0;
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  const float a = (m_picture ? m_picture->getRotation() : 0.0f) * kPi / 180.0f;
  const kv::Vec2 here = getPosition();
  for (float b : kSmokeOffsets)
    if (SmokeEffectNode* puff = SmokeEffectNode::create(
            here + kv::Vec2(b * std::cos(a), -b * std::sin(a)), "smoke3.png"))
      layer->AddEffect(puff);
}

void BomberB52::Explode() { RemoveMissile(); }
