#pragma once
// How a puff of smoke moves over its life, shared by the puff sprite (SmokeEffectNode) and the
// puffs a SmokeTrail keeps as data, so that both look and last the same.

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Base/TimeTolerance.h"
#include "Units/BattleEffects.h"

// The draws a puff makes when it appears, in this order: its first turn, its spin period and its
// direction.
struct SmokeSpin {
  float rotation = 0;  // degrees
  float period = 5;    // seconds a full turn
  float angle = 360;   // 360 clockwise, -360 counter-clockwise
};
SmokeSpin DrawSmokeSpin();
// One of the four smoke pictures by a draw now.
const char* DrawSmokePicture();

// A puff's curves from its values at the start: growth to the end scale over
// SmokeEffectNode::kGrowTime, a fade to nothing over the fade time, a steady spin.
struct SmokeCurve {
  float endScale = 0.8f;
  float fadeTime = 1.5f;
  float spinPeriod = 5;
  float spinAngle = 360;
  float fromScaleX = 1;
  float fromScaleY = 1;
  uint8_t fromOpacity = 255;
  float fromRotation = 0;

  // The whole life: the longer of the growth and the fade.
  float Duration() const { return std::max(SmokeEffectNode::kGrowTime, fadeTime); }

  struct Look {
    float scaleX, scaleY, rotation;
    uint8_t opacity;
  };
  // The look `elapsed` seconds into the life (here, to be inlined where thousands are worked out).
  Look At(double elapsed) const {
    Look look;
    const float grow = std::min(float(elapsed / SmokeEffectNode::kGrowTime), 1.0f);
    look.scaleX = grow >= 1 ? endScale : fromScaleX + (endScale - fromScaleX) * grow;
    look.scaleY = grow >= 1 ? endScale : fromScaleY + (endScale - fromScaleY) * grow;
    const float fade = fadeTime > 0 ? std::min(float(elapsed / fadeTime), 1.0f) : 1.0f;
    // Rounded half away from zero as lround; below zero is clamped to 0 either way.
    const long opacity =
        fade >= 1
            ? 0
            : static_cast<long>(double(float(fromOpacity) + float(0 - fromOpacity) * fade) + 0.5);
    look.opacity = static_cast<uint8_t>(std::clamp(opacity, 0L, 255L));
    // Each full turn starts again from where the last one ended, as a repeated turn would.
    const double turns = elapsed / spinPeriod;
    const double whole = std::floor(turns);
    look.rotation = float(fromRotation + spinAngle * whole) + spinAngle * float(turns - whole);
    return look;
  }
};

// An action's progress after `elapsed` seconds of a life of `duration`: 1 once it is over (as
// kv::ActionInterval steps), and the seconds that progress stands for.
struct SmokeProgress {
  bool done;
  double elapsed;
};
inline bool SmokeDone(double elapsed, float duration) {
  return elapsed >= duration - kv::kTimeEpsilon;
}
inline SmokeProgress SmokeProgressAt(double elapsed, float duration) {
  if (SmokeDone(elapsed, duration)) return {true, double(1.0f) * duration};
  const float t = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
  return {false, double(t) * duration};
}
