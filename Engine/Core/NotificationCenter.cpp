/*
 * Delivers named messages by calling a member function on each matching target, in registration
 * order. The observers sit in one list, while a count per target tells quickly whether a target
 * has registrations at all. Removal only clears an entry's target; cleared entries are erased once
 * no post is running, so a post can walk the list by index while its callbacks change it.
 */
#include "Core/NotificationCenter.h"

#include <algorithm>

#include "Base/Ref.h"
#include "Base/Singleton.h"
#include "Core/Node.h"

namespace kv {

NotificationCenter* NotificationCenter::getInstance() { return Singleton<NotificationCenter>::getInstance(); }

void NotificationCenter::addObserver(Ref* target, SEL_Notification selector, const std::string& name,
                                     Ref* object) {
  if (!target || !selector || hasObserver(target, name)) return;
  target->retain();
  // The node flag follows the count's step from 0 to 1, and unregister clears it on the step back
  // to 0.
  if (++m_registrations[target] == 1) {
    if (auto* node = dynamic_cast<Node*>(target)) node->m_observing = true;
  }
  m_observers.push_back({target, selector, name, object});
}

void NotificationCenter::unregister(Observer& observer) {
  Ref* target = observer.target;
  observer.target = nullptr;
  auto it = m_registrations.find(target);
  if (--it->second == 0) {
    m_registrations.erase(it);
    if (auto* node = dynamic_cast<Node*>(target)) node->m_observing = false;
  }
  // Balances the retain in addObserver, but late, since the target may be the object whose
  // callback is running.
  target->autorelease();
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  if (!m_registrations.count(target)) return;
  for (Observer& o : m_observers) {
    if (o.target == target && o.name == name) unregister(o);
  }
  compact();
}

int NotificationCenter::removeAllObservers(Ref* target) {
  auto it = target ? m_registrations.find(target) : m_registrations.end();
  if (it == m_registrations.end()) return 0;
  // Read before the loop, because the last unregister erases this map entry and invalidates the
  // iterator.
  const int removed = static_cast<int>(it->second);
  for (Observer& o : m_observers) {
    if (o.target == target) unregister(o);
  }
  compact();
  return removed;
}

void NotificationCenter::postNotification(const std::string& name) { postNotification(name, nullptr); }

void NotificationCenter::postNotification(const std::string& name, Ref* object) {
  ++m_postDepth;
  // Indices stay valid during the post: removals only clear the target, additions append past
  // `count` and so wait for the next post.
  const size_t count = m_observers.size();
  for (size_t i = 0; i < count; ++i) {
    const Observer& o = m_observers[i];
    if (!o.target || o.name != name) continue;
    // A post without an object reaches every observer of the name, filtered or not.
    if (o.object && object && o.object != object) continue;
    // The call may remove this registration and drop every other reference to the target.
    RefPtr<Ref> keepAlive(o.target);
    // Copied out before the call: an addObserver inside it can reallocate the vector and leave o
    // dangling.
    SEL_Notification selector = o.selector;
    Ref* argument = object ? object : o.object;
    (keepAlive.get()->*selector)(argument);
  }
  --m_postDepth;
  compact();
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
  if (!m_registrations.count(target)) return false;
  return std::any_of(m_observers.begin(), m_observers.end(),
                     [&](const Observer& o) { return o.target == target && o.name == name; });
}

size_t NotificationCenter::observerCount() const {
  return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                           [](const Observer& o) { return o.target != nullptr; }));
}

void NotificationCenter::compact() {
  // Posts nest: an inner post ends at depth 1 and erases nothing, as that would shift the indices
  // the outer loop still uses.
  if (m_postDepth > 0) return;
  std::erase_if(m_observers, [](const Observer& o) { return o.target == nullptr; });
}

}  // namespace kv
