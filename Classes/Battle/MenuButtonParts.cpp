/*
 * Builds the small child nodes that buttons are assembled from and computes the cool-down share.
 * The Add functions attach what they create to the button and return it so the caller can update
 * it later. The button's content size must be set before its label or bar is added, because both
 * are laid out from it once.
 */
#include "Battle/MenuButtonParts.h"

#include <algorithm>
#include <cmath>

#include "Common/Fonts.h"
#include "Core/Node.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"

namespace {

constexpr float kNameFontSize = 16;
constexpr float kNameWidthShare = 0.98f;
constexpr int kBarZ = 2;
const kv::Color3B kBarGrey(128, 128, 128);

}  // namespace

kv::LabelTTF* AddButtonNameLabel(kv::Node* button, const std::string& text, const kv::Vec2& at) {
  kv::LabelTTF* label = kv::LabelTTF::create(text, kFontTTFName, kNameFontSize);
  label->enableShadow(kv::Size(1, -1), 200, 1);
  label->setPosition(at);
  FitLabelWidth(label, button->getContentSize().width * kNameWidthShare);
  button->addChild(label);
  return label;
}

void FitLabelWidth(kv::LabelTTF* label, float width) {
  const float own = label->getContentSize().width;
  // Written as negated comparisons so that a NaN width, like a zero or negative one, resets the
  // scale to 1 instead of reaching the division.
  if (!(own > width) || !(width > 0)) {
    label->setScaleX(1.0f);
    return;
  }
  // width ÷ own × own can round a hair above width; step down until it does not.
  float scale = width / own;
  while (own * scale > width) scale = std::nextafter(scale, 0.0f);
  label->setScaleX(scale);
}

kv::ProgressTimer* AddCoolDownBar(kv::Node* button) {
  kv::ProgressTimer* bar =
      kv::ProgressTimer::create(kv::Sprite::createWithSpriteFrameName("bat_btn_progress.png"));
  bar->setType(kv::ProgressTimerType::Bar);
  bar->setMidpoint(kv::Vec2(0.5f, 0));
  // A change rate of 0 across and 1 up keeps the full width while the height follows the
  // percentage.
  bar->setBarChangeRate(kv::Vec2(0, 1));
  bar->setColor(kBarGrey);
  bar->setPercentage(0);
  const kv::Size size = button->getContentSize();
  bar->setPosition(size.width / 2, size.height / 2);
  button->addChild(bar, kBarZ);
  return bar;
}

kv::Sprite* AddHiddenSprite(kv::Node* button, const std::string& frame, const kv::Vec2& at) {
  kv::Sprite* sprite = kv::Sprite::createWithSpriteFrameName(frame);
  sprite->setPosition(at);
  sprite->setVisible(false);
  button->addChild(sprite);
  return sprite;
}

float CoolDownPercent(float remaining, float total) {
  // Rejects a NaN total too. Otherwise 3 remaining of 12 gives 25, and the clamp holds a negative
  // remainder at 0.
  if (!(total > 0) || !std::isfinite(total) || !std::isfinite(remaining)) return 0;
  return std::clamp(remaining / total * 100.0f, 0.0f, 100.0f);
}
