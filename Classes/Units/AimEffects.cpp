// The aim markers of point picking.

#include "Units/BattleEffects.h"

#include "Actions/Actions.h"
#include "Base/Log.h"
#include "Units/EffectParts.h"

namespace {

constexpr float kSecondMarkerDelay = 0.4f;
constexpr float kMarkerGrowTime = 0.7f;
constexpr int kMarkerZ = -2;

}  // namespace

// --- AimEffectGenerator ---

AimEffectGenerator* AimEffectGenerator::create(kv::Node* parent, int value) {
  auto* node = kv::createAutoreleased<AimEffectGenerator>();
  if (!node) return nullptr;
  if (!parent) kv::logAssert("AimEffectGenerator: no parent for the markers; none will show");
  node->m_parent = parent;
  node->m_value = value;
  return node;
}

void AimEffectGenerator::onEnter() {
  kv::Node::onEnter();
  AddMarker();
  runAction(kv::Sequence::create(
      kv::DelayTime::create(kSecondMarkerDelay),
      kv::CallFunc::create(this, callfunc_selector(AimEffectGenerator::AddSecondMarkerAndLeave))));
}

// Markers hang from m_parent rather than from the generator, so they outlive its removal; the
// generator's position is therefore read in the parent's coordinates.
void AimEffectGenerator::AddMarker() {
  if (m_parent) m_parent->addChild(AimEffectNode::create(getPosition()), kMarkerZ);
}

// The marker goes in first because the removal may release the last reference to the generator,
// after which its members must not be touched.
void AimEffectGenerator::AddSecondMarkerAndLeave() {
  AddMarker();
  removeFromParentAndCleanup(true);
}

// --- AimEffectNode ---

AimEffectNode* AimEffectNode::create(const kv::Vec2& position) {
  AimEffectNode* marker = CreateEffectSprite<AimEffectNode>("aim_mark.png", position);
  if (!marker) return nullptr;
  marker->setColor(kv::Color3B{230, 10, 10});
  marker->setScale(0);
  return marker;
}

// The end scale is read here, so SetEndScale has an effect only before the marker enters the
// scene. A generator's second marker starts at 0.4 s and is gone at about 1.1 s.
void AimEffectNode::onEnter() {
  kv::Sprite::onEnter();
  runAction(kv::Sequence::create(kv::ScaleTo::create(kMarkerGrowTime, m_endScale),
                                 kv::RemoveSelf::create()));
}
