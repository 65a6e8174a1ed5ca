/*
 * Checks how layers join touch and key dispatch and what a colour layer sends to the renderer.
 * Pads write their names into a log owned by the test, so after a tap or a queued key the log
 * shows who was asked and in what order. Registration is also read straight from the touch
 * dispatcher, as a layer registers when it is both enabled and running. The drawing test steps a
 * frame and inspects the recorded quad.
 */
#include "Core/Layer.h"
#include "Core/LayerColor.h"
#include "CoreTestSupport.h"
#include "Input/KeypadDispatcher.h"
#include "Input/Touch.h"
#include "Input/TouchDispatcher.h"
#include "LogCapture.h"

namespace {

using kv::test::CoreTest;

// Claims every touch and notes who was asked, in order.
class Pad : public kv::Layer {
 public:
  // The log is borrowed, so it must outlive any dispatch to the pad. `custom` selects the
  // self-registering override below.
  static Pad* create(std::vector<std::string>* log, std::string name, bool custom = false) {
    auto* p = kv::createAutoreleased<Pad>();
    p->m_log = log;
    p->m_name = std::move(name);
    p->m_custom = custom;
    p->setTouchMode(kv::TouchMode::OneByOne);
    return p;
  }
  // Like the game's dialogs: targeted at −z, swallowing.
  void registerWithTouchDispatcher() override {
    if (!m_custom) return kv::Layer::registerWithTouchDispatcher();
    // The priority comes from the z order at the moment of registering, and setTouchPriority plays
    // no part: z 129 gives −129.
    kv::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -getZOrder(), true);
  }
  bool onTouchBegan(kv::Touch*) override {
    m_log->push_back(m_name);
    // Declining lets the dispatcher go on to the next delegate, which is how one tap can log both
    // names in the order test.
    return false;
  }
  void keyBackClicked() override { m_log->push_back(m_name + " back"); }

 private:
  std::vector<std::string>* m_log = nullptr;
  std::string m_name;
  bool m_custom = false;
};

kv::TouchDispatcher* touches() { return kv::Director::getInstance()->getTouchDispatcher(); }

void tap() {
  kv::GLView* view = kv::Director::getInstance()->getOpenGLView();
  // Both calls use touch id 1, so the end belongs to the touch just begun.
  view->handleTouchBegan(1, 5, 5);
  view->handleTouchEnded(1, 5, 5);
  kv::Director::getInstance()->stepFrame(kv::test::kFrame);
}

// A layer registers before its children enter, so a child at the same priority is asked first.
TEST_F(CoreTest, ChildrenAtTheLayersPriorityAreAskedFirst) {
  kv::Scene* scene = runScene();
  std::vector<std::string> log;
  Pad* dialog = Pad::create(&log, "dialog", true);
  dialog->setTouchEnabled(true);
  Pad* button = Pad::create(&log, "button");
  // Equal to the dialog's −129, so only the order of registering can decide who is asked first.
  button->setTouchPriority(-129);
  button->setTouchEnabled(true);
  dialog->addChild(button);
  scene->addChild(dialog, 129);  // registers at −129, then the button at −129
  tap();
  EXPECT_EQ(log, (std::vector<std::string>{"button", "dialog"}));
}

TEST_F(CoreTest, TouchRegistrationFollowsRunningAndToggling) {
  kv::Scene* scene = runScene();
  std::vector<std::string> log;
  Pad* pad = Pad::create(&log, "pad");
  pad->setTouchEnabled(true);
  // Enabled but not yet in a running scene, so nothing is registered. The cast picks which of the
  // layer's two delegate interfaces is looked up.
  EXPECT_FALSE(touches()->isRegistered(static_cast<kv::TargetedTouchDelegate*>(pad)));
  scene->addChild(pad);
  EXPECT_TRUE(touches()->isRegistered(static_cast<kv::TargetedTouchDelegate*>(pad)));
  pad->setTouchEnabled(false);  // while running: at once
  EXPECT_FALSE(touches()->isRegistered(static_cast<kv::TargetedTouchDelegate*>(pad)));
  pad->setTouchEnabled(true);
  pad->setTouchMode(kv::TouchMode::AllAtOnce);  // re-registers in the new mode
  EXPECT_FALSE(touches()->isRegistered(static_cast<kv::TargetedTouchDelegate*>(pad)));
  EXPECT_TRUE(touches()->isRegistered(static_cast<kv::StandardTouchDelegate*>(pad)));
  // Back to the targeted mode, so that the last targeted check below tests the removal and not the
  // mode.
  pad->setTouchMode(kv::TouchMode::OneByOne);
  // A game override that registers itself is still removed on exit.
  Pad* custom = Pad::create(&log, "custom", true);
  custom->setTouchEnabled(true);
  scene->addChild(custom);
  EXPECT_TRUE(touches()->isRegistered(static_cast<kv::TargetedTouchDelegate*>(custom)));
  custom->removeFromParent();
  pad->removeFromParent();
  EXPECT_FALSE(touches()->isRegistered(static_cast<kv::TargetedTouchDelegate*>(custom)));
  EXPECT_FALSE(touches()->isRegistered(static_cast<kv::TargetedTouchDelegate*>(pad)));
  tap();
  EXPECT_TRUE(log.empty());
}

TEST_F(CoreTest, KeypadFollowsRunningAndToggling) {
  kv::Scene* scene = runScene();
  std::vector<std::string> log;
  Pad* pad = Pad::create(&log, "pad");
  pad->setKeypadEnabled(true);
  scene->addChild(pad);
  // Three keys are sent: one while enabled and running, one while disabled, one enabled but out of
  // the scene. Only the first may reach the log.
  director()->getKeypadDispatcher()->queueKey(kv::KeypadKey::Back);
  step();
  pad->setKeypadEnabled(false);
  director()->getKeypadDispatcher()->queueKey(kv::KeypadKey::Back);
  step();
  pad->setKeypadEnabled(true);
  pad->removeFromParent();
  director()->getKeypadDispatcher()->queueKey(kv::KeypadKey::Back);
  step();
  EXPECT_EQ(log, (std::vector<std::string>{"pad back"}));
}

// Colour layers draw one untextured quad with their displayed colour, covering their size.
TEST_F(CoreTest, LayerColorDrawsItsDisplayedColour) {
  kv::Scene* scene = runScene();
  kv::Node* parent = kv::Node::create();
  parent->setCascadeOpacityEnabled(true);
  parent->setOpacity(128);
  parent->setPosition(10, 20);
  scene->addChild(parent);
  kv::LayerColor* layer = kv::LayerColor::create(kv::Color4B(0, 0, 0, 200), 300, 50);
  parent->addChild(layer);
  step();
  ASSERT_EQ(renderer()->draws().size(), 1u);
  const auto& d = renderer()->draws()[0];
  EXPECT_EQ(d.texture, 0u);
  EXPECT_EQ(d.program, kv::programId(kv::StandardProgram::PositionColor));
  EXPECT_EQ(d.blend, kv::BlendFunc::alphaNonPremultiplied());
  // Own alpha 200 under a parent at 128: 200 × 128 / 255 ≈ 100.4, stored as 100.
  EXPECT_EQ(d.quads[0].bl.color.a, 100);
  // The parent's position (10, 20) is already in the vertices: right edge 10 + 300 = 310, top 20 +
  // 50 = 70.
  EXPECT_EQ(d.quads[0].bl.x, 10);
  EXPECT_EQ(d.quads[0].tr.x, 310);
  EXPECT_EQ(d.quads[0].tr.y, 70);
  EXPECT_EQ(renderer()->getLastFrameDrawCalls(), 1u);
  // Invalid blend factors are refused.
  kv::test::LogCapture refusals;
  layer->setBlendFunc({0xBEEF, 1});
  EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Assert, "invalid factors 0xbeef"));
  EXPECT_EQ(layer->getBlendFunc(), kv::BlendFunc::alphaNonPremultiplied());
}

}  // namespace
