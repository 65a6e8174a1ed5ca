#pragma once
// Position over time: straight moves, jumps and cubic Bézier curves.
// The "By" forms add their path to wherever the node is, so several can run together and the
// node may also be moved by other code meanwhile; the "To" forms end exactly on their point.

#include "Base/Geometry.h"
#include "Core/Action.h"

namespace kv {

class MoveBy : public ActionInterval {
 public:
  static MoveBy* create(float duration, const Vec2& delta);
  bool init(float duration, const Vec2& delta);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveBy* clone() const override;
  MoveBy* reverse() const override;

 protected:
  Vec2 m_delta;
  Vec2 m_start;
  Vec2 m_previous;
};

class MoveTo : public ActionInterval {
 public:
  static MoveTo* create(float duration, const Vec2& position);
  bool init(float duration, const Vec2& position);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  MoveTo* clone() const override;

 private:
  Vec2 m_end;
  Vec2 m_start;
  Vec2 m_delta;
};

// `jumps` arcs of `height` while travelling `delta`.
class JumpBy : public ActionInterval {
 public:
  static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
  bool init(float duration, const Vec2& delta, float height, int jumps);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  JumpBy* clone() const override;
  JumpBy* reverse() const override;

 protected:
  Vec2 m_delta;
  float m_height = 0;
  int m_jumps = 1;
  Vec2 m_start;
  Vec2 m_previous;
};

class JumpTo : public JumpBy {
 public:
  static JumpTo* create(float duration, const Vec2& position, float height, int jumps);
  void startWithTarget(Node* target) override;
  JumpTo* clone() const override;
  JumpTo* reverse() const override { return nullptr; }

 private:
  Vec2 m_end;
};

// Control points and end of a cubic curve that starts at the node's position.
struct BezierConfig {
  Vec2 controlPoint1;
  Vec2 controlPoint2;
  Vec2 endPosition;
};

// Points relative to the start position.
class BezierBy : public ActionInterval {
 public:
  static BezierBy* create(float duration, const BezierConfig& config);
  bool init(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  BezierBy* clone() const override;
  BezierBy* reverse() const override;

 protected:
  BezierConfig m_config;  // relative to m_start while running
  Vec2 m_start;
  Vec2 m_previous;
};

// Absolute points; the curve starts wherever the node is when the action starts.
class BezierTo : public BezierBy {
 public:
  static BezierTo* create(float duration, const BezierConfig& config);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  BezierTo* clone() const override;
  BezierTo* reverse() const override { return nullptr; }

 private:
  BezierConfig m_absolute;
};

}  // namespace kv
