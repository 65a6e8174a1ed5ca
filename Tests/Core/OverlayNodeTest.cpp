// The director's overlay node (a program's own node over every scene) and its statistics display.

#include <string>
#include <vector>

#include "Core/Layer.h"
#include "Core/LayerColor.h"
#include "CoreTestSupport.h"
#include "Input/Touch.h"

namespace {

using kv::test::CoreTest;

// Notes its lifecycle, its updates and its touches in a shared log.
class NotingLayer : public kv::Layer {
 public:
  static NotingLayer* create(std::vector<std::string>* log, std::string name, int priority) {
    auto* layer = kv::createAutoreleased<NotingLayer>();
    layer->m_log = log;
    layer->m_name = std::move(name);
    layer->setTouchMode(kv::TouchMode::OneByOne);
    layer->setTouchPriority(priority);
    layer->setSwallowsTouches(false);
    layer->setTouchEnabled(true);
    return layer;
  }
  void onEnter() override {
    kv::Layer::onEnter();
    m_log->push_back(m_name + " enter");
    scheduleUpdate();
  }
  void onExit() override {
    m_log->push_back(m_name + " exit");
    kv::Layer::onExit();
  }
  void update(float) override { ++updates; }
  bool onTouchBegan(kv::Touch*) override {
    m_log->push_back(m_name + " touch");
    return true;
  }
  int updates = 0;

 private:
  std::vector<std::string>* m_log = nullptr;
  std::string m_name;
};

TEST_F(CoreTest, TheOverlayEntersOnceRunsEveryFrameAndOutlivesSceneChanges) {
  std::vector<std::string> log;
  runScene();
  kv::RefPtr<NotingLayer> overlay(NotingLayer::create(&log, "overlay", -130));
  director()->setOverlayNode(overlay.get());
  director()->setOverlayNode(overlay.get());  // the same node again: no second entry
  EXPECT_EQ(log, (std::vector<std::string>{"overlay enter"}));
  for (int i = 0; i < 3; ++i) {
    director()->replaceScene(kv::Scene::create());
    step();
  }
  step(2);
  EXPECT_EQ(log, (std::vector<std::string>{"overlay enter"}));
  EXPECT_EQ(overlay->updates, 5);
  EXPECT_TRUE(overlay->isRunning());
  EXPECT_EQ(director()->getOverlayNode(), overlay.get());

  director()->setOverlayNode(nullptr);
  EXPECT_EQ(log.back(), "overlay exit");
  step();
  EXPECT_EQ(overlay->updates, 5);  // cleaned up: its update never runs again
}

TEST_F(CoreTest, TheOverlayIsDrawnAfterTheSceneAndUnderTheNotificationNode) {
  kv::Scene* scene = runScene();
  scene->addChild(kv::LayerColor::create(kv::Color4B(10, 0, 0, 255), 10, 10));
  kv::RefPtr<kv::LayerColor> overlay(kv::LayerColor::create(kv::Color4B(20, 0, 0, 255), 10, 10));
  kv::LayerColor* notification = kv::LayerColor::create(kv::Color4B(30, 0, 0, 255), 10, 10);
  // Different blends keep the three quads in draws of their own.
  overlay->setBlendFunc(kv::BlendFunc::additive());
  director()->setOverlayNode(overlay.get());
  director()->setNotificationNode(notification);
  step();
  const auto& draws = renderer()->draws();
  ASSERT_EQ(draws.size(), 3u);
  EXPECT_EQ(draws[0].quads[0].bl.color.r, 10);
  EXPECT_EQ(draws[1].quads[0].bl.color.r, 20);
  EXPECT_EQ(draws[2].quads[0].bl.color.r, 30);
  director()->reset();  // drops both
  EXPECT_EQ(director()->getOverlayNode(), nullptr);
  EXPECT_FALSE(overlay->isRunning());
}

TEST_F(CoreTest, TheOverlaysTouchHandlersAreAskedInPriorityOrderWithTheScenes) {
  std::vector<std::string> log;
  kv::Scene* scene = runScene();
  scene->addChild(NotingLayer::create(&log, "menu", -128));
  scene->addChild(NotingLayer::create(&log, "map", 0));
  director()->setOverlayNode(NotingLayer::create(&log, "band", -138));
  step();
  log.clear();
  director()->getOpenGLView()->handleTouchBegan(1, 100, 100);
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"band touch", "menu touch", "map touch"}));
  director()->reset();  // the layers note their exits in the log, which goes with this test
}

TEST_F(CoreTest, TheStatisticsDisplayMeasuresTheFrameAndIsDrawnLast) {
  kv::Scene* scene = runScene();
  kv::Layer* layer = kv::Layer::create();
  layer->addChild(kv::LayerColor::create(kv::Color4B(10, 0, 0, 255), 10, 10));
  scene->addChild(layer);
  director()->setOverlayNode(kv::Node::create());
  step();
  EXPECT_FALSE(director()->isDisplayStats());
  EXPECT_EQ(director()->getFrameStats().nodes, 0u);  // off: nothing measured
  ASSERT_EQ(renderer()->draws().size(), 1u);

  director()->setDisplayStats(true);
  director()->stepFrame(1.0f / 30);
  const kv::Director::FrameStats& stats = director()->getFrameStats();
  EXPECT_NEAR(stats.frameSeconds, 1.0 / 30, 1e-7);
  EXPECT_EQ(stats.drawCalls, 1u);  // the scene's quad; the display does not count itself
  EXPECT_EQ(stats.nodes, 4u);      // scene, layer, colour layer, overlay
  const auto& draws = renderer()->draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws.back().program, kv::programId(kv::StandardProgram::PositionColor));
  EXPECT_GT(draws.back().quads.size(), 10u);  // the plate and the segments of the figures

  director()->setDisplayStats(false);
  step();
  EXPECT_EQ(renderer()->draws().size(), 1u);
}

}  // namespace
