// Scroll views: dragging, deceleration and bounce frame by frame, limits, directions, zoom,
// animated offsets, touch claiming and clipping through the renderer's scissor.

#include <cmath>

#include "Sprites/Sprite.h"
#include "UI/ControlButton.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"
#include "UI/ScrollView.h"
#include "UITestSupport.h"

namespace kv::test {
namespace {

using kv::Vec2;

struct ScrollLog : kv::ScrollViewDelegate {
  void scrollViewDidScroll(kv::ScrollView* view) override { offsets.push_back(view->getContentOffset()); }
  void scrollViewDidZoom(kv::ScrollView*) override { ++zooms; }
  std::vector<Vec2> offsets;
  int zooms = 0;
};

class ScrollViewTest : public UITest {
 protected:
  // A 200 × 200 view at (100, 100) on content 200 × 1000: offsets run from (0, −800) to (0, 0).
  void SetUp() override {
    UITest::SetUp();
    view = kv::ScrollView::create({200, 200});
    view->setContentSize({200, 1000});
    view->setDirection(kv::ScrollViewDirection::Vertical);
    view->setPosition(100, 100);
    scene->addChild(view);
  }
  // Drags from (200, 200) by the given steps (the first move only crosses the threshold).
  void drag(std::initializer_list<float> dys) {
    float y = 200;
    down({200, y});
    y += 10;
    move({200, y});
    for (float dy : dys) move({200, y += dy});
    up({200, y});
  }
  std::vector<Vec2> glide(int frames) {
    std::vector<Vec2> out;
    for (int i = 0; i < frames; ++i) {
      step();
      out.push_back(view->getContentOffset());
    }
    return out;
  }
  kv::ScrollView* view = nullptr;
};

TEST_F(ScrollViewTest, DragMovesTheContentOnceItPassesTheThreshold) {
  view->setContentOffset({0, -400});
  down({200, 200});
  move({200, 205});  // under the threshold: nothing moves
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
  EXPECT_FALSE(view->isTouchMoved());
  move({200, 210});  // crosses it: the drag starts without a jump
  EXPECT_TRUE(view->isTouchMoved());
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
  move({230, 250});  // vertical only
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -360));
  cancel({230, 250});
}

TEST_F(ScrollViewTest, ReleaseGlidesAndSlowsDownTheSameWayEveryTime) {
  auto run = [&] {
    view->setContentOffset({0, -600});
    drag({20, 20});  // last step 20 points
    return glide(200);
  };
  const std::vector<Vec2> first = run();
  EXPECT_EQ(first, run());
  // Each frame's step is 0.95 of the last one until it drops under a point per frame.
  float previous = first[1].y - first[0].y;
  EXPECT_NEAR(previous, 20 * 0.95f * 0.95f, 1e-3f);
  for (size_t i = 2; i < first.size() && std::fabs(previous * 0.95f) > 1; ++i) {
    const float stepY = first[i].y - first[i - 1].y;
    EXPECT_NEAR(stepY, previous * 0.95f, 1e-3f) << "frame " << i;
    previous = stepY;
  }
  EXPECT_GT(first.back().y, -600 + 40 + 20 * 5);  // it glided well past the release point
  EXPECT_FALSE(view->isDecelerating());
  EXPECT_EQ(first.back(), first[first.size() - 2]);  // and came to rest
}

TEST_F(ScrollViewTest, PastTheEdgeItBouncesBackExactlyToTheLimit) {
  view->setContentOffset({0, 0});  // at the maximum already
  drag({50});
  EXPECT_GE(view->getContentOffset().y, 50);  // dragged past the edge
  const std::vector<Vec2> after = glide(30);
  EXPECT_EQ(after.back(), Vec2(0, 0));
  for (const Vec2& p : after) EXPECT_GE(p.y, 0);

  // The other end, by gliding into it.
  view->setContentOffset({0, -700});
  drag({-40, -40});
  const std::vector<Vec2> back = glide(120);
  EXPECT_EQ(back.back(), Vec2(0, -800));
}

TEST_F(ScrollViewTest, WithoutBounceTheOffsetNeverLeavesTheLimits) {
  view->setBounceable(false);
  view->setContentOffset({0, 300});
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  drag({50, 50});
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 0));
  for (const Vec2& p : glide(60)) EXPECT_EQ(p, Vec2(0, 0));
}

TEST_F(ScrollViewTest, AnAxisWhoseContentFitsNeverScrolls) {
  view->setDirection(kv::ScrollViewDirection::Both);
  view->setContentSize({150, 120});  // fits both ways: the content's top stays at the view's top
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 80));
  down({200, 200});
  move({220, 220});
  move({260, 150});
  up({260, 150});
  glide(30);
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 80));
  view->setContentOffset({-50, -50});
  EXPECT_EQ(view->getContentOffset(), Vec2(0, 80));
}

TEST_F(ScrollViewTest, AnimatedOffsetArrivesAfterTheBounceTime) {
  ScrollLog log;
  view->setDelegate(&log);
  view->setContentOffset({0, -300}, true);
  step(8);
  EXPECT_TRUE(view->isAnimating());
  EXPECT_GT(view->getContentOffset().y, -300);
  step();  // 9 frames = 0.15 s
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -300));
  EXPECT_FALSE(view->isAnimating());
  EXPECT_EQ(log.offsets.size(), 9u);
  // A new drag stops an animation where it is.
  view->setContentOffset({0, -700}, true);
  step(3);
  down({200, 200});
  const Vec2 held = view->getContentOffset();
  step(10);
  EXPECT_EQ(view->getContentOffset(), held);
  up({200, 200});
  view->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, ZoomStaysWithinItsLimits) {
  ScrollLog log;
  view->setDelegate(&log);
  view->setDirection(kv::ScrollViewDirection::Both);
  view->setContentSize({1000, 1000});
  LogCapture logs;
  view->setMaxScale(2);
  view->setMinScale(0.5f);
  view->setMinScale(-1);
  view->setMaxScale(NAN);
  EXPECT_FLOAT_EQ(view->getMinScale(), 0.5f);
  EXPECT_FLOAT_EQ(view->getMaxScale(), 2);
  view->setZoomScale(5);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
  view->setZoomScale(0.1f);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
  view->setZoomScale(NAN);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 0.5f);
  EXPECT_TRUE(logs.contains("refused"));
  EXPECT_EQ(log.zooms, 2);

  // A pinch from 100 to 150 points apart zooms by 1.5, clamped at the maximum.
  view->setZoomScale(1);
  down({150, 200}, 1);
  down({250, 200}, 2);
  move({275, 200}, 2);
  move({300, 200}, 2);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 1.5f);
  move({400, 200}, 2);
  EXPECT_FLOAT_EQ(view->getZoomScale(), 2);
  up({400, 200}, 2);
  up({150, 200}, 1);

  // Fixed zoom (minimum = maximum) in either order of the calls.
  for (bool minFirst : {true, false}) {
    view->setMinScale(1);
    view->setMaxScale(1);
    view->setZoomScale(1);
    if (minFirst) view->setMinScale(1.2f);
    view->setMaxScale(1.2f);
    if (!minFirst) view->setMinScale(1.2f);
    view->setZoomScale(1.5f);
    EXPECT_FLOAT_EQ(view->getZoomScale(), 1.2f);
    EXPECT_FLOAT_EQ(view->getMinScale(), 1.2f);
  }
  view->setDelegate(nullptr);
}

TEST_F(ScrollViewTest, ClaimsTouchesInsideTheViewWithoutSwallowing) {
  Witness behind(10);
  tap({200, 200});
  EXPECT_EQ(behind.began, 1);
  EXPECT_EQ(behind.ended, 1);
  view->setContentOffset({0, -400});
  down({200, 50});  // outside the view: not claimed, so no drag
  move({200, 100});
  move({200, 150});
  up({200, 150});
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
  view->setVisible(false);
  drag({30});
  EXPECT_EQ(view->getContentOffset(), Vec2(0, -400));
}

TEST_F(ScrollViewTest, WidgetsScrolledOutOfSightTakeNoTouches) {
  struct Target : kv::Ref {
    void onItem(kv::Ref*) { ++items; }
    void onButton(kv::Ref*, uint32_t) { ++buttons; }
    bool init() { return true; }
    int items = 0, buttons = 0;
  };
  kv::RefPtr<Target> target(kv::createAutoreleased<Target>());
  // Content y 0…1000; the view shows 800…1000 at the start (offset −800).
  view->setContentOffset({0, -800});
  kv::MenuItem* item = kv::MenuItem::create(target.get(), menu_selector(Target::onItem));
  item->setContentSize({50, 50});
  item->setPosition(100, 900);  // on screen at (200, 200)
  kv::Menu* menu = kv::Menu::create(item);
  view->getContainer()->addChild(menu);
  kv::ControlButton* button = kv::ControlButton::create();
  button->setPreferredSize({50, 50});
  button->setPosition(100, 700);  // below the view: on screen at (200, 0)
  button->addTargetWithActionForControlEvents(target.get(), cccontrol_selector(Target::onButton),
                                              kv::ControlEvent::TouchUpInside);
  view->getContainer()->addChild(button);
  tap({200, 200});
  tap({200, 0});
  EXPECT_EQ(target->items, 1);
  EXPECT_EQ(target->buttons, 0) << "the button is scrolled out of the view";
  view->setContentOffset({0, -600});  // now the button shows at (200, 200) and the item above the view
  tap({200, 200});
  tap({200, 400});
  EXPECT_EQ(target->items, 1);
  EXPECT_EQ(target->buttons, 1);
  view->setClippingToBounds(false);  // nothing hidden any more
  tap({200, 400});
  EXPECT_EQ(target->items, 2);
}

TEST_F(ScrollViewTest, ClipsToTheViewRectangleInWorldSpace) {
  auto scissorOfChild = [&] {
    step();
    for (const auto& d : renderer()->draws()) {
      if (d.scissorEnabled) return d.scissor;
    }
    return kv::Rect(-1, -1, -1, -1);
  };
  view->getContainer()->addChild(kv::Sprite::createWithTexture(texture(8, 8)));
  EXPECT_EQ(scissorOfChild(), kv::Rect(100, 100, 200, 200));

  // Nested: an outer clipping view intersects with the inner one.
  view->removeFromParentAndCleanup(false);
  kv::ScrollView* outer = kv::ScrollView::create({250, 250});
  outer->getContainer()->addChild(view);
  scene->addChild(outer);
  EXPECT_EQ(scissorOfChild(), kv::Rect(100, 100, 150, 150));

  // Scaled and mirrored ancestors: the size is scaled and kept positive.
  outer->setClippingToBounds(false);
  outer->removeFromParentAndCleanup(false);
  kv::Node* holder = kv::Node::create();
  holder->addChild(outer);
  scene->addChild(holder);
  holder->setScaleX(-1);
  holder->setScaleY(2);
  holder->setPosition(800, 0);
  EXPECT_EQ(view->getViewRectInWorld(), kv::Rect(500, 200, 200, 400));
  EXPECT_EQ(scissorOfChild(), kv::Rect(500, 200, 200, 400));

  view->setClippingToBounds(false);
  step();
  for (const auto& d : renderer()->draws()) EXPECT_FALSE(d.scissorEnabled);
}

}  // namespace
}  // namespace kv::test
