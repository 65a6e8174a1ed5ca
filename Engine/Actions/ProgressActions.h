#pragma once
// Percentage over time for progress timers (anything implementing ProgressTarget). On another
// node the action is logged once and does nothing.

#include "Core/Action.h"

namespace kv {

class ProgressTarget {
 public:
  virtual ~ProgressTarget() = default;
  virtual void setPercentage(float percentage) = 0;
  virtual float getPercentage() const = 0;
};

// From `from` to `to` percent.
class ProgressFromTo : public ActionInterval {
 public:
  static ProgressFromTo* create(float duration, float fromPercentage, float toPercentage);
  bool init(float duration, float fromPercentage, float toPercentage);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  ProgressFromTo* clone() const override;
  ProgressFromTo* reverse() const override;

 protected:
  float m_from = 0;
  float m_to = 100;
  ProgressTarget* m_progress = nullptr;
};

// From the current percentage to `to`.
class ProgressTo : public ProgressFromTo {
 public:
  static ProgressTo* create(float duration, float toPercentage);
  void startWithTarget(Node* target) override;
  ProgressTo* clone() const override;
  ProgressTo* reverse() const override { return nullptr; }
};

}  // namespace kv
