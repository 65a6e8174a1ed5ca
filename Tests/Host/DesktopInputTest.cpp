// The desktop's mouse and keys as the battle gets them: window pixels through the host's mapping
// (DesktopInput) and the view's no-border fit into design points, on the design resolution the
// launch chooses for the window.

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "App/DesignResolution.h"
#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Layer.h"
#include "Input/Touch.h"
#include "Input/TouchDelegate.h"
#include "Input/TouchDispatcher.h"
#include "InputTestSupport.h"
#include "Platform/DesktopInput.h"
#include "SceneFixture.h"
#include "SessionRun.h"
#include "TempDir.h"

namespace kv::test {
namespace {

// The design resolution the launch gives a desktop window of the view's size.
void fitAsTheLaunchDoes() {
  kv::GLView* view = kv::Director::getInstance()->getOpenGLView();
  const auto design = ChooseDesignResolution(kv::TargetPlatform::Linux, view->getVisibleSize());
  if (design)
    view->setDesignResolutionSize(design->width, design->height, kv::ResolutionPolicy::NoBorder);
}

class BeganRecorder : public kv::Layer {
 public:
  bool onTouchBegan(kv::Touch* touch) override {
    points.push_back(touch->getLocation());
    return true;
  }
  std::vector<kv::Vec2> points;
};

TEST(HostInputMapping, WindowCornersAndCentreLandOnTheVisibleRectanglesCornersAndCentre) {
  struct Row {
    int width, height;  // --size
    float pixelX, pixelY;
    float pointX, pointY;  // the design point
  };
  // 1280 x 720 shows the 1136 x 640 design scaled by 1280 / 1136, its height cropped to 639
  // points (half a point off the bottom and the top); 1024 x 768 is the 1024 x 768 design as is.
  const Row rows[] = {
      {1280, 720, 0, 0, 0, 639.5f},    {1280, 720, 1280, 0, 1136, 639.5f},
      {1280, 720, 0, 720, 0, 0.5f},    {1280, 720, 1280, 720, 1136, 0.5f},
      {1280, 720, 640, 360, 568, 320}, {1024, 768, 0, 0, 0, 768},
      {1024, 768, 1024, 0, 1024, 768}, {1024, 768, 0, 768, 0, 0},
      {1024, 768, 1024, 768, 1024, 0}, {1024, 768, 512, 384, 512, 384},
      {1280, 720, -50, 900, 0, 0.5f},  // off the window: on its edge
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message()
                 << row.width << "x" << row.height << " at " << row.pixelX << ", " << row.pixelY);
    resetDirector(row.width, row.height);
    fitAsTheLaunchDoes();
    kv::Director* director = kv::Director::getInstance();
    kv::GLView* view = director->getOpenGLView();
    kv::RefPtr<BeganRecorder> held(kv::createAutoreleased<BeganRecorder>());
    BeganRecorder& recorder = *held;
    director->getTouchDispatcher()->addTargetedDelegate(&recorder, 0, true);
    kv::DesktopInput input;
    input.setWindowSize(float(row.width), float(row.height));
    kv::HostInputEvent down;
    down.kind = kv::HostInputKind::ButtonDown;
    down.x = row.pixelX;
    down.y = row.pixelY;
    ASSERT_TRUE(input.apply(down, *view));
    director->getTouchDispatcher()->dispatchQueuedEvents();
    ASSERT_EQ(recorder.points.size(), 1u);
    EXPECT_NEAR(recorder.points[0].x, row.pointX, 1e-3);
    EXPECT_NEAR(recorder.points[0].y, row.pointY, 1e-3);
    // The same corners as the view states its visible rectangle.
    const kv::Vec2 origin = view->getVisibleOrigin();
    const kv::Size visible = view->getVisibleSize();
    const float fx = std::clamp(row.pixelX / row.width, 0.0f, 1.0f);
    const float fy = std::clamp(row.pixelY / row.height, 0.0f, 1.0f);
    EXPECT_NEAR(recorder.points[0].x, origin.x + fx * visible.width, 1e-3);
    EXPECT_NEAR(recorder.points[0].y, origin.y + (1 - fy) * visible.height, 1e-3);
    director->getTouchDispatcher()->removeDelegate(
        static_cast<kv::TargetedTouchDelegate*>(&recorder));
  }
  resetDirector();
}

// A battle in a 1280 x 720 window, fitted as the launch fits it; input in window pixels.
class HostBattleInput : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    fitAsTheLaunchDoes();
    m_input.setWindowSize(1280, 720);
  }
  MapLayerHelper* enter() {
    MapLayerHelper* layer = enterInput();
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }
  static kv::GLView& view() { return *kv::Director::getInstance()->getOpenGLView(); }
  static kv::Vec2 pixelOf(const kv::Vec2& point) { return view().pointsToPixels(point); }
  void send(kv::HostInputKind kind, kv::Vec2 pixel = {},
            kv::MouseButton button = kv::MouseButton::Left, int notches = 0) {
    kv::HostInputEvent e;
    e.kind = kind;
    e.x = pixel.x;
    e.y = pixel.y;
    e.button = button;
    e.notches = notches;
    m_input.apply(e, view());
  }
  void click(kv::Vec2 pixel, kv::MouseButton button = kv::MouseButton::Left) {
    send(kv::HostInputKind::ButtonDown, pixel, button);
    send(kv::HostInputKind::ButtonUp, pixel, button);
    step();
  }
  void key(kv::HostKey which) {
    kv::HostInputEvent e;
    e.kind = kv::HostInputKind::Key;
    e.key = which;
    m_input.apply(e, view());
    step();
  }
  // Open water in the middle of the window.
  static kv::Vec2 water() { return {640, 300}; }

  kv::DesktopInput m_input;
};

TEST_F(HostBattleInput, AWheelNotchIsOnePinchOfAZoomStepSoFourGoFromEndToEnd) {
  MapLayerHelper* layer = enter();
  layer->SetMapZoom(1.1f);
  const struct {
    int notches;
    float zoom;
  } steps[] = {{1, 1.15f}, {-1, 1.1f}, {-1, 1.05f}, {-1, 1.0f}, {-1, 1.0f},
               {1, 1.05f}, {1, 1.1f},  {1, 1.15f},  {1, 1.2f},  {1, 1.2f}};
  for (const auto& s : steps) {
    send(kv::HostInputKind::Wheel, water(), kv::MouseButton::Left, s.notches);
    step();
    EXPECT_NEAR(layer->GetMapScale(), s.zoom, 1e-4) << s.notches;
  }
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
}

TEST_F(HostBattleInput, ARightDragPinchesAroundTheWindowCentre) {
  MapLayerHelper* layer = enter();
  layer->SetMapZoom(1.0f);
  // The fingers 200 pixels apart, then 300: a ratio of 1.5 is 0.1 of zoom.
  send(kv::HostInputKind::ButtonDown, {540, 360}, kv::MouseButton::Right);
  step();
  send(kv::HostInputKind::Motion, {490, 360});
  step();
  EXPECT_NEAR(layer->GetMapScale(), 1.1f, 1e-4);
  send(kv::HostInputKind::ButtonUp, {490, 360}, kv::MouseButton::Right);
  step();
  EXPECT_NEAR(layer->GetMapScale(), 1.1f, 1e-4);
}

// The mirrored finger lands on a build bar button and the pointer's on one of the player's ships:
// the map sees one finger that never moved, the bar a press; neither may act.
TEST_F(HostBattleInput, APinchNeverTapsTheMapNorPressesAButtonUnderAFinger) {
  MapLayerHelper* layer = enter();
  BuyUnitButton* button = layer->GetBuyUnitMenu()->GetButtons().front();
  const kv::Vec2 buttonPixel = pixelOf(centreOf(button));
  const kv::Vec2 mirrored(1280 - buttonPixel.x, 720 - buttonPixel.y);
  const kv::Vec2 tile =
      layer->TileCoordFromPosition(mapOf(view().pixelsToPoints(mirrored.x, mirrored.y)));
  Battleship* ship = addMine(tile);
  const kv::Vec2 pointer = pixelOf(screenOf(ship->getPosition()));
  const kv::Vec2 second = view().pixelsToPoints(1280 - pointer.x, 720 - pointer.y);
  ASSERT_TRUE(button->boundingBox().containsPoint(button->getParent()->convertToNodeSpace(second)))
      << "the mirrored finger is not on the button";

  click(pointer, kv::MouseButton::Right);
  step();
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_FALSE(layer->IsPlacing());
  EXPECT_EQ(soundPlays(19), 0);

  // A wheel notch whose left finger starts and ends on the button presses nothing either.
  const float half = 720.0f / 8;
  send(kv::HostInputKind::Wheel, buttonPixel + kv::Vec2(half, 0), kv::MouseButton::Left, 1);
  step();
  EXPECT_FALSE(layer->IsPlacing());
  EXPECT_EQ(soundPlays(19), 0);

  // The same places clicked with the left button do act: the fixture reaches both.
  click(pointer);
  EXPECT_EQ(layer->GetSelectUnit(), ship);
}

TEST_F(HostBattleInput, ADoubleClickOnOpenWaterTogglesTheZoom) {
  MapLayerHelper* layer = enter();
  const float before = layer->GetMapScale();
  const float other = before > 1.1f ? 1.0f : 1.2f;
  click(water());
  step(5);
  click(water());
  step(25);
  EXPECT_FLOAT_EQ(layer->GetMapScale(), other);
  // Two clicks further apart than 400 ms are two single taps.
  click(water());
  step(30);
  click(water());
  step(25);
  EXPECT_FLOAT_EQ(layer->GetMapScale(), other);
}

TEST_F(HostBattleInput, EscapeAsksTheTipDialogAndF1DoesNothing) {
  enter();
  key(kv::HostKey::F1);
  key(kv::HostKey::Menu);
  EXPECT_TRUE(m_host.tips.empty());
  key(kv::HostKey::Escape);
  key(kv::HostKey::Back);
  ASSERT_EQ(m_host.tips.size(), 2u);
  for (const auto& tip : m_host.tips) {
    EXPECT_EQ(tip.first, "");
    EXPECT_EQ(tip.second, "Do you want to quit the game?");  // text 4002
  }
}

// The window's recording: the mouse is switched on at the battle's first frame, each event the
// mapping took is written with the battle frame it reaches, and the end line names the last frame.
TEST_F(HostBattleInput, ARecordingTakesTheMouseFromTheBattlesFirstFrameAndNamesItsFrames) {
  TempDir dir;
  kvhost::HostOptions options;
  options.stage = 1;
  options.hardLevel = 2;
  options.seed = 5;
  options.platform = kv::TargetPlatform::iPad;
  options.record = dir / "r.session";
  kvhost::SessionRun run;
  std::string error;
  ASSERT_TRUE(run.prepare(options, &error)) << error;
  std::vector<bool> live;
  run.setMapping([](const kv::HostInputEvent&) {}, [&live](bool on) { live.push_back(on); });
  const auto mouse = [this, &run](kv::HostInputKind kind, kv::Vec2 at) {
    kv::HostInputEvent e;
    e.kind = kind;
    e.x = at.x;
    e.y = at.y;
    if (m_input.apply(e, view())) run.observed(e);
  };

  run.beforeFrame();  // the loading: no battle yet
  EXPECT_TRUE(live.empty());
  mouse(kv::HostInputKind::ButtonDown, {10, 10});  // no battle frame: not written
  mouse(kv::HostInputKind::ButtonUp, {10, 10});
  step();
  run.frameEnded();

  ASSERT_NE(enter(), nullptr);
  run.beforeFrame();  // battle frame 0
  EXPECT_EQ(live, std::vector<bool>{true});
  mouse(kv::HostInputKind::Motion, {5, 5});  // hover: not mapped, not written
  mouse(kv::HostInputKind::ButtonDown, {640, 300});
  step();
  run.frameEnded();
  run.beforeFrame();  // 1
  mouse(kv::HostInputKind::Motion, {600.5f, 300});
  mouse(kv::HostInputKind::ButtonUp, {600.5f, 300});
  step();
  run.frameEnded();
  for (int i = 0; i < 3; ++i) {  // 2, 3, 4
    run.beforeFrame();
    step();
    run.frameEnded();
  }
  EXPECT_EQ(live, std::vector<bool>{true}) << "switched on once";
  ASSERT_TRUE(run.finish());

  std::ifstream file(options.record);
  std::stringstream text;
  text << file.rdbuf();
  EXPECT_EQ(text.str(),
            "korvane-session 1\nsize 1136x640\nseed 5\nplatform ipad\nstage 1\nhard 2\nfree 0\n"
            "0 down left 640 300\n"
            "1 move 600.5 300\n"
            "1 up left 600.5 300\n"
            "4 end\n");
}

}  // namespace
}  // namespace kv::test
