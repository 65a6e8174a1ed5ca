/*
 * Flies a formation of bombers in a straight line toward a remembered point, each bomber dropping
 * bombs on its own counter. Launch stores the destination and must come before the first update,
 * since ReachTargetCheck measures against it. The first entry into the scene builds one child node
 * per bomber; update then either ends the flight or moves the formation and lets the bombers that
 * are due drop.
 */
#include "Units/BomberPlane.h"

#include <algorithm>

#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Sprite.h"
#include "Units/BombNode.h"
#include "Units/BulletManager.h"
#include "Units/PlaneGroup.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kBomberTurnRate = 5;
constexpr float kSpacing = 50;
constexpr float kDropFrames = 20;
constexpr float kBombSpeedShare = 0.2f;
constexpr int kBombZ = 8;

}  // namespace

BomberPlane* BomberPlane::create(int side, const LauncherParam& param) {
  auto* bomber = new BomberPlane();
  if (!bomber->initWithWeapon(side, param, nullptr, 0)) {
    delete bomber;
    return nullptr;
  }
  bomber->m_turnRate = kBomberTurnRate;
  bomber->m_mode = kFlightSeeking;
  bomber->m_heading = kHeading;
  bomber->m_smokeTrail = false;
  bomber->autorelease();
  return bomber;
}

void BomberPlane::Launch(const kv::Vec2& from, const kv::Vec2& to) {
  m_start = from;
  m_remembered = to;
  m_launchKind = 2;
  setPosition(from);
  setRotation(kFormationRotation);
}

kv::Sprite* BomberPlane::GetBomberPicture(size_t i) const {
  return i < m_pictures.size() ? m_pictures[i] : nullptr;
}

void BomberPlane::onEnter() {
  kv::Node::onEnter();
  if (!m_built) {
    m_built = true;
    const int n = std::clamp(m_param.magazine, 0, kMaxBombers);
    // Centres the row: for three bombers x0 is 50, so they stand at (50, -20), (0, -70) and (-50,
    // -120).
    const float x0 = (kSpacing * float(n) - kSpacing) / 2;
    for (int i = 0; i < n; ++i) {
      kv::Node* bomber = kv::Node::create();
      bomber->setPosition(x0 - kSpacing * float(i), -kSpacing * float(i) - 20);
      kv::Sprite* picture = WeaponSprite("plane_b2.png");
      if (kv::Sprite* shadow = WeaponSprite("plane_b2_s.png")) {
        const kv::Size size = picture ? picture->getContentSize() : shadow->getContentSize();
        shadow->setPosition(size.width / 3, -20 + 2 * size.height / 3);
        bomber->addChild(shadow, -1);
      }
      if (picture) {
        picture->setPosition(0, -20);
        bomber->addChild(picture, 0);
      }
      addChild(bomber);
      m_bombers.push_back(bomber);
      // A missing picture is stored as nullptr too, so index i names the same bomber in all three
      // vectors.
      m_pictures.push_back(picture);
      m_counters.push_back(int(kv::random01() * kDropFrames));
    }
    SoundArchive::GetInstance()->PlaySFX(PlaneGroup::kSoundPlane);
  }
  scheduleUpdate();
}

bool BomberPlane::ReachTargetCheck() const {
  const kv::Vec2 here = getPosition();
  return kv::Rect(here.x - m_hitSize / 2, here.y - m_hitSize / 2, m_hitSize, m_hitSize)
      .containsPoint(m_remembered);
}

void BomberPlane::update(float) {
  if (ReachTargetCheck()) {
    Destroy();
    return;
  }
  const float timeScale = TimeScale();
  MoveAlongHeading(timeScale);
  MapLayerHelper* layer = MapLayerHelper::Peek();
  const bool inside = layer && !layer->IsOutOfMap(getPosition());
  // A start outside the map is allowed: being outside ends the flight only once m_enteredMap is
  // set. A layer that is gone counts as outside.
  if (inside) {
    m_enteredMap = true;
  } else if (m_enteredMap) {
    Destroy();
    return;
  }
  for (size_t i = 0; i < m_counters.size(); ++i) {
    // At time scale 1 a bomber drops when its counter reaches 21, at time scale 2 when it reaches
    // 11.
    if (inside && float(m_counters[i]) * timeScale > kDropFrames) {
      DropBomb(i);
      m_counters[i] = 0;
    }
    ++m_counters[i];
  }
}

void BomberPlane::DropBomb(size_t i) {
  // A quarter turn clockwise matches the node's rotation of 90: a bomber at (50, -20) releases at
  // (-20, -50) from the formation's position.
  const kv::Vec2 offset = m_bombers[i]->getPosition();
  const kv::Vec2 at = getPosition() + kv::Vec2(offset.y, -offset.x);
  if (BombNode* bomb =
          BombNode::create(at, kHeading, kBombSpeedShare * float(m_param.projectileSpeed),
                           float(m_param.splashRadius), m_damage))
    BulletManager::GetInstance()->AddToManager(bomb, kBombZ);
}
