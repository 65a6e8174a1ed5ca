// Smoke puffs: missile trails, wakes, bubbles, contrails and exhaust.

#include "Units/BattleEffects.h"

#include "Core/Action.h"
#include "Units/EffectParts.h"
#include "Units/SmokeDrift.h"

namespace {

// A puff's whole life as one action: it grows over 1.5 s, fades over its fade-out time, spins at
// a steady rate, and is removed when the longer of growth and fade ends. Ships leave thousands of
// wake marks on the water at once; one action a mark instead of a sequence, a spawn, a scale, a
// fade and a repeated turn keeps them cheap. It moves the puff exactly as those would.
class SmokeDrift : public kv::ActionInterval {
 public:
  static SmokeDrift* create(const SmokeCurve& curve) {
    return kv::createAutoreleased<SmokeDrift>(curve);
  }
  bool init(const SmokeCurve& curve) {
    m_curve = curve;
    return initWithDuration(curve.Duration());
  }
  void startWithTarget(kv::Node* target) override {
    kv::ActionInterval::startWithTarget(target);
    if (!target) return;
    m_curve.fromScaleX = target->getScaleX();
    m_curve.fromScaleY = target->getScaleY();
    m_curve.fromOpacity = target->getOpacity();
    m_curve.fromRotation = target->getRotation();
  }
  void update(float t) override {
    kv::Node* target = getTarget();
    if (!target) return;
    const SmokeCurve::Look look = m_curve.At(double(t) * getDuration());
    target->setScaleX(look.scaleX);
    target->setScaleY(look.scaleY);
    target->setOpacity(look.opacity);
    target->setRotation(look.rotation);
    if (t >= 1) target->removeFromParentAndCleanup(true);
  }
  SmokeDrift* clone() const override { return create(m_curve); }

 private:
  SmokeCurve m_curve;
};

}  // namespace

SmokeEffectNode* SmokeEffectNode::create(const kv::Vec2& position) {
  return create(position, DrawSmokePicture());
}

SmokeEffectNode* SmokeEffectNode::create(const kv::Vec2& position, const std::string& picture) {
  return CreateEffectSprite<SmokeEffectNode>(picture, position);
}

void SmokeEffectNode::onEnter() {
  kv::Sprite::onEnter();
  const SmokeSpin spin = DrawSmokeSpin();
  setRotation(spin.rotation);
  setScale(m_startScale);
  SmokeCurve curve;
  curve.endScale = m_endScale;
  curve.fadeTime = m_fadeOutTime;
  curve.spinPeriod = spin.period;
  curve.spinAngle = spin.angle;
  runAction(SmokeDrift::create(curve));
}
