// Progress timers: which part of the picture a radial sweep and a bar show, texture coordinates,
// colour, and the progress actions driving them.

#include <cmath>

#include "Actions/ProgressActions.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "UITestSupport.h"

namespace kv::test {
namespace {

using kv::Vec2;

// Checks the quads a progress timer builds from a 100 × 100 sprite, where a percentage of an axis
// is the same number of points. The radial test measures the shape as a whole with area and
// covers, while the bar test expects one quad and reads its corners. Other tests put the timer in
// a scene to check the recorded draw and the actions. The fixture keeps the sprite of the latest
// timer() call, so a test can change it afterwards.
constexpr double kPi = 3.14159265358979323846;

double cross(Vec2 a, Vec2 b, Vec2 c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

// Triangles of the quads (tl, bl, tr) and (tr, bl, br), as the renderer draws them.
bool covers(const std::vector<kv::Quad>& quads, Vec2 p) {
  // A point is outside when it lies left of one side and right of another, so either winding
  // works; a point on an edge counts as inside.
  auto inTriangle = [&](const kv::V3F_C4B_T2F& a, const kv::V3F_C4B_T2F& b,
                        const kv::V3F_C4B_T2F& c) {
    const Vec2 A(a.x, a.y), B(b.x, b.y), C(c.x, c.y);
    const double d1 = cross(A, B, p), d2 = cross(B, C, p), d3 = cross(C, A, p);
    const bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
    // A triangle collapsed to one point gives three zero products for every p, which would pass as
    // inside, so triangles without area are ruled out.
    return !(neg && pos) && std::fabs(cross(A, B, C)) > 0;
  };
  for (const kv::Quad& q : quads) {
    if (inTriangle(q.tl, q.bl, q.tr) || inTriangle(q.tr, q.bl, q.br)) return true;
  }
  return false;
}

double area(const std::vector<kv::Quad>& quads) {
  double a = 0;
  for (const kv::Quad& q : quads) {
    a += std::fabs(cross({q.tl.x, q.tl.y}, {q.bl.x, q.bl.y}, {q.tr.x, q.tr.y})) / 2;
    a += std::fabs(cross({q.tr.x, q.tr.y}, {q.bl.x, q.bl.y}, {q.br.x, q.br.y})) / 2;
  }
  return a;
}

class ProgressTimerTest : public UITest {
 protected:
  kv::ProgressTimer* timer() {
    sprite = kv::Sprite::createWithTexture(texture(100, 100));
    return kv::ProgressTimer::create(sprite);
  }
  kv::Sprite* sprite = nullptr;
};

TEST_F(ProgressTimerTest, RadialSweepsClockwiseFromTwelveOClock) {
  // The sweep's edge at 30 % (108°) leaves the right side at y = 50 + 50·cot 108°.
  const double yHit = 50 + 50 * std::cos(108 * kPi / 180) / std::sin(108 * kPi / 180);
  const struct {
    float percentage;
    bool reverse;
    // At 30 % the shape is two triangles from the centre: 1250 up to the corner (100, 100), then
    // 25 × (100 − yHit) down the right side. With yHit near 33.75 that makes about 2906, and the
    // mirrored sweep covers the same area.
    double area;
  } cases[] = {
      {0, false, 0},
      {25, false, 2500},
      {30, false, 1250 + 25 * (100 - yHit)},
      {100, false, 10000},
      {30, true, 1250 + 25 * (100 - yHit)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percentage << "%" << (c.reverse ? " reversed" : ""));
    kv::ProgressTimer* t = timer();
    EXPECT_EQ(t->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(t->getContentSize(), kv::Size(100, 100));
    t->setReverseDirection(c.reverse);
    t->setPercentage(c.percentage);
    const std::vector<kv::Quad> quads = t->getQuads();
    EXPECT_NEAR(area(quads), c.area, 0.05);
    // Points 30 away from the centre, by their clock angle (clockwise from 12, or the mirror).
    const double sweep = 360.0 * c.percentage / 100;
    for (int deg = 0; deg < 360; deg += 3) {
      // At 30 % the sweep is 108°, itself a multiple of 3, so that sample lies right on the edge:
      // covers may count it in while deg < sweep says out. Samples on the edge and at 12 o'clock
      // are skipped.
      if (std::abs(deg - sweep) < 1.5 || deg < 1.5 || 360 - deg < 1.5) continue;
      const double a = deg * kPi / 180;
      const double x = (c.reverse ? -1 : 1) * std::sin(a) * 30;
      const Vec2 p(static_cast<float>(50 + x), static_cast<float>(50 + std::cos(a) * 30));
      EXPECT_EQ(covers(quads, p), deg < sweep) << "at " << deg << "°";
    }
  }
}

TEST_F(ProgressTimerTest, BarsFillAsTheMidpointAndChangeRateSay) {
  const struct {
    const char* what;
    // On an axis with rate 1 the shown extent equals the percentage and starts at midpoint × (100
    // − extent); with rate 0 the axis stays full. At 30 % a midpoint of 0.5 gives a start of 0.5 ×
    // 70 = 35, and a midpoint of 1 gives 70.
    Vec2 midpoint, rate;
    float percentage;
    kv::Rect shown;  // empty size = nothing drawn
  } cases[] = {
      {"from the bottom", {0.5f, 0}, {0, 1}, 30, {0, 0, 100, 30}},
      {"from the left", {0, 0.5f}, {1, 0}, 30, {0, 0, 30, 100}},
      {"from the right", {1, 0.5f}, {1, 0}, 30, {70, 0, 30, 100}},
      {"from the middle outwards", {0.5f, 0.5f}, {1, 0}, 30, {35, 0, 30, 100}},
      {"both axes", {0.5f, 0.5f}, {1, 1}, 50, {25, 25, 50, 50}},
      {"full", {0.5f, 0}, {0, 1}, 100, {0, 0, 100, 100}},
      {"empty", {0.5f, 0}, {0, 1}, 0, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    kv::ProgressTimer* t = timer();
    t->setType(kv::ProgressTimerType::Bar);
    t->setMidpoint(c.midpoint);
    t->setBarChangeRate(c.rate);
    t->setPercentage(c.percentage);
    const std::vector<kv::Quad>& quads = t->getQuads();
    if (c.shown.size.width == 0) {
      EXPECT_TRUE(quads.empty());
      continue;
    }
    ASSERT_EQ(quads.size(), 1u);
    const kv::Quad& q = quads[0];
    EXPECT_NEAR(q.bl.x, c.shown.getMinX(), 1e-4);
    EXPECT_NEAR(q.bl.y, c.shown.getMinY(), 1e-4);
    EXPECT_NEAR(q.tr.x, c.shown.getMaxX(), 1e-4);
    EXPECT_NEAR(q.tr.y, c.shown.getMaxY(), 1e-4);
    // Texture coordinates follow the positions: the shown part of the picture, not a squeeze.
    EXPECT_NEAR(q.bl.u, c.shown.getMinX() / 100, 1e-5);
    EXPECT_NEAR(q.tr.v, c.shown.getMaxY() / 100, 1e-5);
  }
}

TEST_F(ProgressTimerTest, UsesTheSpritesPictureAndTheTimersColour) {
  kv::ProgressTimer* t = timer();
  // The flip comes after the timer was created, so the timer has to follow its sprite's later
  // state.
  sprite->setFlipX(true);
  t->setType(kv::ProgressTimerType::Bar);
  t->setMidpoint({0, 0.5f});
  t->setBarChangeRate({1, 0});
  t->setPercentage(30);
  t->setOpacity(128);
  t->setColor({128, 128, 128});
  scene->addChild(t);
  step();
  ASSERT_EQ(renderer()->draws().size(), 1u);
  const kv::Quad& q = renderer()->draws()[0].quads[0];
  // Flipped: the left edge shows the picture's right edge.
  EXPECT_FLOAT_EQ(q.bl.u, 1);
  // The flipped u falls from 1 to 0 across the full width, so the bar's right end at 30 % has 1 −
  // 0.3 = 0.7.
  EXPECT_NEAR(q.br.u, 0.7f, 1e-5);
  EXPECT_EQ(q.bl.color, kv::Color4B(64, 64, 64, 128));  // premultiplied
  EXPECT_EQ(renderer()->draws()[0].texture, sprite->getTexture()->getName());
}

TEST_F(ProgressTimerTest, ProgressActionsDriveIt) {
  kv::ProgressTimer* t = timer();
  scene->addChild(t);
  t->runAction(kv::ProgressFromTo::create(0.5f, 0, 100));
  // The action lasts 0.5 s and takes 30 frames, 1/60 s each, so 15 of them reach halfway.
  step(15);
  EXPECT_NEAR(t->getPercentage(), 50, 1e-3);
  step(15);
  EXPECT_FLOAT_EQ(t->getPercentage(), 100);
  t->runAction(kv::ProgressTo::create(1, 40));
  step(60);
  EXPECT_FLOAT_EQ(t->getPercentage(), 40);
}

TEST_F(ProgressTimerTest, OutOfRangeValuesAreClampedOrIgnored) {
  LogCapture logs;
  kv::ProgressTimer* t = timer();
  t->setPercentage(150);
  EXPECT_FLOAT_EQ(t->getPercentage(), 100);
  t->setPercentage(-20);
  EXPECT_FLOAT_EQ(t->getPercentage(), 0);
  t->setPercentage(40);
  t->setPercentage(NAN);
  EXPECT_FLOAT_EQ(t->getPercentage(), 40);
  t->setMidpoint({NAN, 0});
  t->setMidpoint({2, -1});
  EXPECT_EQ(t->getMidpoint(), Vec2(1, 0));
  // Nothing in this test has set the rate before, so (1, 1) is the initial value the ignored call
  // leaves in place; clamping would have given (1, 0).
  t->setBarChangeRate({INFINITY, 0});
  EXPECT_EQ(t->getBarChangeRate(), Vec2(1, 1));
  EXPECT_EQ(kv::ProgressTimer::create(nullptr), nullptr);
  EXPECT_TRUE(logs.contains("ProgressTimer"));
}

}  // namespace
}  // namespace kv::test
