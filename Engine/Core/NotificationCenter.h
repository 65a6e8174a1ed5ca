#pragma once
// Named, synchronous messages between objects.
//
// Contract:
// - postNotification calls every matching observer before it returns, in registration order.
// - An observer matches when its name matches and its object filter is nullptr, or the posted
//   object, or nothing is posted. The selector receives the posted object, or the registered
//   object when none is posted.
// - Observers may add or remove observers, post, or remove nodes while being called. Observers
//   added during a post are not called by it; observers removed during it are not called again.
// - A registration retains its target from addObserver until it is removed, so nothing is ever
//   called after it was freed. Removing hands that reference to the autorelease pool: an observer
//   may remove itself from inside any callback and stay valid until the frame ends. A node's
//   cleanup removes its own registrations (so removing it from the tree with cleanup ends them);
//   any other observer removes itself. The object filter is not retained.
// - Registering the same (target, name) twice keeps the first registration.
// - A target without registrations costs one lookup to remove, whatever the number of observers;
//   a node knows whether it has any, so its cleanup costs nothing then.

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "Base/Selectors.h"

namespace kv {

// The engine's own notification: posted after the GL resources were rebuilt on a new context, so
// whatever made GPU resources of its own rebuilds them.
inline constexpr const char* kEventComeToForeground = "event_come_to_foreground";

class Ref;

class NotificationCenter {
 public:
  static NotificationCenter* getInstance();

  void addObserver(Ref* target, SEL_Notification selector, const std::string& name, Ref* object);
  void removeObserver(Ref* target, const std::string& name);
  // Returns how many registrations were removed.
  int removeAllObservers(Ref* target);
  void postNotification(const std::string& name);
  void postNotification(const std::string& name, Ref* object);
  bool hasObserver(const Ref* target, const std::string& name) const;
  size_t observerCount() const;

 private:
  struct Observer {
    Ref* target;  // retained; nullptr marks one removed during a post
    SEL_Notification selector;
    std::string name;
    Ref* object;
  };
  void unregister(Observer& observer);
  void compact();

  std::vector<Observer> m_observers;
  std::unordered_map<const Ref*, uint32_t> m_registrations;  // live registrations per target
  int m_postDepth = 0;
};

}  // namespace kv
