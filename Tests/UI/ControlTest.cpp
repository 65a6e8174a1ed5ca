// Controls: button events and layout, the hidden / disabled rule, the slider's values.

#include <functional>

#include "Assets/FileUtils.h"
#include "Core/Layer.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Text/FontCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"
#include "UI/ControlSlider.h"
#include "UITestSupport.h"

namespace kv::test {
namespace {

using kv::ControlEvent::TouchCancel;
using kv::ControlEvent::TouchDown;
using kv::ControlEvent::TouchDragEnter;
using kv::ControlEvent::TouchDragExit;
using kv::ControlEvent::TouchDragInside;
using kv::ControlEvent::TouchDragOutside;
using kv::ControlEvent::TouchUpInside;
using kv::ControlEvent::TouchUpOutside;
using kv::ControlEvent::ValueChanged;
using kv::Vec2;

// Target for the controls under test: it logs each event it is sent in arrival order, so a test
// compares one vector to check order, count and kind at once. The fixtures register it on a
// control, send touches at scene points and read the log. It is shared by the steps of a test,
// which clear it between cases.
struct Recorder : kv::Ref {
  static Recorder* create() {
    auto* r = new Recorder();
    r->autorelease();
    return r;
  }
  void onEvent(kv::Ref* sender, uint32_t event) { events.push_back(event); }
  // Logs first and then detaches the sender, so the control is taken out of its parent while it is
  // still sending the event.
  void removeSender(kv::Ref* sender, uint32_t event) {
    events.push_back(event);
    static_cast<kv::Node*>(sender)->removeFromParentAndCleanup(true);
  }
  std::vector<uint32_t> events;
};

// Event values are single bits, so one registration can cover all eight touch events; the handler
// still receives the one event that happened.
constexpr uint32_t kAllTouchEvents = TouchDown | TouchDragInside | TouchDragOutside | TouchDragEnter | TouchDragExit |
                                     TouchUpInside | TouchUpOutside | TouchCancel;

class ControlButtonTest : public UITest {
 protected:
  // A 100 × 50 button centred at (300, 300): it spans 250…350 × 275…325.
  void SetUp() override {
    UITest::SetUp();
    recorder = Recorder::create();
    button = kv::ControlButton::create(nullptr, board());
    button->setPreferredSize({100, 50});
    button->setPosition(300, 300);
    button->addTargetWithActionForControlEvents(recorder.get(), cccontrol_selector(Recorder::onEvent), kAllTouchEvents);
    scene->addChild(button);
  }
  // Builds a new sprite on each call, because every button and every state needs a background node
  // of its own.
  kv::Scale9Sprite* board() { return kv::Scale9Sprite::createWithSpriteFrame(kv::SpriteFrame::createWithTexture(texture(30, 30), {0, 0, 30, 30})); }
  // create() hands out an autoreleased object, so the fixture needs this reference of its own to
  // keep the log readable.
  kv::RefPtr<Recorder> recorder;
  kv::ControlButton* button = nullptr;
};

// A press must begin inside the button to count. The first move across the edge sends an exit or
// enter event, and only further moves on the same side send a drag event: 300 to 500 gives
// TouchDragExit, then 500 to 600 gives TouchDragOutside. The last case starts at x 249, one unit
// left of the edge at 250, so sliding in afterwards sends nothing.
TEST_F(ControlButtonTest, SendsTheEventsOfEachGesture) {
  struct Step {
    kv::TouchPhase phase;
    Vec2 p;
  };
  using P = kv::TouchPhase;
  const struct {
    const char* what;
    std::vector<Step> steps;
    std::vector<uint32_t> events;
  } cases[] = {
      {"tap", {{P::Began, {300, 300}}, {P::Ended, {300, 300}}}, {TouchDown, TouchUpInside}},
      {"drag inside", {{P::Began, {260, 280}}, {P::Moved, {340, 320}}, {P::Ended, {340, 320}}},
       {TouchDown, TouchDragInside, TouchUpInside}},
      {"drag out", {{P::Began, {300, 300}}, {P::Moved, {500, 300}}, {P::Moved, {600, 300}}, {P::Ended, {600, 300}}},
       {TouchDown, TouchDragExit, TouchDragOutside, TouchUpOutside}},
      {"out and back", {{P::Began, {300, 300}}, {P::Moved, {500, 300}}, {P::Moved, {300, 300}}, {P::Ended, {300, 300}}},
       {TouchDown, TouchDragExit, TouchDragEnter, TouchUpInside}},
      {"lifted outside without a move", {{P::Began, {300, 300}}, {P::Ended, {100, 100}}}, {TouchDown, TouchUpOutside}},
      {"cancelled", {{P::Began, {300, 300}}, {P::Cancelled, {300, 300}}}, {TouchDown, TouchCancel}},
      {"begins outside", {{P::Began, {249, 300}}, {P::Moved, {300, 300}}, {P::Ended, {300, 300}}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    recorder->events.clear();
    for (const Step& s : c.steps) touch(s.phase, s.p);
    EXPECT_EQ(recorder->events, c.events);
    // Each way a gesture can end, cancelling and lifting outside included, must leave the button
    // unpressed for the next case.
    EXPECT_FALSE(button->isHighlighted());
  }
}

TEST_F(ControlButtonTest, HighlightShowsTheHighlightedBackground) {
  kv::Scale9Sprite* highlighted = board();
  button->setBackgroundSpriteForState(highlighted, kv::ControlState::Highlighted);
  // The Normal background is the board passed to create() in SetUp.
  kv::Scale9Sprite* normal = button->getBackgroundSpriteForState(kv::ControlState::Normal);
  EXPECT_TRUE(normal->isVisible());
  EXPECT_FALSE(highlighted->isVisible());
  down({300, 300});
  EXPECT_TRUE(button->isHighlighted());
  EXPECT_FALSE(normal->isVisible());
  EXPECT_TRUE(highlighted->isVisible());
  // The finger is still down here, but outside the button, so the normal background must already
  // be back before the lift.
  move({500, 300});
  EXPECT_TRUE(normal->isVisible());
  up({500, 300});
  // Every background takes the button's size and sits on its centre.
  for (kv::Scale9Sprite* bg : {normal, highlighted}) {
    EXPECT_EQ(bg->getContentSize(), kv::Size(100, 50));
    // Positions are in the button's own space: half of 100 × 50 is (50, 25), wherever the button
    // stands in the scene.
    EXPECT_EQ(bg->getPosition(), Vec2(50, 25));
  }
}

TEST_F(ControlButtonTest, SizeComesFromThePreferredSizeOrTheTitle) {
  kv::Node* title = kv::Node::create();
  title->setContentSize({80, 20});
  kv::ControlButton* b = kv::ControlButton::create(title, board());
  EXPECT_EQ(b->getContentSize(), kv::Size(80 + 2 * 24, 20 + 2 * 12));  // title plus the margins
  // The centre of the 128 × 44 button: 128 / 2 = 64 and 44 / 2 = 22.
  EXPECT_EQ(title->getPosition(), Vec2(64, 22));
  // The preferred size replaces the one derived from the title and is not a minimum: 112 is
  // narrower than the earlier 128 and still wins. The title moves to the new centre, (56, 48).
  b->setPreferredSize({112, 96});
  EXPECT_EQ(b->getContentSize(), kv::Size(112, 96));
  EXPECT_EQ(title->getPosition(), Vec2(56, 48));
  b->setTitleColorForState({255, 0, 0}, kv::ControlState::Highlighted);
  b->setHighlighted(true);
  EXPECT_EQ(title->getColor(), kv::Color3B(255, 0, 0));
  // A text title measures with the real font (the default one, from the content), headless.
  kv::FileUtils* files = kv::FileUtils::getInstance();
  // The resource root and search paths belong to a shared instance, so they are saved here and put
  // back right after the button is made, ahead of the ASSERT that could leave the test early.
  const std::string savedRoot = files->getResourceRoot();
  const std::vector<std::string> savedPaths = files->getSearchPaths();
  files->setResourceRoot(KV_SOURCE_DIR "/Content");
  files->setSearchPaths({"iphone"});
  kv::FontCache::getInstance()->purge();  // forget a default font refused earlier in this process
  kv::ControlButton* text = kv::ControlButton::create("Done", "", 24);
  files->setResourceRoot(savedRoot);
  files->setSearchPaths(savedPaths);
  auto* label = dynamic_cast<kv::LabelTTF*>(text->getTitleLabel());
  ASSERT_NE(label, nullptr);
  EXPECT_FALSE(label->isFontMissing());
  EXPECT_EQ(label->getString(), "Done");
  EXPECT_GT(label->getContentSize().width, 0);
  // The same margins as above, 2 × 24 = 48 across and 2 × 12 = 24 down, around whatever size the
  // font gives.
  EXPECT_EQ(text->getContentSize(), kv::Size(label->getContentSize().width + 48, label->getContentSize().height + 24));

  LogCapture logs;
  // One bad component refuses the whole size: the valid height of 10 is not applied either.
  b->setPreferredSize({NAN, 10});
  EXPECT_EQ(b->getContentSize(), kv::Size(112, 96));
  EXPECT_TRUE(logs.contains("refused"));
}

TEST_F(ControlButtonTest, HiddenOrDisabledButtonsAndAncestorsTakeNoTouches) {
  kv::Node* holder = kv::Node::create();
  button->removeFromParentAndCleanup(false);
  holder->addChild(button);
  scene->addChild(holder);
  const struct {
    const char* what;
    std::function<void(bool)> set;
  } cases[] = {
      {"hidden", [&](bool on) { button->setVisible(!on); }},
      {"disabled", [&](bool on) { button->setEnabled(!on); }},
      {"ancestor hidden", [&](bool on) { holder->setVisible(!on); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Witness behind(0);
    recorder->events.clear();
    c.set(true);
    tap({300, 300});
    EXPECT_TRUE(recorder->events.empty());
    // A blocked button must let the touch through, not merely stay silent; if it swallowed the
    // touch, this count would be 0.
    EXPECT_EQ(behind.began, 1);
    // Lifting the block shows that the button recovers, and leaves it usable for the next case.
    c.set(false);
    tap({300, 300});
    EXPECT_EQ(recorder->events, (std::vector<uint32_t>{TouchDown, TouchUpInside}));
    EXPECT_EQ(behind.began, 1) << "buttons swallow";
  }
  // Disabled while the finger is down: the press does not count.
  recorder->events.clear();
  down({300, 300});
  button->setEnabled(false);
  up({300, 300});
  // Neither an up event nor a cancel follows the TouchDown.
  EXPECT_EQ(recorder->events, std::vector<uint32_t>{TouchDown});
}

TEST_F(ControlButtonTest, ButtonOfADialogIsAskedBeforeTheDialogAtTheSamePriority) {
  struct Dialog : kv::Layer {
    void registerWithTouchDispatcher() override {
      kv::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, -130, true);
    }
    // Counts the call and claims the touch, so a dialog asked first would keep the button from
    // seeing it.
    bool onTouchBegan(kv::Touch*) override { return ++began, true; }
    int began = 0;
  };
  auto* dialog = kv::createAutoreleased<Dialog>();
  dialog->setTouchEnabled(true);
  button->removeFromParentAndCleanup(false);
  // Equal priorities leave only the order among equals to decide who is asked first.
  button->setTouchPriority(-130);
  dialog->addChild(button);
  scene->addChild(dialog, 130);
  recorder->events.clear();
  tap({300, 300});
  EXPECT_EQ(recorder->events, (std::vector<uint32_t>{TouchDown, TouchUpInside}));
  EXPECT_EQ(dialog->began, 0);
  tap({100, 100});  // outside the button: the dialog's board takes it
  EXPECT_EQ(dialog->began, 1);
}

TEST_F(ControlButtonTest, HandlerMayRemoveTheButtonAndTheTargetStaysAlive) {
  // Removal from the parent would otherwise let the button go, and getParent() is read after that.
  kv::RefPtr<kv::ControlButton> keep(button);  // for reading it afterwards
  // Without this the fixture's onEvent registration would log too, and the single expected event
  // would not stand alone.
  button->removeTargetWithActionForControlEvents(recorder.get(), cccontrol_selector(Recorder::onEvent), kAllTouchEvents);
  button->addTargetWithActionForControlEvents(recorder.get(), cccontrol_selector(Recorder::removeSender), TouchUpInside);
  Recorder* raw = recorder.get();
  // Keeps the log readable once the fixture's reference is dropped; the release() at the end pairs
  // with it.
  raw->retain();
  recorder.reset();
  tap({300, 300});
  EXPECT_EQ(raw->events, std::vector<uint32_t>{TouchUpInside});
  EXPECT_EQ(button->getParent(), nullptr);
  tap({300, 300});
  EXPECT_EQ(raw->events.size(), 1u);
  raw->release();
}

// The screen owns the button as its child and the button has the screen as its target. If the
// button kept that hold after the removal, the two would keep each other alive and the destructor
// would never run.
TEST_F(ControlButtonTest, ALayerHandlingItsOwnButtonIsFreedWhenRemoved) {
  struct Screen : kv::Layer {
    ~Screen() override { *freed = true; }
    void onButton(kv::Ref*, uint32_t) {}
    bool* freed = nullptr;
  };
  bool freed = false;
  auto* screen = kv::createAutoreleased<Screen>();
  // Must be set before the screen can die, since the destructor writes through this pointer
  // without checking it.
  screen->freed = &freed;
  kv::ControlButton* b = kv::ControlButton::create(nullptr, board());
  b->addTargetWithActionForControlEvents(screen, cccontrol_selector(Screen::onButton), TouchUpInside);
  screen->addChild(b);
  scene->addChild(screen);
  step();
  screen->removeFromParentAndCleanup(true);
  step();
  EXPECT_TRUE(freed) << "the button's hold on its target kept the screen alive";
}

class ControlSliderTest : public UITest {
 protected:
  // Track 200 × 20 centred at (500, 400): x 400…600; thumb 20 × 30.
  void SetUp() override {
    UITest::SetUp();
    recorder = Recorder::create();
    slider = kv::ControlSlider::create(kv::Sprite::createWithTexture(texture(200, 20)),
                                       kv::Sprite::createWithTexture(texture(200, 20)),
                                       kv::Sprite::createWithTexture(texture(20, 30)));
    // A fatal failure in SetUp makes the test framework skip the test body, so no test runs with a
    // null slider.
    ASSERT_NE(slider, nullptr);
    slider->setPosition(500, 400);
    // Only ValueChanged is registered, so the length of the log is the number of reported changes.
    slider->addTargetWithActionForControlEvents(recorder.get(), cccontrol_selector(Recorder::onEvent), ValueChanged);
    scene->addChild(slider);
  }
  kv::RefPtr<Recorder> recorder;
  kv::ControlSlider* slider = nullptr;
};

// The value is the finger's place along the track: x 450 gives (450 - 400) / 200 = 0.25. Touches
// at 395 and 605 lie just past the ends, yet are taken and clamped to 0 and 1.
TEST_F(ControlSliderTest, TouchesSetTheValueUnderTheFinger) {
  // Width comes from the track, height from the thumb, which is taller than the track (30 against
  // 20).
  EXPECT_EQ(slider->getContentSize(), kv::Size(200, 30));
  const struct {
    const char* what;
    float x;
    float value;
  } cases[] = {
      {"left end", 400, 0}, {"middle", 500, 0.5f}, {"quarter", 450, 0.25f},
      {"right end", 600, 1}, {"on the thumb past the end", 605, 1}, {"before the start", 395, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A start value that no case expects, so an ignored touch cannot pass for a correct one.
    slider->setValue(0.7f);
    tap({c.x, 400});
    EXPECT_FLOAT_EQ(slider->getValue(), c.value);
  }
  // A touch off the track is not taken.
  slider->setValue(0.7f);
  // The slider spans y 385…415, so 450 misses it.
  tap({500, 450});
  EXPECT_FLOAT_EQ(slider->getValue(), 0.7f);
}

TEST_F(ControlSliderTest, DraggingChangesTheValueAndSendsOneEventPerChange) {
  slider->setValue(0);
  recorder->events.clear();
  down({400, 400});  // same value: nothing sent
  EXPECT_TRUE(recorder->events.empty());
  move({450, 400});
  EXPECT_FLOAT_EQ(slider->getValue(), 0.25f);
  // Unclamped this would be (900 - 400) / 200 = 2.5.
  move({900, 800});  // the drag keeps following outside the track, clamped
  EXPECT_FLOAT_EQ(slider->getValue(), 1.0f);
  up({900, 800});
  // One event for 0 to 0.25 and one for 0.25 to 1; lifting at the same point changes nothing and
  // adds none.
  EXPECT_EQ(recorder->events.size(), 2u);
  // Fill and thumb follow the value.
  slider->setValue(0.25f);
  // The fill is cropped through its texture rectangle: 0.25 × 200 = 50. The thumb's x is the same
  // 50, measured in the slider's space.
  EXPECT_FLOAT_EQ(slider->getProgressSprite()->getTextureRect().size.width, 50);
  EXPECT_FLOAT_EQ(slider->getThumbSprite()->getPosition().x, 50);
}

TEST_F(ControlSliderTest, ValuesAndLimitsAreChecked) {
  LogCapture logs;
  slider->setValue(0.5f);
  // NaN has no nearest limit, so the old value stays, while finite values out of range, such as 7
  // and -3, are clamped.
  slider->setValue(NAN);
  EXPECT_FLOAT_EQ(slider->getValue(), 0.5f);
  slider->setValue(7);
  EXPECT_FLOAT_EQ(slider->getValue(), 1);
  slider->setValue(-3);
  EXPECT_FLOAT_EQ(slider->getValue(), 0);
  // Accepting 2 with the maximum at 1 would turn the range upside down, so the old minimum stays.
  slider->setMinimumValue(2);  // not below the maximum
  EXPECT_FLOAT_EQ(slider->getMinimumValue(), 0);
  slider->setMaximumValue(INFINITY);
  EXPECT_FLOAT_EQ(slider->getMaximumValue(), 1);
  EXPECT_TRUE(logs.contains("refused"));
  EXPECT_EQ(kv::ControlSlider::create(nullptr, nullptr, nullptr), nullptr);
}

TEST_F(ControlSliderTest, HiddenOrDisabledSlidersTakeNoTouches) {
  for (int blocked = 0; blocked < 2; ++blocked) {
    slider->setValue(0.7f);
    if (blocked == 0) slider->setVisible(false);
    if (blocked == 1) slider->setEnabled(false);
    // If taken, this touch at the left end would set the value to 0.
    tap({400, 400});
    EXPECT_FLOAT_EQ(slider->getValue(), 0.7f);
    // Both switches are restored on each pass, so the disabled case does not run with the slider
    // still hidden.
    slider->setVisible(true);
    slider->setEnabled(true);
  }
}

}  // namespace
}  // namespace kv::test
