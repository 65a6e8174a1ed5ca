// The tutorial's hint box and the ray-to-edge point its arrow stands on.

#include <vector>

#include <gtest/gtest.h>

#include "BattleSceneSupport.h"
#include "Core/Scene.h"
#include "Script/LineCrossQuad.h"
#include "Script/TutorialTextBox.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"

namespace {

TEST(LineCrossQuadTest, ARayFromTheCentreLeavesTheRectangleWhereTheTableSays) {
  struct Case {
    float angle;
    kv::Vec2 expected;
  };
  const std::vector<Case> cases = {
      {0, {50, 0}},    {90, {0, 25}},
      {180, {-50, 0}}, {-90, {0, -25}},
      {45, {25, 25}},  {30.5f, {43.30f, 25}},
      {360, {50, 0}},  {-450, {0, -25}},
      {270, {0, -25}}, {1e30f, {50, 0}} /* whole degrees of a huge angle stay finite */,
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const kv::Vec2 p = LineCrossQuad(c.angle, kv::Size(100, 50));
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    if (c.angle < 1e29f) {
      EXPECT_NEAR(p.x, c.expected.x, 0.01f);
      EXPECT_NEAR(p.y, c.expected.y, 0.01f);
    }
  }
}

class HintBoxTest : public kv::test::BattleTest {};

TEST_F(HintBoxTest, AfterSetPositionByArrowTheArrowsTipIsOnThePointAtEveryArrowAngle) {
  kv::Scene* scene = runScene();
  const kv::Vec2 target(300, 200);
  for (float angle : {0.0f, 90.0f, 180.0f, 270.0f}) {
    SCOPED_TRACE(angle);
    TutorialTextBox* box = TutorialTextBox::create();
    scene->addChild(box);
    box->SetString("Tap here to build a ship");
    box->SetArrow(angle);
    const kv::Vec2 boardFromArrow = box->GetBoard()->getPosition() - box->GetArrow()->getPosition();
    box->SetPositionByArrow(target);
    // The tip is the middle of the arrow picture's bottom edge (it points down before turning).
    const kv::Size arrow = box->GetArrow()->getContentSize();
    const kv::Vec2 tip = box->GetArrow()->convertToWorldSpace(kv::Vec2(arrow.width / 2, 0));
    EXPECT_NEAR(tip.x, target.x, 0.01f);
    EXPECT_NEAR(tip.y, target.y, 0.01f);
    // The board keeps its place beside the arrow, on the side the angle names.
    const kv::Vec2 board = box->GetBoard()->getPosition() - box->GetArrow()->getPosition();
    EXPECT_NEAR(board.x, boardFromArrow.x, 0.01f);
    EXPECT_NEAR(board.y, boardFromArrow.y, 0.01f);
    const kv::Vec2 side = LineCrossQuad(angle + 90, kv::Size(1, 1));
    EXPECT_GE(-board.x * side.x + -board.y * side.y, 0) << "the arrow is on the far side";
    EXPECT_NEAR(box->GetArrow()->getRotation(), 180 - angle, 0.01f);
    box->removeFromParentAndCleanup(true);
  }
}

TEST_F(HintBoxTest, TheBoardIsTheLabelPlusThirtyPointsEachWay) {
  TutorialTextBox* box = TutorialTextBox::create();
  box->SetString("Select your frigate");
  const kv::Size label = box->GetLabelSize();
  EXPECT_GT(label.width, 0);
  EXPECT_EQ(box->GetBoard()->getContentSize(), kv::Size(label.width + 30, label.height + 30));
}

}  // namespace
