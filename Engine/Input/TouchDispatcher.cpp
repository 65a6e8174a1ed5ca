#include "Input/TouchDispatcher.h"

namespace kv {

TouchDispatcher::TouchDispatcher() = default;
TouchDispatcher::~TouchDispatcher() = default;

void TouchDispatcher::addTargetedDelegate(TargetedTouchDelegate*, int, bool) {}
void TouchDispatcher::addStandardDelegate(StandardTouchDelegate*, int) {}
void TouchDispatcher::removeDelegate(TargetedTouchDelegate*) {}
void TouchDispatcher::removeDelegate(StandardTouchDelegate*) {}
void TouchDispatcher::removeAllDelegates() {}
void TouchDispatcher::setPriority(int, TargetedTouchDelegate*) {}
void TouchDispatcher::setPriority(int, StandardTouchDelegate*) {}
bool TouchDispatcher::isRegistered(const TargetedTouchDelegate*) const { return false; }
bool TouchDispatcher::isRegistered(const StandardTouchDelegate*) const { return false; }
void TouchDispatcher::queueTouchEvent(TouchPhase, int, Vec2) {}
void TouchDispatcher::dispatchQueuedEvents() {}
void TouchDispatcher::cancelAllTouches() {}

}  // namespace kv
