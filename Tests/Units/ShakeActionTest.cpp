// The map shake: the jitter stays within its strength times the progress, draws from the game's
// generator, and leaves the node exactly where it began.

#include "Units/ShakeAction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Base/Random.h"
#include "Core/Scene.h"
#include "SceneFixture.h"

namespace kv::test {
namespace {

// Away from the origin, so an action that put the node back at (0, 0) instead of its own start
// would fail.
const kv::Vec2 kStart(100, 50);

class ShakeActionTest : public SceneTest {
 protected:
  void SetUp() override {
    SceneTest::SetUp();
    // A fixed seed repeats the same jitter on every run, so the half-strength checks cannot fail
    // by chance.
    kv::seedRandom(7);
    kv::Scene* scene = runScene();  // steps a frame, which drains the pool: create after it
    m_node = kv::Node::create();
    m_node->setPosition(kStart);
    scene->addChild(m_node);
  }

  kv::Node* m_node = nullptr;
};

TEST_F(ShakeActionTest, AShakeStaysWithinItsStrengthTimesItsProgressAndEndsWhereItBegan) {
  const struct { float strengthX, strengthY; } cases[] = {{10, 10}, {10, 0}, {2, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.strengthX << " x " << c.strengthY);
    m_node->runAction(CShakeAction::createWithStrength(1.0f, c.strengthX, c.strengthY));
    float largestX = 0, largestY = 0;
    // One second is 60 frames. At frame 30 a strength of 10 allows 5 points either way; the loop
    // stops at 59 because frame 60 ends the action.
    for (int frame = 1; frame < 60; ++frame) {
      step();
      const float t = frame / 60.0f;
      const kv::Vec2 offset = m_node->getPosition() - kStart;
      ASSERT_LE(std::fabs(offset.x), c.strengthX * t + 1e-4) << "frame " << frame;
      ASSERT_LE(std::fabs(offset.y), c.strengthY * t + 1e-4) << "frame " << frame;
      largestX = std::max(largestX, std::fabs(offset.x));
      largestY = std::max(largestY, std::fabs(offset.y));
    }
    // It did shake, nearly as far as it may.
    EXPECT_GT(largestX, c.strengthX / 2);
    // Not a strict comparison, because the second case has no vertical strength: 0 >= 0 holds
    // where 0 > 0 would fail.
    EXPECT_GE(largestY, c.strengthY / 2);
    step();
    EXPECT_EQ(m_node->numberOfRunningActions(), 0u);
    EXPECT_EQ(m_node->getPosition(), kStart);
  }
}

TEST_F(ShakeActionTest, StoppingEarlyPutsTheNodeBack) {
  kv::Action* shake = m_node->runAction(CShakeAction::create(2.0f, 10));
  step(30);
  ASSERT_NE(m_node->getPosition(), kStart);
  // No frame runs between this call and the check, so stopping must itself restore the position.
  m_node->stopAction(shake);
  EXPECT_EQ(m_node->getPosition(), kStart);
}

TEST_F(ShakeActionTest, EveryStepTakesTwoFreshDrawsFromTheGamesGenerator) {
  // A copy, so drawing from it predicts the game's generator without advancing it. The first draw
  // is for x, the second for y: u = 0.75 gives 5 points, times 1/60 on the first frame.
  kv::Random48 expected = kv::gameRandom();
  m_node->runAction(CShakeAction::create(1.0f, 10));
  step();
  const float u = static_cast<float>(expected.nextDouble());
  const float v = static_cast<float>(expected.nextDouble());
  const float t = 1 / 60.0f;
  EXPECT_NEAR(m_node->getPosition().x, kStart.x + (u * 20 - 10) * t, 1e-4);
  EXPECT_NEAR(m_node->getPosition().y, kStart.y + (v * 20 - 10) * t, 1e-4);
  step(29);
  for (int i = 0; i < 2 * 29; ++i) expected.nextDouble();
  EXPECT_EQ(kv::gameRandom().state(), expected.state());
}

}  // namespace
}  // namespace kv::test
