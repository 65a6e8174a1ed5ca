// Smoke puffs: missile trails, wakes, bubbles, contrails and exhaust.

#include "Units/BattleEffects.h"

#include <algorithm>
#include <cmath>

#include "Base/Random.h"
#include "Core/Action.h"
#include "Units/EffectParts.h"

namespace {

const char* const kSmokePictures[] = {"smoke.png", "smoke1.png", "smoke2.png", "smoke3.png"};

// A puff's whole life as one action: it grows over 1.5 s, fades over its fade-out time, spins at
// a steady rate, and is removed when the longer of growth and fade ends. Ships leave thousands of
// wake marks on the water at once; one action a mark instead of a sequence, a spawn, a scale, a
// fade and a repeated turn keeps them cheap. It moves the puff exactly as those would.
class SmokeDrift : public kv::ActionInterval {
 public:
  static SmokeDrift* create(float endScale, float fadeTime, float spinPeriod, float spinAngle) {
    return kv::createAutoreleased<SmokeDrift>(endScale, fadeTime, spinPeriod, spinAngle);
  }
  bool init(float endScale, float fadeTime, float spinPeriod, float spinAngle) {
    m_endScale = endScale;
    m_fadeTime = fadeTime;
    m_spinPeriod = spinPeriod;
    m_spinAngle = spinAngle;
    return initWithDuration(std::max(SmokeEffectNode::kGrowTime, fadeTime));
  }
  void startWithTarget(kv::Node* target) override {
    kv::ActionInterval::startWithTarget(target);
    if (!target) return;
    m_fromScaleX = target->getScaleX();
    m_fromScaleY = target->getScaleY();
    m_fromOpacity = target->getOpacity();
    m_fromRotation = target->getRotation();
  }
  void update(float t) override {
    kv::Node* target = getTarget();
    if (!target) return;
    const double elapsed = double(t) * getDuration();
    const float grow = std::min(float(elapsed / SmokeEffectNode::kGrowTime), 1.0f);
    target->setScaleX(grow >= 1 ? m_endScale : m_fromScaleX + (m_endScale - m_fromScaleX) * grow);
    target->setScaleY(grow >= 1 ? m_endScale : m_fromScaleY + (m_endScale - m_fromScaleY) * grow);
    const float fade = m_fadeTime > 0 ? std::min(float(elapsed / m_fadeTime), 1.0f) : 1.0f;
    const long opacity =
        fade >= 1 ? 0 : std::lround(float(m_fromOpacity) + float(0 - m_fromOpacity) * fade);
    target->setOpacity(static_cast<uint8_t>(std::clamp(opacity, 0L, 255L)));
    // Each full turn starts again from where the last one ended, as a repeated turn would.
    const double turns = elapsed / m_spinPeriod;
    const double whole = std::floor(turns);
    target->setRotation(float(m_fromRotation + m_spinAngle * whole) +
                        m_spinAngle * float(turns - whole));
    if (t >= 1) target->removeFromParentAndCleanup(true);
  }
  SmokeDrift* clone() const override {
    return create(m_endScale, m_fadeTime, m_spinPeriod, m_spinAngle);
  }

 private:
  float m_endScale = 0;
  float m_fadeTime = 0;
  float m_spinPeriod = 1;
  float m_spinAngle = 0;
  float m_fromScaleX = 1;
  float m_fromScaleY = 1;
  uint8_t m_fromOpacity = 255;
  float m_fromRotation = 0;
};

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
  runAction(SmokeDrift::create(m_endScale, m_fadeOutTime, spinPeriod, clockwise ? 360 : -360));
}
