/*
 * Draws the console band and turns keyboard and touch input into console events. Typed bytes,
 * keys, swipes and taps end in send, which passes one event to the delegate; results are shown
 * through OutputInput, OutputLine and SetPromptPos. The cursor's place is computed from the input
 * label's current text, so the text has to be set before the cursor. Entering the scene opens the
 * keyboard and starts the blink, leaving it undoes both, and the labels keep their text in
 * between.
 */
#include "Console/ConsoleScreenView.h"

#include <cmath>

#include "Actions/ColorActions.h"
#include "Actions/CompositeActions.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Input/Touch.h"
#include "Sprites/Sprite.h"
#include "Text/BMFontConfiguration.h"
#include "Text/LabelBMFont.h"

namespace ConsoleLib {

namespace {
// Length of each half: a full blink, out and in, takes 1.2 seconds.
constexpr float kBlinkSeconds = 0.6f;
}  // namespace

ConsoleScreenView* ConsoleScreenView::create(const std::string& fontFile) {
  auto* view = new ConsoleScreenView();
  if (!view->init(fontFile)) {
    delete view;
    return nullptr;
  }
  view->autorelease();
  return view;
}

ConsoleScreenView::~ConsoleScreenView() = default;

bool ConsoleScreenView::init(const std::string& fontFile) {
  if (!kv::Layer::init()) return false;
  const kv::Size size = kv::Director::getInstance()->getVisibleSize();
  const float w = size.width, h = size.height;

  kv::LayerColor* band = kv::LayerColor::create(kv::Color4B(0, 0, 0, 160), w, 0.2f * h);
  if (!band) return false;
  band->setPosition(0, 0.8f * h);
  addChild(band);

  m_inputLabel = kv::LabelBMFont::create("", fontFile);
  m_outputLabel = kv::LabelBMFont::create("", fontFile);
  if (!m_inputLabel || !m_outputLabel) return false;
  m_inputLabel->setAnchorPoint({0, 0.5f});
  m_inputLabel->setColor({255, 0, 0});
  m_inputLabel->setScale(kDefaultScale);
  m_inputLabel->setPosition(0.12f * w, 0.83f * h);
  addChild(m_inputLabel);
  m_outputLabel->setAnchorPoint({0, 0.5f});
  m_outputLabel->setColor({0, 255, 0});
  m_outputLabel->setScale(kDefaultScale);
  m_outputLabel->setPosition(0.12f * w, 0.93f * h);
  addChild(m_outputLabel);

  m_font = m_inputLabel->getConfiguration();
  if (m_font) {
    // A font without an 'a', or with a zero-wide one, gives no size to scale by.
    const kv::BMFontDef* a = m_font->getCharacterDefinition('a');
    if (a && a->rect.size.width > 0) {
      // Makes an 'a' 10 units wide whatever the font: a 25-wide glyph gives a scale of 0.4.
      const float scale = 10.0f / a->rect.size.width;
      m_inputLabel->setScale(scale);
      m_outputLabel->setScale(scale);
    }
  }

  m_prompt = kv::Sprite::create(kPromptFile);
  if (!m_prompt) return false;
  addChild(m_prompt);
  // Reads the label's position, text and scale and moves the prompt, so it comes after they are
  // set up.
  SetPromptPos(0);

  m_delegate = nullptr;
  m_trackedTouch = nullptr;
  m_moved = false;
  setTouchMode(kv::TouchMode::OneByOne);
  setTouchPriority(kTouchPriority);
  setSwallowsTouches(true);
  setTouchEnabled(true);
  return true;
}

void ConsoleScreenView::OutputLine(const std::string& text) {
  m_outputLabel->setString(text);
  if (m_outputListener) m_outputListener(text);
}

void ConsoleScreenView::OutputInput(const std::string& text) { m_inputLabel->setString(text); }

// Width the character at `index` takes on screen: an advance of 20 at content scale 2 and label
// scale 0.5 gives 5. At or past the end it is the prompt's own width, and a missing font or glyph
// counts as 0.
float ConsoleScreenView::getAdvanceOfPos(unsigned index) {
  const std::string& text = m_inputLabel->getString();
  if (index >= text.size()) return m_prompt->getContentSize().width * m_prompt->getScaleX();
  if (!m_font) return 0;
  // Through unsigned char, since a byte above 127 held in a signed char would become a huge
  // character code.
  const kv::BMFontDef* glyph =
      m_font->getCharacterDefinition(static_cast<unsigned char>(text[index]));
  if (!glyph) return 0;
  const float pixelsPerPoint = kv::Director::getInstance()->getContentScaleFactor();
  return static_cast<float>(glyph->xAdvance) / pixelsPerPoint * m_inputLabel->getScaleX();
}

// Sums the advances in front of `index` and adds half of the one at it, so the prompt's position
// is the middle of that character: advances 6 and 8 with index 1 give label x + 6 + 4.
void ConsoleScreenView::SetPromptPos(unsigned index) {
  m_promptPos = index;
  float x = m_inputLabel->getPosition().x;
  for (unsigned i = 0; i < index; ++i) x += getAdvanceOfPos(i);
  x += getAdvanceOfPos(index) * 0.5f;
  m_prompt->setPosition(x, m_inputLabel->getPosition().y);
}

void ConsoleScreenView::send(int kind, char character) {
  if (!m_delegate) return;
  ConsoleActionData data;
  data.kind = kind;
  data.character = character;
  m_delegate->OnEvent(data);
}

// The qualified name reaches the base; a plain call would recurse here.
bool ConsoleScreenView::attachWithIME() { return kv::IMEDelegate::attachWithIME(); }

bool ConsoleScreenView::detachWithIME() { return kv::IMEDelegate::detachWithIME(); }

void ConsoleScreenView::insertText(const std::string& text) {
  // Byte by byte, looking the delegate up each time: a confirmed line may detach it.
  kv::RefPtr<ConsoleScreenView> keepAlive(this);
  for (char c : text) {
    if (c == '\n') {
      send(kConsoleConfirm);
    } else {
      send(kConsoleChar, c);
    }
  }
}

void ConsoleScreenView::deleteBackward() { send(kConsoleDelete); }

void ConsoleScreenView::keyPressed(kv::TextInputKey key) {
  switch (key) {
    case kv::TextInputKey::Left: send(kConsolePrePrompt); break;
    case kv::TextInputKey::Right: send(kConsolePostPrompt); break;
    case kv::TextInputKey::Up: send(kConsolePreInput); break;
    case kv::TextInputKey::Down: send(kConsolePostInput); break;
    case kv::TextInputKey::Tab: send(kConsoleAutoComplete); break;
  }
}

std::string ConsoleScreenView::getContentText() { return m_inputLabel->getString(); }

bool ConsoleScreenView::handleTouchMoved(const kv::Vec2& point) {
  const float dx = point.x - m_touchStart.x;
  const float dy = point.y - m_touchStart.y;
  // Measured from the last step, not from where the touch began, because each event moves
  // m_touchStart; a long drag thus sends several events, at most one per call.
  if (std::sqrt(dx * dx + dy * dy) < kSwipeStep) return false;
  // Compared without dividing, so a straight vertical move (dx = 0) is simply vertical.
  if (std::fabs(dy) >= std::fabs(dx)) {
    send(dy > 0 ? kConsolePreInput : kConsolePostInput);
  } else {
    send(dx > 0 ? kConsolePostPrompt : kConsolePrePrompt);
  }
  m_touchStart = point;
  m_moved = true;
  return true;
}

void ConsoleScreenView::onEnter() {
  kv::Layer::onEnter();
  attachWithIME();
  kv::FadeOut* out = kv::FadeOut::create(kBlinkSeconds);
  kv::FadeIn* in = kv::FadeIn::create(kBlinkSeconds);
  kv::Action* blink = kv::RepeatForever::create(kv::Sequence::create(out, in));
  // Closing may have stopped the blink half faded, so it starts again from full opacity.
  m_prompt->setOpacity(255);
  m_prompt->runAction(blink);
}

void ConsoleScreenView::onExit() {
  // Stopped here so that reopening does not run a second blink beside the first.
  m_prompt->stopAllActions();
  detachWithIME();
  // A touch still held would otherwise stay tracked, and new ones would be ignored after
  // reopening.
  m_trackedTouch = nullptr;
  kv::Layer::onExit();
}

bool ConsoleScreenView::onTouchBegan(kv::Touch* touch) {
  if (m_trackedTouch) return true;  // claimed, and ignored
  m_trackedTouch = touch;
  m_touchStart = touch->getLocation();
  m_moved = false;
  return true;
}

void ConsoleScreenView::onTouchMoved(kv::Touch* touch) {
  if (touch != m_trackedTouch) return;
  handleTouchMoved(touch->getLocation());
}

void ConsoleScreenView::onTouchEnded(kv::Touch* touch) {
  if (touch != m_trackedTouch) return;
  m_trackedTouch = nullptr;
  // A touch that never reached a swipe step is a tap.
  if (!m_moved) send(kConsoleAutoComplete);
}

void ConsoleScreenView::onTouchCancelled(kv::Touch* touch) {
  if (touch == m_trackedTouch) m_trackedTouch = nullptr;
}

}  // namespace ConsoleLib
