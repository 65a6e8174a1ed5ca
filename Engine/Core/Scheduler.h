#pragma once
// The frame's clock: actions, per-frame updates and interval timers, under one time scale.
//
// update(dt) runs, with scaled = dt × time scale:
//   1. the action manager, with `scaled`;
//   2. per-frame updates, by priority (lower first), then registration order;
//   3. interval timers, in registration order.
// Anything scheduled during update() is first stepped in the next update(), whatever its place in
// the lists (a timer restarted during the pass is not stepped by the rest of that pass); anything
// scheduled between updates is stepped in the next one's own phases.
//
// Timers accumulate the scaled dt in double precision and fire when elapsed ≥ interval −
// kTimeEpsilon (1e-4 s, Base/TimeTolerance.h; so a 0.5 s timer at 60 fps fires on frame 30). A
// firing passes the accumulated elapsed as dt and resets it to 0 (no carry). With a delay, the
// first firing waits for the delay instead of the interval. Scheduling a (target, selector) that is
// already scheduled replaces its interval, repeat and delay and restarts its countdown; there is
// never a duplicate.
//
// Every entry retains its target while it can still fire; an entry that is removed hands its
// reference to the autorelease pool, so a target may unschedule itself (or be removed from the
// tree) from inside its own callback. A removed entry never fires again, not even later in the
// same pass. Pausing is per target and keeps the entries; a paused target's elapsed time stands
// still.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "Base/Selectors.h"

namespace kv {

class ActionManager;
class Node;
class Ref;

class Scheduler {
 public:
  static constexpr unsigned int kRepeatForever = UINT_MAX - 1;

  Scheduler();
  ~Scheduler();
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;

  float getTimeScale() const { return m_timeScale; }
  // Negative or non-finite values are logged and ignored.
  void setTimeScale(float timeScale);

  // Stepped first in every update(); not owned. The director sets it.
  void setActionManager(ActionManager* actionManager) { m_actionManager = actionManager; }

  // An interval timer. `paused` applies when the target has nothing scheduled yet; otherwise the
  // target keeps its current paused state. A null target or selector is logged and ignored.
  void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, unsigned int repeat,
                        float delay, bool paused);
  void scheduleSelector(SEL_SCHEDULE selector, Ref* target, float interval, bool paused) {
    scheduleSelector(selector, target, interval, kRepeatForever, 0.0f, paused);
  }
  void unscheduleSelector(SEL_SCHEDULE selector, Ref* target);
  bool isScheduled(SEL_SCHEDULE selector, const Ref* target) const;

  // The per-frame update of a target: calls target->update(dt) every frame. T is any Ref
  // subclass with `void update(float)` (virtual overrides are honoured).
  template <class T>
  void scheduleUpdateForTarget(T* target, int priority, bool paused) {
    scheduleUpdateSelector(static_cast<SEL_SCHEDULE>(&T::update), target, priority, paused);
  }
  // The same with an explicit member; a target has at most one per-frame update.
  void scheduleUpdateSelector(SEL_SCHEDULE selector, Ref* target, int priority, bool paused);
  void unscheduleUpdateForTarget(const Ref* target);
  bool hasUpdate(const Ref* target) const;

  // Timers and update of one target, or of everyone.
  void unscheduleAllForTarget(const Ref* target);
  void unscheduleAll();

  // A target with nothing scheduled is not remembered: pausing it is a no-op.
  void pauseTarget(const Ref* target);
  void resumeTarget(const Ref* target);
  bool isTargetPaused(const Ref* target) const;
  // A node being destroyed is forgotten (only its finished entries can still point at it).
  void forgetTarget(const Node* target);

  void update(float dt);

  // Live entries (for tests and benchmarks).
  size_t timerCount() const;
  size_t updateCount() const;

 private:
  struct Timer;
  struct UpdateEntry;
  // Per-target bookkeeping; lives while any entry (live or awaiting compaction) points here.
  struct TargetState {
    Ref* target = nullptr;
    // The target when it is a node: the node keeps a flag that it has a state here, so its
    // lifecycle steps skip the lookup when it has none.
    Node* node = nullptr;
    bool paused = false;
    uint32_t entries = 0;          // every Timer/UpdateEntry object that points here
    std::vector<Timer*> timers;    // live timers of this target
    UpdateEntry* update = nullptr; // live per-frame update, if any
    bool hasLive() const { return update || !timers.empty(); }
  };
  struct Timer {
    TargetState* state;
    SEL_SCHEDULE selector;
    double interval = 0;
    double delay = 0;
    double elapsed = 0;
    unsigned int repeat = 0;
    unsigned int timesExecuted = 0;
    uint64_t firstPass = 0;  // the first update() that steps it (the one after its (re)start)
    bool useDelay = false;
    bool alive = true;
  };
  struct UpdateEntry {
    TargetState* state;
    SEL_SCHEDULE selector;
    int priority;
    uint64_t order;
    bool alive = true;
  };

  TargetState* stateFor(Ref* target, bool paused);
  TargetState* findState(const Ref* target) const;
  void killTimer(Timer* timer);
  void killUpdate(UpdateEntry* entry);
  void compact();
  void insertUpdate(UpdateEntry* entry);
  void stepTimers(double dt);
  void stepUpdates(float dt);
  void mergePending();

  // Lookups go through the target; the lists keep the order. Dead entries stay in the lists
  // (skipped) until the end of the next update(), so removing many targets costs O(1) each.
  mutable std::unordered_map<const Ref*, TargetState> m_targets;
  std::vector<UpdateEntry*> m_updates;  // sorted by (priority, order); owned
  std::vector<Timer*> m_timers;         // registration order; owned
  std::vector<UpdateEntry*> m_pendingUpdates;
  std::vector<Timer*> m_pendingTimers;
  ActionManager* m_actionManager = nullptr;
  float m_timeScale = 1.0f;
  uint64_t m_nextOrder = 0;
  uint64_t m_pass = 0;  // update() calls so far, the running one included
  bool m_updating = false;
  bool m_needsCompact = false;
};

}  // namespace kv
