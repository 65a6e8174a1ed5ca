// The marks of launches and hits: the launch ring and the "bang" on a ship.

#include "Units/BattleEffects.h"

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Units/EffectParts.h"

// --- WaveEffectNode ---

WaveEffectNode* WaveEffectNode::create(const kv::Vec2& position) {
  WaveEffectNode* node = CreateEffectSprite<WaveEffectNode>("wave.png", position);
  // Starts at nothing, so the ring grows from its centre once onEnter runs.
  if (node) node->setScale(0);
  return node;
}

void WaveEffectNode::onEnter() {
  kv::Sprite::onEnter();
  runAction(kv::Sequence::create(kv::ScaleTo::create(0.3f, 0.4f), kv::FadeOut::create(0.3f),
                                 kv::RemoveSelf::create()));
}

// --- BangEffectNode ---

BangEffectNode* BangEffectNode::create(const kv::Vec2& position) {
  // An even choice between the two pictures.
  const char* picture = kv::random01() > 0.5 ? "boom_icon.png" : "bang_icon.png";
  return CreateEffectSprite<BangEffectNode>(picture, position);
}

void BangEffectNode::onEnter() {
  kv::Sprite::onEnter();
  // One draw drives both tilt and shift, so they go together: v = 0.5 tilts by 5 degrees and moves
  // by (2.5, 2.5), along one diagonal.
  const float v = static_cast<float>(kv::randomMinus1To1());
  setRotation(10 * v);
  setPosition(getPosition() + kv::Vec2(5 * v, 5 * v));
  setScale(0);
  // Overshoots to 1.2, settles at 1.0, holds, and is gone after 0.8 s.
  runAction(kv::Sequence::create(kv::ScaleTo::create(0.2f, 1.2f), kv::ScaleTo::create(0.1f, 1.0f),
                                 kv::DelayTime::create(0.5f), kv::RemoveSelf::create()));
}
