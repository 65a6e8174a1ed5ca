#include "Units/NuclearExplodeEffectNode.h"

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Sprites/Animate.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/EffectParts.h"
#include "Units/Vehicle.h"

namespace {

constexpr const char* kFireballFrame = "nuclear_explode_1.png";
constexpr const char* kFireballAnimation = "nuclear_explode";
constexpr const char* kRingQuarterFrame = "nuclear_explode_wave.png";
constexpr int kSoundNuclear = 13;
constexpr unsigned kFireballLoops = 13;
constexpr int kFireballAnimationTag = 1;
constexpr float kFireballStartScale = 0.2f;
constexpr float kFireballGrowTime = 0.5f;
constexpr float kFireballSpinPeriod = 10;
constexpr float kFireballBlastTime = 1.2f;
constexpr float kFireballBlastFactor = 3;
constexpr float kFireballFadeTime = 0.5f;
constexpr float kRingSpinPeriod = 20;
constexpr float kOpeningRadius = 100;
constexpr float kRingFadeTime = 0.8f;
constexpr float kRingFadeGrowth = 1.2f;
constexpr float kQuarterOverlap =
    3;  // points the mirrored quarters overlap the first, hiding seams
constexpr int kFlashZ = 14;
constexpr float kFlashMapFactor = 1.5f;

}  // namespace

NuclearExplodeEffectNode* NuclearExplodeEffectNode::create(const kv::Vec2& position, int damage,
                                                           bool hitsBoth, int side) {
  auto* node = CreateEffectSprite<NuclearExplodeEffectNode>(kFireballFrame, position);
  if (!node) return nullptr;
  node->m_damage = damage;
  node->m_hitsBoth = hitsBoth;
  node->m_side = side;
  // The node only holds the pictures; its children do not take its opacity.
  node->setOpacity(0);
  const kv::Size size = node->getContentSize();
  const kv::Vec2 centre(size.width / 2, size.height / 2);

  node->m_fireball = kv::Sprite::createWithSpriteFrameName(kFireballFrame);
  node->m_fireball->setPosition(centre);
  node->addChild(node->m_fireball);
  node->m_fireballCopy = kv::Sprite::createWithSpriteFrameName(kFireballFrame);
  const kv::Size fireball = node->m_fireball->getContentSize();
  node->m_fireballCopy->setPosition(fireball.width / 2, fireball.height / 2);
  node->m_fireball->addChild(node->m_fireballCopy);

  // The first quarter's top-right corner is the ring's centre; the mirrored three sit beside it,
  // so the ring turns and scales about its centre as one.
  kv::Sprite* ring = kv::Sprite::createWithSpriteFrameName(kRingQuarterFrame);
  ring->setAnchorPoint(kv::Vec2(1, 1));
  ring->setPosition(centre);
  ring->setCascadeOpacityEnabled(true);
  const kv::Size quarter = ring->getContentSize();
  const struct {
    bool flipX, flipY;
    kv::Vec2 anchor, position;
  } mirrors[] = {
      {true, false, {0, 1}, {quarter.width - kQuarterOverlap, quarter.height}},
      {false, true, {1, 0}, {quarter.width, quarter.height - kQuarterOverlap}},
      {true, true, {0, 0}, {quarter.width - kQuarterOverlap, quarter.height - kQuarterOverlap}},
  };
  for (const auto& mirror : mirrors) {
    kv::Sprite* copy = kv::Sprite::createWithSpriteFrameName(kRingQuarterFrame);
    copy->setFlipX(mirror.flipX);
    copy->setFlipY(mirror.flipY);
    copy->setAnchorPoint(mirror.anchor);
    copy->setPosition(mirror.position);
    ring->addChild(copy);
  }
  node->m_ring = ring;
  node->addChild(ring);
  return node;
}

NuclearExplodeEffectNode::~NuclearExplodeEffectNode() = default;

void NuclearExplodeEffectNode::onEnter() {
  kv::Sprite::onEnter();
  SoundArchive::GetInstance()->PlaySFX(kSoundNuclear);

  m_fireball->setScale(kFireballStartScale);
  m_fireball->runAction(kv::ScaleTo::create(kFireballGrowTime, 1));
  m_fireball->runAction(kv::RepeatForever::create(kv::RotateBy::create(kFireballSpinPeriod, 360)));
  PlayFireballAnimation();

  m_ring->setScale(0);
  m_ring->runAction(kv::RepeatForever::create(kv::RotateBy::create(kRingSpinPeriod, 360)));
  m_ring->runAction(kv::Sequence::create(
      kv::ScaleTo::create(kOpeningTime, RingScaleFor(kOpeningRadius)),
      kv::CallFunc::create(this, callfunc_selector(NuclearExplodeEffectNode::StartWave))));

  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (layer && layer->GetMapNode() && !m_flash) {
    const kv::Size map = layer->GetMapSizeInPoints();
    m_flash = kv::LayerColor::create(kv::Color4B(255, 255, 255, 0), kFlashMapFactor * map.width,
                                     kFlashMapFactor * map.height);
    // Centred on the map, so the flash covers it with room to spare on every side.
    m_flash->setPosition((1 - kFlashMapFactor) / 2 * map.width,
                         (1 - kFlashMapFactor) / 2 * map.height);
    layer->GetMapNode()->addChild(m_flash.get(), kFlashZ);
  }
  RunFlash();
}

void NuclearExplodeEffectNode::onExit() {
  // The flash sits on the map node, outside this node: it must not outlive the explosion.
  if (m_flash) {
    m_flash->removeFromParentAndCleanup(true);
    m_flash.reset();
  }
  kv::Sprite::onExit();
}

void NuclearExplodeEffectNode::StartWave() {
  PlayFireballAnimation();
  m_fireball->runAction(
      kv::Sequence::create(kv::ScaleBy::create(kFireballBlastTime, kFireballBlastFactor),
                           kv::FadeOut::create(kFireballFadeTime)));
  m_ring->setScale(0);
  m_ring->runAction(kv::Sequence::create(
      kv::ScaleTo::create(kWaveGrowTime, RingScaleFor(kWaveRadius)),
      kv::CallFunc::create(this, callfunc_selector(NuclearExplodeEffectNode::EndWave))));
  RunFlash();
  m_waveGrowing = true;
  scheduleUpdate();
}

void NuclearExplodeEffectNode::update(float) {
  m_fireballCopy->setOpacity(m_fireball->getOpacity());
  DamageCheck();
}

void NuclearExplodeEffectNode::EndWave() {
  // The growth ends in the action step, before this frame's update would run: the full radius
  // gets its check here.
  DamageCheck();
  m_waveGrowing = false;
  unscheduleUpdate();
  if (m_flash) {
    m_flash->removeFromParentAndCleanup(true);
    m_flash.reset();
  }
  m_ring->runAction(kv::Sequence::create(
      kv::Spawn::create(kv::FadeOut::create(kRingFadeTime),
                        kv::ScaleBy::create(kRingFadeTime, kRingFadeGrowth)),
      kv::CallFunc::create(this, callfunc_selector(NuclearExplodeEffectNode::Remove))));
}

void NuclearExplodeEffectNode::Remove() { removeFromParentAndCleanup(true); }

void NuclearExplodeEffectNode::RunFlash() {
  if (!m_flash) return;
  m_flash->stopAllActions();
  m_flash->runAction(kv::Sequence::create(kv::DelayTime::create(0.1f), kv::FadeIn::create(0.05f),
                                          kv::DelayTime::create(0.05f), kv::FadeOut::create(0.3f)));
}

void NuclearExplodeEffectNode::PlayFireballAnimation() {
  m_fireballCopy->stopActionByTag(kFireballAnimationTag);
  kv::Animation* animation = FindEffectAnimation(kFireballAnimation);
  if (!animation) return;  // the copy shows the still picture
  kv::Action* action = kv::Repeat::create(kv::Animate::create(animation), kFireballLoops);
  action->setTag(kFireballAnimationTag);
  m_fireballCopy->runAction(action);
}

float NuclearExplodeEffectNode::RingScaleFor(float radius) const {
  const float quarterWidth = m_ring->getContentSize().width;
  return quarterWidth > 0 ? radius / quarterWidth : 0;
}

float NuclearExplodeEffectNode::GetWaveRadius() const {
  return m_ring->getContentSize().width * m_ring->getScaleX();
}

void NuclearExplodeEffectNode::DamageCheck() {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  // The opposing list first, then (with hitsBoth) the other one.
  const bool byEnemy = m_side == 1;
  if (byEnemy || m_hitsBoth) HurtWithin(*layer, layer->GetMyForce(), true);
  if (!byEnemy || m_hitsBoth) HurtWithin(*layer, layer->GetEnemyForce(), false);
}

void NuclearExplodeEffectNode::HurtWithin(const MapLayerHelper& layer,
                                          const std::vector<Vehicle*>& units,
                                          bool sparePlayerBases) {
  const float radius = GetWaveRadius();
  const kv::Vec2 centre = getPosition();
  // A blow may take a unit off its list at once: walk a copy. Every unit of it stays valid until
  // the frame ends, as a node taken off the map goes to the pool.
  m_candidates.assign(units.begin(), units.end());
  for (Vehicle* unit : m_candidates) {
    if (unit->IsDead() || (sparePlayerBases && unit->IsBase())) continue;
    if (layer.IsOutOfMap(unit->getPosition())) continue;
    const uint32_t serial = unit->GetBattleSerial();
    if (m_hurtSerials.count(serial)) continue;
    if (unit->getPosition().distance(centre) > radius) continue;
    m_hurtSerials.insert(serial);
    m_hurt.push_back(serial);
    unit->Damage(m_damage, nullptr, true);
  }
}
