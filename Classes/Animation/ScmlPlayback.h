#pragma once
// The pose computation of ScmlAnimate, apart from any node so it can be checked on its own.
//
// Given an animation and a time τ in milliseconds within one cycle:
// - the current mainline key is the last whose time ≤ τ (the first when none); the next key is
//   the following one, or the first for a looping animation when the current key is the last;
//   a non-looping animation on its last key gives no pose at all (nothing is touched);
// - α = (τ − current time) ÷ (end − current time), end being the next key's time, or the length
//   when the next key is the first; α is 0 when that span is not positive and is kept in 0…1;
// - each object reference of the current key gives one pose: its timeline key A, blended toward
//   the key B that the next mainline key names for the same timeline (A alone when there is none);
//   the angle turns by Δ = angleB − angleA, less 360 when A's spin is −1 and Δ > 0, plus 360 when
//   A's spin is anything else and Δ < 0.
// A reference whose timeline, key, folder or file does not exist is skipped (the pose list is shorter); a key B
// that does not exist counts as no B. An animation without mainline keys gives an empty list.

#include <cstdint>
#include <string>
#include <vector>

#include "Animation/ScmlModel.h"

namespace scml {

struct ObjectPose {
  // The picture's file: folder A.folder, file A.file (list positions).
  const File* file = nullptr;
  float x = 0, y = 0;
  float pivotX = 0, pivotY = 0;
  float angle = 0;  // degrees, counter-clockwise
  float scaleX = 1, scaleY = 1;
  float alpha = 1;
};

// Animation time in milliseconds for progress t of an action lasting `cycleSeconds`:
// u = t × cycleSeconds × 1000 ÷ length cycles, f = 1 when u is exactly 1 and u − ⌊u⌋ otherwise,
// τ = f × length. A length ≤ 0 gives 0. A u within rounding error of a whole number counts as
// that number.
double animationTime(double t, double cycleSeconds, int length);

// Fills `poses` (cleared first; its capacity is reused) and returns true, or returns false when
// the non-looping rule leaves this frame untouched.
bool computePoses(const Animation& animation, const std::vector<Folder>& folders, double tau,
                  std::vector<ObjectPose>& poses);

// Opacity for an alpha value: ⌊alpha × 255⌋ with alpha kept in 0…1.
uint8_t opacityForAlpha(float alpha);

}  // namespace scml
