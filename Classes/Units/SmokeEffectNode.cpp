// Smoke puffs: missile trails, wakes, bubbles, contrails and exhaust.

#include "Units/BattleEffects.h"

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Units/EffectParts.h"

namespace {

const char* const kSmokePictures[] = {"smoke.png", "smoke1.png", "smoke2.png", "smoke3.png"};

}  // namespace

SmokeEffectNode* SmokeEffectNode::create(const kv::Vec2& position) {
  const int index = static_cast<int>(kv::random01() * 3 * 100) % 4;
  return create(position, kSmokePictures[index]);
}

SmokeEffectNode* SmokeEffectNode::create(const kv::Vec2& position, const std::string& picture) {
  return CreateEffectSprite<SmokeEffectNode>(picture, position);
}

void SmokeEffectNode::onEnter() {
  kv::Sprite::onEnter();
  setRotation(static_cast<float>(static_cast<int>(kv::random01() * 359 * 100) % 360));
  const float spinPeriod = static_cast<float>(static_cast<int>(kv::random01() * 11 * 100) % 12 + 5);
  const bool clockwise = static_cast<int>(kv::random01() * 100) % 2 == 1;
  setScale(m_startScale);
  // The spawn lasts as long as its longer part, so the puff goes when both the growth and the
  // fade are over, whichever of them the caller made longer.
  runAction(kv::Sequence::create(kv::Spawn::create(kv::ScaleTo::create(kGrowTime, m_endScale),
                                                   kv::FadeOut::create(m_fadeOutTime)),
                                 kv::RemoveSelf::create()));
  runAction(kv::RepeatForever::create(kv::RotateBy::create(spinPeriod, clockwise ? 360 : -360)));
}
