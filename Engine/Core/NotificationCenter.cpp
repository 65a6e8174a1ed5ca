#include "Core/NotificationCenter.h"

#include "Base/Singleton.h"

namespace kv {

NotificationCenter* NotificationCenter::getInstance() { return Singleton<NotificationCenter>::getInstance(); }

void NotificationCenter::addObserver(Ref*, SEL_Notification, const std::string&, Ref*) {}
void NotificationCenter::removeObserver(Ref*, const std::string&) {}
int NotificationCenter::removeAllObservers(Ref*) { return 0; }
void NotificationCenter::postNotification(const std::string&) {}
void NotificationCenter::postNotification(const std::string&, Ref*) {}
bool NotificationCenter::hasObserver(const Ref*, const std::string&) const { return false; }
size_t NotificationCenter::observerCount() const { return 0; }

}  // namespace kv
