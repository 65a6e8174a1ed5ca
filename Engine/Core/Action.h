#pragma once
// Base classes of everything a node can run.
//
// Lifetime: an action retains its target from startWithTarget() until stop(), so a node that
// removes itself from inside one of its own actions stays valid until the step returns. stop()
// clears the target; composite actions check getTarget() after every child call and give up when
// it is gone, which is how a removed node's remaining steps never fire.
//
// Timing: interval actions sum dt in double and complete once elapsed >= duration - kTimeEpsilon,
// finishing with update(1) so end values are exact (0.5 s = 30 frames at 60 fps).

#include "Base/Ref.h"
#include "Base/TimeTolerance.h"

namespace kv {

class Node;

class Action : public Ref {
 public:
  static constexpr int kInvalidTag = -1;

  ~Action() override;

  virtual void startWithTarget(Node* target);
  // Ends the action: releases the target. Safe to call more than once.
  virtual void stop();
  virtual bool isDone() const { return true; }
  // Advances by dt seconds (already scaled by the scheduler's time scale).
  virtual void step(float dt);
  // Applies progress t in [0, 1].
  virtual void update(float t);

  int getTag() const { return m_tag; }
  void setTag(int tag) { m_tag = tag; }
  // The node being changed; nullptr when not running.
  Node* getTarget() const { return m_target; }
  // The node the action was started on (for composites the same as the target).
  Node* getOriginalTarget() const { return m_originalTarget; }

  // A fresh, unstarted copy (autoreleased).
  virtual Action* clone() const = 0;
  // The action that undoes this one (autoreleased); nullptr when there is none.
  virtual Action* reverse() const { return nullptr; }

 protected:
  Action() = default;

 private:
  Node* m_target = nullptr;          // retained while set
  Node* m_originalTarget = nullptr;  // not retained; only compared and reported
  int m_tag = kInvalidTag;
};

// An action with a length in seconds.
class FiniteTimeAction : public Action {
 public:
  float getDuration() const { return m_duration; }
  void setDuration(float duration) { m_duration = duration; }
  FiniteTimeAction* clone() const override = 0;
  FiniteTimeAction* reverse() const override { return nullptr; }

 protected:
  FiniteTimeAction() = default;

 private:
  float m_duration = 0;
};

// Runs over a duration; subclasses implement update(t). Base class for the game's own interval
// actions too: override startWithTarget (call the base first), update and, if needed, stop.
class ActionInterval : public FiniteTimeAction {
 public:
  bool initWithDuration(float duration);

  double getElapsed() const { return m_elapsed; }
  bool isDone() const override;
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInterval* clone() const override = 0;
  ActionInterval* reverse() const override { return nullptr; }

 protected:
  ActionInterval() = default;

 private:
  double m_elapsed = 0;
};

// Happens at once: update(1) on its first step.
class ActionInstant : public FiniteTimeAction {
 public:
  bool isDone() const override { return m_done; }
  void startWithTarget(Node* target) override;
  void step(float dt) override;
  ActionInstant* clone() const override = 0;
  ActionInstant* reverse() const override { return nullptr; }

 protected:
  ActionInstant() = default;

 private:
  bool m_done = false;
};

}  // namespace kv
