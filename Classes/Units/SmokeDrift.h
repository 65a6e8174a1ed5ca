#pragma once
// How a puff of smoke moves over its life, shared by the puff sprite (SmokeEffectNode) and the
// puffs a SmokeTrail keeps as data, so that both look and last the same.

#include <cstdint>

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
  float Duration() const;

  struct Look {
    float scaleX, scaleY, rotation;
    uint8_t opacity;
  };
  // The look `elapsed` seconds into the life.
  Look At(double elapsed) const;
};

// An action's progress after `elapsed` seconds of a life of `duration`: 1 once it is over (as
// kv::ActionInterval steps), and the seconds that progress stands for.
struct SmokeProgress {
  bool done;
  double elapsed;
};
SmokeProgress SmokeProgressAt(double elapsed, float duration);
