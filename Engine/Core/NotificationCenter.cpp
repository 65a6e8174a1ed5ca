/*
 * Keeps observer registrations in one vector and posts by walking it, with m_postDepth counting
 * the posts now running. Removal only clears the target of an entry; compact() erases cleared
 * entries once the depth is back to zero. A callback can therefore add, remove or post again
 * without shifting the indices that an outer post is using.
 */
#include "Core/NotificationCenter.h"

#include <algorithm>

#include "Base/Ref.h"
#include "Base/Singleton.h"

namespace kv {

NotificationCenter* NotificationCenter::getInstance() { return Singleton<NotificationCenter>::getInstance(); }

void NotificationCenter::addObserver(Ref* target, SEL_Notification selector, const std::string& name,
                                     Ref* object) {
  if (!target || !selector || hasObserver(target, name)) return;
  m_observers.push_back({target, selector, name, object});
}

void NotificationCenter::removeObserver(Ref* target, const std::string& name) {
  for (Observer& o : m_observers) {
    if (o.target == target && o.name == name) o.target = nullptr;
  }
  compact();
}

int NotificationCenter::removeAllObservers(Ref* target) {
  // Entries cleared during a post have a null target, so a null argument would match them and
  // count them as removed again.
  if (!target) return 0;
  int removed = 0;
  for (Observer& o : m_observers) {
    if (o.target == target) {
      o.target = nullptr;
      ++removed;
    }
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
    RefPtr<Ref> keepAlive(o.target);
    // Read out before the call, because an observer added by the callback may reallocate
    // m_observers and leave o dangling.
    SEL_Notification selector = o.selector;
    Ref* argument = object ? object : o.object;
    (keepAlive.get()->*selector)(argument);
  }
  --m_postDepth;
  compact();
}

bool NotificationCenter::hasObserver(const Ref* target, const std::string& name) const {
  return std::any_of(m_observers.begin(), m_observers.end(),
                     [&](const Observer& o) { return o.target == target && o.name == name; });
}

// Skips cleared entries, which stay in the vector until the outermost post ends.
size_t NotificationCenter::observerCount() const {
  return static_cast<size_t>(std::count_if(m_observers.begin(), m_observers.end(),
                                           [](const Observer& o) { return o.target != nullptr; }));
}

void NotificationCenter::compact() {
  // A nested post that brings the depth from 2 to 1 erases nothing, since the outer loop still
  // walks the vector.
  if (m_postDepth > 0) return;
  std::erase_if(m_observers, [](const Observer& o) { return o.target == nullptr; });
}

}  // namespace kv
