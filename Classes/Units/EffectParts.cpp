/*
 * Finds a pack animation and rejects one without frames, so callers can take front() unchecked.
 */
#include "Units/EffectParts.h"

#include "Animation/AnimatePacker.h"
#include "Sprites/Animate.h"

kv::Animation* FindEffectAnimation(const std::string& name) {
  kv::Animation* animation = AnimatePacker::getInstance()->getAnimation(name);
  return animation && !animation->getFrames().empty() ? animation : nullptr;
}
