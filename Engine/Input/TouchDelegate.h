#pragma once
// Mixins for objects that take touches. A delegate registered with the TouchDispatcher must also
// be a Ref (the dispatcher keeps it alive while it dispatches to it).

#include <vector>

namespace kv {

class Touch;

// Asked touch by touch. onTouchBegan returns true to claim the touch; only claimants get its
// moved, ended and cancelled events.
class TargetedTouchDelegate {
 public:
  virtual ~TargetedTouchDelegate() = default;
  virtual bool onTouchBegan(Touch* touch) { (void)touch; return false; }
  virtual void onTouchMoved(Touch* touch) { (void)touch; }
  virtual void onTouchEnded(Touch* touch) { (void)touch; }
  virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

// Gets every touch of an event that no targeted handler swallowed.
class StandardTouchDelegate {
 public:
  virtual ~StandardTouchDelegate() = default;
  virtual void onTouchesBegan(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void onTouchesMoved(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void onTouchesEnded(const std::vector<Touch*>& touches) { (void)touches; }
  virtual void onTouchesCancelled(const std::vector<Touch*>& touches) { (void)touches; }
};

}  // namespace kv
