/*
 * Computes what an animation shows at a given moment, without touching sprites or keeping state. A
 * caller first maps its progress to a time with animationTime, then passes that time to
 * computePoses, which finds the surrounding mainline keys and blends each object between them.
 * Each pose points to a file inside the folders passed in, so it must not outlive them.
 */
#include "Animation/ScmlPlayback.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace scml {

namespace {

const TimelineKey* findKey(const Animation& animation, int timeline, int key) {
  // Positions come straight from the file; a bad one gives nullptr and the caller leaves that
  // object or blend out.
  if (timeline < 0 || static_cast<size_t>(timeline) >= animation.timelines.size()) return nullptr;
  const std::vector<TimelineKey>& keys = animation.timelines[static_cast<size_t>(timeline)].keys;
  if (key < 0 || static_cast<size_t>(key) >= keys.size()) return nullptr;
  return &keys[static_cast<size_t>(key)];
}

const File* findFile(const std::vector<Folder>& folders, int folder, int file) {
  if (folder < 0 || static_cast<size_t>(folder) >= folders.size()) return nullptr;
  const std::vector<File>& files = folders[static_cast<size_t>(folder)].files;
  if (file < 0 || static_cast<size_t>(file) >= files.size()) return nullptr;
  return &files[static_cast<size_t>(file)];
}

float lerp(float a, float b, float alpha) { return a + (b - a) * alpha; }

ObjectPose blend(const TimelineKey& a, const TimelineKey* b, float alpha) {
  ObjectPose pose;
  pose.x = a.x;
  pose.y = a.y;
  pose.pivotX = a.pivotX;
  pose.pivotY = a.pivotY;
  pose.angle = a.angle;
  pose.scaleX = a.scaleX;
  pose.scaleY = a.scaleY;
  pose.alpha = a.alpha;
  // With no partner in the next key, the object holds its own pose until that key.
  if (!b) return pose;
  pose.x = lerp(a.x, b->x, alpha);
  pose.y = lerp(a.y, b->y, alpha);
  pose.pivotX = lerp(a.pivotX, b->pivotX, alpha);
  pose.pivotY = lerp(a.pivotY, b->pivotY, alpha);
  pose.scaleX = lerp(a.scaleX, b->scaleX, alpha);
  pose.scaleY = lerp(a.scaleY, b->scaleY, alpha);
  pose.alpha = lerp(a.alpha, b->alpha, alpha);
  // The sign is forced to match the spin. From 350 to 10 counter-clockwise, −340 becomes 20 and
  // halfway is 360; from 10 to 350 clockwise, 340 becomes −20 and halfway is 0.
  float delta = b->angle - a.angle;
  if (a.spin == -1) {
    if (delta > 0) delta -= 360;
  } else if (delta < 0) {
    delta += 360;
  }
  pose.angle = a.angle + delta * alpha;
  return pose;
}

}  // namespace

double animationTime(double t, double cycleSeconds, int length) {
  if (length <= 0) return 0;
  // Cycles played so far: t = 0.25 of 4 s with a length of 2000 ms gives 0.5, so the result is
  // 1000 ms.
  double u = t * cycleSeconds * 1000.0 / length;
  if (!std::isfinite(u)) return 0;
  // A cycle count that is whole but for rounding is whole: a length of 2007 ms lasts 2.007 s,
  // which binary cannot hold, and the end of the cycle would otherwise read as the start of the
  // next one (a non-looping animation would jump back to its first key on its last update).
  const double whole = std::round(u);
  if (std::fabs(u - whole) <= 1e-9 * std::max(1.0, whole)) u = whole;
  // Exactly one cycle stays at the end, so the result is length; other whole counts, such as 2,
  // wrap to 0.
  double f = u == 1.0 ? 1.0 : u - std::floor(u);
  return f * length;
}

bool computePoses(const Animation& animation, const std::vector<Folder>& folders, double tau,
                  std::vector<ObjectPose>& poses) {
  poses.clear();
  const std::vector<MainlineKey>& keys = animation.mainline.keys;
  if (keys.empty()) return true;

  size_t current = 0;
  // Searched backwards, so the last of several keys with equal times wins. If every key is later
  // than tau, key 0 is used and the clamp below holds alpha at 0.
  for (size_t i = keys.size(); i-- > 0;) {
    if (keys[i].time <= tau) {
      current = i;
      break;
    }
  }
  size_t next = current + 1;
  if (next == keys.size()) {
    // A non-looping animation has nothing to blend towards after its last key; false tells the
    // caller to leave its sprites as they are.
    if (!animation.looping) return false;
    next = 0;
  }
  // When wrapping to key 0 the span ends at the animation's length: last key 1000, length 1500 and
  // tau 1200 give 200 ÷ 500 = 0.4.
  double end = next == 0 ? animation.length : keys[next].time;
  double span = end - keys[current].time;
  double alpha = span > 0 ? (tau - keys[current].time) / span : 0.0;
  alpha = std::clamp(alpha, 0.0, 1.0);

  const MainlineKey& currentKey = keys[current];
  const MainlineKey& nextKey = keys[next];
  for (const ObjectRef& ref : currentKey.objectRefs) {
    const TimelineKey* a = findKey(animation, ref.timeline, ref.key);
    if (!a) continue;
    const TimelineKey* b = nullptr;
    for (const ObjectRef& other : nextKey.objectRefs) {
      // Objects are paired by timeline, not by reference id, and the first match decides even if
      // its key turns out to be invalid.
      if (other.timeline == ref.timeline) {
        b = findKey(animation, other.timeline, other.key);
        break;
      }
    }
    const File* file = findFile(folders, a->folder, a->file);
    if (!file) continue;
    ObjectPose pose = blend(*a, b, static_cast<float>(alpha));
    pose.file = file;
    poses.push_back(pose);
  }
  return true;
}

uint8_t opacityForAlpha(float alpha) {
  if (!(alpha > 0)) return 0;  // also NaN
  if (alpha >= 1) return 255;
  // Rounds down, so 0.5 gives 127; the tests above keep the product within the range of a byte.
  return static_cast<uint8_t>(std::floor(alpha * 255.0f));
}

}  // namespace scml
