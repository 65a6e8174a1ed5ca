/*
 * Builds a modal box from colour layers and labels, and closes it on a tap. show finds or makes
 * the host node, create leads to init, and init measures the wrapped labels before placing
 * anything, because the box height and the positions depend on them. The touch callbacks then
 * share m_pressedOnButton, set when the finger lands and read when it lifts.
 */
#include "UI/MessageBoxLayer.h"

#include <algorithm>

#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Input/Touch.h"
#include "Text/LabelTTF.h"

namespace kv {

namespace {
constexpr float kScreenMargin = 24;  // kept free around the box
constexpr float kPadding = 24;
constexpr float kGap = 14;  // between title, text and button
constexpr float kTitleSize = 30;
constexpr float kTextSize = 22;
constexpr float kButtonWidth = 140, kButtonHeight = 48;
}  // namespace

MessageBoxLayer* MessageBoxLayer::show(const std::string& text, const std::string& title) {
  Director* director = Director::getInstance();
  Node* host = director->getNotificationNode();
  // An existing notification node is reused, so a second box becomes a sibling of the first.
  if (!host) {
    host = Node::create();
    director->setNotificationNode(host);
  }
  MessageBoxLayer* box = create(text, title);
  if (box) host->addChild(box);
  return box;
}

MessageBoxLayer* MessageBoxLayer::create(const std::string& text, const std::string& title) {
  return createAutoreleased<MessageBoxLayer>(text, title);
}

bool MessageBoxLayer::init(const std::string& text, const std::string& title) {
  if (!Layer::init()) return false;
  m_text = text;
  m_title = title;
  Director* director = Director::getInstance();
  const Size win = director->getWinSize();
  const Vec2 origin = director->getVisibleOrigin();
  const Size visible = director->getVisibleSize();

  addChild(LayerColor::create(kDimColor, win.width, win.height));

  // At 400 visible points this gives min(620, 352) = 352. The outer max keeps at least 48 + 140 =
  // 188, so the button and its padding fit even when that eats into the screen margins.
  const float width =
      std::max(std::min(kMaxWidth, visible.width - 2 * kScreenMargin), 2 * kPadding + kButtonWidth);
  const Size wrap(width - 2 * kPadding, 0);
  LabelTTF* titleLabel = LabelTTF::create(title, "", kTitleSize, wrap, TextHAlignment::CENTER);
  LabelTTF* textLabel = LabelTTF::create(text, "", kTextSize, wrap, TextHAlignment::CENTER);
  const float titleHeight = titleLabel->getContentSize().height;
  const float fixedHeight = 2 * kPadding + titleHeight + 2 * kGap + kButtonHeight;
  // With 320 visible points and a 36-point title, fixedHeight is 160 and the text gets 320 - 48 -
  // 160 = 112. It never gets less than 44, twice the font size.
  const float roomForText =
      std::max(visible.height - 2 * kScreenMargin - fixedHeight, kTextSize * 2);
  if (textLabel->getContentSize().height > roomForText)
    textLabel->setDimensions(Size(wrap.width, roomForText));
  const float textHeight = textLabel->getContentSize().height;
  const float height = fixedHeight + textHeight;

  m_box = LayerColor::create(kBoxColor, width, height);
  // Half the leftover space goes on each side; the origin is added because the visible area may
  // not start at (0, 0).
  m_box->setPosition(origin.x + (visible.width - width) / 2,
                     origin.y + (visible.height - height) / 2);
  addChild(m_box);
  // Label positions are centres measured up from the box's bottom edge, hence the half heights.
  titleLabel->setPosition(width / 2, height - kPadding - titleHeight / 2);
  m_box->addChild(titleLabel);
  textLabel->setColor(Color3B{225, 228, 235});
  textLabel->setPosition(width / 2, height - kPadding - titleHeight - kGap - textHeight / 2);
  m_box->addChild(textLabel);

  m_button = LayerColor::create(kButtonColor, kButtonWidth, kButtonHeight);
  m_button->setPosition((width - kButtonWidth) / 2, kPadding);
  m_box->addChild(m_button);
  LabelTTF* ok = LabelTTF::create("OK", "", kTextSize);
  ok->setPosition(kButtonWidth / 2, kButtonHeight / 2);
  m_button->addChild(ok);

  setTouchMode(TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

bool MessageBoxLayer::onButton(const Touch* touch) const {
  // Working in the button's own space makes the test independent of where the box sits; the edges
  // count as inside.
  const Vec2 p = m_button->convertTouchToNodeSpace(touch);
  const Size size = m_button->getContentSize();
  return p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
}

bool MessageBoxLayer::onTouchBegan(Touch* touch) {
  m_pressedOnButton = onButton(touch);
  return true;  // every touch: the game below waits until the box is closed
}

void MessageBoxLayer::onTouchEnded(Touch* touch) {
  // Moves are not tracked, so a finger that slides off the button and back still closes the box.
  if (m_pressedOnButton && onButton(touch)) removeFromParentAndCleanup(true);
  m_pressedOnButton = false;
}

}  // namespace kv
