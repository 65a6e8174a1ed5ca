// What each action kind does to its node, and reverses.
#include <cmath>

#include "ActionsTestSupport.h"
#include "Base/Color.h"
#include "Core/GLView.h"
#include "Sprites/Animate.h"

namespace kv {
// A declaration is enough: the tests only pass pointers to it around and never use a member.
class SpriteFrame;
}

namespace kv::test {
namespace {

using namespace kv;

// Node state an action can change, for before/after comparisons.
struct State {
  Vec2 position;
  float scaleX, scaleY, rotation;
  uint8_t opacity;
  Color3B color;
};

// The values are listed in the order of State's fields; a field added or moved there has to be
// added or moved here.
State stateOf(const Node* n) {
  return {n->getPosition(), n->getScaleX(), n->getScaleY(), n->getRotation(), n->getOpacity(), n->getColor()};
}

// Opacity and colour channels are whole numbers, so they may be off by one after rounding; the
// float fields get much tighter limits. The text in what names the failing case.
void expectNear(const State& a, const State& b, const char* what) {
  EXPECT_NEAR(a.position.x, b.position.x, 1e-3) << what;
  EXPECT_NEAR(a.position.y, b.position.y, 1e-3) << what;
  EXPECT_NEAR(a.scaleX, b.scaleX, 1e-4) << what;
  EXPECT_NEAR(a.scaleY, b.scaleY, 1e-4) << what;
  EXPECT_NEAR(a.rotation, b.rotation, 1e-3) << what;
  EXPECT_NEAR(a.opacity, b.opacity, 1) << what;
  EXPECT_NEAR(a.color.r, b.color.r, 1) << what;
  EXPECT_NEAR(a.color.g, b.color.g, 1) << what;
  EXPECT_NEAR(a.color.b, b.color.b, 1) << what;
}

// Runs each action followed by its own reverse on a fresh probe and compares the node's state
// before and after. An action that leaves any State field changed fails under its case name.
TEST_F(ActionTest, ReverseUndoesTheAction) {
  struct Case {
    const char* name;
    std::function<FiniteTimeAction*()> make;
  };
  const Case cases[] = {
      {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(30, -12)); }},
      {"JumpBy", [] { return JumpBy::create(0.5f, Vec2(40, 8), 25, 3); }},
      {"BezierBy", [] { return BezierBy::create(0.5f, {Vec2(10, 50), Vec2(60, 50), Vec2(70, 0)}); }},
      {"ScaleBy", [] { return ScaleBy::create(0.5f, 2.5f, 0.5f); }},
      {"RotateBy", [] { return RotateBy::create(0.5f, 270); }},
      {"TintBy", [] { return TintBy::create(0.5f, -100, 20, -255); }},
      {"DelayTime", [] { return DelayTime::create(0.5f); }},
      {"Sequence", [] { return Sequence::create(MoveBy::create(0.2f, Vec2(5, 0)), RotateBy::create(0.3f, 45)); }},
      {"Spawn", [] { return Spawn::create(MoveBy::create(0.2f, Vec2(0, 9)), ScaleBy::create(0.4f, 3)); }},
      {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, Vec2(2, 3)), 4); }},
      {"EaseIn", [] { return EaseIn::create(MoveBy::create(0.5f, Vec2(9, 9)), 2.5f); }},
      {"EaseOut", [] { return EaseOut::create(RotateBy::create(0.5f, 33), 2); }},
      {"EaseInOut", [] { return EaseInOut::create(ScaleBy::create(0.5f, 4), 3); }},
  };
  for (const Case& c : cases) {
    Probe* p = addProbe();
    p->setPosition(100, 200);
    // The colour leaves room for the TintBy case: (200, 100, 255) plus (-100, 20, -255) is (100,
    // 120, 0), all within 0 to 255. A clamped channel would lose part of the change and could not
    // be brought back.
    p->setColor({200, 100, 255});
    p->setScale(1.5f);
    const State before = stateOf(p);
    FiniteTimeAction* forward = c.make();
    FiniteTimeAction* backward = forward->reverse();
    // An assertion that stops the test, since reverse() can return null (see ScaleAndTint) and the
    // next line uses the pointer.
    ASSERT_NE(backward, nullptr) << c.name;
    EXPECT_FLOAT_EQ(backward->getDuration(), forward->getDuration()) << c.name;
    // The reverse starts from wherever the forward action left the node, so the pair has to cancel
    // out without any reset in between.
    p->runAction(Sequence::create(forward, backward));
    EXPECT_GT(framesUntilIdle(p), 0) << c.name;
    expectNear(stateOf(p), before, c.name);
    p->removeFromParent();
  }
}

// Steps are 1/60 s, so the 0.2 s fade takes 12 frames and is halfway after 6. FadeIn starts from
// the node's opacity of 160, not from 0, and the middle is about 207.
TEST_F(ActionTest, FadesRunFromTheCurrentOpacityAndFadeOutReversesToAFadeIn) {
  Probe* p = addProbe();
  p->setOpacity(160);
  p->runAction(FadeIn::create(0.2f));
  frames(6);
  EXPECT_NEAR(p->getOpacity(), 160 + (255 - 160) / 2, 1);
  frames(6);
  EXPECT_EQ(p->getOpacity(), 255);

  p->setOpacity(100);
  FadeOut* out = FadeOut::create(0.5f);
  // FadeOut starts at 100, so it passes 50 after 15 frames and reaches 0 after 30. Its reverse
  // does not remember the 100.
  p->runAction(Sequence::create(out, out->reverse()));
  frames(15);
  EXPECT_NEAR(p->getOpacity(), 50, 1);
  frames(15);
  EXPECT_EQ(p->getOpacity(), 0);
  frames(30);
  EXPECT_EQ(p->getOpacity(), 255);  // the reverse is a fade in, to full opacity
}

// The start angle is first reduced to within one turn, then the node turns by at most 180 degrees.
// From 350 to 10 that is 20 degrees forward, ending at 370 and not at 10; from -170 to 170 it is
// 20 degrees back, ending at -190. A difference of exactly 180 turns forward, and a target two
// full turns away does not move the node.
TEST_F(ActionTest, RotateToTakesTheShortestWayTable) {
  struct Case {
    float start, angle, end;
  };
  const Case cases[] = {
      {0, 90, 90},      {350, 10, 370},   {10, 350, -10},   {-170, 170, -190},
      {720, 45, 45},    {-450, 0, 0},     {0, 180, 180},    {30, 30 + 720, 30},
  };
  for (const Case& c : cases) {
    Probe* p = addProbe();
    p->setRotation(c.start);
    p->runAction(RotateTo::create(0.5f, c.angle));
    frames(15);
    const float halfway = p->getRotation();
    frames(15);
    EXPECT_FLOAT_EQ(p->getRotation(), c.end) << c.start << " -> " << c.angle;
    // fmod keeps the sign, so -450 becomes -90 and the halfway angle on the way to 0 is -45.
    // Checking the middle shows the direction of the turn, which the end angle alone might not.
    const float reduced = std::fmod(c.start, 360.0f);
    EXPECT_NEAR(halfway, (reduced + c.end) / 2, 1e-3) << c.start << " -> " << c.angle;
    p->removeFromParent();
  }
}

TEST_F(ActionTest, MovesJumpsAndCurves) {
  Probe* p = addProbe();
  p->setPosition(10, 10);
  // Two arcs in one second put the first top at a quarter: x is 10 + 100 / 4 = 35 and y is 10 + 40
  // = 50.
  p->runAction(JumpBy::create(1, Vec2(100, 0), 40, 2));
  frames(15);  // top of the first arc
  EXPECT_NEAR(p->getPosition().x, 35, 1e-3);
  EXPECT_NEAR(p->getPosition().y, 50, 1e-3);
  frames(15);  // landing between the arcs
  EXPECT_NEAR(p->getPosition().y, 10, 1e-3);
  frames(30);
  EXPECT_EQ(p->getPosition(), Vec2(110, 10));

  // Two MoveBy at once add up.
  p->runAction(MoveBy::create(0.5f, Vec2(10, 0)));
  // Both moves run over the same 30 frames, so each has to add to where the other has put the
  // node. From (110, 10) they end together at (120, -10); a move that wrote positions from its own
  // start alone would wipe out the other's.
  p->runAction(MoveBy::create(0.5f, Vec2(0, -20)));
  frames(30);
  EXPECT_NEAR(p->getPosition().x, 120, 1e-3);
  EXPECT_NEAR(p->getPosition().y, -10, 1e-3);

  // BezierTo: absolute, from the current position, ends exactly on its end point.
  p->setPosition(0, 0);
  p->runAction(BezierTo::create(1, {Vec2(0, 100), Vec2(100, 100), Vec2(100.3f, 0.7f)}));
  frames(30);
  EXPECT_NEAR(p->getPosition().x, 50.0375f, 1e-3);  // (0 + 3·0 + 3·100 + 100.3) / 8
  EXPECT_NEAR(p->getPosition().y, 75.0875f, 1e-3);  // (0 + 300 + 300 + 0.7) / 8
  frames(30);
  EXPECT_EQ(p->getPosition(), Vec2(100.3f, 0.7f));

  // JumpTo takes a point and not an offset: from (100.3, 0.7) the node lands on (-5, -5) itself.
  p->runAction(JumpTo::create(0.5f, Vec2(-5, -5), 10, 1));
  frames(30);
  EXPECT_EQ(p->getPosition(), Vec2(-5, -5));
}

// ScaleBy multiplies each axis by the factor, so uneven scales of 2 and 4 become 6 and 12 and keep
// their proportion.
TEST_F(ActionTest, ScaleAndTint) {
  Probe* p = addProbe();
  p->setScaleX(2);
  p->setScaleY(4);
  p->runAction(ScaleBy::create(0.5f, 3));
  frames(30);
  EXPECT_FLOAT_EQ(p->getScaleX(), 6);
  EXPECT_FLOAT_EQ(p->getScaleY(), 12);
  EXPECT_EQ(ScaleBy::create(1, 0)->reverse(), nullptr);  // no way back from zero

  p->setColor({0, 100, 250});
  p->runAction(TintTo::create(0.5f, 200, 0, 50));
  // Halfway, each channel is midway between its start and its target: 0 to 200 gives 100, 100 to 0
  // gives 50, 250 to 50 gives 150.
  frames(15);
  EXPECT_EQ(p->getColor(), (Color3B{100, 50, 150}));
  frames(15);
  EXPECT_EQ(p->getColor(), (Color3B{200, 0, 50}));
  // From (200, 0, 50) the plain sums would be 300, -50 and 350, so all three channels meet a
  // limit.
  p->runAction(TintBy::create(0.5f, 100, -50, 300));  // clamped to the channel range
  frames(30);
  EXPECT_EQ(p->getColor(), (Color3B{255, 0, 255}));
}

// A 100-unit move over one second makes x the eased progress in percent. With rate 2, EaseIn
// squares the time (0.25 gives 0.0625), EaseOut takes its square root (0.25 gives 0.5), and
// EaseInOut gives half of (2 × 0.25) squared, 0.125, at the quarter. A negative or NaN rate leaves
// the progress linear.
TEST_F(ActionTest, EasesShapeProgress) {
  struct Case {
    const char* name;
    std::function<ActionInterval*(ActionInterval*)> wrap;
    float atQuarter, atHalf;
  };
  const Case cases[] = {
      {"EaseIn 2", [](ActionInterval* a) { return EaseIn::create(a, 2); }, 0.0625f, 0.25f},
      {"EaseOut 2", [](ActionInterval* a) { return EaseOut::create(a, 2); }, 0.5f, 0.70710678f},
      {"EaseInOut 2", [](ActionInterval* a) { return EaseInOut::create(a, 2); }, 0.125f, 0.5f},
      {"EaseIn bad rate", [](ActionInterval* a) { return EaseIn::create(a, -3); }, 0.25f, 0.5f},
      {"EaseOut NaN rate", [](ActionInterval* a) { return EaseOut::create(a, std::nanf("")); }, 0.25f, 0.5f},
  };
  for (const Case& c : cases) {
    Probe* p = addProbe();
    p->runAction(c.wrap(MoveBy::create(1, Vec2(100, 0))));
    frames(15);
    EXPECT_NEAR(p->getPosition().x, 100 * c.atQuarter, 1e-2) << c.name;
    frames(15);
    EXPECT_NEAR(p->getPosition().x, 100 * c.atHalf, 1e-2) << c.name;
    frames(30);
    // Whatever the curve, the move must end exactly on its target, so this check has no tolerance.
    EXPECT_EQ(p->getPosition().x, 100) << c.name;
    p->removeFromParent();
  }
}

TEST_F(ActionTest, InstantActions) {
  Probe* p = addProbe();
  int data = 0;
  // Instant actions take no time, so the whole sequence has to finish within the single frame
  // stepped below. The closing nullptr ends the argument list.
  p->runAction(Sequence::create(Hide::create(), Place::create(Vec2(7, 8)),
                                CallFuncN::create(p, callfuncN_selector(Probe::callN)),
                                CallFuncND::create(p, callfuncND_selector(Probe::callND), &data), nullptr));
  frames(1);
  EXPECT_FALSE(p->isVisible());
  EXPECT_EQ(p->getPosition(), Vec2(7, 8));
  EXPECT_EQ(p->calls, 2);
  EXPECT_EQ(p->lastNode, p);
  EXPECT_EQ(p->lastData, &data);
  Action* show = Hide::create()->reverse();
  p->runAction(show);
  frames(1);
  EXPECT_TRUE(p->isVisible());
  // Null callbacks call nothing.
  p->runAction(Sequence::create(CallFunc::create(nullptr, nullptr), CallFunc::create(p, nullptr)));
  frames(1);
  // Still the two calls from the first sequence.
  EXPECT_EQ(p->calls, 2);
}

// A node that accepts flips and keeps the last value set on each axis.
struct FlipNode : Node, FlipTarget {
  void setFlipX(bool f) override { flipX = f; }
  void setFlipY(bool f) override { flipY = f; }
  bool flipX = false, flipY = false;
};

TEST_F(ActionTest, FlipsNeedAFlipTarget) {
  auto* f = createAutoreleased<FlipNode>();
  scene->addChild(f);
  // The reversed FlipX(true) acts as FlipX(false) and runs last, so flipX ends false while flipY
  // keeps its true.
  f->runAction(Sequence::create(FlipX::create(true), FlipY::create(true), FlipX::create(true)->reverse(), nullptr));
  frames(1);
  EXPECT_FALSE(f->flipX);
  EXPECT_TRUE(f->flipY);
  Probe* plain = addProbe();
  plain->runAction(FlipX::create(true));  // logged and skipped
  frames(1);
  // The skipped action must also leave the node's list and not linger there as running.
  EXPECT_EQ(plain->numberOfRunningActions(), 0u);
}

// A minimal progress target: a node that just stores its percentage.
struct Bar : Node, ProgressTarget {
  void setPercentage(float p) override { percentage = p; }
  float getPercentage() const override { return percentage; }
  float percentage = 0;
};

TEST_F(ActionTest, ProgressActions) {
  auto* bar = createAutoreleased<Bar>();
  scene->addChild(bar);
  bar->percentage = 30;
  // ProgressTo starts from the current 30, so halfway to 100 it stands at 65.
  bar->runAction(ProgressTo::create(0.5f, 100));
  frames(15);
  EXPECT_NEAR(bar->percentage, 65, 1e-3);
  frames(15);
  EXPECT_EQ(bar->percentage, 100);
  // ProgressFromTo brings its own start value: the bar stands at 100 here, yet the fill begins at
  // 0.
  ProgressFromTo* fill = ProgressFromTo::create(1, 0, 100);
  bar->runAction(Sequence::create(fill, fill->reverse()));
  // After 45 frames the fill is at 0.75 s of its 1 s, hence 75. The 75 frames that follow complete
  // the two seconds, and the reverse has brought the bar back to 0.
  frames(45);
  EXPECT_NEAR(bar->percentage, 100 - 25, 1e-3);
  frames(75);
  EXPECT_EQ(bar->percentage, 0);
  Probe* plain = addProbe();
  plain->runAction(ProgressTo::create(0.1f, 50));  // not a progress timer: harmless
  // The action still runs for its full 0.1 s, 6 frames, though it has nothing to change.
  EXPECT_EQ(framesUntilIdle(plain), 6);
}

// Stand-ins for sprite frames: the test only needs distinct, reference-counted objects.
struct FakeFrame : Ref {
  explicit FakeFrame(int id) : id(id) {}
  int id;
};
SpriteFrame* asFrame(FakeFrame* f) { return reinterpret_cast<SpriteFrame*>(f); }
// A null frame gives -1, which no FakeFrame in these tests uses as its id.
int idOf(SpriteFrame* f) { return f ? reinterpret_cast<FakeFrame*>(f)->id : -1; }

// Logs every call to setDisplayFrame, repeats included, so a frame set twice in a row would show
// up in the list.
struct FrameNode : Node, AnimationFrameTarget {
  void setDisplayFrame(SpriteFrame* frame) override {
    current = frame;
    shown.push_back(idOf(frame));
  }
  SpriteFrame* getDisplayFrame() const override { return current; }
  SpriteFrame* current = nullptr;
  std::vector<int> shown;
};

TEST_F(ActionTest, AnimateShowsFramesOnTimeAndRestoresTheOriginal) {
  RefPtr<FakeFrame> original(new FakeFrame(0));
  // A new object starts with one reference and the RefPtr adds its own; releasing the first leaves
  // the RefPtr as sole owner.
  original->release();
  std::vector<RefPtr<FakeFrame>> frames3;
  Animation* animation = Animation::create(0.05f, 2);  // 3 frames per unit delay of 0.05 s, twice
  for (int id : {1, 2, 3}) {
    frames3.emplace_back(new FakeFrame(id));
    frames3.back()->release();
    // The same object is passed both as the frame to show and as the reference-counted owner to
    // retain. Frame 2 lasts two delay units, the others one.
    animation->addFrame(asFrame(frames3.back().get()), frames3.back().get(), id == 2 ? 2.0f : 1.0f);
  }
  EXPECT_EQ(frames3[0]->getReferenceCount(), 2u);  // retained by the animation
  animation->addFrame(nullptr, nullptr, 1);         // refused
  animation->addFrame(asFrame(original.get()), original.get(), -1);  // refused
  EXPECT_EQ(animation->getFrames().size(), 3u);
  animation->setRestoreOriginalFrame(true);

  auto* node = createAutoreleased<FrameNode>();
  scene->addChild(node);
  // Written directly and not through setDisplayFrame, so the original does not appear in the log
  // before the animation starts.
  node->current = asFrame(original.get());
  // Holds the action beyond its first run, because its reverse is made from it after the node has
  // finished with it.
  RefPtr<Animate> animate(Animate::create(animation));
  // The units add up to 1 + 2 + 1 = 4, so two loops of 4 × 0.05 s take 0.4 s, or 24 frames.
  EXPECT_FLOAT_EQ(animate->getDuration(), 0.05f * 4 * 2);
  node->runAction(animate.get());
  std::vector<std::pair<int, int>> changes;  // (frame number, frame id)
  for (int f = 1; f <= 30; ++f) {
    // Only the entries added by this step belong to frame f, so the log's length is taken first.
    const size_t before = node->shown.size();
    director()->stepFrame(kFrame);
    for (size_t i = before; i < node->shown.size(); ++i) changes.emplace_back(f, node->shown[i]);
  }
  // Frame 1 at 0 s, frame 2 at 0.05 s (3 frames), frame 3 at 0.15 s; the second loop 0.2 s later;
  // then the original comes back.
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {3, 2}, {9, 3}, {12, 1}, {15, 2}, {21, 3}, {24, 0}};
  EXPECT_EQ(changes, expected);

  // The first run put the original back, so the reverse finds it as the current frame and restores
  // it again. Both loops play backwards, and the closing 0 is the original.
  node->shown.clear();
  node->runAction(animate->reverse());
  frames(24);
  EXPECT_EQ(node->shown, (std::vector<int>{3, 2, 1, 3, 2, 1, 0}));
}

TEST_F(ActionTest, FollowKeepsTheFollowedNodeCentredWithinTheBoundary) {
  director()->setOpenGLView(HeadlessView::create(1024, 768));
  const Size win = director()->getWinSize();
  // The later positions are all worked out from this size, so the test stops if the view was not
  // taken up.
  ASSERT_EQ(win, Size(1024, 768));
  Node* world = Node::create();
  scene->addChild(world);
  Probe* ship = addProbe(world);
  ship->setPosition(win.width, win.height);
  world->runAction(Follow::create(ship));
  frames(1);
  // The world moves by half the window minus the ship's position: 512 - 1024 = -512 across and 384
  // - 768 = -384 up.
  EXPECT_EQ(world->getPosition(), Vec2(-win.width / 2, -win.height / 2));
  // Ends the unbounded follow, which would otherwise keep placing the world alongside the next
  // one.
  world->stopAllActions();

  // World of two screens by two: the view stops at its edges.
  world->runAction(Follow::create(ship, Rect(0, 0, win.width * 2, win.height * 2)));
  // Centring the ship would put the world at (502, 374) and show space beyond its lower left
  // corner, so it is held at (0, 0).
  ship->setPosition(10, 10);
  frames(1);
  EXPECT_EQ(world->getPosition(), Vec2(0, 0));
  // At the far corner centring asks for (-1536, -1152), but the world may only go as far as the
  // window's size minus its own: 1024 - 2048 = -1024 and 768 - 1536 = -768.
  ship->setPosition(win.width * 2, win.height * 2);
  frames(1);
  EXPECT_EQ(world->getPosition(), Vec2(-win.width, -win.height));
  ship->removeFromParent();  // the followed node leaves: the follow ends
  frames(1);
  EXPECT_EQ(world->numberOfRunningActions(), 0u);
}

TEST_F(ActionTest, ClonesAreIndependentAndUnstarted) {
  Probe* a = addProbe();
  Probe* b = addProbe();
  Sequence* seq = Sequence::create(MoveBy::create(0.5f, Vec2(10, 0)), RotateBy::create(0.5f, 90));
  a->runAction(seq);
  frames(15);
  // The clone is made while the original is halfway through its move, and it has to start from the
  // beginning on its new node.
  b->runAction(seq->clone());
  frames(45);
  EXPECT_EQ(a->getPosition(), Vec2(10, 0));
  EXPECT_FLOAT_EQ(a->getRotation(), 90);
  EXPECT_EQ(b->getPosition(), Vec2(10, 0));
  // By now a has had 60 frames and is done, while b has had 45: its move is complete and its
  // rotation is halfway, at 45 degrees. A clone that copied the original's progress would have
  // turned further.
  EXPECT_NEAR(b->getRotation(), 90 * 0.5f, 1e-3);
}

}  // namespace
}  // namespace kv::test
