#pragma once
// A push button: a 9-slice background per state, an optional title (any node: a label or an
// icon) centred on it, and touch-up-inside events.
//
// Size: with a preferred size (non-zero) every background is that size; otherwise, when
// "adjust background" is on (the default), the title's size plus the margins (24 × 12 points by
// default) on each side; otherwise the normal background's own size. The button's content size
// is the background's. Backgrounds of states without their own show the normal one; the
// title's colour can be set per state too.
//
// Touch (see Control): a touch that begins inside highlights the button (TouchDown); moving
// in and out updates the highlight (DragEnter / DragExit, DragInside / DragOutside); lifting
// sends TouchUpInside when the finger is still inside, else TouchUpOutside; a cancel sends
// TouchCancel. Hidden or disabled (itself or an ancestor) → no touches.
// The title is any node (a label, an icon): after changing its size (new text), call
// needsLayout() so the button follows.

#include <map>
#include <string>

#include "Base/Color.h"
#include "UI/Control.h"

namespace kv {

class Scale9Sprite;

class ControlButton : public Control {
 public:
  static ControlButton* create();
  static ControlButton* create(Scale9Sprite* background);
  static ControlButton* create(Node* title, Scale9Sprite* background);
  // A TrueType label title ("" = the default font) and no background yet.
  static ControlButton* create(const std::string& title, const std::string& fontName, float fontSize);
  bool init() override { return initWithTitleAndBackground(nullptr, nullptr); }
  bool initWithTitleAndBackground(Node* title, Scale9Sprite* background);
  ~ControlButton() override;

  // nullptr removes the state's background (the normal one then shows for it).
  void setBackgroundSpriteForState(Scale9Sprite* background, ControlState state);
  Scale9Sprite* getBackgroundSpriteForState(ControlState state) const;
  // The background on show now.
  Scale9Sprite* getBackgroundSprite() const;
  void setTitleLabel(Node* title);
  Node* getTitleLabel() const { return m_title; }
  void setTitleColorForState(const Color3B& color, ControlState state);

  void setPreferredSize(const Size& size);
  const Size& getPreferredSize() const { return m_preferredSize; }
  void setAdjustBackgroundImage(bool adjust);
  bool doesAdjustBackgroundImage() const { return m_adjustBackground; }
  void setMargins(float horizontal, float vertical);

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;
  void needsLayout() override;

 private:
  std::map<ControlState, Scale9Sprite*> m_backgrounds;  // children of this button
  std::map<ControlState, Color3B> m_titleColors;
  Node* m_title = nullptr;                              // child of this button
  Size m_preferredSize;
  float m_marginH = 24, m_marginV = 12;
  bool m_adjustBackground = true;
  bool m_pushed = false;
  int m_touchId = -1;
};

}  // namespace kv
