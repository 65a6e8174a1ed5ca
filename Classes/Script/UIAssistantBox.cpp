/*
 * Holds a text id and an optional callback until the node first enters, then builds the portrait,
 * the board and the typing text box and hands the callback over. From then on the text box drives
 * the rest: it is given the portrait and the board as controls, a fade time and RemoveSelf as its
 * finish callback. m_textBox is null before the first onEnter and again after RemoveSelf.
 */
#include "Script/UIAssistantBox.h"

#include "Data/TextData.h"
#include "Script/CTextBox.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"

namespace {
constexpr float kGap = 5;                 // between the portrait and the board
constexpr kv::Vec2 kTextOffset{24, -12};  // of the text from the board's top-left corner
constexpr int kLinesPerPage = 2;
constexpr int kPageWaitFrames = 100;
constexpr int kEndWaitFrames = 300;         // before a box that does not stay goes
constexpr int kStayingEndWaitFrames = -60;  // never closes by itself
constexpr float kFontSize = 18;
constexpr float kFadeSeconds = 0.1f;
}  // namespace

UIAssistantBox* UIAssistantBox::create(int textId, bool stays, kv::Ref* target,
                                       kv::SEL_CallFunc function) {
  auto* box = new UIAssistantBox();
  if (!box->init(textId, stays, target, function)) {
    delete box;
    return nullptr;
  }
  box->autorelease();
  return box;
}

bool UIAssistantBox::init(int textId, bool stays, kv::Ref* target, kv::SEL_CallFunc function) {
  if (!kv::Node::init()) return false;
  m_textId = textId;
  m_stays = stays;
  // The callback is kept only as a full pair, so onEnter can test m_target alone and still know
  // that m_function is set.
  if (target && function) {
    m_target = target;
    m_function = function;
  }
  return true;
}

void UIAssistantBox::onEnter() {
  kv::Node::onEnter();
  // A node taken out and added again enters a second time; its children still exist and the
  // callback has already been handed on, so nothing may be built twice.
  if (m_built) return;
  m_built = true;

  kv::Sprite* head = kv::Sprite::createWithSpriteFrameName("com_assistant_head.png");
  head->setAnchorPoint(kv::Vec2(0, 1));
  head->setPosition(kv::Vec2());
  addChild(head);
  const float headWidth = head->getContentSize().width;

  kv::Scale9Sprite* board = kv::Scale9Sprite::createWithSpriteFrameName("com_assistant_box.png");
  board->setContentSize(kv::Size(kBoardWidth, kBoardHeight));
  board->setAnchorPoint(kv::Vec2(0, 1));
  board->setPosition(kv::Vec2(headWidth + kGap, 0));
  // Lets an opacity set on the board reach its children as well.
  board->setCascadeOpacityEnabled(true);
  addChild(board);

  // The line width is 408 × 0.9 − 15 = 352.2 points; starting 24 points in, a full line ends at
  // 376.2, within the board's 408.
  CTextBox* text = CTextBox::create(TextData::GetString(m_textId), kBoardWidth * 0.9f - 15,
                                    kLinesPerPage, kPageWaitFrames);
  text->SetFontSize(kFontSize);
  text->SetEndWaitTime(m_stays ? kStayingEndWaitFrames : kEndWaitFrames);
  if (m_target) text->SetEndOfTextCallBack(m_target.get(), m_function);
  // The box's callback is handed on: the text box keeps the target alive from now on.
  m_target.reset();
  m_function = nullptr;
  text->setPosition(kv::Vec2(headWidth + kGap, 0) + kTextOffset);
  text->PushControl(head);
  text->PushControl(board);
  text->SetFadeTime(kFadeSeconds);
  text->SetFinishCallBack(this, callfunc_selector(UIAssistantBox::RemoveSelf));
  addChild(text, 1);
  m_textBox = text;
}

void UIAssistantBox::RemoveSelf() {
  // Cleared before the removal, because that call may release the last reference to this box; no
  // member may be touched after it.
  m_textBox = nullptr;
  removeFromParentAndCleanup(true);
}
