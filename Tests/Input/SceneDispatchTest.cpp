// Dispatch through real layers and nodes in a running scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Director.h"
#include "Core/Layer.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Input/TouchDispatcher.h"

namespace {

using Log = std::vector<std::string>;

// Claims every touch at priority -z, swallowing, like the game's dialogs and their buttons.
struct Board : kv::Layer {
  static Board* create(Log* log, std::string name) {
    Board* b = kv::createAutoreleased<Board>();
    b->log = log;
    b->name = std::move(name);
    return b;
  }
  void registerWithTouchDispatcher() override {
    kv::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -getZOrder(), true);
  }
  bool onTouchBegan(kv::Touch*) override {
    log->push_back(name);
    return claims;
  }
  void onTouchEnded(kv::Touch*) override { log->push_back(name + " ended"); }
  Log* log = nullptr;
  std::string name;
  bool claims = true;
};

class SceneDispatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director()->reset();
    scene = kv::Scene::create();
    director()->runWithScene(scene);
    director()->stepFrame(0);
  }
  void TearDown() override { director()->reset(); }
  static kv::Director* director() { return kv::Director::getInstance(); }
  void tap() {
    director()->getTouchDispatcher()->queueTouchEvent(kv::TouchPhase::Began, 1, {5, 5});
    director()->getTouchDispatcher()->queueTouchEvent(kv::TouchPhase::Ended, 1, {5, 5});
    director()->stepFrame(1 / 60.0f);
  }
  kv::Scene* scene = nullptr;
};

TEST_F(SceneDispatchTest, ButtonsOfADialogAreAskedBeforeTheDialogAtTheSamePriority) {
  Log log;
  Board* map = Board::create(&log, "map");
  scene->addChild(map, 0);
  Board* dialog = Board::create(&log, "dialog");
  dialog->setZOrder(130);
  Board* button = Board::create(&log, "button");
  button->setZOrder(130);  // registers at the dialog's priority, after the dialog
  dialog->addChild(button);
  for (Board* b : {map, dialog, button}) b->setTouchEnabled(true);
  scene->addChild(dialog, 130);
  tap();
  EXPECT_EQ(log, (Log{"button", "button ended"}));
  log.clear();
  button->claims = false;
  tap();
  EXPECT_EQ(log, (Log{"button", "dialog", "dialog ended"}));
  log.clear();
  dialog->removeFromParentAndCleanup(true);  // leaves: its handlers go with it
  tap();
  EXPECT_EQ(log, (Log{"map", "map ended"}));
}

struct Listener : kv::Node {
  static Listener* create(Log* log, std::string name) {
    Listener* l = kv::createAutoreleased<Listener>();
    l->log = log;
    l->name = std::move(name);
    kv::NotificationCenter::getInstance()->addObserver(l, notification_selector(Listener::onDead), "UnitDead", nullptr);
    return l;
  }
  ~Listener() override { kv::NotificationCenter::getInstance()->removeAllObservers(this); }
  void onDead(kv::Ref*) {
    log->push_back(name);
    if (victim) victim->removeFromParentAndCleanup(true);
    if (removeSelf) removeFromParentAndCleanup(true);
  }
  Log* log = nullptr;
  std::string name;
  kv::Node* victim = nullptr;
  bool removeSelf = false;
};

TEST_F(SceneDispatchTest, ObserversRemovingNodesDuringAPost) {
  Log log;
  Listener* first = Listener::create(&log, "director");
  Listener* menu = Listener::create(&log, "menu");
  Listener* list = Listener::create(&log, "list");
  for (Listener* l : {first, menu, list}) scene->addChild(l);
  first->victim = menu;    // the first observer removes the node of a later one...
  first->removeSelf = true;  // ...and itself
  kv::NotificationCenter::getInstance()->postNotification("UnitDead", scene);
  // Removal with cleanup ends the menu's registration at once: it does not hear the rest of this
  // post, as its timers and actions would not fire later in the frame; the frame's end frees it.
  EXPECT_EQ(log, (Log{"director", "list"}));
  director()->stepFrame(1 / 60.0f);
  log.clear();
  kv::NotificationCenter::getInstance()->postNotification("UnitDead", scene);
  EXPECT_EQ(log, (Log{"list"}));
  scene->removeAllChildren();
  director()->stepFrame(1 / 60.0f);
  EXPECT_EQ(kv::NotificationCenter::getInstance()->observerCount(), 0u);
}

}  // namespace
