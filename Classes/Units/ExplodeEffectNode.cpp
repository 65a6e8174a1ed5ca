// The effects that play an animation of the pack: explosions and muzzle flashes.

#include "Units/BattleEffects.h"

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Common/SoundArchive.h"
#include "Sprites/Animate.h"
#include "Units/EffectParts.h"

namespace {

constexpr float kExplodeFadeTime = 0.1f;
constexpr float kRingGrowTime = 0.3f;
constexpr float kRingFadeTime = 0.3f;
constexpr int kSoundSmallExplosion = 8;
constexpr int kSoundShipExplosion = 15;

int ExplosionSound(const std::string& animation) {
  if (animation == "explode_small") return kSoundSmallExplosion;
  if (animation == "ship_explode") return kSoundShipExplosion;
  return 0;
}

}  // namespace

// --- ExplodeEffectNode ---

ExplodeEffectNode* ExplodeEffectNode::create(const kv::Vec2& position, const std::string& animation,
                                             bool big) {
  kv::Animation* frames = FindEffectAnimation(animation);
  if (!frames) return nullptr;
  // The first frame gives the node its content size at once, which onEnter needs to centre the
  // ring.
  auto* node = CreateEffectSprite<ExplodeEffectNode>(frames->getFrames().front().frame, position);
  if (!node) return nullptr;
  node->m_animation = frames;
  node->m_name = animation;
  node->m_big = big;
  return node;
}

void ExplodeEffectNode::onEnter() {
  kv::Sprite::onEnter();
  // The draw becomes a whole number up to 36000, and the remainder by 361 is a whole degree from 0
  // to 360: a draw of 0.5 gives 18000 % 361 = 311.
  setRotation(static_cast<float>(static_cast<int>(kv::random01() * 360 * 100) % 361));
  // 0 stands for no sound, so an animation missing from ExplosionSound plays silently.
  if (int sound = ExplosionSound(m_name)) SoundArchive::GetInstance()->PlaySFX(sound);
  kv::Animate* animate = kv::Animate::create(m_animation.get());
  // A small explosion is one sequence: the frames play through, the last one fades, and the node
  // removes itself.
  if (!m_big) {
    runAction(kv::Sequence::create(animate, kv::FadeOut::create(kExplodeFadeTime),
                                   kv::RemoveSelf::create()));
    return;
  }
  // Here the animation runs beside the ring and does not end the node; the ring's last step does
  // that, 0.6 s after entering, whatever the animation's length.
  runAction(animate);
  kv::Sprite* ring = kv::Sprite::createWithSpriteFrameName("range_red.png");
  const kv::Size size = getContentSize();
  ring->setPosition(size.width / 2, size.height / 2);
  ring->setScale(0);
  addChild(ring);
  const float halfWidth = ring->getContentSize().width / 2;
  // Scales the ring so that its radius equals m_waveRange: a half width of 50 and a range of 120
  // give 2.4. A picture without width keeps scale 0 instead of dividing by zero.
  const float scale = halfWidth > 0 ? m_waveRange / halfWidth : 0;
  ring->runAction(kv::Sequence::create(
      kv::ScaleTo::create(kRingGrowTime, scale), kv::FadeOut::create(kRingFadeTime),
      kv::CallFunc::create(this, callfunc_selector(ExplodeEffectNode::RemoveExplosion))));
}

// Run by the ring's sequence; the ring is a child, so it leaves together with the node.
void ExplodeEffectNode::RemoveExplosion() { removeFromParentAndCleanup(true); }

// --- FireEffectNode ---

FireEffectNode* FireEffectNode::create(const kv::Vec2& position, const std::string& animation) {
  kv::Animation* frames = FindEffectAnimation(animation);
  if (!frames) return nullptr;
  auto* node = CreateEffectSprite<FireEffectNode>(frames->getFrames().front().frame, position);
  if (node) node->m_animation = frames;
  return node;
}

void FireEffectNode::onEnter() {
  kv::Sprite::onEnter();
  runAction(kv::Sequence::create(kv::Animate::create(m_animation.get()), kv::RemoveSelf::create()));
}
