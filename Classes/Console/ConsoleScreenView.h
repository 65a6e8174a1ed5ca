#pragma once
// The console's on-screen face: a translucent band over the top fifth of the screen with the
// output line (green) above the input line (red) and a blinking cursor mark, fed by the text
// input and by touches on the band. It sends input events to its action delegate (the
// controller, which attaches itself) and shows what the controller writes.
//
// Input, while a delegate is attached (without one nothing is sent):
// - text input: each byte in turn, a line feed as a confirm (kind 2), any other byte as a
//   character (kind 0); delete backward as kind 1; the arrow keys and Tab of a hardware keyboard
//   as kinds 3 (left), 4 (right), 5 (up: the previous line), 6 (down) and 7 (auto-complete);
// - touches, one tracked at a time (others are claimed and ignored; every touch is claimed, so
//   nothing under the band sees one while it is shown): each 16 units a finger travels send one
//   event, vertical when |dy| >= |dx| (5 upwards, 6 downwards), else 4 rightwards or 3 leftwards;
//   a touch that ends without such a step is a tap and sends 7; a cancelled one sends nothing.
//
// Entering the scene attaches the view to the text input (the keyboard opens) and starts the
// cursor blinking (0.6 s out, 0.6 s in); leaving stops both. Touch priority kTouchPriority.
//
// The cursor mark is centred on the character in front of which the next one goes, or half a
// mark behind the last one; characters the font does not define measure 0. The labels are
// scaled so that the font's 'a' is 10 units wide; a font without an 'a', or with a zero-wide
// one, keeps the scale 1.5.

#include <functional>
#include <string>

#include "Base/Ref.h"
#include "Console/ConsoleController.h"
#include "Core/Layer.h"
#include "Input/IMEDispatcher.h"

namespace kv {
class BMFontConfiguration;
class LabelBMFont;
class LayerColor;
class Sprite;
class Touch;
}  // namespace kv

namespace ConsoleLib {

class ConsoleScreenView : public kv::Layer, public kv::IMEDelegate, public ConsoleView {
 public:
  static constexpr int kTouchPriority = -138;
  static constexpr float kSwipeStep = 16;
  static constexpr float kDefaultScale = 1.5f;
  static constexpr const char* kFontFile = "Console/Console.fnt";
  static constexpr const char* kPromptFile = "Console/Prompt.png";

  // nullptr when a part of the view cannot be made. `fontFile` replaces the console font (tests).
  static ConsoleScreenView* create(const std::string& fontFile = kFontFile);
  ~ConsoleScreenView() override;

  // --- ConsoleView ---
  void SetActionDelegate(ConsoleActionDelegate* delegate) override { m_delegate = delegate; }
  ConsoleActionDelegate* GetActionDelegate() override { return m_delegate; }
  void SetLineMaxCharCount(unsigned count) override { m_lineMaxCharCount = count; }
  unsigned GetLineMaxCharCount() override { return m_lineMaxCharCount; }
  void OutputLine(const std::string& text) override;
  void OutputInput(const std::string& text) override;
  void SetPromptPos(unsigned index) override;
  unsigned GetPromptPos() override { return m_promptPos; }

  // --- Text input ---
  bool attachWithIME() override;
  bool detachWithIME() override;
  bool canAttachWithIME() override { return true; }
  bool canDetachWithIME() override { return true; }
  void insertText(const std::string& text) override;
  void deleteBackward() override;
  void keyPressed(kv::TextInputKey key) override;
  std::string getContentText() override;

  // One swipe step from the tracked touch's start point; true when it sent an event.
  virtual bool handleTouchMoved(const kv::Vec2& point);
  // The width the character at `index` of the input line takes (the cursor mark's width past
  // its end).
  virtual float getAdvanceOfPos(unsigned index);

  // --- Layer ---
  bool init(const std::string& fontFile);
  void onEnter() override;
  void onExit() override;
  bool onTouchBegan(kv::Touch* touch) override;
  void onTouchMoved(kv::Touch* touch) override;
  void onTouchEnded(kv::Touch* touch) override;
  void onTouchCancelled(kv::Touch* touch) override;

  // Told every output line as it is shown (a host's trace); empty: nobody.
  void SetOutputListener(std::function<void(const std::string&)> listener) {
    m_outputListener = std::move(listener);
  }

  // Parts, for tests and the overlay.
  kv::LabelBMFont* GetInputLabel() const { return m_inputLabel; }
  kv::LabelBMFont* GetOutputLabel() const { return m_outputLabel; }
  kv::Sprite* GetPromptSprite() const { return m_prompt; }

 private:
  void send(int kind, char character = 0);

  kv::LabelBMFont* m_inputLabel = nullptr;   // a child
  kv::LabelBMFont* m_outputLabel = nullptr;  // a child
  kv::Sprite* m_prompt = nullptr;            // a child
  kv::RefPtr<kv::BMFontConfiguration> m_font;
  unsigned m_promptPos = 0;
  ConsoleActionDelegate* m_delegate = nullptr;  // not owned
  unsigned m_lineMaxCharCount = 0;
  kv::Touch* m_trackedTouch = nullptr;  // compared only, never dereferenced after it ends
  kv::Vec2 m_touchStart;
  bool m_moved = false;
  std::function<void(const std::string&)> m_outputListener;
};

}  // namespace ConsoleLib
