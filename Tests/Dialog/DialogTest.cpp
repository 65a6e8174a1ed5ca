// The shared dialogs headless: button layout for 0-4 configs, the confirm menu's buttons, tags,
// click and self-removal (also when the receiver drops the dialog's last holder), touches
// swallowed by dialogs and by LayerVoidTouch.
#include <gtest/gtest.h>

#include <vector>

#include "../App/AppTestSupport.h"
#include "Audio/NullAudioBackend.h"
#include "Common/SoundArchive.h"
#include "Core/Layer.h"
#include "Core/LayerColor.h"
#include "Core/Scene.h"
#include "Data/TextData.h"
#include "Dialog/LayerVoidTouch.h"
#include "Dialog/UIBaseDialog.h"
#include "Dialog/UIConfirmMenu.h"
#include "Input/TouchDispatcher.h"
#include "Sprites/Scale9Sprite.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace {

using kv::test::ShellTest;

// Gives each test a running scene in a headless 1136 x 640 view, with the sprite frames, sounds
// and texts the dialogs draw on already loaded. Tests add nodes to m_scene, advance frames with
// step and send touches through the real dispatcher.
class DialogTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    director()->setOpenGLView(kv::HeadlessView::create(1136, 640));
    kv::FileUtils::getInstance()->setSearchPaths({"iphone"});
    ASSERT_TRUE(kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("commonUI.plist"));
    SoundArchive::GetInstance()->Init();
    ASSERT_TRUE(TextData::GetInstance()->LoadData(-1));
    m_scene = kv::Scene::create();
    director()->runWithScene(m_scene);
    step();
  }

  // A whole tap (began, then ended a frame later) at a point in world points.
  static void tap(const kv::Vec2& point) {
    // Touches are queued, so a frame has to run after each phase for it to be delivered. Both
    // phases use touch id 1, which makes them one touch.
    kv::TouchDispatcher* touches = director()->getTouchDispatcher();
    touches->queueTouchEvent(kv::TouchPhase::Began, 1, point);
    step();
    touches->queueTouchEvent(kv::TouchPhase::Ended, 1, point);
    step();
  }

  static kv::Vec2 worldCentre(kv::Node* node) {
    // The centre is taken in the node's own space and converted, so the offsets of its parents are
    // accounted for.
    const kv::Size size = node->getContentSize();
    return node->convertToWorldSpace(kv::Vec2(size.width / 2, size.height / 2));
  }

  // A running total of click sounds sent to the null audio backend; compare the values before and
  // after an action.
  static size_t clicks() {
    size_t n = 0;
    for (const kv::AudioCall& call :
         kv::AudioEngine::getInstance()->getNullBackend()->callsOf(kv::AudioOp::PlayEffect))
      n += call.name == "sound/sound_sfx_click.mp3";
    return n;
  }

  // Not an owning pointer: the director keeps the running scene alive.
  kv::Scene* m_scene = nullptr;
};

// Counts the touches that reach it (a stand-in for the map under a dialog).
class TouchCounter : public kv::Layer {
 public:
  static TouchCounter* create() { return kv::createAutoreleased<TouchCounter>(); }
  bool init() override {
    if (!kv::Layer::init()) return false;
    setTouchMode(kv::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
  }
  // Counts only the start of a touch, so a whole tap adds one. Returning true claims the touch.
  bool onTouchBegan(kv::Touch*) override {
    ++touches;
    return true;
  }
  int touches = 0;
};

// Receives the confirm menu's result node.
class Receiver : public kv::Node {
 public:
  static Receiver* create() { return kv::createAutoreleased<Receiver>(); }
  // Records the tag of each result, or -1 for a null node. The tag is stored first because
  // removing dropOnResult may release the dialog whose callback is still running.
  void OnResult(kv::Node* result) {
    tags.push_back(result ? result->getTag() : -1);
    if (dropOnResult) dropOnResult->removeFromParent();
  }
  std::vector<int> tags;
  kv::Node* dropOnResult = nullptr;
};

TEST_F(DialogTest, ButtonsAreLaidOutForZeroToFourConfigs) {
  // Bar width 374 x 0.965 = 360.91; gap s = (360.91 - 3 x 112) / 4 = 6.2275.
  struct Case {
    int configs;
    // Expected x of each button's centre within the bar.
    std::vector<float> xs;
  };
  // The outer centres are s + 56 = 62.2275 and 360.91 - 62.2275 = 298.6825, and the middle one is
  // 360.91 / 2 = 180.455. Two buttons take the outer slots and leave the middle empty, while a
  // single button takes the middle.
  const Case cases[] = {
      {0, {}},
      {1, {180.455f}},
      {2, {62.2275f, 298.6825f}},
      {3, {62.2275f, 180.455f, 298.6825f}},
      {4, {62.2275f, 180.455f, 298.6825f}},  // the fourth is ignored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.configs) + " configs");
    UIBaseDialog* dialog = UIBaseDialog::create();
    // Tags count up from 10 so that the order can be checked below, and the second button has an
    // empty image name, which must not cost it its place or size.
    for (int i = 0; i < c.configs; ++i)
      dialog->AddButtonConfig({i % 3, i == 1 ? "" : "com_icon_ok.png", 10 + i});
    // The configs are added before the dialog enters the scene. Its z order of 7 comes back below
    // as touch priority -7 on each button.
    m_scene->addChild(dialog, 7);
    step();
    ASSERT_NE(dialog->GetButtonBar(), nullptr);
    EXPECT_FLOAT_EQ(dialog->GetButtonBar()->getContentSize().width, 360.91f);
    const auto& buttons = dialog->GetButtons();
    ASSERT_EQ(buttons.size(), c.xs.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
      EXPECT_NEAR(buttons[i]->getPosition().x, c.xs[i], 1e-3);
      EXPECT_FLOAT_EQ(buttons[i]->getPosition().y, 48);
      EXPECT_EQ(buttons[i]->getTag(), 10 + static_cast<int>(i));
      EXPECT_EQ(buttons[i]->getContentSize(), kv::Size(112, 96));
      EXPECT_EQ(buttons[i]->getTouchPriority(), -7);
    }
    // Clears the scene for the next case.
    dialog->removeFromParent();
  }
}

TEST_F(DialogTest, ConfirmMenuPassesTagZeroOrOneClicksAndRemovesItself) {
  struct Case {
    int type;
    // An index into GetButtons, not a tag.
    size_t pressed;  // which button
    int expectedTag;
  };
  const Case cases[] = {
      {UIConfirmMenu::kConfirm, 0, 0},  // OK
      {UIConfirmMenu::kConfirm, 1, 1},  // cancel
      {1, 0, 1},                        // a notice's only button acknowledges
      {7, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("type " + std::to_string(c.type) + ", button " + std::to_string(c.pressed));
    Receiver* receiver = Receiver::create();
    m_scene->addChild(receiver);
    // This reference keeps the dialog alive after it removes itself, so its parent can still be
    // read after the tap.
    kv::RefPtr<UIConfirmMenu> dialog(UIConfirmMenu::create(c.type, "Title", "Really?", receiver,
                                                           callfuncN_selector(Receiver::OnResult)));
    m_scene->addChild(dialog.get(), 3);
    step(30);  // past the pop-in
    const auto& buttons = dialog->GetButtons();
    ASSERT_EQ(buttons.size(), c.type == UIConfirmMenu::kConfirm ? 2u : 1u);
    // A notice's button carries tag 2 although its receiver is given 1, so the button's own tag is
    // not simply passed on.
    EXPECT_EQ(buttons[0]->getTag(), c.type == UIConfirmMenu::kConfirm ? 0 : 2);
    // The backend's record also holds the clicks of earlier cases, so only the difference counts.
    const size_t clicksBefore = clicks();

    tap(worldCentre(buttons[c.pressed]));
    EXPECT_EQ(receiver->tags, std::vector<int>{c.expectedTag});
    EXPECT_EQ(clicks(), clicksBefore + 1);
    EXPECT_EQ(dialog->getParent(), nullptr) << "the dialog removed itself";
    receiver->removeFromParent();
  }
}

TEST_F(DialogTest, ConfirmMenuSurvivesAReceiverThatDropsItsLastHolder) {
  // Static because a member of a local class cannot use an automatic variable of the enclosing
  // function.
  static int destroyed = 0;
  class CountedMenu : public UIConfirmMenu {
   public:
    ~CountedMenu() override { ++destroyed; }
  };
  Receiver* receiver = Receiver::create();
  m_scene->addChild(receiver);
  kv::Layer* holder = kv::Layer::create();  // the only owner of the dialog
  m_scene->addChild(holder, 2);
  auto* dialog = kv::createAutoreleased<CountedMenu>(1, "", "gone", receiver,
                                                     callfuncN_selector(Receiver::OnResult));
  holder->addChild(dialog, 3);
  // The callback will remove the holder, and the dialog with it, while the dialog is still
  // handling its button.
  receiver->dropOnResult = holder;
  step(30);
  // Taken before the tap, since the dialog may no longer exist afterwards.
  const kv::Vec2 ok = worldCentre(dialog->GetButtons()[0]);
  tap(ok);
  // Releases references still waiting in the pool, so that the destructor has run before it is
  // counted.
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(receiver->tags, std::vector<int>{1});
  EXPECT_EQ(destroyed, 1) << "destroyed once, after its callback returned";
}

TEST_F(DialogTest, DialogSwallowsTouchesOutsideItsButtonsAndDisabledButtonsDoNothing) {
  TouchCounter* map = TouchCounter::create();
  m_scene->addChild(map, 0);
  // Shows that this point reaches the map while nothing covers it; without that, an unchanged
  // count under the dialog would prove nothing.
  tap(kv::Vec2(20, 20));
  ASSERT_EQ(map->touches, 1);

  Receiver* receiver = Receiver::create();
  m_scene->addChild(receiver);
  UIConfirmMenu* dialog = UIConfirmMenu::create(UIConfirmMenu::kConfirm, "", "?", receiver,
                                                callfuncN_selector(Receiver::OnResult));
  m_scene->addChild(dialog, 1);
  step(30);
  tap(kv::Vec2(20, 20));  // outside the board
  // The board's centre is no button either, so this tap must neither answer the dialog nor reach
  // the map.
  tap(worldCentre(dialog->GetBoard()));
  EXPECT_EQ(map->touches, 1);

  // A disabled button gives no result and does not close the dialog, yet the touch must still not
  // fall through to the map.
  dialog->SetButtonEnable(false);
  tap(worldCentre(dialog->GetButtons()[0]));
  EXPECT_TRUE(receiver->tags.empty());
  EXPECT_EQ(map->touches, 1);
  EXPECT_EQ(dialog->getParent(), m_scene);
}

TEST_F(DialogTest, DialogWithoutButtonsStaysUntilItsOwnerRemovesIt) {
  UIBaseDialog* dialog = UIBaseDialog::create(kv::Size(300, 200));
  m_scene->addChild(dialog, 1);
  step();
  EXPECT_TRUE(dialog->GetButtons().empty());
  EXPECT_EQ(dialog->GetBoard()->getContentSize(), kv::Size(300, 200));
  // The bar exists even without buttons, and tapping it must not close the dialog.
  tap(worldCentre(dialog->GetButtonBar()));
  EXPECT_EQ(dialog->getParent(), m_scene);
  kv::Node* extra = kv::Node::create();
  dialog->AddToBoard(extra, 4);
  // The node goes under the board, not directly under the dialog.
  EXPECT_EQ(extra->getParent(), dialog->GetBoard());
}

TEST_F(DialogTest, LayerVoidTouchBlocksEveryTouchAndShowsWhatItWasGiven) {
  TouchCounter* map = TouchCounter::create();
  m_scene->addChild(map, 0);

  LayerVoidTouch* clear = LayerVoidTouch::create();
  // Fully transparent and without text, to show that blocking does not depend on anything being
  // visible.
  clear->SetColor(kv::Color4B(0, 0, 0, 0));
  clear->SetString("");
  m_scene->addChild(clear, 130);
  step();
  tap(kv::Vec2(20, 20));
  // Close to the corner opposite the first tap, so the blocker has to cover more than one side of
  // the 1136 x 640 view.
  tap(kv::Vec2(1100, 600));
  EXPECT_EQ(map->touches, 0) << "nothing reaches the map";
  // An empty string creates no label, which leaves the colour layer as the one child.
  ASSERT_EQ(clear->getChildren().size(), 1u);
  auto* colour = dynamic_cast<kv::LayerColor*>(clear->getChildren()[0]);
  ASSERT_NE(colour, nullptr);
  EXPECT_EQ(colour->getOpacity(), 0);
  clear->removeFromParent();
  tap(kv::Vec2(20, 20));
  EXPECT_EQ(map->touches, 1) << "the map gets touches again once the blocker is gone";

  LayerVoidTouch* pending = LayerVoidTouch::create();  // defaults: dimmed, text 2243
  m_scene->addChild(pending, 130);
  step();
  // With the defaults the colour layer comes first and the label second, and the checks below rely
  // on that order.
  ASSERT_EQ(pending->getChildren().size(), 2u);
  // 180 of 255 dims the scene below without hiding it.
  EXPECT_EQ(pending->getChildren()[0]->getOpacity(), 180);
  auto* label = dynamic_cast<kv::LabelTTF*>(pending->getChildren()[1]);
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getString(), TextData::GetString(2243));
}

}  // namespace
