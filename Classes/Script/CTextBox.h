#pragma once
// A text typed out character by character, wrapped into lines and shown a page at a time: the
// script's captions, dialogue messages and the assistant's words.
//
// The box's position is the top-left corner of the text. On entering it fades its controlled
// nodes (and their direct children) in over the fade time and starts typing once that has passed.
// Typing reveals one character per step: a step comes when the time since the last one exceeds
// the interval, 0.02 s after a one-byte character and 0.04 s after a longer one. Characters are
// stepped whole (Base/Utf8.h): a malformed byte is a step of its own, so the label never receives
// half a character and the cursor never passes the end of the text.
//
// Wrapping: when the cursor enters a word the whole word is measured (alone, with a temporary
// measurement, never the whole page); a word that would take the line past the width limit gets
// a line feed in front of it, even at the start of a line, except at the very start of a page
// (there it would start a page that breaks again for ever). A page holds `linesPerPage` lines
// (at least 1); after a full page the box waits the page wait, then shows the rest on a fresh
// page. A line feed in the text ends a line too, so a final line feed counts a line of its own.
//
// After the last character the end-of-text callback runs once, and the box closes when the end
// wait has passed (a negative end wait: never by itself). Closing fades the controlled nodes out
// over the fade time, then removes them, runs the finish callback, then the resume callback, then
// removes the box; each exactly once. The box keeps itself alive across that sequence, so a
// finish callback that removes the box's parent (the assistant box does) is safe.
//
// A callback is a target and a member function of it; the box keeps the target alive until the
// callback has run or the box is cleaned up.

#include <string>
#include <vector>

#include "Base/Ref.h"
#include "Base/Selectors.h"
#include "Core/Layer.h"

namespace kv {
class LabelTTF;
}

class CTextBox : public kv::Layer {
 public:
  enum TypingState { kTyping = 0, kPageFull = 1, kFinished = 2 };

  static CTextBox* create(const std::string& text, float lineWidthLimit, int linesPerPage,
                          int waitFrames);

  void SetFontSize(float size) { m_fontSize = int(size); }
  void SetFontName(const std::string& font) { m_font = font; }
  void SetEndWaitTime(int frames) { m_endWait = float(frames) / 60.0f; }
  void SetFadeTime(float seconds) { m_fadeTime = seconds; }
  // A node that fades in and out with the box and goes when it closes; none is ignored.
  void PushControl(kv::Node* node);
  // Run last, when the box has closed.
  void SetCallBack(kv::Ref* target, kv::SEL_CallFunc function);
  // Run when the box has closed, before the resume callback.
  void SetFinishCallBack(kv::Ref* target, kv::SEL_CallFunc function);
  // Run once, when the last character has been typed.
  void SetEndOfTextCallBack(kv::Ref* target, kv::SEL_CallFunc function);

  void onEnter() override;
  void update(float dt) override;
  void cleanup() override;

  // What the box is showing and where it stands, for the tests and the benchmark.
  const std::string& GetText() const { return m_text; }
  kv::LabelTTF* GetLabel() const { return m_label.get(); }
  int GetTypingState() const { return m_state; }
  size_t GetCursor() const { return m_cursor; }
  int GetLineCount() const { return m_lineCount; }
  float GetLineWidth() const { return m_lineWidth; }
  // Text measurements made so far (one per word and one per revealed character).
  int GetMeasureCount() const { return m_measureCount; }
  bool IsClosing() const { return m_closing; }

 private:
  struct Callback {
    kv::RefPtr<kv::Ref> target;
    kv::SEL_CallFunc function = nullptr;
    void Run();
  };

  bool init(const std::string& text, float lineWidthLimit, int linesPerPage, int waitFrames);
  void StartTyping(float elapsed);
  void TypeStep();
  // Moves the cursor one character on; returns its byte count.
  size_t StepCursor();
  // Ends the current line; switches to page full when the page has its lines.
  void EndLine();
  float Measure(const std::string& piece);
  void ShowTyped();
  void Close();
  void FinishClose(float elapsed);

  std::string m_text;
  float m_lineWidthLimit = 0;
  int m_linesPerPage = 1;
  float m_pageWait = 0;
  float m_endWait = 0;
  std::string m_font;
  int m_fontSize = 26;
  float m_fadeTime = 1.0f;
  std::vector<kv::RefPtr<kv::Node>> m_controls;
  Callback m_resume;
  Callback m_finish;
  Callback m_endOfText;
  kv::RefPtr<kv::LabelTTF> m_label;  // a child while typing
  int m_state = kTyping;
  float m_timer = 0;
  float m_interval = 0.04f;
  size_t m_cursor = 0;
  size_t m_wordEnd = 0;
  float m_lineWidth = 0;
  int m_lineCount = 0;
  int m_measureCount = 0;
  bool m_typingStarted = false;
  bool m_closing = false;
};
