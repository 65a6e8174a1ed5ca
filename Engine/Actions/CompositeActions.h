#pragma once
// Waiting and combining: DelayTime, Sequence, Spawn, Repeat, RepeatForever.
//
// A composite drives its parts with update(t); a part is complete once the composite's time
// passes the part's end (within kTimeEpsilon) and then gets update(1), so every part ends on
// its exact end value. A sequence runs instant parts on the frame it reaches them. If a part
// stops the composite (for instance a call that removes the node), nothing more of it runs.
// create() takes the parts; nullptr entries (such as a trailing nullptr terminator) are skipped.

#include <type_traits>
#include <vector>

#include "Core/Action.h"

namespace kv {

class DelayTime : public ActionInterval {
 public:
  static DelayTime* create(float duration);
  bool init(float duration) { return initWithDuration(duration); }
  void update(float) override {}
  DelayTime* clone() const override;
  DelayTime* reverse() const override { return clone(); }
};

// Base of Sequence and Spawn: an owned (retained) list of parts.
class ActionList : public ActionInterval {
 public:
  ~ActionList() override;
  const std::vector<FiniteTimeAction*>& getActions() const { return m_actions; }

 protected:
  void setActions(const std::vector<FiniteTimeAction*>& actions);
  // Reverses of every part, in order; empty when one has no reverse (result retained by nobody).
  std::vector<FiniteTimeAction*> reversedParts() const;
  std::vector<FiniteTimeAction*> clonedParts() const;

  std::vector<FiniteTimeAction*> m_actions;
};

class Sequence : public ActionList {
 public:
  static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... Rest>
  static Sequence* create(FiniteTimeAction* first, Rest... rest) {
    static_assert((std::is_convertible_v<Rest, FiniteTimeAction*> && ...), "Sequence parts are actions");
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }
  static Sequence* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Sequence* clone() const override;
  Sequence* reverse() const override;

 private:
  std::vector<double> m_ends;  // end time of each part
  size_t m_current = 0;        // first part not yet complete
  bool m_currentStarted = false;
};

// Runs its parts together; its duration is the longest part's.
class Spawn : public ActionList {
 public:
  static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
  template <class... Rest>
  static Spawn* create(FiniteTimeAction* first, Rest... rest) {
    static_assert((std::is_convertible_v<Rest, FiniteTimeAction*> && ...), "Spawn parts are actions");
    return create(std::vector<FiniteTimeAction*>{first, static_cast<FiniteTimeAction*>(rest)...});
  }
  static Spawn* createWithTwoActions(FiniteTimeAction* first, FiniteTimeAction* second);
  bool init(const std::vector<FiniteTimeAction*>& actions);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Spawn* clone() const override;
  Spawn* reverse() const override;

 private:
  std::vector<char> m_running;  // per part: started and not yet complete
};

// Runs the action `times` times in a row.
class Repeat : public ActionInterval {
 public:
  static Repeat* create(FiniteTimeAction* action, unsigned times);
  bool init(FiniteTimeAction* action, unsigned times);
  ~Repeat() override;

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Repeat* clone() const override;
  Repeat* reverse() const override;
  FiniteTimeAction* getInnerAction() const { return m_inner; }

 private:
  FiniteTimeAction* m_inner = nullptr;  // retained
  unsigned m_times = 0;
  unsigned m_completed = 0;
  bool m_innerRunning = false;
};

// Restarts the action every time it completes, carrying the time left over into the next run.
// Never done; stop it or remove the node.
class RepeatForever : public Action {
 public:
  static RepeatForever* create(ActionInterval* action);
  bool init(ActionInterval* action);
  ~RepeatForever() override;

  bool isDone() const override { return false; }
  void startWithTarget(Node* target) override;
  void stop() override;
  void step(float dt) override;
  RepeatForever* clone() const override;
  RepeatForever* reverse() const override;
  ActionInterval* getInnerAction() const { return m_inner; }

 private:
  ActionInterval* m_inner = nullptr;  // retained
};

}  // namespace kv
