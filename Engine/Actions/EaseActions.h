#pragma once
// Rate easing around another interval action: EaseIn gives progress t^rate, EaseOut t^(1/rate),
// EaseInOut the two halves joined. A rate that is not a positive finite number is replaced by 1
// (linear) with a log line.

#include "Core/Action.h"

namespace kv {

class EaseRateAction : public ActionInterval {
 public:
  ~EaseRateAction() override;
  bool init(ActionInterval* inner, float rate);
  void startWithTarget(Node* target) override;
  void stop() override;
  ActionInterval* getInnerAction() const { return m_inner; }
  float getRate() const { return m_rate; }

 protected:
  ActionInterval* m_inner = nullptr;  // retained
  float m_rate = 1;
};

class EaseIn : public EaseRateAction {
 public:
  static EaseIn* create(ActionInterval* inner, float rate);
  void update(float t) override;
  EaseIn* clone() const override;
  EaseIn* reverse() const override;
};

class EaseOut : public EaseRateAction {
 public:
  static EaseOut* create(ActionInterval* inner, float rate);
  void update(float t) override;
  EaseOut* clone() const override;
  EaseOut* reverse() const override;
};

class EaseInOut : public EaseRateAction {
 public:
  static EaseInOut* create(ActionInterval* inner, float rate);
  void update(float t) override;
  EaseInOut* clone() const override;
  EaseInOut* reverse() const override;
};

}  // namespace kv
