#pragma once
// A message box drawn over the game: the form the desktop window shows kv::messageBox() in, since
// the window system's own dialogs block the frame loop while they are open.
//
// show() puts one on the director's notification node, so it is drawn over whatever scene runs,
// stays through scene changes and never stops a frame. The newest is on top. While one is shown
// the game below is dimmed and gets no touch: the box claims and swallows every touch, and a tap
// that begins and ends on its OK button closes it (the one below, if any, is then on top).
//
// The box is centred on the visible part of the design area, at most kMaxWidth points wide; the
// title and the text are wrapped to it in the default font, and a text taller than the screen
// allows is cut to what fits.

#include <string>

#include "Base/Color.h"
#include "Core/Layer.h"

namespace kv {

class LayerColor;

class MessageBoxLayer : public Layer {
 public:
  static constexpr float kMaxWidth = 620;
  // Before every other handler the game registers.
  static constexpr int kTouchPriority = -(1 << 30);
  static constexpr Color4B kDimColor{0, 0, 0, 150};
  static constexpr Color4B kBoxColor{38, 44, 58, 245};
  static constexpr Color4B kButtonColor{52, 110, 190, 255};

  // The box, shown; nullptr when it could not be made.
  static MessageBoxLayer* show(const std::string& text, const std::string& title);
  static MessageBoxLayer* create(const std::string& text, const std::string& title);
  bool init(const std::string& text, const std::string& title);

  const std::string& getText() const { return m_text; }
  const std::string& getTitle() const { return m_title; }
  LayerColor* getBox() const { return m_box; }
  LayerColor* getButton() const { return m_button; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;

 private:
  bool onButton(const Touch* touch) const;

  std::string m_text, m_title;
  LayerColor* m_box = nullptr;  // children: the layer keeps them alive
  LayerColor* m_button = nullptr;
  bool m_pressedOnButton = false;
};

}  // namespace kv
