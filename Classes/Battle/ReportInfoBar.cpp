/*
 * Builds a two-part row of name and value from stretched frames and shadowed labels. Everything is
 * placed once in init, relative to the node's centre, so x runs from −150 to 150.
 */
#include "Battle/ReportInfoBar.h"

#include "Common/Fonts.h"
#include "Sprites/Scale9Sprite.h"
#include "Text/LabelTTF.h"

namespace {

constexpr float kFontSize = 20;

kv::LabelTTF* shadowedLabel(const std::string& text) {
  kv::LabelTTF* label = kv::LabelTTF::create(text, kFontTTFName, kFontSize);
  label->enableShadow(kv::Size(1, -1), 200, 1);
  return label;
}

}  // namespace

ReportInfoBar* ReportInfoBar::create(const std::string& name, const std::string& value) {
  return kv::createAutoreleased<ReportInfoBar>(name, value);
}

bool ReportInfoBar::init(const std::string& name, const std::string& value) {
  if (!kv::Node::init()) return false;
  kv::Scale9Sprite* grey = kv::Scale9Sprite::createWithSpriteFrameName("com_frame_grey.png");
  grey->setContentSize(kv::Size(kWidth, kHeight));
  addChild(grey);
  kv::Scale9Sprite* blue = kv::Scale9Sprite::createWithSpriteFrameName("com_frame_blue.png");
  blue->setContentSize(kv::Size(kNameWidth, kHeight));
  // Anchored at its left edge, the blue frame covers x −150 to 0.
  blue->setAnchorPoint(kv::Vec2(0, 0.5f));
  blue->setPosition(-kWidth / 2, 0);
  addChild(blue);

  m_name = shadowedLabel(name);
  // −150 + 75 puts the name at x −75; the value lands at −150 + 225 = 75.
  m_name->setPosition(-kWidth / 2 + kNameWidth / 2, 0);
  // z 1 keeps the labels above both frames.
  addChild(m_name, 1);
  m_value = shadowedLabel(value);
  m_value->setPosition(-kWidth / 2 + kWidth * 0.75f, 0);
  addChild(m_value, 1);
  return true;
}
