#include "Input/IMEDispatcher.h"

namespace kv {

IMEDelegate::~IMEDelegate() = default;
bool IMEDelegate::attachWithIME() { return false; }
bool IMEDelegate::detachWithIME() { return false; }

bool IMEDispatcher::attachDelegateWithIME(IMEDelegate*) { return false; }
bool IMEDispatcher::detachDelegateWithIME(IMEDelegate*) { return false; }
void IMEDispatcher::removeDelegate(IMEDelegate*) {}
void IMEDispatcher::queueInsertText(const std::string&) {}
void IMEDispatcher::queueDeleteBackward() {}
void IMEDispatcher::dispatchQueuedEvents() {}

}  // namespace kv
