#pragma once
// Delivers touches to registered handlers.
//
// Contract:
// - The host queues raw events (queueTouchEvent); dispatchQueuedEvents() delivers them in order at
//   the start of the frame. Several touches (ids) can be down at once.
// - Targeted handlers are asked first, then all-at-once (standard) handlers with the touches no
//   targeted handler swallowed. Within each kind: ascending priority (more negative first); equal
//   priority → the latest registered first.
// - A targeted handler that claims a touch (onTouchBegan true) gets its moved/ended/cancelled; a
//   swallowing claimant hides that touch from every later handler for the whole gesture.
// - Registering, re-prioritising or removing during a dispatch takes effect after it, except that
//   a removed handler is never called again, not even for the rest of the current dispatch.
// - Every delegate must also be a Ref; it is retained while it is being called.
// - Events for unknown ids, a second Began for an id already down, or non-finite points are
//   logged and handled without harm (a repeated Began cancels the old gesture first).

#include <cstdint>
#include <vector>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Input/Touch.h"
#include "Input/TouchDelegate.h"

namespace kv {

class TouchDispatcher {
 public:
  TouchDispatcher();
  ~TouchDispatcher();
  TouchDispatcher(const TouchDispatcher&) = delete;
  TouchDispatcher& operator=(const TouchDispatcher&) = delete;

  // Registering a delegate that is already registered only updates its settings.
  void addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches);
  void addStandardDelegate(StandardTouchDelegate* delegate, int priority);
  void removeDelegate(TargetedTouchDelegate* delegate);
  void removeDelegate(StandardTouchDelegate* delegate);
  void removeAllDelegates();
  void setPriority(int priority, TargetedTouchDelegate* delegate);
  void setPriority(int priority, StandardTouchDelegate* delegate);
  bool isRegistered(const TargetedTouchDelegate* delegate) const;
  bool isRegistered(const StandardTouchDelegate* delegate) const;

  // Host side.
  void queueTouchEvent(TouchPhase phase, int id, Vec2 location);
  void dispatchQueuedEvents();
  // While off, queued events are dropped (touches still end, so no gesture is left half open).
  void setDispatchEvents(bool dispatch) { m_dispatchEvents = dispatch; }
  bool isDispatchEvents() const { return m_dispatchEvents; }
  // Cancels every touch that is down (e.g. when the app goes to the background).
  void cancelAllTouches();
  size_t activeTouchCount() const { return m_touches.size(); }

 private:
  struct Handler {
    TargetedTouchDelegate* targeted = nullptr;
    StandardTouchDelegate* standard = nullptr;
    Ref* ref = nullptr;
    int priority = 0;
    bool swallows = false;
    bool removed = false;
    uint64_t order = 0;       // registration counter; larger = later
    std::vector<int> claims;  // ids of the touches this handler claimed
  };
  struct Event {
    TouchPhase phase;
    int id;
    Vec2 location;
  };
  enum class ChangeKind { Add, Remove, SetPriority };
  struct Change {
    ChangeKind kind;
    Handler handler;
  };

  void dispatch(const Event& event);
  void deliver(TouchPhase phase, Touch* touch);
  void applyChange(const Change& change);
  void sortHandlers();
  Handler* findHandler(const void* delegate, bool targeted);

  std::vector<Handler> m_handlers;  // sorted: targeted before standard, then priority, then newest
  std::vector<Change> m_pending;
  std::vector<Event> m_queue;
  std::vector<Event> m_delivering;
  std::vector<RefPtr<Touch>> m_touches;  // touches currently down
  uint64_t m_nextOrder = 0;
  bool m_inDispatch = false;
  bool m_dispatchEvents = true;
};

}  // namespace kv
