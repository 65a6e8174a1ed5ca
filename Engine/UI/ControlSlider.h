#pragma once
// A horizontal slider: a track, a fill that grows from the left edge with the value, and a
// thumb that sits on the value.
//
// Values run from the minimum (0) to the maximum (1); setValue clamps into that range and
// ignores non-finite values; a minimum not below the maximum is refused. A touch that begins on
// the track (or on the thumb, which may stick out of it) sets the value under the finger, and
// so does every move until the finger lifts, wherever it goes. Each change of value sends
// ValueChanged once (setting the current value again sends nothing). Hidden or disabled (itself
// or an ancestor) → no touches. Content size = the track's size (as tall as the thumb when that
// is taller).

#include <string>

#include "UI/Control.h"

namespace kv {

class Sprite;

class ControlSlider : public Control {
 public:
  // Images by file name (or sprite-frame name); a missing one shows the placeholder.
  static ControlSlider* create(const std::string& backgroundFile, const std::string& progressFile,
                               const std::string& thumbFile);
  // nullptr for any of the three: logged, nullptr returned.
  static ControlSlider* create(Sprite* background, Sprite* progress, Sprite* thumb);
  bool init() override { return false; }  // needs its three images
  bool initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb);
  ~ControlSlider() override;

  void setValue(float value);
  float getValue() const { return m_value; }
  void setMinimumValue(float minimum);
  void setMaximumValue(float maximum);
  float getMinimumValue() const { return m_minimum; }
  float getMaximumValue() const { return m_maximum; }

  Sprite* getBackgroundSprite() const { return m_background; }
  Sprite* getProgressSprite() const { return m_progress; }
  Sprite* getThumbSprite() const { return m_thumb; }

  bool onTouchBegan(Touch* touch) override;
  void onTouchMoved(Touch* touch) override;
  void onTouchEnded(Touch* touch) override;
  void onTouchCancelled(Touch* touch) override;
  void onExit() override;

 protected:
  void needsLayout() override;

 private:
  float valueForTouch(Touch* touch) const;

  Sprite* m_background = nullptr;  // children
  Sprite* m_progress = nullptr;
  Sprite* m_thumb = nullptr;
  Rect m_progressRect;             // the fill's full texture rectangle
  bool m_progressRotated = false;
  float m_value = 0;
  float m_minimum = 0;
  float m_maximum = 1;
  bool m_tracking = false;
  int m_touchId = -1;
};

}  // namespace kv
