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
// - Targets and objects are not retained while registered: an observer removes itself before it
//   goes away (nodes do it on exit or in their destructor). A target is retained while called.
// - Registering the same (target, name) twice keeps the first registration.

#include <cstddef>
#include <string>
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
    Ref* target;  // nullptr marks one removed during a post
    SEL_Notification selector;
    std::string name;
    Ref* object;
  };
  void compact();

  std::vector<Observer> m_observers;
  int m_postDepth = 0;
};

}  // namespace kv
