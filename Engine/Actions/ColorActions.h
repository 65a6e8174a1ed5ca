/*
 * Declares the interval actions that change a node's opacity or colour. The To forms are given the
 * value to reach, the By form a change to apply, and each class keeps a from value beside it for
 * update() to work with.
 */
#pragma once
// Opacity and colour over time, always from the node's current value: a node at opacity 160
// "fading in" goes 160 → 255.

#include <cstdint>

#include "Base/Color.h"
#include "Core/Action.h"

namespace kv {

// FadeIn and FadeOut inherit init, startWithTarget and update from here, so a change to these
// alters all three fades.
class FadeTo : public ActionInterval {
 public:
  static FadeTo* create(float duration, uint8_t opacity);
  bool init(float duration, uint8_t opacity);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  FadeTo* clone() const override;

 protected:
  uint8_t m_to = 255;
  uint8_t m_from = 255;
};

class FadeIn : public FadeTo {
 public:
  static FadeIn* create(float duration);
  FadeIn* clone() const override;
  // The return type is the common base because FadeOut is not yet declared here, and a covariant
  // return needs a complete class.
  ActionInterval* reverse() const override;  // FadeOut
};

class FadeOut : public FadeTo {
 public:
  static FadeOut* create(float duration);
  FadeOut* clone() const override;
  ActionInterval* reverse() const override;  // FadeIn
};

class TintTo : public ActionInterval {
 public:
  static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue);
  bool init(float duration, uint8_t red, uint8_t green, uint8_t blue);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintTo* clone() const override;

 private:
  Color3B m_to;
  Color3B m_from;
};

// Adds the (signed) change to each channel, clamped to 0–255.
class TintBy : public ActionInterval {
 public:
  static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  TintBy* clone() const override;
  TintBy* reverse() const override;

 private:
  // Signed 16-bit, since a channel change can run from -255 to 255, which eight bits cannot hold.
  int16_t m_delta[3] = {0, 0, 0};
  Color3B m_from;
};

}  // namespace kv
