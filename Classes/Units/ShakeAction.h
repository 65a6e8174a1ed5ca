#pragma once
// The map shake: an interval action that jitters its node around where it stood when the action
// started, the jitter growing from nothing to full strength, and puts it back when it stops.
//
// At progress t (0 to 1) the node stands at the start position plus
// ((u·2sx − sx)·t, (u'·2sy − sy)·t), with two fresh draws u, u' of the game's generator (x first)
// every step, so it is never more than (sx·t, sy·t) away. Stopping, whether at the end or early,
// puts the node back exactly where it started.

#include "Base/Geometry.h"
#include "Core/Action.h"

class CShakeAction : public kv::ActionInterval {
 public:
  static CShakeAction* create(float duration, float strength);
  static CShakeAction* createWithStrength(float duration, float strengthX, float strengthY);
  bool init(float duration, float strengthX, float strengthY);

  void startWithTarget(kv::Node* target) override;
  void update(float t) override;
  void stop() override;
  CShakeAction* clone() const override;

 private:
  float m_strengthX = 0;
  float m_strengthY = 0;
  kv::Vec2 m_start;
};
