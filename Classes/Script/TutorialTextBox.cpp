/*
 * Lays out a board, a label and an arrow as children of one node, with the label in front. The
 * text's size sets the board's size, the board's size sets the ring on which SetArrow(angle)
 * places the arrow, and SetPositionByArrow then shifts all three so that the arrow sits at the
 * node's origin. Nothing flows back: a later SetString resizes the board but leaves the arrow
 * where it was.
 */
#include "Script/TutorialTextBox.h"

#include "Actions/CompositeActions.h"
#include "Actions/TransformActions.h"
#include "Script/LineCrossQuad.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"

namespace {
constexpr float kBoardMargin = 30;
// Added to the board's size as a whole, so a board 200 wide with an arrow 20 wide gives a ring 230
// wide.
constexpr float kArrowRoom = 1.5f;  // the arrow's share of the ring it stands on
}  // namespace

TutorialTextBox* TutorialTextBox::create(float fontSize) {
  auto* box = new TutorialTextBox();
  if (!box->init(fontSize)) {
    delete box;
    return nullptr;
  }
  box->autorelease();
  return box;
}

bool TutorialTextBox::init(float fontSize) {
  if (!kv::Node::init()) return false;
  // Built at once rather than on entering, so SetString and SetArrow work before the box enters.
  m_board = kv::Scale9Sprite::createWithSpriteFrameName("com_textbox_9board.png");
  m_label = kv::LabelTTF::create("", kFontTTFName, fontSize);
  m_arrow = kv::Sprite::createWithSpriteFrameName("com_textbox_tip.png");
  // Checked before the first addChild, so a missing piece makes create return nullptr rather than
  // a half-built box.
  if (!m_board || !m_label || !m_arrow) return false;
  m_label->setAnchorPoint(kv::Vec2(0.5f, 0.52f));
  m_arrow->setAnchorPoint(kv::Vec2(0.5f, 0.0f));
  addChild(m_board);
  addChild(m_label, 1);
  addChild(m_arrow);
  SetString("");
  return true;
}

void TutorialTextBox::SetString(const std::string& text) {
  m_label->setString(text);
  const kv::Size size = m_label->getContentSize();
  m_board->setContentSize(kv::Size(size.width + kBoardMargin, size.height + kBoardMargin));
}

kv::Size TutorialTextBox::GetLabelSize() const { return m_label->getContentSize(); }

void TutorialTextBox::SetArrow(float angle) {
  m_arrow->setRotation(180 - angle);
  const kv::Size arrow = m_arrow->getContentSize();
  const kv::Size board = m_board->getContentSize();
  const kv::Size ring(board.width + arrow.width * kArrowRoom,
                      board.height + arrow.height * kArrowRoom);
  m_arrow->setPosition(m_board->getPosition() + LineCrossQuad(angle + 90, ring));
}

void TutorialTextBox::SetArrow(float angle, const kv::Vec2& point) {
  m_arrow->setRotation(angle);
  m_arrow->setPosition(point);
}

void TutorialTextBox::SetPositionByArrow(const kv::Vec2& point) {
  // Taken before the arrow moves, as it is the board's place relative to the arrow: a board at (0,
  // 0) and an arrow at (0, 60) give (0, -60). A second call finds the same offset, so the box can
  // be moved again.
  const kv::Vec2 offset = m_board->getPosition() - m_arrow->getPosition();
  setPosition(point);
  m_arrow->setPosition(kv::Vec2());
  m_board->setPosition(offset);
  m_label->setPosition(offset);
}

void TutorialTextBox::SetArrowVisible(bool visible) { m_arrow->setVisible(visible); }

void TutorialTextBox::StartAnim() {
  // Ends an earlier breathing so that two scale loops never run against each other; it also stops
  // any other action on this node.
  stopAllActions();
  runAction(kv::RepeatForever::create(
      kv::Sequence::create(kv::ScaleTo::create(0.6f, 0.95f), kv::ScaleTo::create(0.6f, 1.0f))));
}
