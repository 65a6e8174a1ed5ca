/*
 * Runs a per-frame state machine that types the text. onEnter resets the counters, builds the
 * label and starts the fade-in; StartTyping then switches on update, which types a step, waits on
 * a full page or waits to close, depending on m_state. The label shows the part of m_text before
 * m_cursor, so a wrap is written into m_text as a real line feed. Font and size have to be set
 * before the box enters, because the label takes them there while Measure reads them at each call.
 */
#include "Script/CTextBox.h"

#include <algorithm>

#include "Actions/ColorActions.h"
#include "Base/Utf8.h"
#include "Common/Fonts.h"
#include "Text/LabelTTF.h"
#include "Text/TextLayout.h"

namespace {

constexpr float kShortInterval = 0.02f;  // after a one-byte character
constexpr float kLongInterval = 0.04f;   // after a longer one, and before the first

// In UTF-8 a byte above 0xC0 leads a multi-byte character, so a word also ends where such a
// character follows it without a space.
bool EndsWord(unsigned char byte) { return byte == ' ' || byte == '\n' || byte > 0xC0; }

void FadeNodeAndChildrenIn(kv::Node* node, float seconds) {
  auto fadeIn = [seconds](kv::Node* n) {
    n->setOpacity(0);
    n->runAction(kv::FadeIn::create(seconds));
  };
  fadeIn(node);
  for (kv::Node* child : node->getChildren())
    if (child) fadeIn(child);
}

}  // namespace

void CTextBox::Callback::Run() {
  // Cleared before the call: the callback may set a new one, or end the box.
  kv::RefPtr<kv::Ref> keep = std::move(target);
  const kv::SEL_CallFunc call = function;
  target.reset();
  function = nullptr;
  if (keep && call) (keep.get()->*call)();
}

CTextBox* CTextBox::create(const std::string& text, float lineWidthLimit, int linesPerPage,
                           int waitFrames) {
  auto* box = new CTextBox();
  if (!box->init(text, lineWidthLimit, linesPerPage, waitFrames)) {
    delete box;
    return nullptr;
  }
  box->autorelease();
  return box;
}

bool CTextBox::init(const std::string& text, float lineWidthLimit, int linesPerPage,
                    int waitFrames) {
  if (!kv::Layer::init()) return false;
  m_text = text;
  m_lineWidthLimit = lineWidthLimit;
  m_linesPerPage = std::max(1, linesPerPage);
  m_pageWait = float(waitFrames) / 60.0f;
  // The end wait equals the page wait unless SetEndWaitTime changes it; 90 frames give 1.5 s for
  // both.
  m_endWait = m_pageWait;
  m_font = kFontTTFName;
  return true;
}

void CTextBox::PushControl(kv::Node* node) {
  if (node) m_controls.emplace_back(node);
}

void CTextBox::SetCallBack(kv::Ref* target, kv::SEL_CallFunc function) {
  m_resume = {target, function};
}

void CTextBox::SetFinishCallBack(kv::Ref* target, kv::SEL_CallFunc function) {
  m_finish = {target, function};
}

void CTextBox::SetEndOfTextCallBack(kv::Ref* target, kv::SEL_CallFunc function) {
  m_endOfText = {target, function};
}

void CTextBox::onEnter() {
  kv::Layer::onEnter();
  if (m_typingStarted || m_closing) return;  // entering again changes nothing
  m_typingStarted = true;
  m_state = kTyping;
  m_timer = 0;
  m_cursor = 0;
  m_wordEnd = 0;
  m_lineWidth = 0;
  m_lineCount = 0;
  m_interval = kLongInterval;

  m_label = kv::LabelTTF::create("", m_font, float(m_fontSize), kv::Size(),
                                 kv::TextHAlignment::LEFT, kv::TextVAlignment::TOP);
  // Anchored at its top-left corner, the label grows down and to the right from the box's position
  // as lines are added.
  m_label->setAnchorPoint(kv::Vec2(0, 1));
  m_label->enableShadow(kv::Size(2, -2), 200, 1);
  addChild(m_label.get());

  for (const auto& node : m_controls) FadeNodeAndChildrenIn(node.get(), m_fadeTime);
  scheduleOnce(schedule_selector(CTextBox::StartTyping), m_fadeTime);
}

void CTextBox::StartTyping(float) {
  if (!m_closing) scheduleUpdate();
}

void CTextBox::update(float dt) {
  m_timer += dt;
  switch (m_state) {
    case kPageFull:
      if (m_timer > m_pageWait) {
        // Dropping the shown page lets the rest start again at cursor 0 as a fresh page. The label
        // keeps the old page until ShowTyped next runs. EndLine has already set m_lineWidth to 0.
        m_text.erase(0, m_cursor);
        m_cursor = 0;
        m_wordEnd = 0;
        m_lineCount = 0;
        m_timer = 0;
        m_state = kTyping;
      }
      break;
    case kFinished:
      if (m_endWait >= 0 && m_timer >= m_endWait) Close();
      break;
    default: TypeStep(); break;
  }
}

size_t CTextBox::StepCursor() {
  const size_t step = std::max<size_t>(1, kv::utf8SequenceLength(m_text, m_cursor));
  m_cursor = std::min(m_cursor + step, m_text.size());
  return step;
}

void CTextBox::EndLine() {
  m_lineWidth = 0;
  ++m_lineCount;
  if (m_lineCount >= m_linesPerPage) m_state = kPageFull;
}

void CTextBox::TypeStep() {
  if (m_cursor >= m_text.size()) {
    // The state changes before the callback runs, so the callback cannot run a second time.
    // m_timer is not reset here, so the end wait includes the time since the last step.
    m_state = kFinished;
    m_endOfText.Run();
    return;
  }
  // At most one step is made per frame, and leftover time is dropped. At 60 frames a second 0.02 s
  // takes two frames and 0.04 s takes three.
  if (!(m_timer > m_interval)) return;
  m_timer = 0;

  const size_t oldCursor = m_cursor;
  const unsigned char lead = static_cast<unsigned char>(m_text[oldCursor]);
  const size_t step = StepCursor();
  m_interval = step == 1 ? kShortInterval : kLongInterval;
  const bool insideWord = step == 1 && lead != ' ' && lead != '\n';

  // Passing m_wordEnd means a new piece begins, which is measured once as a whole. In "go on" the
  // first step sets m_wordEnd to 2, the "o" skips this block, and the space is then a piece of its
  // own.
  if (m_cursor > m_wordEnd) {
    m_wordEnd = m_cursor;
    if (insideWord) {
      while (m_wordEnd < m_text.size() && !EndsWord(static_cast<unsigned char>(m_text[m_wordEnd])))
        ++m_wordEnd;
    }
    const std::string piece = m_text.substr(oldCursor, m_wordEnd - oldCursor);
    if (piece == "\n") {
      EndLine();
      return;
    }
    const float width = Measure(piece);
    const bool freshPage = m_lineCount == 0 && m_lineWidth == 0;
    if (m_lineWidth + width > m_lineWidthLimit && !freshPage) {
      // The feed shifts the word by one byte, so m_wordEnd moves too and the word is not measured
      // again on its new line. If "on" in "go on" does not fit, the text becomes "go \non", with
      // the cursor at 4 and m_wordEnd at 6. The cursor is already past the feed, so the line is
      // counted once.
      m_text.insert(oldCursor, 1, '\n');
      m_cursor = oldCursor + 1;
      ++m_wordEnd;
      EndLine();
      return;
    }
  }
  m_lineWidth += Measure(m_text.substr(oldCursor, m_cursor - oldCursor));
  ShowTyped();
}

float CTextBox::Measure(const std::string& piece) {
  ++m_measureCount;
  return kv::measureText(piece, m_font, float(m_fontSize)).width;
}

void CTextBox::ShowTyped() {
  if (m_label) m_label->setString(m_text.substr(0, m_cursor));
}

void CTextBox::Close() {
  if (m_closing) return;
  m_closing = true;
  for (const auto& node : m_controls) {
    // A fade-in still running would change the opacity against the fade-out.
    node->stopAllActions();
    node->runAction(kv::FadeOut::create(m_fadeTime));
  }
  unscheduleUpdate();
  if (m_label) {
    m_label->removeFromParentAndCleanup(true);
    m_label.reset();
  }
  scheduleOnce(schedule_selector(CTextBox::FinishClose), m_fadeTime);
}

void CTextBox::FinishClose(float) {
  // The finish callback may remove this box's parent; the box stays alive until it is done.
  kv::RefPtr<CTextBox> self(this);
  for (const auto& node : m_controls) {
    node->setVisible(false);
    node->removeFromParentAndCleanup(true);
  }
  m_controls.clear();
  setVisible(false);
  // The callbacks move into locals because the finish callback may take the box out of the scene;
  // cleanup would then empty the members, and the resume callback would be lost.
  Callback finish = std::move(m_finish);
  Callback resume = std::move(m_resume);
  m_finish = {};
  m_resume = {};
  m_endOfText = {};
  finish.Run();
  resume.Run();
  removeFromParentAndCleanup(true);
}

void CTextBox::cleanup() {
  // A box taken out of the scene lets go of what its callbacks keep alive (a script manager),
  // so nothing is kept past the scene by a box that never closed.
  m_resume = {};
  m_finish = {};
  m_endOfText = {};
  kv::Layer::cleanup();
}
