#include "Units/ShakeAction.h"

CShakeAction* CShakeAction::create(float duration, float strength) {
  return createWithStrength(duration, strength, strength);
}
CShakeAction* CShakeAction::createWithStrength(float, float, float) { return nullptr; }
