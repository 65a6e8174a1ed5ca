#pragma once
// Actions that happen at once: visibility, placement, removal, flips and callbacks.

#include "Base/Geometry.h"
#include "Base/Selectors.h"
#include "Core/Action.h"

namespace kv {

class Show : public ActionInstant {
 public:
  static Show* create();
  bool init() { return true; }
  void update(float t) override;
  Show* clone() const override;
  ActionInstant* reverse() const override;  // Hide
};

class Hide : public ActionInstant {
 public:
  static Hide* create();
  bool init() { return true; }
  void update(float t) override;
  Hide* clone() const override;
  ActionInstant* reverse() const override;  // Show
};

class Place : public ActionInstant {
 public:
  static Place* create(const Vec2& position);
  bool init(const Vec2& position);
  void update(float t) override;
  Place* clone() const override;

 private:
  Vec2 m_position;
};

// Removes the target from its parent; with cleanup (the default) its actions and timers stop.
class RemoveSelf : public ActionInstant {
 public:
  static RemoveSelf* create(bool cleanup = true);
  bool init(bool cleanup);
  void update(float t) override;
  RemoveSelf* clone() const override;

 private:
  bool m_cleanup = true;
};

// What FlipX / FlipY act on (sprites). On other nodes the flip is logged and skipped.
class FlipTarget {
 public:
  virtual ~FlipTarget() = default;
  virtual void setFlipX(bool flipped) = 0;
  virtual void setFlipY(bool flipped) = 0;
};

class FlipX : public ActionInstant {
 public:
  static FlipX* create(bool flipped);
  bool init(bool flipped);
  void update(float t) override;
  FlipX* clone() const override;
  FlipX* reverse() const override;

 private:
  bool m_flipped = false;
};

class FlipY : public ActionInstant {
 public:
  static FlipY* create(bool flipped);
  bool init(bool flipped);
  void update(float t) override;
  FlipY* clone() const override;
  FlipY* reverse() const override;

 private:
  bool m_flipped = false;
};

// Calls target->selector(). The selector's target is retained for the action's whole life, so
// the call never reaches a destroyed object; a null target or selector calls nothing.
class CallFunc : public ActionInstant {
 public:
  static CallFunc* create(Ref* selectorTarget, SEL_CallFunc selector);
  bool init(Ref* selectorTarget, SEL_CallFunc selector);
  ~CallFunc() override;
  void update(float t) override;
  CallFunc* clone() const override;
  CallFunc* reverse() const override { return clone(); }
  Ref* getTargetCallback() const { return m_selectorTarget; }

 protected:
  void setSelectorTarget(Ref* target);

  Ref* m_selectorTarget = nullptr;  // retained

 private:
  SEL_CallFunc m_selector = nullptr;
};

// Calls target->selector(node) with the node running the action.
class CallFuncN : public CallFunc {
 public:
  static CallFuncN* create(Ref* selectorTarget, SEL_CallFuncN selector);
  bool init(Ref* selectorTarget, SEL_CallFuncN selector);
  void update(float t) override;
  CallFuncN* clone() const override;
  CallFuncN* reverse() const override { return clone(); }

 private:
  SEL_CallFuncN m_selectorN = nullptr;
};

// Calls target->selector(node, data); the data pointer is passed through untouched.
class CallFuncND : public CallFunc {
 public:
  static CallFuncND* create(Ref* selectorTarget, SEL_CallFuncND selector, void* data);
  bool init(Ref* selectorTarget, SEL_CallFuncND selector, void* data);
  void update(float t) override;
  CallFuncND* clone() const override;
  CallFuncND* reverse() const override { return clone(); }

 private:
  SEL_CallFuncND m_selectorND = nullptr;
  void* m_data = nullptr;
};

}  // namespace kv
