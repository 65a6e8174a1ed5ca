/*
 * Builds a dialog from a board, a title bar and a bar with a few buttons, and passes button
 * presses to one receiver. Creation only records the size; the sprites are made on first entry,
 * from the title and button configs held at that moment. A press goes from the button to OnButton,
 * which keeps the dialog alive, and on to BtnCallback. cleanup cuts the link from the buttons back
 * to the dialog.
 */
#include "Dialog/UIBaseDialog.h"

#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace {

struct StyleArt {
  const char* normal;
  const char* pressed;
};
// The style number is the index here, so the rows must stay in the order of the UIDialogBtnConfig
// styles.
constexpr StyleArt kStyles[] = {
    {"com_btn9_red.png", "com_btn9_red_hl.png"},
    {"com_btn9_yellow.png", "com_btn9_yellow_hl.png"},
    {"com_btn9_dark.png", "com_btn9_dark_hl.png"},
};

const StyleArt& styleArt(int style) {
  // An unknown style (a subclass's config from data) draws as the dark button.
  if (style < 0 || style >= static_cast<int>(std::size(kStyles)))
    return kStyles[UIDialogBtnConfig::kDark];
  return kStyles[style];
}

}  // namespace

UIBaseDialog* UIBaseDialog::create() { return kv::createAutoreleased<UIBaseDialog>(); }

UIBaseDialog* UIBaseDialog::create(const kv::Size& size) {
  return kv::createAutoreleased<UIBaseDialog>(size);
}

bool UIBaseDialog::init() { return init(kv::Size(kDefaultWidth, kDefaultHeight)); }

bool UIBaseDialog::init(const kv::Size& size) {
  if (!kv::Layer::init()) return false;
  m_size = size;
  return true;
}

// The spacing s is the gap that spreads three buttons evenly, and two buttons take the outer
// places of three. With a bar of 1000 and a button width of 200, s is 100 and the centres are 200,
// 500 and 800, or 200 and 800 for two.
std::vector<float> UIBaseDialog::ButtonX(int count, float barWidth) {
  const float b = kButtonWidth;
  const float s = (barWidth - 3 * b) / 4;
  switch (count) {
    case 1: return {barWidth / 2};
    case 2: return {s + b / 2, 3 * s + 2 * b + b / 2};
    case 3: return {s + b / 2, barWidth / 2, 3 * s + 2 * b + b / 2};
    // Build indexes this list by button, so kMaxButtons must not exceed the counts handled above.
    default: return {};
  }
}

void UIBaseDialog::onEnter() {
  setTouchMode(kv::TouchMode::OneByOne);
  setSwallowsTouches(true);
  // The priority is worked out from the z order here, so the z order has to be set before the
  // dialog enters.
  setTouchPriority(-getZOrder());
  setTouchEnabled(true);
  kv::Layer::onEnter();
  // Entering again reuses the board; a new title or new configs would not show.
  if (!m_board) Build();
}

void UIBaseDialog::Build() {
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  const float w = m_size.width;
  const float h = m_size.height;

  m_board = kv::Scale9Sprite::createWithSpriteFrameName("com_dialog_bg_board9.png");
  m_board->setContentSize(m_size);
  m_board->setPosition(visible.width / 2, visible.height / 2);
  addChild(m_board);

  kv::Scale9Sprite* titleBar =
      kv::Scale9Sprite::createWithSpriteFrameName("com_dialog_title_board9.png");
  // Anchored at its top edge, the bar reaches from h - 88 to h - 20. The button bar is anchored at
  // the bottom and covers 20 to 116.
  titleBar->setAnchorPoint(kv::Vec2(0.5f, 1));
  titleBar->setContentSize(kv::Size(w * 0.965f, 68));
  titleBar->setPosition(w / 2, h - 20);
  m_board->addChild(titleBar);
  kv::LabelTTF* title = kv::LabelTTF::create(m_title, kFontTTFName, 48);
  title->setPosition(titleBar->getContentSize().width / 2, titleBar->getContentSize().height / 2);
  title->enableShadow(kv::Size(2, -2), 200, 0);
  titleBar->addChild(title);

  m_buttonBar = kv::Scale9Sprite::createWithSpriteFrameName("com_dialog_btn_board9.png");
  m_buttonBar->setAnchorPoint(kv::Vec2(0.5f, 0));
  m_buttonBar->setContentSize(kv::Size(w * 0.965f, 96));
  m_buttonBar->setPosition(w / 2, 20);
  m_board->addChild(m_buttonBar);

  // Configs beyond kMaxButtons are left out without a message.
  const int count = static_cast<int>(std::min<size_t>(m_buttonConfigs.size(), kMaxButtons));
  const kv::Size bar = m_buttonBar->getContentSize();
  const std::vector<float> xs = ButtonX(count, bar.width);
  for (int i = 0; i < count; ++i) {
    const UIDialogBtnConfig& config = m_buttonConfigs[i];
    const StyleArt& art = styleArt(config.style);
    kv::Node* icon =
        config.icon.empty() ? nullptr : kv::Sprite::createWithSpriteFrameName(config.icon);
    kv::ControlButton* button =
        kv::ControlButton::create(icon, kv::Scale9Sprite::createWithSpriteFrameName(art.normal));
    button->setBackgroundSpriteForState(kv::Scale9Sprite::createWithSpriteFrameName(art.pressed),
                                        kv::ControlState::Highlighted);
    button->setPreferredSize(kv::Size(kButtonWidth, kButtonHeight));
    // This is the dialog's z order, not the button's, so buttons and layer share one priority.
    button->setTouchPriority(-getZOrder());
    // One handler serves all the buttons; the tag lets it tell the senders apart.
    button->setTag(config.tag);
    button->setPosition(xs[i], bar.height / 2);
    button->addTargetWithActionForControlEvents(this, cccontrol_selector(UIBaseDialog::OnButton),
                                                kv::ControlEvent::TouchUpInside);
    m_buttonBar->addChild(button);
    m_buttons.push_back(button);
  }
}

// Takes the same target, action and event as the registration in Build, so a button that outlives
// the dialog cannot call into it. A dialog that never entered has no buttons to unhook.
void UIBaseDialog::cleanup() {
  for (kv::ControlButton* button : m_buttons)
    button->removeTargetWithActionForControlEvents(this, cccontrol_selector(UIBaseDialog::OnButton),
                                                   kv::ControlEvent::TouchUpInside);
  kv::Layer::cleanup();
}

void UIBaseDialog::OnButton(kv::Ref* sender, uint32_t controlEvent) {
  // The receiver may remove this dialog; keep it alive until the call returns.
  kv::RefPtr<UIBaseDialog> keepAlive(this);
  BtnCallback(sender, controlEvent);
}

void UIBaseDialog::SetCallBack(kv::Ref* target, kv::SEL_CCControlHandler handler) {
  m_callbackTarget = target;
  m_callback = handler;
}

void UIBaseDialog::SetButtonEnable(bool enabled) {
  // Has no effect before the first entry, when there are no buttons yet; those built later do not
  // remember the call.
  for (kv::ControlButton* button : m_buttons) button->setEnabled(enabled);
}

void UIBaseDialog::AddToBoard(kv::Node* node, int zOrder) {
  // Before the first entry there is no board and the node is not added, so call this once the
  // dialog has entered.
  if (m_board && node) m_board->addChild(node, zOrder);
}

void UIBaseDialog::BtnCallback(kv::Ref* sender, uint32_t controlEvent) {
  // Without a receiver a press does nothing, and the dialog stays open.
  if (m_callbackTarget && m_callback) (m_callbackTarget->*m_callback)(sender, controlEvent);
}
