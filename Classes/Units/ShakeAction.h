#pragma once
// The map shake: an interval action that jitters its node around where it stood when the action
// started, the jitter growing from nothing to full strength, and puts it back when it stops.

#include "Core/Action.h"

class CShakeAction : public kv::ActionInterval {
 public:
  static CShakeAction* create(float duration, float strength);
  static CShakeAction* createWithStrength(float duration, float strengthX, float strengthY);
};
