/*
 * Lays a text out as a column of labels and pictures and moves that column through a clipped
 * window. The first entry into the scene calls Layout, which feeds each line to LayOutLine; the
 * lines share one cursor, and its final value decides whether and how far the roll scrolls. From
 * then on the mode rules: Step acts on it once a frame, touches switch it, and Tick schedules or
 * unschedules the step to match. The content's y position is the scrolled distance, changed only
 * through SetScrolled.
 */
#include "Menu/CreditAutoScrollLayer.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <vector>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Common/CommonHelper.h"
#include "Common/Fonts.h"
#include "Core/Scheduler.h"
#include "Data/TextData.h"
#include "Input/Touch.h"
#include "Render/Renderer.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"

namespace {

// Every field, empty ones included: "[image] # #0" has an empty file field, which matters.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    const size_t hash = line.find('#', start);
    // Without a further '#', hash is npos and the count runs past the end, which substr cuts to
    // the rest of the line. At least one field therefore comes out, even for an empty line, and
    // LayOutLine can read fields[0] unchecked.
    fields.push_back(CommonHelper::trim(line.substr(start, hash - start)));
    if (hash == std::string::npos) break;
    start = hash + 1;
  }
  return fields;
}

// A field of blanks only is kept whole by the trim (spacer lines keep their height), but it names
// no file and no position.
bool blank(const std::string& field) {
  return field.find_first_not_of(" \t\r\n") == std::string::npos;
}

// The field as a number when the whole of it is one finite number within the roll's bounds.
std::optional<float> numberOf(const std::vector<std::string>& fields, size_t index) {
  if (index >= fields.size() || fields[index].empty()) return std::nullopt;
  const char* text = fields[index].c_str();
  char* end = nullptr;
  // strtof sets errno on a range error but does not clear it, so an older ERANGE would otherwise
  // refuse a good number.
  errno = 0;
  const float value = std::strtof(text, &end);
  // The end pointer must reach the terminator: "12x" stops at the x and is refused as a whole, not
  // read as 12.
  if (end == text || *end != '\0' || errno == ERANGE || !std::isfinite(value) ||
      std::fabs(value) > CreditAutoScrollLayer::kMaxField)
    return std::nullopt;
  return value;
}

}  // namespace

CreditAutoScrollLayer* CreditAutoScrollLayer::create(const kv::Size& size) {
  return kv::createAutoreleased<CreditAutoScrollLayer>(size, std::string(), true);
}

CreditAutoScrollLayer* CreditAutoScrollLayer::createWithText(const kv::Size& size,
                                                             const std::string& text) {
  return kv::createAutoreleased<CreditAutoScrollLayer>(size, text, false);
}

bool CreditAutoScrollLayer::init(const kv::Size& size, const std::string& text, bool ownText) {
  if (!kv::Layer::init()) return false;
  setContentSize(size);
  m_text = text;
  m_ownText = ownText;
  setTouchMode(kv::TouchMode::OneByOne);
  return true;
}

void CreditAutoScrollLayer::onEnter() {
  kv::Layer::onEnter();
  if (m_laidOut) {
    // The content and its position are kept from the first entry; only the step that onExit
    // unscheduled has to start again.
    if (m_mode == Mode::Auto || m_mode == Mode::Coast) Tick(true);
    return;
  }
  Layout(m_ownText ? TextData::GetString(kRollText) : m_text);
}

void CreditAutoScrollLayer::onExit() {
  // Unschedules without touching the mode, which is how onEnter knows whether to resume.
  Tick(false);
  kv::Layer::onExit();
}

void CreditAutoScrollLayer::Layout(const std::string& text) {
  m_laidOut = true;
  if (m_content) m_content->removeFromParentAndCleanup(true);
  m_content = kv::Node::create();
  addChild(m_content);
  m_cursor = 0;
  m_endOffset = 0;
  size_t start = 0;
  // The part after the last feed is laid out too, so a text without any feed still gives one line.
  for (;;) {
    const size_t feed = text.find('\n', start);
    LayOutLine(CommonHelper::trim(text.substr(start, feed - start)));
    if (feed == std::string::npos) break;
    start = feed + 1;
  }

  const float base = getContentSize().height;
  // The cursor is negative, so -m_cursor is the column's length. With base 400 and cursor -900 the
  // roll scrolls, and its limit is 900 + 200 = 1100 plus the end offset. A column exactly as long
  // as the layer scrolls as well.
  m_scrolls = !(base > -m_cursor);
  m_limit = m_scrolls ? std::max(0.0f, -m_cursor + base / 2 + m_endOffset) : 0;
  setTouchEnabled(m_scrolls);
  if (m_scrolls)
    StartAutoScroll();
  else
    Stop();
}

void CreditAutoScrollLayer::LayOutLine(const std::string& line) {
  const std::vector<std::string> fields = fieldsOf(line);
  const std::string& head = fields[0];
  const float centre = getContentSize().width / 2;
  const float base = getContentSize().height;
  if (head == "[line]") {
    // A negative number is accepted and moves the cursor back up.
    if (std::optional<float> n = numberOf(fields, 1)) m_cursor -= *n;
    return;
  }
  if (head == "[end offset]") {
    if (std::optional<float> n = numberOf(fields, 1)) m_endOffset = *n;
    return;
  }
  if (head == "[image]") {
    // The scale field must be present but may be empty: "[image] #a.png #0" has three fields and
    // is skipped, while a trailing "#" makes the fourth and gives scale 1.
    if (fields.size() < 4 || blank(fields[1]) || blank(fields[2])) return;
    const std::string& file = fields[1];
    if (!kv::FileUtils::isSafeRelativeName(file) ||
        !kv::FileUtils::getInstance()->isFileExist(file)) {
      kv::logWarning("credits: no picture '%s'; the line is skipped", file.c_str());
      return;
    }
    kv::Sprite* picture = kv::Sprite::create(file);
    if (!picture) return;
    // Cursor 0 lies at the layer's top edge. With base 400 and cursor -500 the picture's y is
    // -100, so it reaches the bottom edge once the content has risen 100.
    picture->setPosition(centre + numberOf(fields, 2).value_or(0), m_cursor + base);
    picture->setScale(numberOf(fields, 3).value_or(1));
    m_content->addChild(picture);
    return;
  }
  float size = numberOf(fields, 1).value_or(kFontTTFNormalSize);
  // Checked before the label is made, so a size of 0, below 0 or above the maximum falls back to
  // the normal size.
  if (!(size > 0 && size <= kMaxFontSize)) size = kFontTTFNormalSize;
  const float anchorX = numberOf(fields, 2).value_or(0.5f);
  const float offsetX = numberOf(fields, 3).value_or(0);
  const bool advance = numberOf(fields, 4).value_or(1) >= 1;
  kv::LabelTTF* label = kv::LabelTTF::create(head, kFontTTFName, size);
  label->setAnchorPoint(kv::Vec2(anchorX, 0.5f));
  label->setPosition(centre + offsetX, m_cursor + base);
  m_content->addChild(label);
  // With advance off the next entry lands at the same height, which allows two labels side by side
  // in one row.
  if (advance) m_cursor -= label->getContentSize().height;
}

void CreditAutoScrollLayer::visit(kv::Renderer& renderer) {
  if (!isVisible()) return;
  // The rectangle is worked out anew on each draw, so the clipping follows the layer when it
  // moves. The early return above comes before the push, which keeps push and pop paired.
  renderer.pushScissor(CommonHelper::WorldRect(*this, getContentSize()));
  kv::Layer::visit(renderer);
  renderer.popScissor();
}

float CreditAutoScrollLayer::GetScrolled() const {
  return m_content ? m_content->getPosition().y : 0;
}

void CreditAutoScrollLayer::SetScrolled(float y) {
  // Every scroll passes this clamp, so no drag or coast can leave the range. Layout keeps m_limit
  // at 0 or more, as std::clamp needs its bounds in order.
  if (m_content) m_content->setPosition(0, std::clamp(y, 0.0f, m_limit));
}

void CreditAutoScrollLayer::StartAutoScroll() {
  m_mode = Mode::Auto;
  Tick(true);
}

void CreditAutoScrollLayer::Stop() {
  m_mode = Mode::Still;
  Tick(false);
}

void CreditAutoScrollLayer::Tick(bool on) {
  // Asks the scheduler itself instead of keeping a flag, so repeated calls neither schedule the
  // step twice nor unschedule one that is not running.
  const bool ticking = IsTicking();
  if (on && !ticking)
    schedule(schedule_selector(CreditAutoScrollLayer::Step));
  else if (!on && ticking)
    unschedule(schedule_selector(CreditAutoScrollLayer::Step));
}

bool CreditAutoScrollLayer::IsTicking() const {
  return getScheduler() &&
         getScheduler()->isScheduled(schedule_selector(CreditAutoScrollLayer::Step), this);
}

void CreditAutoScrollLayer::Step(float) {
  switch (m_mode) {
    case Mode::Auto:
      // Lands exactly on the limit instead of stepping past it, then stops the step.
      if (GetScrolled() + kAutoScrollStep >= m_limit) {
        SetScrolled(m_limit);
        Stop();
      } else {
        SetScrolled(GetScrolled() + kAutoScrollStep);
      }
      break;
    case Mode::Coast:
      // The decay comes before the move: a last move of 20 shrinks to 16 and adds 24, then to 12.8
      // and adds 19.2, and the whole coast sums to nearly 120 points. The sign is kept, so a
      // downward fling coasts back down the roll.
      m_lastMove *= kCoastDecay;
      SetScrolled(GetScrolled() + kCoastGain * m_lastMove);
      if (++m_coastFrame >= kCoastFrames) StartAutoScroll();
      break;
    default: Tick(false); break;
  }
}

void CreditAutoScrollLayer::registerWithTouchDispatcher() {
  setSwallowsTouches(true);
  kv::Layer::registerWithTouchDispatcher();
}

bool CreditAutoScrollLayer::onTouchBegan(kv::Touch* touch) {
  // Refuses a second finger during a drag, as m_lastY and m_lastMove can follow only one.
  if (!m_scrolls || m_mode == Mode::Drag) return false;
  const kv::Vec2 at = convertTouchToNodeSpace(touch);
  const kv::Size size = getContentSize();
  if (at.x < 0 || at.y < 0 || at.x > size.width || at.y > size.height) return false;
  // Stop sets the mode to Still, so Drag has to be set after it.
  Stop();
  m_mode = Mode::Drag;
  m_lastY = at.y;
  m_lastMove = 0;
  return true;
}

void CreditAutoScrollLayer::onTouchMoved(kv::Touch* touch) {
  if (m_mode != Mode::Drag) return;
  // Measured in the layer's space and not the content's, which moves with the drag and would
  // distort the distance.
  const float y = convertTouchToNodeSpace(touch).y;
  m_lastMove = y - m_lastY;
  m_lastY = y;
  SetScrolled(GetScrolled() + m_lastMove);
}

void CreditAutoScrollLayer::onTouchEnded(kv::Touch*) {
  if (m_mode != Mode::Drag) return;
  // Strictly more than the threshold: a last move of exactly 10 points goes straight back to the
  // automatic scroll.
  if (std::fabs(m_lastMove) > kCoastThreshold) {
    m_mode = Mode::Coast;
    m_coastFrame = 0;
    Tick(true);
  } else {
    StartAutoScroll();
  }
}
