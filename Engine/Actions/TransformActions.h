#pragma once
// Scale and rotation over time. Every action starts from the node's current value; the "To"
// forms end exactly on their value, the "By" forms on start + change (× factor for ScaleBy).

#include "Core/Action.h"

namespace kv {

class ScaleTo : public ActionInterval {
 public:
  static ScaleTo* create(float duration, float scale);
  static ScaleTo* create(float duration, float scaleX, float scaleY);
  bool init(float duration, float scaleX, float scaleY);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ScaleTo* clone() const override;

 protected:
  float m_endX = 1, m_endY = 1;
  float m_startX = 1, m_startY = 1;
};

// Multiplies the current scale by the factors.
class ScaleBy : public ScaleTo {
 public:
  static ScaleBy* create(float duration, float factor);
  static ScaleBy* create(float duration, float factorX, float factorY);
  void startWithTarget(Node* target) override;
  ScaleBy* clone() const override;
  ScaleBy* reverse() const override;  // by 1 / factor; none when a factor is 0

 private:
  float m_factorX = 1, m_factorY = 1;
};

// The shortest way round: the start is reduced modulo 360 and the change brought into
// [-180, 180], so the node ends on start + change (which may differ from the angle by 360).
class RotateTo : public ActionInterval {
 public:
  static RotateTo* create(float duration, float angle);
  bool init(float duration, float angle);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateTo* clone() const override;

 private:
  float m_angle = 0;
  float m_start = 0;
  float m_change = 0;
};

class RotateBy : public ActionInterval {
 public:
  static RotateBy* create(float duration, float angle);
  bool init(float duration, float angle);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  RotateBy* clone() const override;
  RotateBy* reverse() const override;

 private:
  float m_angle = 0;
  float m_start = 0;
};

}  // namespace kv
