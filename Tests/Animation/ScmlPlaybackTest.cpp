// The pose computation: time mapping, key choice, blending, spin, and indexes from the file that
// point nowhere.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Animation/ScmlPlayback.h"

namespace {

using scml::Animation;
using scml::ObjectPose;

std::vector<scml::Folder> oneFolder() {
  scml::Folder folder;
  scml::File file;
  file.setName("parts/hull.png");
  folder.files.push_back(file);
  return {folder};
}

scml::TimelineKey key(int time, float x, float angle = 0, int spin = 0) {
  scml::TimelineKey k;
  k.time = time;
  k.x = x;
  k.angle = angle;
  k.spin = spin;
  return k;
}

scml::MainlineKey mainKey(int time, std::vector<scml::ObjectRef> refs) {
  scml::MainlineKey k;
  k.time = time;
  k.objectRefs = std::move(refs);
  return k;
}

scml::ObjectRef ref(int timeline, int key) {
  scml::ObjectRef r;
  r.timeline = timeline;
  r.key = key;
  return r;
}

// Length 1000, mainline keys at 0 and 500, one timeline: key 0 at x = 0, key 1 at x = 100.
Animation twoKeys(bool looping = true) {
  Animation a;
  a.length = 1000;
  a.looping = looping;
  a.mainline.keys = {mainKey(0, {ref(0, 0)}), mainKey(500, {ref(0, 1)})};
  a.timelines.resize(1);
  a.timelines[0].keys = {key(0, 0), key(500, 100)};
  return a;
}

TEST(ScmlPlayback, AnimationTime) {
  struct Case {
    double t, cycle;
    int length;
    double tau;
  } cases[] = {
      {0.0, 1.0, 1000, 0.0},
      {0.25, 1.0, 1000, 250.0},
      {1.0, 1.0, 1000, 1000.0},  // exactly one cycle: the end, not the start
      {1.0, 2.0, 1000, 0.0},     // two cycles end on a cycle start
      {0.75, 2.0, 1000, 500.0},  // u = 1.5
      {0.5, 0.25, 250, 125.0},
      {0.5, 1.0, 0, 0.0},  // no length: no division
      {0.5, 1.0, -5, 0.0},
      // A cycle of 2007 ms lasts 2.007 s, and 1 x 2.007 x 1000 / 2007 rounds to just above 1:
      // the end of a cycle must still be its end, and two cycles must still end on a start.
      {1.0, 2.007, 2007, 2007.0},
      {1.0, 4.014, 2007, 0.0},
      {0.5, 4.014, 2007, 2007.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "t=" << c.t << " cycle=" << c.cycle << " length=" << c.length);
    EXPECT_NEAR(scml::animationTime(c.t, c.cycle, c.length), c.tau, 1e-9);
  }
}

// A looping animation past its last key blends back toward the first key over the rest of the
// length; between keys it blends toward the next.
TEST(ScmlPlayback, BlendsTowardTheNextKey) {
  const Animation a = twoKeys();
  const auto folders = oneFolder();
  struct Case {
    double tau;
    float x;
  } cases[] = {{0, 0}, {250, 50}, {499, 99.8f}, {500, 100}, {750, 50}, {1000, 0}};
  std::vector<ObjectPose> poses;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tau);
    ASSERT_TRUE(scml::computePoses(a, folders, c.tau, poses));
    ASSERT_EQ(poses.size(), 1u);
    EXPECT_NEAR(poses[0].x, c.x, 1e-3);
    EXPECT_EQ(poses[0].file, &folders[0].files[0]);
  }
}

TEST(ScmlPlayback, EveryBlendedValue) {
  Animation a = twoKeys();
  scml::TimelineKey& from = a.timelines[0].keys[0];
  scml::TimelineKey& to = a.timelines[0].keys[1];
  from.y = 10, from.pivotX = 0, from.pivotY = 1, from.scaleX = 1, from.scaleY = 2, from.alpha = 1;
  to.y = 30, to.pivotX = 1, to.pivotY = 0, to.scaleX = 3, to.scaleY = 0, to.alpha = 0, to.angle = 40;
  std::vector<ObjectPose> poses;
  ASSERT_TRUE(scml::computePoses(a, oneFolder(), 125, poses));
  const ObjectPose& p = poses.at(0);
  EXPECT_FLOAT_EQ(p.x, 25);
  EXPECT_FLOAT_EQ(p.y, 15);
  EXPECT_FLOAT_EQ(p.pivotX, 0.25f);
  EXPECT_FLOAT_EQ(p.pivotY, 0.75f);
  EXPECT_FLOAT_EQ(p.scaleX, 1.5f);
  EXPECT_FLOAT_EQ(p.scaleY, 1.5f);
  EXPECT_FLOAT_EQ(p.alpha, 0.75f);
  EXPECT_FLOAT_EQ(p.angle, 10);
}

// The angle's turn direction comes from the first key's spin only.
TEST(ScmlPlayback, SpinTable) {
  struct Case {
    float from, to;
    int spin;
    float halfway;
  } cases[] = {
      {10, 350, -1, 0},     // -20 degrees: clockwise through 0
      {350, 10, 0, 360},    // +20
      {350, 10, 1, 360},    // +20
      {350, 10, 7, 360},    // any spin but -1 turns counter-clockwise
      {10, 350, 0, 180},    // +340: no shortest-way rule
      {350, 10, -1, 180},   // -340
      {0, 270, -1, -45},    // -90
      {270, 0, 0, 315},     // +90
      {30, 30, -1, 30},     // no turn either way
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to << " spin " << c.spin);
    Animation a = twoKeys();
    a.timelines[0].keys[0] = key(0, 0, c.from, c.spin);
    a.timelines[0].keys[1] = key(500, 0, c.to, c.spin == -1 ? 0 : -1);
    std::vector<ObjectPose> poses;
    ASSERT_TRUE(scml::computePoses(a, oneFolder(), 250, poses));
    EXPECT_NEAR(poses.at(0).angle, c.halfway, 1e-4);
  }
}

TEST(ScmlPlayback, AReferenceMissingFromTheNextKeyKeepsItsOwnValues) {
  Animation a = twoKeys();
  a.timelines.resize(2);
  a.timelines[1].keys = {key(0, 7, 45)};
  a.mainline.keys[0].objectRefs.push_back(ref(1, 0));
  std::vector<ObjectPose> poses;
  ASSERT_TRUE(scml::computePoses(a, oneFolder(), 250, poses));
  ASSERT_EQ(poses.size(), 2u);
  EXPECT_FLOAT_EQ(poses[0].x, 50);
  EXPECT_FLOAT_EQ(poses[1].x, 7);
  EXPECT_FLOAT_EQ(poses[1].angle, 45);
}

TEST(ScmlPlayback, NonLoopingLastKeyTouchesNothing) {
  const Animation a = twoKeys(false);
  std::vector<ObjectPose> poses(3);
  EXPECT_TRUE(scml::computePoses(a, oneFolder(), 250, poses));
  EXPECT_EQ(poses.size(), 1u);
  EXPECT_FALSE(scml::computePoses(a, oneFolder(), 500, poses));
  EXPECT_FALSE(scml::computePoses(a, oneFolder(), 1000, poses));
}

// Indexes written in the file that point nowhere drop that one reference.
TEST(ScmlPlayback, ReferencesToNothingAreSkipped) {
  struct Case {
    const char* what;
    scml::ObjectRef ref;
    int folder, file;
  } cases[] = {
      {"timeline past the end", ref(5, 0), 0, 0},
      {"negative timeline", ref(-1, 0), 0, 0},
      {"key past the end", ref(0, 9), 0, 0},
      {"negative key", ref(0, -2), 0, 0},
      {"folder past the end", ref(1, 0), 4, 0},
      {"negative folder", ref(1, 0), -1, 0},
      {"file past the end", ref(1, 0), 0, 1},
      {"negative file", ref(1, 0), 0, -3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animation a = twoKeys();
    a.timelines.resize(2);
    a.timelines[1].keys = {key(0, 1)};
    a.timelines[1].keys[0].folder = c.folder;
    a.timelines[1].keys[0].file = c.file;
    a.mainline.keys[0].objectRefs.insert(a.mainline.keys[0].objectRefs.begin(), c.ref);
    std::vector<ObjectPose> poses;
    ASSERT_TRUE(scml::computePoses(a, oneFolder(), 250, poses));
    ASSERT_EQ(poses.size(), 1u);
    EXPECT_FLOAT_EQ(poses[0].x, 50);
  }
}

// The next key naming a key that does not exist counts as no next key for that timeline.
TEST(ScmlPlayback, ABadNextKeyMeansNoBlend) {
  Animation a = twoKeys();
  a.mainline.keys[1].objectRefs[0].key = 42;
  std::vector<ObjectPose> poses;
  ASSERT_TRUE(scml::computePoses(a, oneFolder(), 250, poses));
  EXPECT_FLOAT_EQ(poses.at(0).x, 0);
}

// Degenerate timing never divides by zero nor blends outside the two keys.
TEST(ScmlPlayback, DegenerateTimes) {
  struct Case {
    const char* what;
    int length;
    int firstTime, secondTime;
    double tau;
    float x;
  } cases[] = {
      {"keys at equal times", 1000, 0, 0, 0, 100},           // the later of the two is current
      {"second key at the length", 500, 0, 500, 500, 100},   // wraps to the first over no time
      {"zero length", 0, 0, 0, 0, 100},
      {"keys out of order", 1000, 600, 200, 400, 75},  // current = the key at 200, toward the first
      {"first key after tau", 1000, 300, 600, 100, 0},       // none ≤ tau: the first, α kept at 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Animation a = twoKeys();
    a.length = c.length;
    a.mainline.keys[0].time = c.firstTime;
    a.mainline.keys[1].time = c.secondTime;
    std::vector<ObjectPose> poses;
    ASSERT_TRUE(scml::computePoses(a, oneFolder(), c.tau, poses));
    ASSERT_EQ(poses.size(), 1u);
    EXPECT_TRUE(std::isfinite(poses[0].x));
    EXPECT_FLOAT_EQ(poses[0].x, c.x);
  }
}

TEST(ScmlPlayback, NoMainlineKeysDrawsNothing) {
  Animation a = twoKeys();
  a.mainline.keys.clear();
  std::vector<ObjectPose> poses(2);
  EXPECT_TRUE(scml::computePoses(a, oneFolder(), 250, poses));
  EXPECT_TRUE(poses.empty());
  EXPECT_TRUE(scml::computePoses(Animation{}, {}, 0, poses));
  EXPECT_TRUE(poses.empty());
}

TEST(ScmlPlayback, OpacityForAlpha) {
  struct Case {
    float alpha;
    int opacity;
  } cases[] = {{0, 0}, {0.5f, 127}, {1, 255}, {1.004f, 255}, {2, 255}, {-0.5f, 0}, {NAN, 0}, {0.999f, 254}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.alpha);
    EXPECT_EQ(scml::opacityForAlpha(c.alpha), c.opacity);
  }
}

}  // namespace
