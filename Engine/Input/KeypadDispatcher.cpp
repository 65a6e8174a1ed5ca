#include "Input/KeypadDispatcher.h"

namespace kv {

void KeypadDispatcher::addDelegate(KeypadDelegate*) {}
void KeypadDispatcher::removeDelegate(KeypadDelegate*) {}
bool KeypadDispatcher::isRegistered(const KeypadDelegate*) const { return false; }
void KeypadDispatcher::queueKey(KeypadKey) {}
void KeypadDispatcher::dispatchQueuedEvents() {}

}  // namespace kv
