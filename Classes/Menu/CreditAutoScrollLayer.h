#pragma once
// The credits roll: the text of one text id laid out as lines, labels and pictures, scrolled up
// by itself and by the finger.
//
// The roll's grammar, one entry a line (lines split at line feeds, each line and each of its
// "#"-separated fields trimmed). The cursor starts at 0 and moves down (negative y); x is from the
// centre line (width / 2), y is the cursor plus the base height (the layer's height).
//   [line] #n              the cursor moves down n points
//   [image] #file #x #scale  a picture at (width / 2 + x, cursor + base) at that scale, the cursor
//                          unmoved; drawn only with all four fields, a file and an x that are not
//                          empty and a file that exists and passes the path rule
//   [end offset] #n        n more points to scroll at the end of the roll (the last one counts)
//   text #size #anchorX #xOffset #advance
//                          a label in kFontTTFName (defaults: size kFontTTFNormalSize, anchor x
//                          0.5, offset 0, advance on; an advance below 1 is off), anchor
//                          (anchorX, 0.5) at (width / 2 + xOffset, cursor + base); with advance
//                          the cursor moves down by the label's height
// A number field that is not all one finite number of at most kMaxField in size is ignored (the
// default holds); a size outside (0, kMaxFontSize] too.
//
// Scrolling. When the roll fits (base > −cursor) nothing moves and touches are off. Otherwise the
// limit is −cursor + base / 2 + end offset (at least 0) and the content rises kAutoScrollStep a
// frame until it reaches the limit, where it stops and its step is unscheduled. A touch that begins
// inside the layer stops it; moves drag the content (clamped to 0 … limit); a release whose last
// move was more than kCoastThreshold points coasts for kCoastFrames frames (the move × kCoastDecay
// each frame, kCoastGain × it added) and then scrolls on by itself; any other release scrolls on at
// once.

#include <string>

#include "Base/Geometry.h"
#include "Core/Layer.h"

namespace kv {
class Renderer;
}

class CreditAutoScrollLayer : public kv::Layer {
 public:
  static constexpr int kRollText = 3000;
  static constexpr float kAutoScrollStep = 0.5f;
  static constexpr float kCoastThreshold = 10;
  static constexpr int kCoastFrames = 120;
  static constexpr float kCoastDecay = 0.8f;
  static constexpr float kCoastGain = 1.5f;
  static constexpr float kMaxField = 1e6f;
  static constexpr float kMaxFontSize = 256;

  // The roll of text kRollText, laid out when the layer enters the scene.
  static CreditAutoScrollLayer* create(const kv::Size& size);
  // A roll of this text instead (tests, benchmarks).
  static CreditAutoScrollLayer* createWithText(const kv::Size& size, const std::string& text);
  using kv::Layer::init;
  bool init(const kv::Size& size, const std::string& text, bool ownText);
  void onEnter() override;
  void onExit() override;
  // Draws the roll clipped to the layer, so lines come into sight at its bottom edge.
  void visit(kv::Renderer& renderer) override;
  // Once a frame while the roll moves by itself or coasts.
  void Step(float dt);

  // Replaces the content with this roll (the scrolling state starts again).
  void Layout(const std::string& text);

  kv::Node* GetContent() const { return m_content; }
  float GetCursor() const { return m_cursor; }
  float GetEndOffset() const { return m_endOffset; }
  float GetScrollLimit() const { return m_limit; }
  // How far the content has risen.
  float GetScrolled() const;
  bool Scrolls() const { return m_scrolls; }
  bool IsAutoScrolling() const { return m_mode == Mode::Auto; }
  bool IsCoasting() const { return m_mode == Mode::Coast; }
  // Whether the per-frame step is scheduled.
  bool IsTicking() const;

  void registerWithTouchDispatcher() override;
  bool onTouchBegan(kv::Touch* touch) override;
  void onTouchMoved(kv::Touch* touch) override;
  void onTouchEnded(kv::Touch* touch) override;
  void onTouchCancelled(kv::Touch* touch) override { onTouchEnded(touch); }

 private:
  enum class Mode { Still, Auto, Drag, Coast };
  void LayOutLine(const std::string& line);
  void SetScrolled(float y);
  void StartAutoScroll();
  void Stop();
  void Tick(bool on);

  std::string m_text;
  bool m_ownText = true;  // the text table's roll, read on entering
  bool m_laidOut = false;
  kv::Node* m_content = nullptr;  // a child
  float m_cursor = 0;
  float m_endOffset = 0;
  float m_limit = 0;
  bool m_scrolls = false;
  Mode m_mode = Mode::Still;
  float m_lastY = 0;     // the finger, in this layer's space
  float m_lastMove = 0;  // the last move's signed distance
  int m_coastFrame = 0;
};
