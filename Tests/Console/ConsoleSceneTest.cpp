// The console over the sample game's content, headless: the game's entries as a developer types
// them, the band's touches, keys and cursor, and the overlay layer over scene changes.

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Battle/GameScene.h"
#include "BattleSceneSupport.h"
#include "Common/Notifications.h"
#include "Console/ConsoleControllerBase.h"
#include "Console/ConsoleGameEntries.h"
#include "Console/ConsoleOverlayLayer.h"
#include "Console/ConsoleScreenView.h"
#include "ConsoleTestSupport.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Input/IMEDispatcher.h"
#include "LogCapture.h"
#include "Platform/Application.h"
#include "Platform/MessageBox.h"
#include "Script/CinemaScene.h"
#include "Sprites/Sprite.h"
#include "Text/LabelBMFont.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"

namespace {

using ConsoleLib::ConsoleActionData;
using ConsoleLib::ConsoleControllerBase;
using ConsoleLib::ConsoleDataManager;
using ConsoleLib::ConsoleOverlayLayer;
using ConsoleLib::ConsoleScreenView;

// Starts and ends with empty console singletons, over the built content.
class ConsoleSceneTest : public kv::test::BattleTest {
 protected:
  // The singletons outlive a single test, so whatever an earlier test registered is dropped before
  // the base fixture starts.
  void SetUp() override {
    ConsoleDataManager::Release();
    ConsoleLib::StringSimilarHelper::Release();
    kv::test::BattleTest::SetUp();
  }
  // The base fixture is taken down first and the singletons last, so that anything it still runs
  // finds them in place.
  void TearDown() override {
    kv::test::BattleTest::TearDown();
    ConsoleDataManager::Release();
    ConsoleLib::StringSimilarHelper::Release();
  }
  // Design points → the frame pixels the view takes (top-left origin); the fixture's design
  // area is its frame.
  static void touch(int phase, int id, kv::Vec2 at) {
    kv::GLView* view = director()->getOpenGLView();
    // Design y grows upwards and frame y downwards, hence the subtraction: in a frame 720 high,
    // design y 650 becomes 70.
    const float x = at.x, y = view->getFrameSize().height - at.y;
    switch (phase) {
      case 0: view->handleTouchBegan(id, x, y); break;
      case 1: view->handleTouchMoved(id, x, y); break;
      case 2: view->handleTouchEnded(id, x, y); break;
      default: view->handleTouchCancelled(id, x, y); break;
    }
  }
  // A frame is stepped after the press and after the lift, so each has been handled before the
  // caller checks the result. Finger 7 stays apart from the ids 1 to 3 that other tests track.
  static void tap(kv::Vec2 at) {
    touch(0, 7, at);
    step();
    touch(2, 7, at);
    step();
  }
  static kv::Vec2 buttonPoint(ConsoleOverlayLayer* overlay) {
    // The middle of the button is taken in its own coordinates and then converted, so the point
    // stays right wherever the button and its parents are placed.
    return overlay->GetButton()->convertToWorldSpace(
        kv::Vec2(overlay->GetButton()->getContentSize().width / 2,
                 overlay->GetButton()->getContentSize().height / 2));
  }
};

// A controller over the game's entries and a recording view, as the overlay wires them.
class GameEntriesTest : public ConsoleSceneTest {
 protected:
  // The entries are registered before the controller is initialised and given its view, so a line
  // typed by a test finds them from the start.
  void SetUp() override {
    ConsoleSceneTest::SetUp();
    ConsoleLib::RegisterConsoleGameEntries(ConsoleDataManager::GetSingleton());
    controller.Init();
    controller.SetView(&view);
  }
  // The controller is released while the registry still exists, because the base TearDown()
  // deletes the singletons.
  void TearDown() override {
    controller.Release();
    ConsoleSceneTest::TearDown();
  }
  // Types the line one character event at a time and then sends the event a line feed produces.
  // The result is that of the final event; what the characters returned is dropped.
  bool run(const std::string& line) {
    for (char c : line) send(0, c);
    return send(2);
  }
  // The kinds match those the band sends: 0 a character, 1 delete backward, 2 end of line, 3 to 6
  // left, right, up and down, and 7 for Tab or a tap. The character matters for kind 0 alone.
  bool send(int kind, char c = 0) {
    ConsoleActionData data;
    data.kind = kind;
    data.character = c;
    return controller.OnEvent(data);
  }
  // Declared before the controller, which keeps a pointer to it: members are destroyed in reverse
  // order, so the view outlives the controller.
  kv::test::RecordingConsoleView view;
  ConsoleControllerBase controller;
};

TEST_F(GameEntriesTest, RenderInfoSwitchesTheStatisticsDisplay) {
  // Values above zero switch the display on. "abc" counts as off because text without a number
  // reads as kNoInt, which is negative. The command still reports success for it.
  const std::vector<std::pair<std::string, bool>> cases = {
      {"1", true}, {"0", false}, {"7", true}, {"abc", false}, {"-3", false}};
  for (const auto& [value, on] : cases) {
    EXPECT_TRUE(run("renderInfo " + value));
    EXPECT_EQ(director()->isDisplayStats(), on) << value;
  }
}

// Counts the frames' update dt while the application loop runs.
class DtProbe : public kv::Node {
 public:
  void onEnter() override {
    kv::Node::onEnter();
    scheduleUpdate();
  }
  void update(float dt) override { dts.push_back(dt); }
  std::vector<float> dts;
};

class ProbeApplication : public kv::Application {
 public:
  // The launch work is passed in as a function, so a test can act at the moment the application
  // has started but before its first frame.
  explicit ProbeApplication(std::function<void()> launch) : m_launch(std::move(launch)) {}
  bool applicationDidFinishLaunching() override {
    m_launch();
    return true;
  }
  void applicationDidEnterBackground() override {}
  void applicationWillEnterForeground() override {}

 private:
  std::function<void()> m_launch;
};

TEST_F(GameEntriesTest, GameFpsSetsTheFrameIntervalOnlyForFiniteRatesFrom1To240) {
  // Each value leaves the interval at 1/60, though the line itself is accepted. "1e9" is read as a
  // float here, so it is far above 240 rather than 1. "nan" fails every ordered comparison, so a
  // check written as "reject if below 1 or above 240" would let it through.
  for (const char* bad : {"0", "-5", "abc", "1e9", "nan", "inf", "500", "0.5", "1.17549435e-38"}) {
    EXPECT_TRUE(run(std::string("gameFPS ") + bad));
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 60) << bad;
  }
  EXPECT_TRUE(run("gameFPS 240"));
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 240);
  EXPECT_TRUE(run("gameFPS 1"));
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0);

  // The loop steps every frame's updates with the new interval.
  kv::RefPtr<DtProbe> probe(kv::createAutoreleased<DtProbe>());
  kv::RefPtr<kv::HeadlessView> headless(kv::HeadlessView::create(1280, 720));
  // The limit ends the loop after four frames; without it app.run() would not return on its own.
  headless->setFrameLimit(4);
  director()->setOpenGLView(headless.get());
  ProbeApplication app([&] {
    // The rate is set before the scene runs, so that even the first recorded dt is 1/30.
    run("gameFPS 30");
    kv::Scene* scene = kv::Scene::create();
    scene->addChild(probe.get());
    director()->runWithScene(scene);
  });
  EXPECT_EQ(app.run(), 0);
  EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30);
  // An empty list would let the loop below pass without checking anything. The RefPtr keeps the
  // probe alive, so its list can still be read after the run.
  ASSERT_FALSE(probe->dts.empty());
  for (float dt : probe->dts) EXPECT_FLOAT_EQ(dt, 1.0f / 30);
}

TEST_F(GameEntriesTest, DumpLogsEveryNameInSlotOrderAsAnArgumentNeverAsTheFormat) {
  // If this name were used as the format string, its specifiers would read, and with %n write
  // through, arguments that were not passed.
  ConsoleDataManager::GetSingleton()->AddCVar("%s%n", 0, nullptr, "");
  kv::test::LogCapture log;
  EXPECT_TRUE(run("Dump"));
  const std::vector<std::string> expected = {
      "Found CVar : renderInfo", "Found CVar : gameFPS", "Found CVar : stage",
      "Found CVar : coin",       "Found CVar : exp",     "Found CVar : script",
      "Found CVar : %s%n",       "Found CCmd : Dump",    "Found CCmd : EXIT"};
  std::vector<std::string> found;
  for (const std::string& line : log.lines()) {
    // Everything in front of "Found " is cut off, so a prefix added by the log does not affect the
    // comparison.
    if (line.find("Found ") != std::string::npos) found.push_back(line.substr(line.find("Found ")));
  }
  // Variables are listed before commands. "%s%n" comes seventh because it was registered after the
  // game's six variables and took the next slot.
  EXPECT_EQ(found, expected);
}

TEST_F(GameEntriesTest, ExitEndsTheDirector) {
  EXPECT_FALSE(director()->hasEnded());
  EXPECT_TRUE(run("EXIT"));
  EXPECT_TRUE(director()->hasEnded());
}

TEST_F(GameEntriesTest, StageStartsABattleOfACatalogueStageOrATutorialMapOnTheNextFrame) {
  for (int stage : {1, -1, -2}) {
    SCOPED_TRACE(stage);
    kv::Scene* before = runScene();
    EXPECT_TRUE(run("stage " + std::to_string(stage)));
    EXPECT_TRUE(director()->hasPendingSceneChange());
    EXPECT_EQ(director()->getRunningScene(), before);  // until the replacement phase
    step();
    // Battle and cinema scenes are both looked up under this tag, so the cast is what tells which
    // of the two has started.
    auto* battle =
        dynamic_cast<GameScene*>(director()->getRunningScene()->getChildByTag(GameScene::kTag));
    ASSERT_NE(battle, nullptr);
  }
  kv::Scene* before = runScene();
  // -3 lies just past the two tutorial maps. "abc" and the overlong number both read as kNoInt,
  // which names no stage either.
  for (const char* unknown : {"stage 9999", "stage -3", "stage abc", "stage 99999999999"}) {
    EXPECT_TRUE(run(unknown));
    EXPECT_FALSE(director()->hasPendingSceneChange()) << unknown;
  }
  // One more frame passes, so a change that had been scheduled unnoticed would take effect before
  // the check.
  step();
  EXPECT_EQ(director()->getRunningScene(), before);
}

struct AmountCase {
  std::string value;
  int startTotal;
  int endTotal;
  bool notified;
};

// Amounts from -999 to 10000 are accepted, while -1000 and 20000 change nothing. The new total is
// then held between 0 and 2147483647: -999 from 100 gives 0, and 10000 on top of 2147483000 stops
// at the largest int instead of overflowing. A change of nothing, such as -5 from 0, posts no
// notification.
TEST_F(GameEntriesTest, CoinAndExpAddBoundedAmountsAndKeepTheTotalsWithinRange) {
  const std::vector<AmountCase> cases = {
      {"500", 0, 500, true},       {"10000", 0, 10000, true},
      {"20000", 0, 0, false},      {"-1000", 500, 500, false},
      {"-999", 100, 0, true},      {"-5", 0, 0, false},  // nothing to take
      {"2147483648", 0, 0, false}, {"99999999999", 0, 0, false},
      {"abc", 0, 0, false},        {"10000", 2147483000, 2147483647, true},
  };
  for (const char* entry : {"coin", "exp"}) {
    const bool coin = std::string(entry) == "coin";
    for (const AmountCase& c : cases) {
      SCOPED_TRACE(std::string(entry) + " " + c.value);
      GameData* data = GameData::GetInstance();
      if (coin) {
        // Adding the difference sets the wanted start total whatever the previous case left
        // behind. It happens before the observers are added, so nothing it might post ends up in
        // the recorded list.
        data->AddCoin(c.startTotal - data->GetCoin(), false);
      } else {
        data->AddExp(c.startTotal - data->GetExp(), false);
      }
      std::vector<std::string> posted;
      struct Observer : kv::Ref {
        bool init() { return true; }
        // Points to the list of the current case, so the observer must be unregistered before that
        // list goes out of scope.
        std::vector<std::string>* out = nullptr;
        void coin(kv::Ref*) { out->push_back("UpdateCoin"); }
        void buy(kv::Ref*) { out->push_back("UpdateBuyUnit"); }
        void exp(kv::Ref*) { out->push_back("UpdateExp"); }
        void wexp(kv::Ref*) { out->push_back("UpdateWExp"); }
      };
      kv::RefPtr<Observer> observer(kv::createAutoreleased<Observer>());
      observer->out = &posted;
      kv::NotificationCenter* center = kv::NotificationCenter::getInstance();
      center->addObserver(observer.get(), static_cast<kv::SEL_Notification>(&Observer::coin),
                          kNotificationUpdateCoin, nullptr);
      center->addObserver(observer.get(), static_cast<kv::SEL_Notification>(&Observer::buy),
                          kNotificationUpdateBuyUnit, nullptr);
      center->addObserver(observer.get(), static_cast<kv::SEL_Notification>(&Observer::exp),
                          kNotificationUpdateExp, nullptr);
      center->addObserver(observer.get(), static_cast<kv::SEL_Notification>(&Observer::wexp),
                          kNotificationUpdateWExp, nullptr);
      EXPECT_TRUE(run(std::string(entry) + " " + c.value));
      // The recording ends here, before `posted` is destroyed at the end of this pass. A
      // notification from a later case would otherwise be written through a dangling pointer.
      center->removeAllObservers(observer.get());
      EXPECT_EQ(coin ? data->GetCoin() : data->GetExp(), c.endTotal);
      // The vectors are compared in order, so the total's own notification has to come before the
      // one for what depends on it, and each may be posted only once.
      const std::vector<std::string> expected =
          !c.notified ? std::vector<std::string>{}
          : coin      ? std::vector<std::string>{"UpdateCoin", "UpdateBuyUnit"}
                      : std::vector<std::string>{"UpdateExp", "UpdateWExp"};
      EXPECT_EQ(posted, expected);
      // The value text is kept as typed, in range or not.
      EXPECT_EQ(ConsoleDataManager::GetSingleton()->GetCVar(entry)->value.GetString(), c.value);
    }
  }
}

TEST_F(GameEntriesTest, ScriptPlaysItsNumberedFileInACinemaSceneOnTheNextFrame) {
  for (const char* number : {"1", "100"}) {  // the content's numbered scripts
    SCOPED_TRACE(number);
    kv::Scene* before = runScene();
    EXPECT_TRUE(run(std::string("script ") + number));
    EXPECT_EQ(director()->getRunningScene(), before);  // until the replacement phase
    step();
    // The cinema sits under the same tag as a battle, so the cast would give null if a battle had
    // been started instead.
    auto* cinema =
        dynamic_cast<CinemaScene*>(director()->getRunningScene()->getChildByTag(GameScene::kTag));
    ASSERT_NE(cinema, nullptr);
    EXPECT_EQ(cinema->GetScriptName(), std::string("script") + number + ".bin");
  }
}

TEST_F(GameEntriesTest, AScriptNumberThatNamesNoScriptShowsTheCinemasErrorAndItsWayOut) {
  // The number goes into the file name without a check. Text and overflowing numbers therefore
  // turn up as kNoInt, which is -2147483648, and a negative number keeps its sign.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"3", "script3.bin"},
      {"abc", "script-2147483648.bin"},  // no number
      {"99999999999", "script-2147483648.bin"},
      {"-7", "script-7.bin"}};
  for (const auto& [value, file] : cases) {
    SCOPED_TRACE(value);
    kv::test::LogCapture log;
    // Recorded boxes add up across cases, so the list is emptied for the count of one below to
    // refer to this case alone.
    kv::clearRecordedMessageBoxes();
    runScene();
    EXPECT_TRUE(run(std::string("script ") + value));
    // Three frames leave time for the cinema scene to take over, fail to find its script and go
    // away again.
    step(3);
    const auto& boxes = kv::recordedMessageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "script error!");
    EXPECT_TRUE(log.contains(file + " not found"));
    EXPECT_EQ(
        dynamic_cast<CinemaScene*>(director()->getRunningScene()->getChildByTag(GameScene::kTag)),
        nullptr);  // left for the main menu's stand-in
  }
}

TEST_F(GameEntriesTest, RegisteringRunsNoCallback) {
  // SetUp() has already registered the entries. A fresh registry and a display switched off make
  // it visible if registering were to run the callback of "renderInfo", whose value 1 would switch
  // the display on.
  ConsoleDataManager::Release();
  director()->setDisplayStats(false);
  ConsoleLib::RegisterConsoleGameEntries(ConsoleDataManager::GetSingleton());
  EXPECT_FALSE(director()->isDisplayStats());  // "renderInfo" starts at 1 as text only
  // A float start value is stored as its "%f" text with six decimals, an int one as plain digits.
  EXPECT_EQ(ConsoleDataManager::GetSingleton()->GetCVar("gameFPS")->value.GetString(), "60.000000");
  EXPECT_EQ(ConsoleDataManager::GetSingleton()->GetCVar("stage")->value.GetString(), "-1000");
}

// The band alone in a running scene, its events recorded by a delegate of the test's own.
class RecordingDelegate : public ConsoleLib::ConsoleActionDelegate {
 public:
  bool OnEvent(const ConsoleActionData& data) override {
    kinds.push_back(data.kind);
    // The character is collected for typed characters alone; for the other kinds the list of kinds
    // is what tests compare.
    if (data.kind == 0) chars += data.character;
    return true;
  }
  std::vector<int> kinds;
  std::string chars;
};

class ConsoleViewTest : public ConsoleSceneTest {
 protected:
  // The delegate is set before the first frame, so events from that frame on reach the recorder.
  // The scene owns the view, and the pointers kept here are plain ones.
  void SetUp() override {
    ConsoleSceneTest::SetUp();
    scene = runScene();
    view = ConsoleScreenView::create();
    ASSERT_NE(view, nullptr);
    scene->addChild(view);
    view->SetActionDelegate(&delegate);
    step();
  }
  // One finger from `from` moved by `by` in unit steps, then lifted.
  void swipe(kv::Vec2 from, kv::Vec2 by) {
    touch(0, 1, from);
    step();
    // The longer side sets the number of moves, so no move exceeds one unit on either axis and no
    // threshold is jumped over. A swipe of {0, 0} makes no move at all and is a plain tap.
    const int steps = static_cast<int>(std::max(std::fabs(by.x), std::fabs(by.y)));
    for (int i = 1; i <= steps; ++i) {
      // Multiplying before dividing makes the last move land on the end point, the same point at
      // which the finger is lifted.
      touch(1, 1, kv::Vec2(from.x + by.x * i / steps, from.y + by.y * i / steps));
      step();
    }
    touch(2, 1, kv::Vec2(from.x + by.x, from.y + by.y));
    step();
  }
  kv::Scene* scene = nullptr;
  ConsoleScreenView* view = nullptr;
  RecordingDelegate delegate;
};

struct SwipeCase {
  const char* what;
  kv::Vec2 by;
  std::vector<int> kinds;
};

TEST_F(ConsoleViewTest, SwipesAndTapsTable) {
  // A step is sent for every 16 units moved, after which measuring starts again: 40 units give two
  // steps and the remaining 8 give none. Once a step was sent, lifting the finger is no longer a
  // tap. In {12, 12} neither part reaches 16 alone, so both count together, and the direction is
  // sideways only when that part is strictly the larger.
  const std::vector<SwipeCase> cases = {
      {"a tap", {0, 0}, {7}},
      {"15 units is still a tap", {15, 0}, {7}},
      {"20 sideways: one step, no tap", {20, 0}, {4}},
      {"40 right: steps at 16 and 32", {40, 0}, {4, 4}},
      {"40 left", {-40, 0}, {3, 3}},
      {"16 up", {0, 16}, {5}},
      {"16 down", {0, -16}, {6}},
      {"an exact diagonal is vertical", {12, 12}, {5}},
      {"a down-left diagonal is vertical", {-12, -12}, {6}},
      {"no sideways part (dx = 0) is vertical", {0, 17}, {5}},
      {"mostly sideways", {17, -16}, {4}},
  };
  const kv::Vec2 start(400, 650);  // on the band
  for (const SwipeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The recorder is shared by the whole test, so events of the previous row have to go first.
    delegate.kinds.clear();
    swipe(start, c.by);
    EXPECT_EQ(delegate.kinds, c.kinds);
  }
}

TEST_F(ConsoleViewTest, ASecondFingerIsClaimedAndIgnoredAndACancelSendsNothing) {
  // A layer under the band would see any touch the band did not claim.
  struct Under : kv::Layer {
    int touches = 0;
    // Counts the touch and then claims it; the comma expression returns true whatever the count
    // is.
    bool onTouchBegan(kv::Touch*) override { return ++touches, true; }
  };
  auto* under = kv::createAutoreleased<Under>();
  under->setTouchMode(kv::TouchMode::OneByOne);
  under->setTouchPriority(-128);
  under->setTouchEnabled(true);
  scene->addChild(under);
  step();
  touch(0, 1, {400, 650});
  step();
  touch(0, 2, {500, 650});  // the second finger
  step();
  // If this finger were tracked, its 60 units would send three steps to the right (16, 32 and 48).
  touch(1, 2, {560, 650});
  step();
  touch(2, 2, {560, 650});
  step();
  EXPECT_TRUE(delegate.kinds.empty());
  touch(1, 1, {420, 650});  // the first still tracks
  step();
  touch(2, 1, {420, 650});
  step();
  EXPECT_EQ(delegate.kinds, std::vector<int>{4});
  // A count of zero shows that the band claimed the second finger as well, although it did nothing
  // with it.
  EXPECT_EQ(under->touches, 0);

  delegate.kinds.clear();
  touch(0, 3, {400, 650});
  step();
  // The finger did not move, so lifting it here would have sent a tap. A cancel has to end the
  // tracking without that event.
  touch(3, 3, {400, 650});
  step();
  EXPECT_TRUE(delegate.kinds.empty());
  tap({400, 650});  // and tracking starts again after a cancel
  EXPECT_EQ(delegate.kinds, std::vector<int>{7});
}

TEST_F(ConsoleViewTest, TextInputAndKeysBecomeEvents) {
  view->insertText("ab\ncd");
  EXPECT_EQ(delegate.kinds, (std::vector<int>{0, 0, 2, 0, 0}));
  EXPECT_EQ(delegate.chars, "abcd");
  delegate.kinds.clear();
  view->deleteBackward();
  EXPECT_EQ(delegate.kinds, std::vector<int>{1});
  delegate.kinds.clear();
  // The length is given because the text starts with a NUL, which would otherwise make it empty.
  view->insertText(std::string("\0\xFF\xC3", 3));  // any bytes, one event each
  EXPECT_EQ(delegate.kinds, (std::vector<int>{0, 0, 0}));
  delegate.kinds.clear();
  // The desktop's editing keys through the text input, as the window delivers them.
  kv::IMEDispatcher* ime = kv::IMEDispatcher::getInstance();
  ASSERT_EQ(ime->getAttachedDelegate(), view);
  for (kv::TextInputKey key :
       {kv::TextInputKey::Left, kv::TextInputKey::Right, kv::TextInputKey::Up,
        kv::TextInputKey::Down, kv::TextInputKey::Tab}) {
    ime->queueKey(key);
  }
  // Queued keys are handed to the attached delegate during a frame, so the events appear only
  // after this step, in the order the keys were queued.
  step();
  EXPECT_EQ(delegate.kinds, (std::vector<int>{3, 4, 5, 6, 7}));

  // Without a delegate the view must drop its events. The recorder still exists, so an event sent
  // through a stale pointer would show up in its list.
  view->SetActionDelegate(nullptr);
  delegate.kinds.clear();
  view->insertText("x\n");
  view->deleteBackward();
  view->keyPressed(kv::TextInputKey::Tab);
  tap({400, 650});
  EXPECT_TRUE(delegate.kinds.empty());
}

// A fixture font whose glyphs are easy to add up: 'a' 20 pixels wide (so the labels scale by
// 0.5) advancing 22, 'b' advancing 12, 'c' advancing 9; its page is the console font's page.
std::string fixtureFont(const std::string& aLine) {
  // The line for 'a' is the part that varies: a test can widen the glyph, give it no width or put
  // another character in its place, while 'b' (98) and 'c' (99) stay the same.
  return "info face=\"Fixture\" size=16\n"
         "common lineHeight=19 base=15 scaleW=256 scaleH=128 pages=1\n"
         "page id=0 file=\"Console.png\"\n"
         "chars count=3\n" +
         aLine +
         "char id=98 x=30 y=0 width=10 height=19 xoffset=0 yoffset=0 xadvance=12 page=0\n"
         "char id=99 x=50 y=0 width=8 height=19 xoffset=0 yoffset=0 xadvance=9 page=0\n";
}

TEST_F(ConsoleViewTest, ThePromptStandsOnTheCharacterInFrontOfTheCursorInAFixtureFont) {
  // The font refers to its page as plain "Console.png", so the picture is made available in the
  // same folder as the font.
  addResourceFile("fixture/Console.png",
                  std::string(KV_BINARY_DIR) + "/Resources/iphone/Console/Console.png");
  addResource("fixture/Fixture.fnt",
              fixtureFont("char id=97 x=0 y=0 width=20 height=19 xoffset=0 yoffset=0 "
                          "xadvance=22 page=0\n"));
  ConsoleScreenView* fixture = ConsoleScreenView::create("fixture/Fixture.fnt");
  ASSERT_NE(fixture, nullptr);
  // The labels are scaled so that 'a' becomes 10 pixels wide: 10 / 20 = 0.5 for this font.
  EXPECT_FLOAT_EQ(fixture->GetInputLabel()->getScaleX(), 0.5f);
  EXPECT_FLOAT_EQ(fixture->GetOutputLabel()->getScaleX(), 0.5f);
  const float x0 = fixture->GetInputLabel()->getPosition().x;
  const float promptWidth = fixture->GetPromptSprite()->getContentSize().width;
  // The scaled advances put the start of 'b' at 11, of 'c' at 17 and the end of the text at 21.5.
  // On a character the mark is centred over its advance, so index 1 gives 11 + 3 = 14. At index 3
  // there is no character left, and the mark stands behind the text by half its own width.
  fixture->OutputInput("abc");
  // Advances at scale 0.5: a 11, b 6, c 4.5.
  const std::vector<std::pair<unsigned, float>> cases = {
      {0, x0 + 11 * 0.5f}, {1, x0 + 11 + 6 * 0.5f}, {3, x0 + 21.5f + promptWidth * 0.5f}};
  for (const auto& [index, x] : cases) {
    fixture->SetPromptPos(index);
    EXPECT_EQ(fixture->GetPromptPos(), index);
    EXPECT_FLOAT_EQ(fixture->GetPromptSprite()->getPosition().x, x) << index;
    EXPECT_FLOAT_EQ(fixture->GetPromptSprite()->getPosition().y,
                    fixture->GetInputLabel()->getPosition().y);
  }
  fixture->OutputInput("a\x80z");  // neither 0x80 nor 'z' is in the font: both advance 0
  EXPECT_EQ(fixture->getAdvanceOfPos(1), 0.0f);
  EXPECT_EQ(fixture->getAdvanceOfPos(2), 0.0f);
  // Only 'a' adds to the position, so the end of these three bytes lies at 11.
  fixture->SetPromptPos(3);
  EXPECT_FLOAT_EQ(fixture->GetPromptSprite()->getPosition().x, x0 + 11 + promptWidth * 0.5f);
}

TEST_F(ConsoleViewTest, AFontWithoutAUsableAKeepsTheScale) {
  addResourceFile("fixture/Console.png",
                  std::string(KV_BINARY_DIR) + "/Resources/iphone/Console/Console.png");
  // Here the character 100 ('d') takes the place of 'a', so the font has no glyph to measure.
  addResource("fixture/NoA.fnt",
              fixtureFont("char id=100 x=0 y=0 width=20 height=19 xoffset=0 yoffset=0 "
                          "xadvance=22 page=0\n"));
  // This 'a' exists but is 0 pixels wide, and dividing by that width would give no usable scale.
  // Both fonts must leave the labels at 1.5.
  addResource("fixture/ZeroA.fnt",
              fixtureFont("char id=97 x=0 y=0 width=0 height=19 xoffset=0 yoffset=0 "
                          "xadvance=22 page=0\n"));
  for (const char* font : {"fixture/NoA.fnt", "fixture/ZeroA.fnt"}) {
    ConsoleScreenView* fixture = ConsoleScreenView::create(font);
    ASSERT_NE(fixture, nullptr) << font;
    EXPECT_FLOAT_EQ(fixture->GetInputLabel()->getScaleX(), 1.5f) << font;
    EXPECT_FLOAT_EQ(fixture->GetOutputLabel()->getScaleX(), 1.5f) << font;
  }
  // The console's own font: its 'a' is 10 pixels wide.
  EXPECT_FLOAT_EQ(view->GetInputLabel()->getScaleX(), 1.0f);
}

class ConsoleOverlayTest : public ConsoleSceneTest {
 protected:
  ConsoleOverlayLayer* install() {
    ConsoleOverlayLayer* overlay = ConsoleOverlayLayer::create();
    // A non-fatal check, because an ASSERT returns without a value and cannot be used in a
    // function that returns a pointer.
    EXPECT_NE(overlay, nullptr);
    director()->setOverlayNode(overlay);
    step();
    return overlay;
  }
};

TEST_F(ConsoleOverlayTest, TheButtonOpensAndClosesTheBandAndTheTextInput) {
  runScene();
  ConsoleOverlayLayer* overlay = install();
  kv::IMEDispatcher* ime = kv::IMEDispatcher::getInstance();
  const kv::Size visible = director()->getVisibleSize();
  EXPECT_FLOAT_EQ(overlay->GetButton()->getPosition().x, 0.05f * visible.width);
  EXPECT_FLOAT_EQ(overlay->GetButton()->getPosition().y, 0.88f * visible.height);
  EXPECT_EQ(overlay->GetButton()->getOpacity(), 128);
  EXPECT_FALSE(overlay->IsOpen());
  EXPECT_FALSE(ime->isKeyboardOpen());

  // The same tap opens and closes the console. The button's opacity (128 closed, 255 open) and the
  // text input have to follow the band each time, or the keyboard would stay attached to a closed
  // console.
  tap(buttonPoint(overlay));
  EXPECT_TRUE(overlay->IsOpen());
  EXPECT_EQ(overlay->GetButton()->getOpacity(), 255);
  EXPECT_EQ(ime->getAttachedDelegate(), overlay->GetView());
  tap(buttonPoint(overlay));
  EXPECT_FALSE(overlay->IsOpen());
  EXPECT_EQ(overlay->GetButton()->getOpacity(), 128);
  EXPECT_FALSE(ime->isKeyboardOpen());
}

TEST_F(ConsoleOverlayTest, WhileOpenAMenuUnderTheBandGetsNoTouchAndTheButtonStillWorks) {
  kv::Scene* scene = runScene();
  int pressed = 0;
  struct Counter : kv::Ref {
    bool init() { return true; }
    int* count = nullptr;
    void press(kv::Ref*) { ++*count; }
  };
  kv::RefPtr<Counter> counter(kv::createAutoreleased<Counter>());
  // The counter writes to the test's own variable, so the count can be read directly after each
  // tap.
  counter->count = &pressed;
  // A big button under the band, in a menu of the default priority (-128).
  kv::Sprite* face = kv::Sprite::create("Console/Terminal.png");
  kv::MenuItemSprite* item =
      kv::MenuItemSprite::create(face, nullptr, counter.get(), menu_selector(Counter::press));
  // Scaled up and placed under the band, so that the same point hits the menu while the console is
  // closed and the band while it is open.
  item->setScale(4);
  item->setPosition(640, 650);
  scene->addChild(kv::Menu::create({item}));
  ConsoleOverlayLayer* overlay = install();
  tap({640, 650});
  EXPECT_EQ(pressed, 1);  // closed: the menu works
  tap(buttonPoint(overlay));
  ASSERT_TRUE(overlay->IsOpen());
  tap({640, 650});
  // The count stays at 1 because the open band claims the touch before the menu sees it. The next
  // tap shows that the console's own button still gets its touches.
  EXPECT_EQ(pressed, 1);
  tap(buttonPoint(overlay));
  EXPECT_FALSE(overlay->IsOpen());
  tap({640, 650});
  EXPECT_EQ(pressed, 2);
}

TEST_F(ConsoleOverlayTest, TheCursorFadesOutOver36FramesAndBackOverTheNext36) {
  runScene();
  ConsoleOverlayLayer* overlay = install();
  overlay->onConsoleButtonClick(nullptr);
  kv::Sprite* cursor = overlay->GetView()->GetPromptSprite();
  // Checking one frame before the end as well as at the end fixes the length exactly: a fade of 35
  // frames would already have reached 0 here. Both halves together make one blink of 72 frames.
  step(35);
  EXPECT_GT(cursor->getOpacity(), 0);
  step();
  EXPECT_EQ(cursor->getOpacity(), 0);
  step(35);
  EXPECT_LT(cursor->getOpacity(), 255);
  step();
  EXPECT_EQ(cursor->getOpacity(), 255);
}

TEST_F(ConsoleOverlayTest, TheConsoleKeepsItsStateAcrossClosingAndAcrossAScenesReplacement) {
  runScene(kv::Scene::create());
  ConsoleOverlayLayer* overlay = install();
  overlay->onConsoleButtonClick(nullptr);
  ConsoleControllerBase* controller = overlay->GetController();
  // The line feed runs "coin 5" and puts it into the history, while "sta" stays in the input line
  // for the auto-complete.
  overlay->GetView()->insertText("coin 5\nsta");
  overlay->GetView()->keyPressed(kv::TextInputKey::Tab);  // auto-complete: "stage"
  ASSERT_TRUE(controller->IsAutoCompleteActive());
  overlay->onConsoleButtonClick(nullptr);
  step();
  overlay->onConsoleButtonClick(nullptr);
  step();
  EXPECT_EQ(controller->GetInput(), "stage");
  EXPECT_TRUE(controller->IsAutoCompleteActive());
  EXPECT_EQ(controller->GetHistory(), std::vector<std::string>{"coin 5"});

  // The text is added to the completed "stage", so the line that runs is "stage 1", which replaces
  // the scene.
  overlay->GetView()->insertText(" 1\n");
  step(2);
  ASSERT_NE(director()->getRunningScene()->getChildByTag(GameScene::kTag), nullptr);
  // The overlay belongs to the director and not to the scene, so it has to come through the
  // replacement still open and still attached to the text input.
  EXPECT_EQ(director()->getOverlayNode(), overlay);
  EXPECT_TRUE(overlay->IsOpen());
  EXPECT_EQ(kv::IMEDispatcher::getInstance()->getAttachedDelegate(), overlay->GetView());
  EXPECT_EQ(controller->GetHistory(), (std::vector<std::string>{"coin 5", "stage 1"}));
}

TEST_F(ConsoleOverlayTest, AnyBytesThroughTheTextInputNeitherCrashNorOverrunTheLine) {
  runScene();
  ConsoleOverlayLayer* overlay = install();
  overlay->onConsoleButtonClick(nullptr);
  ConsoleScreenView* view = overlay->GetView();
  ConsoleControllerBase* controller = overlay->GetController();
  // A 100,000-byte paste of every byte value, NUL and 0xFF among them, line feeds removed.
  std::string paste;
  for (int i = 0; paste.size() < 100000; ++i) {
    // 37 is odd and so shares no factor with 256, which means that 256 passes in a row produce
    // every byte value once.
    const char c = static_cast<char>((i * 37) & 0xFF);
    if (c != '\n') paste += c;
  }
  view->insertText(paste);
  // Input past kMaxInputLength is dropped. The label's text and the cursor mark must agree with
  // what the controller kept, not with what was pasted.
  EXPECT_EQ(controller->GetInput().size(), ConsoleControllerBase::kMaxInputLength);
  EXPECT_EQ(view->getContentText(), controller->GetInput());
  EXPECT_EQ(view->GetPromptPos(), controller->GetCursor());
  view->insertText("\n");  // names nothing: cleared, kept in the history
  EXPECT_EQ(controller->GetHistory().size(), 1u);
  // Half a character left by a delete: the label shows a replacement, the cursor stays inside.
  view->insertText("\xC3\xA9");
  view->deleteBackward();
  // A delete removes one byte, not one character: 0xC3 0xA9 is a single character in UTF-8, and
  // its first byte alone is left. Moving the cursor and completing must cope with that remainder.
  EXPECT_EQ(controller->GetInput(), "\xC3");
  view->keyPressed(kv::TextInputKey::Left);
  view->keyPressed(kv::TextInputKey::Tab);
  step();
  EXPECT_LE(controller->GetCursor(), controller->GetInput().size());
}

TEST_F(ConsoleOverlayTest, OnlyTheLastOverlayToGoReleasesTheRegistry) {
  kv::Scene* scene = runScene();
  install();  // the director's overlay
  ConsoleOverlayLayer* inScene = ConsoleOverlayLayer::create();
  // Two overlays now use the same registry, one held by the director and one by the scene.
  scene->addChild(inScene);
  step();
  ASSERT_NE(ConsoleDataManager::GetSingleton()->GetCVar("coin"), nullptr);
  inScene->removeFromParentAndCleanup(true);
  step();  // the pool lets it go
  EXPECT_NE(ConsoleDataManager::GetSingleton()->GetCVar("coin"), nullptr);
  // This was the last overlay, so the registry goes with it. GetSingleton() then gives an empty
  // one, in which "coin" is not found.
  director()->setOverlayNode(nullptr);
  step();
  EXPECT_EQ(ConsoleDataManager::GetSingleton()->GetCVar("coin"), nullptr);
  // A new overlay has to register the game's entries again, since nothing of the released registry
  // remains.
  install();
  EXPECT_NE(ConsoleDataManager::GetSingleton()->GetCVar("coin"), nullptr);
}

}  // namespace
