/*
 * Runs a bomb that opens in flight: it moves toward its target while a timed sequence changes its
 * picture, sheds shell halves twice and releases four bomblets in the third stage. The bomblets
 * fly on by themselves and carry the damage to BombBlast; the bomb goes without a blast of its
 * own. Movement and stages start on entering the scene, from values that create has stored. Shell
 * halves live in the effect layer, so the bomb keeps references to take them away at the end.
 */
#include "Units/ClusterBomb.h"

#include <cmath>

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Sprites/SpriteFrameCache.h"
#include "Units/BombNode.h"
#include "Units/EffectParts.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

std::string ClusterBomb::PictureName(const std::string& name, int variant) {
  return variant == 1 ? "2_" + name : name;
}

float ClusterBomb::TravelTime(float distance, float speed) {
  // A speed of 0 or less gives no travel time instead of a division by zero.
  return speed > 0 ? distance / speed : 0.0f;
}

// --- Bomblets ---

ClusterBombChild* ClusterBombChild::create(const kv::Vec2& position, const kv::Vec2& target,
                                           float heading, float speed, float radius, int damage,
                                           int variant) {
  ClusterBombChild* child = CreateEffectSprite<ClusterBombChild>(
      ClusterBomb::PictureName("cluster_c.png", variant), position);
  if (!child) return nullptr;
  child->m_heading = heading;
  child->m_speed = speed;
  child->m_radius = radius;
  child->m_damage = damage;
  child->m_target = target;
  return child;
}

void ClusterBombChild::onEnter() {
  kv::Sprite::onEnter();
  setRotation(m_heading + 180);
  // The random part spreads the impacts: 200 points at speed 100 take 2 s plus the draw, up to a
  // second.
  const float seconds = m_speed > 0
                            ? ClusterBomb::TravelTime(getPosition().distance(m_target), m_speed) +
                                  float(kv::random01())
                            : 0.0f;
  runAction(kv::ScaleTo::create(seconds, 0.6f));
  runAction(kv::Sequence::create(
      kv::MoveTo::create(seconds, m_target),
      kv::CallFunc::create(this, callfunc_selector(ClusterBombChild::Explode))));
}

void ClusterBombChild::Explode() { BombBlast(this, m_radius, m_damage); }

// --- The bomb ---

ClusterBomb* ClusterBomb::create(const kv::Vec2& position, const kv::Vec2& target, float heading,
                                 float speed, float radius, int damage, int variant) {
  ClusterBomb* bomb =
      CreateEffectSprite<ClusterBomb>(PictureName("cluster_m_1.png", variant), position);
  if (!bomb) return nullptr;
  bomb->m_heading = heading;
  bomb->m_speed = speed;
  bomb->m_radius = radius;
  bomb->m_damage = damage;
  bomb->m_target = target;
  bomb->m_variant = variant;
  bomb->setRotation(heading + 180);
  return bomb;
}

void ClusterBomb::onEnter() {
  kv::Sprite::onEnter();
  // One draw sets the pace for both the move and the stages. With m_time = 2 the bomb opens at 0.6
  // s, releases its bomblets at 1.2 s and goes at 1.8 s, with a tenth of the time left, so it does
  // not reach m_target itself.
  m_time = m_speed > 0
               ? TravelTime(getPosition().distance(m_target), m_speed) + float(kv::random01())
               : 0.0f;
  runAction(kv::MoveTo::create(m_time, m_target));
  runAction(
      kv::Sequence::create(kv::DelayTime::create(0.3f * m_time),
                           kv::CallFunc::create(this, callfunc_selector(ClusterBomb::SecondStage)),
                           kv::ScaleTo::create(0.3f * m_time, 0.9f),
                           kv::CallFunc::create(this, callfunc_selector(ClusterBomb::ThirdStage)),
                           kv::ScaleTo::create(0.3f * m_time, 0.5f),
                           kv::CallFunc::create(this, callfunc_selector(ClusterBomb::Finish))));
}

kv::Vec2 ClusterBomb::Turned(const kv::Vec2& offset) const {
  // At a rotation of 90 the offset (40, 0) becomes (0, 40).
  const float a = getRotation() * kPi / 180.0f;
  return kv::Vec2(offset.x * std::cos(a) - offset.y * std::sin(a),
                  offset.x * std::sin(a) + offset.y * std::cos(a));
}

void ClusterBomb::SecondStage() {
  if (kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(
          PictureName("cluster_m_2.png", m_variant)))
    setDisplayFrame(frame);
  SplitShells();
}

void ClusterBomb::ThirdStage() {
  if (kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(
          PictureName("cluster_m_3.png", m_variant)))
    setDisplayFrame(frame);
  SplitShells();
  ReleaseBomblets();
}

void ClusterBomb::SplitShells() {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  const std::string name = PictureName("cluster_m_up.png", m_variant);
  // Checked before any shell is created, so missing art only leaves out the halves.
  if (!kv::SpriteFrameCache::getInstance()->spriteFrameByName(name)) return;
  const kv::Vec2 here = getPosition();
  const float rotation = getRotation();
  for (int i = 0; i < 2; ++i) {
    kv::Sprite* shell = kv::Sprite::createWithSpriteFrameName(name);
    shell->setFlipX(i == 1);
    shell->setAnchorPoint(kv::Vec2(0.5f, 1));
    shell->setPosition(here);
    shell->setRotation(rotation);
    const float t =
        TravelTime(here.distance(m_target), m_speed) + (m_speed > 0 ? float(kv::random01()) : 0.0f);
    shell->runAction(
        kv::MoveTo::create(t, here + Turned(kv::Vec2(i == 0 ? 20.0f : -20.0f, 10.0f))));
    // Turning and then shrinking run alongside the drift: with t = 2 the first half turns for 0.6
    // s and the second for 1 s, and each then shrinks over 1.4 s unless Finish removes it sooner.
    shell->runAction(kv::Sequence::create(
        kv::RotateTo::create(i == 0 ? 0.3f * t : 0.5f * t, rotation + (i == 0 ? 90.0f : -90.0f)),
        kv::ScaleTo::create(0.7f * t, 0.5f)));
    layer->AddEffect(shell);
    m_shells.push_back(shell);
  }
}

void ClusterBomb::ReleaseBomblets() {
  // Bomblets become siblings of the bomb, not children, so they stay on the map when Finish
  // removes it; each heads for its own point 40 from m_target.
  kv::Node* parent = getParent();
  if (!parent) return;
  const kv::Vec2 offsets[] = {{40, 0}, {-40, 0}, {0, 40}, {0, -40}};
  for (const kv::Vec2& offset : offsets) {
    if (ClusterBombChild* child =
            ClusterBombChild::create(getPosition(), m_target + Turned(offset), m_heading, m_speed,
                                     m_radius, m_damage, m_variant))
      parent->addChild(child, getZOrder());
  }
}

void ClusterBomb::Finish() {
  for (kv::RefPtr<kv::Sprite>& shell : m_shells) shell->removeFromParentAndCleanup(true);
  m_shells.clear();
  // Removing itself comes last, since it may drop the last reference to the bomb, and m_shells
  // must be done with by then.
  removeFromParentAndCleanup(true);
}
