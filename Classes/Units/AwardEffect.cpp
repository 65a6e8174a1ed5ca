// The pop-up of a coin or experience gain.

#include "Units/BattleEffects.h"

#include <string>

#include "Actions/Actions.h"
#include "Text/LabelAtlas.h"

namespace {

constexpr float kGrowTime = 0.5f;
constexpr float kEndScale = 0.8f;
constexpr float kRiseHeight = 10;
constexpr int kGlyphWidth = 15;
constexpr int kGlyphHeight = 19;

}  // namespace

AwardEffect* AwardEffect::create(int kind, const kv::Vec2& position, int value, float delay) {
  auto* node = kv::createAutoreleased<AwardEffect>();
  if (!node) return nullptr;
  node->setPosition(position);
  node->m_delay = delay;
  node->m_icon = kv::Sprite::createWithSpriteFrameName(kind == 0 ? "money_add.png" : "exp_add.png");
  node->m_icon->setScale(0);
  node->addChild(node->m_icon);
  // The glyphs are counted from '0', so the value should not be negative: '-' comes before '0' in
  // the character order.
  node->m_digits = kv::LabelAtlas::create(std::to_string(value), "font_number.png", kGlyphWidth,
                                          kGlyphHeight, '0');
  const kv::Size icon = node->m_icon->getContentSize();
  node->m_digits->setAnchorPoint(kv::Vec2(0, 0.5f));
  // The position is in the icon's own coordinates, so the digits grow and rise with it. A 40 by 30
  // icon puts them at (44, 15), just past its right edge.
  node->m_digits->setPosition(1.1f * icon.width, 0.5f * icon.height);
  node->m_icon->addChild(node->m_digits);
  return node;
}

void AwardEffect::onEnter() {
  kv::Node::onEnter();
  scheduleUpdate();
  if (m_delay > 0) {
    m_icon->setOpacity(0);
    m_digits->setOpacity(0);
    // The wait runs on the icon, while update is already copying its zero opacity to the digits.
    m_icon->runAction(kv::Sequence::create(
        kv::DelayTime::create(m_delay),
        kv::CallFunc::create(this, callfunc_selector(AwardEffect::StartRise))));
  } else {
    StartRise();
  }
}

void AwardEffect::StartRise() {
  m_icon->setOpacity(255);
  // The three actions run side by side. When the rise ends after 1 s of the 1.5 s fade, the
  // opacity is still about 85 of 255.
  m_icon->runAction(kv::FadeOut::create(kFadeTime));
  m_icon->runAction(kv::ScaleTo::create(kGrowTime, kEndScale));
  // The rise is shorter than the fade: its end removes the effect, cutting the fade short.
  m_icon->runAction(
      kv::Sequence::create(kv::MoveBy::create(kRiseTime, kv::Vec2(0, kRiseHeight)),
                           kv::CallFunc::create(this, callfunc_selector(AwardEffect::Remove))));
}

void AwardEffect::update(float) { m_digits->setOpacity(m_icon->getOpacity()); }

// The cleanup also stops the scheduled update and the icon's remaining actions.
void AwardEffect::Remove() { removeFromParentAndCleanup(true); }
