/*
 * Turns queued raw touch events into calls on registered handlers, one event at a time. Events
 * collect in m_queue, move to m_delivering when dispatching begins, and pass through dispatch(),
 * which tracks the touches that are down, and then deliver(), which walks the sorted handler list.
 * Callbacks may register or remove handlers, so while m_inDispatch is set applyChange() parks
 * changes in m_pending, and deliver() replays them once its walk is over. A change made during one
 * event is therefore in force for the next event of the same batch.
 */
#include "Input/TouchDispatcher.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"

namespace kv {

namespace {

bool isFinite(const Vec2& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

bool hasClaim(const std::vector<int>& claims, int id) {
  return std::find(claims.begin(), claims.end(), id) != claims.end();
}

}  // namespace

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate* delegate, int priority, bool swallowsTouches) {
  if (!delegate) return;
  // The mixin does not derive from Ref, so this is a cross-cast within the complete object. It
  // yields null when that object has no Ref base.
  Ref* ref = dynamic_cast<Ref*>(delegate);
  if (!ref) {
    logError("TouchDispatcher: a targeted delegate must be a Ref; not registered");
    return;
  }
  Handler h;
  h.targeted = delegate;
  h.ref = ref;
  h.priority = priority;
  h.swallows = swallowsTouches;
  applyChange({ChangeKind::Add, h});
}

void TouchDispatcher::addStandardDelegate(StandardTouchDelegate* delegate, int priority) {
  if (!delegate) return;
  Ref* ref = dynamic_cast<Ref*>(delegate);
  if (!ref) {
    logError("TouchDispatcher: a standard delegate must be a Ref; not registered");
    return;
  }
  Handler h;
  h.standard = delegate;
  h.ref = ref;
  h.priority = priority;
  applyChange({ChangeKind::Add, h});
}

void TouchDispatcher::removeDelegate(TargetedTouchDelegate* delegate) {
  if (!delegate) return;
  Handler h;
  h.targeted = delegate;
  applyChange({ChangeKind::Remove, h});
}

void TouchDispatcher::removeDelegate(StandardTouchDelegate* delegate) {
  if (!delegate) return;
  Handler h;
  h.standard = delegate;
  applyChange({ChangeKind::Remove, h});
}

void TouchDispatcher::removeAllDelegates() {
  if (!m_inDispatch) {
    m_handlers.clear();
    m_pending.clear();
    return;
  }
  // The list must not shrink under the loop in deliver(), so each live handler gets its own queued
  // Remove. Handlers already marked removed have one waiting.
  for (Handler& h : m_handlers) {
    if (h.removed) continue;
    Handler key;
    key.targeted = h.targeted;
    key.standard = h.standard;
    applyChange({ChangeKind::Remove, key});
  }
  // Drops additions and priority changes queued earlier in this dispatch, which would otherwise
  // bring delegates back. An Add made after this call still takes effect.
  std::erase_if(m_pending, [](const Change& c) { return c.kind != ChangeKind::Remove; });
}

void TouchDispatcher::setPriority(int priority, TargetedTouchDelegate* delegate) {
  if (!delegate) return;
  Handler h;
  h.targeted = delegate;
  h.priority = priority;
  applyChange({ChangeKind::SetPriority, h});
}

void TouchDispatcher::setPriority(int priority, StandardTouchDelegate* delegate) {
  if (!delegate) return;
  Handler h;
  h.standard = delegate;
  h.priority = priority;
  applyChange({ChangeKind::SetPriority, h});
}

bool TouchDispatcher::isRegistered(const TargetedTouchDelegate* delegate) const {
  auto* self = const_cast<TouchDispatcher*>(this);
  // Answers as if the pending changes had been applied: the list gives the starting value and the
  // last queued Add or Remove decides. A delegate that removes and re-adds itself in one callback
  // counts as registered, although it gets no calls until that dispatch is over.
  const Handler* h = self->findHandler(delegate, true);
  bool registered = h && !h->removed;
  for (const Change& c : m_pending) {
    if (c.handler.targeted == delegate && c.kind != ChangeKind::SetPriority) registered = c.kind == ChangeKind::Add;
  }
  return registered;
}

bool TouchDispatcher::isRegistered(const StandardTouchDelegate* delegate) const {
  auto* self = const_cast<TouchDispatcher*>(this);
  const Handler* h = self->findHandler(delegate, false);
  bool registered = h && !h->removed;
  for (const Change& c : m_pending) {
    if (c.handler.standard == delegate && c.kind != ChangeKind::SetPriority) registered = c.kind == ChangeKind::Add;
  }
  return registered;
}

// Compares addresses of one mixin type at a time, because an object that implements both mixins
// has a different address for each and holds two separate entries.
TouchDispatcher::Handler* TouchDispatcher::findHandler(const void* delegate, bool targeted) {
  for (Handler& h : m_handlers) {
    const void* d = targeted ? static_cast<const void*>(h.targeted) : static_cast<const void*>(h.standard);
    if (d && d == delegate) return &h;
  }
  return nullptr;
}

void TouchDispatcher::applyChange(const Change& change) {
  const bool targeted = change.handler.targeted != nullptr;
  const void* delegate = targeted ? static_cast<const void*>(change.handler.targeted)
                                  : static_cast<const void*>(change.handler.standard);
  if (m_inDispatch) {
    // A removed handler goes quiet at once; the list itself changes after the dispatch.
    if (change.kind == ChangeKind::Remove) {
      if (Handler* h = findHandler(delegate, targeted)) h->removed = true;
    }
    m_pending.push_back(change);
    return;
  }
  Handler* existing = findHandler(delegate, targeted);
  switch (change.kind) {
    case ChangeKind::Add:
      if (existing) {
        // Re-adding keeps the entry's order and claims, so a gesture in progress continues and the
        // handler does not jump ahead of others with equal priority.
        existing->priority = change.handler.priority;
        existing->swallows = change.handler.swallows;
      } else {
        m_handlers.push_back(change.handler);
        m_handlers.back().order = m_nextOrder++;
      }
      break;
    case ChangeKind::Remove:
      // Erasing leaves the rest in sorted order, hence the return before sortHandlers().
      if (existing) m_handlers.erase(m_handlers.begin() + (existing - m_handlers.data()));
      return;
    case ChangeKind::SetPriority:
      if (!existing) return;
      existing->priority = change.handler.priority;
      break;
  }
  sortHandlers();
}

// The order counter is unique per entry, so there are no ties and the unstable std::sort gives one
// fixed result. Targeted handlers with priority/order 0/1, -5/0 and 0/2 end up as -5/0, 0/2, 0/1.
void TouchDispatcher::sortHandlers() {
  std::sort(m_handlers.begin(), m_handlers.end(), [](const Handler& a, const Handler& b) {
    const bool aStandard = a.standard != nullptr;
    const bool bStandard = b.standard != nullptr;
    if (aStandard != bStandard) return !aStandard;
    if (a.priority != b.priority) return a.priority < b.priority;
    return a.order > b.order;
  });
}

void TouchDispatcher::queueTouchEvent(TouchPhase phase, int id, Vec2 location) {
  m_queue.push_back({phase, id, location});
}

void TouchDispatcher::cancelAllTouches() {
  // Only queues the cancellations: the touches stay in m_touches until dispatchQueuedEvents()
  // reaches these events, after whatever was queued before them.
  for (const RefPtr<Touch>& t : m_touches) m_queue.push_back({TouchPhase::Cancelled, t->getID(), t->getLocation()});
}

void TouchDispatcher::dispatchQueuedEvents() {
  if (m_inDispatch) return;  // a handler asked for it; the events wait for the next frame
  // Swapping leaves m_queue free for events that callbacks add, so the loop below never iterates a
  // vector that is growing. Those events wait for the next call.
  std::swap(m_queue, m_delivering);
  for (const Event& e : m_delivering) dispatch(e);
  m_delivering.clear();
}

void TouchDispatcher::dispatch(const Event& event) {
  auto it = std::find_if(m_touches.begin(), m_touches.end(),
                         [&](const RefPtr<Touch>& t) { return t->getID() == event.id; });
  Touch* touch = it != m_touches.end() ? it->get() : nullptr;

  if (event.phase == TouchPhase::Began) {
    if (!isFinite(event.location)) {
      logWarning("TouchDispatcher: touch %d began at a non-finite point; dropped", event.id);
      return;
    }
    if (touch) {
      logWarning("TouchDispatcher: touch %d began twice; the first gesture is cancelled", event.id);
      // The nested call erases the old touch from m_touches, which invalidates both it and touch;
      // neither may be used after this line.
      dispatch({TouchPhase::Cancelled, event.id, touch->getLocation()});
    }
    if (!m_dispatchEvents) return;
    // Owned here alone (not autoreleased), so touches do not wait for the frame's pool drain.
    auto* fresh = new Touch();
    fresh->init(event.id, event.location);
    m_touches.emplace_back(fresh);
    fresh->release();
    deliver(TouchPhase::Began, m_touches.back().get());
    return;
  }

  if (!touch) {
    logWarning("TouchDispatcher: event for touch %d, which is not down; ignored", event.id);
    return;
  }
  // Applied even while dispatching is off, so a later end or cancel reports an up-to-date
  // position. A non-finite point leaves the touch where it was, and the event is still processed.
  if (isFinite(event.location)) touch->moveTo(event.location);
  if (event.phase == TouchPhase::Moved) {
    if (m_dispatchEvents) deliver(TouchPhase::Moved, touch);
    return;
  }
  // Ended or cancelled: delivered even while dispatching is off, so no claimant is left waiting.
  RefPtr<Touch> keep(touch);
  // Erased before delivery, so activeTouchCount() no longer counts this touch inside the
  // callbacks; keep holds the object until they return.
  m_touches.erase(it);
  deliver(event.phase, touch);
  // Clears claims the walk did not reach because an earlier handler swallowed the event. A
  // leftover id would make hasClaim() true for a new touch that reuses it.
  for (Handler& h : m_handlers) std::erase(h.claims, event.id);
}

// Walks targeted handlers first and stops at the first swallowing claimant; standard handlers run
// only if none stopped it. Say A (priority -1, not swallowing), B (0, swallowing) and C (1) are
// registered and A and B claim touch 4: C is never asked, and standard handlers do not see the
// touch.
void TouchDispatcher::deliver(TouchPhase phase, Touch* touch) {
  m_inDispatch = true;
  const int id = touch->getID();
  bool swallowed = false;
  // m_handlers keeps its size and order until the dispatch ends (changes wait in m_pending).
  for (size_t i = 0; i < m_handlers.size() && !swallowed; ++i) {
    Handler& h = m_handlers[i];
    if (!h.targeted || h.removed) continue;
    RefPtr<Ref> keepAlive(h.ref);
    if (phase == TouchPhase::Began) {
      const bool claimed = h.targeted->onTouchBegan(touch);
      // A handler that removed itself inside onTouchBegan gets no claim and swallows nothing, so
      // the touch goes on to the next handler.
      if (claimed && !h.removed) {
        h.claims.push_back(id);
        swallowed = h.swallows;
      }
      continue;
    }
    if (!hasClaim(h.claims, id)) continue;
    if (phase == TouchPhase::Moved) {
      h.targeted->onTouchMoved(touch);
    } else {
      std::erase(h.claims, id);
      if (phase == TouchPhase::Ended) {
        h.targeted->onTouchEnded(touch);
      } else {
        h.targeted->onTouchCancelled(touch);
      }
    }
    swallowed = h.swallows;
  }
  if (!swallowed) {
    std::vector<Touch*> touches{touch};
    for (size_t i = 0; i < m_handlers.size(); ++i) {
      Handler& h = m_handlers[i];
      if (!h.standard || h.removed) continue;
      RefPtr<Ref> keepAlive(h.ref);
      switch (phase) {
        case TouchPhase::Began: h.standard->onTouchesBegan(touches); break;
        case TouchPhase::Moved: h.standard->onTouchesMoved(touches); break;
        case TouchPhase::Ended: h.standard->onTouchesEnded(touches); break;
        case TouchPhase::Cancelled: h.standard->onTouchesCancelled(touches); break;
      }
    }
  }
  m_inDispatch = false;
  std::vector<Change> pending;
  // The flag is already false here, so applyChange() edits m_handlers directly, in the order the
  // changes were made.
  pending.swap(m_pending);
  for (const Change& c : pending) applyChange(c);
}

}  // namespace kv
