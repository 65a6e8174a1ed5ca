// The message box drawn over the game: over every scene and through scene changes, the frame loop
// running on beneath it, every touch taken until its button closes it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/FileUtils.h"
#include "Core/GLView.h"
#include "Core/LayerColor.h"
#include "Text/FontCache.h"
#include "Text/LabelTTF.h"
#include "UI/MessageBoxLayer.h"
#include "UITestSupport.h"

namespace {

using kv::test::UITest;
using kv::test::Witness;

class MessageBoxLayerTest : public UITest {
 protected:
  // The box writes in the game's font: read it from the content, as the game does.
  void SetUp() override {
    kv::FileUtils* files = kv::FileUtils::getInstance();
    m_savedRoot = files->getResourceRoot();
    m_savedPaths = files->getSearchPaths();
    files->setResourceRoot(KV_SOURCE_DIR "/Content");
    files->setSearchPaths({"iphone"});
    kv::FontCache::getInstance()->purge();  // forget a font refused earlier in this process
    UITest::SetUp();
  }
  void TearDown() override {
    UITest::TearDown();
    kv::FileUtils* files = kv::FileUtils::getInstance();
    files->setResourceRoot(m_savedRoot);
    files->setSearchPaths(m_savedPaths);
    kv::FontCache::getInstance()->purge();
  }
  // Index of the first recorded quad of the last frame with this colour, or -1.
  static int firstQuadOfColour(kv::Color4B colour) {
    int index = 0;
    for (const kv::NullRenderer::RecordedDraw& draw : renderer()->draws()) {
      for (const kv::Quad& quad : draw.quads) {
        const kv::Color4B c = quad.tl.color;
        if (c.r == colour.r && c.g == colour.g && c.b == colour.b) return index;
        ++index;
      }
    }
    return -1;
  }
  static size_t shownBoxes() {
    kv::Node* host = director()->getNotificationNode();
    return host ? host->getChildren().size() : 0;
  }
  static kv::Vec2 buttonCentre(kv::MessageBoxLayer* box) {
    kv::LayerColor* button = box->getButton();
    const kv::Size size = button->getContentSize();
    return button->convertToWorldSpace(kv::Vec2(size.width / 2, size.height / 2));
  }
  static kv::Scene* colouredScene(kv::Color4B colour) {
    kv::Scene* next = kv::Scene::create();
    next->addChild(kv::LayerColor::create(colour));
    return next;
  }

 private:
  std::string m_savedRoot;
  std::vector<std::string> m_savedPaths;
};

// Counts the frames its scene runs.
struct FrameCounter : kv::Node {
  int frames = 0;
  void update(float) override { ++frames; }
};

TEST_F(MessageBoxLayerTest, IsDrawnOverEverySceneWhileTheFramesGoOn) {
  const kv::Color4B red(200, 0, 0, 255), green(0, 200, 0, 255);
  scene->addChild(kv::LayerColor::create(red));
  auto* counter = kv::createAutoreleased<FrameCounter>();
  scene->addChild(counter);
  counter->scheduleUpdate();

  ASSERT_NE(kv::MessageBoxLayer::show("The file data is corrupt.", "Error"), nullptr);
  step(10);
  EXPECT_EQ(counter->frames, 10) << "the frame loop does not wait for the box";
  ASSERT_GE(firstQuadOfColour(red), 0);
  EXPECT_GT(firstQuadOfColour(kv::MessageBoxLayer::kBoxColor), firstQuadOfColour(red));

  director()->replaceScene(colouredScene(green));
  step(2);
  EXPECT_EQ(shownBoxes(), 1u) << "a scene change keeps the box";
  ASSERT_GE(firstQuadOfColour(green), 0);
  EXPECT_GT(firstQuadOfColour(kv::MessageBoxLayer::kBoxColor), firstQuadOfColour(green));
}

TEST_F(MessageBoxLayerTest, BoxIsCentredOnTheVisibleAreaWithItsTextWrappedInside) {
  // A 16:10 screen on a 1136 × 640 design: the design's sides are cropped.
  director()->setOpenGLView(kv::HeadlessView::create(1280, 800));
  director()->getOpenGLView()->setDesignResolutionSize(1136, 640, kv::ResolutionPolicy::NoBorder);
  const std::string text(400, 'x');
  kv::MessageBoxLayer* box = kv::MessageBoxLayer::show(text + " " + text, "Error");
  ASSERT_NE(box, nullptr);
  step();
  const kv::Vec2 origin = director()->getVisibleOrigin();
  const kv::Size visible = director()->getVisibleSize();
  ASSERT_GT(origin.x, 0) << "the view should crop the sides";
  const kv::Size size = box->getBox()->getContentSize();
  const kv::Vec2 corner = box->getBox()->convertToWorldSpace(kv::Vec2());
  EXPECT_NEAR(corner.x + size.width / 2, origin.x + visible.width / 2, 0.5);
  EXPECT_NEAR(corner.y + size.height / 2, origin.y + visible.height / 2, 0.5);
  EXPECT_LE(size.width, kv::MessageBoxLayer::kMaxWidth);
  // Even a text far too long for the screen leaves the box inside what the player sees.
  EXPECT_GE(corner.y, origin.y);
  EXPECT_LE(corner.y + size.height, origin.y + visible.height);
  for (kv::Node* child : box->getBox()->getChildren()) {
    if (auto* label = dynamic_cast<kv::LabelTTF*>(child)) {
      EXPECT_LE(label->getContentSize().width, size.width);
    }
  }
}

TEST_F(MessageBoxLayerTest, TakesEveryTouchUntilItsButtonClosesTheNewestFirst) {
  Witness game(0);
  kv::MessageBoxLayer* first = kv::MessageBoxLayer::show("first", "One");
  kv::MessageBoxLayer* second = kv::MessageBoxLayer::show("second", "Two");
  ASSERT_TRUE(first && second);
  step();
  const kv::Vec2 button = buttonCentre(second);

  tap(kv::Vec2(5, 5));  // beside the boxes
  EXPECT_EQ(shownBoxes(), 2u);
  down(button);  // begun on the button, ended away from it: not a press
  up(kv::Vec2(5, 5));
  EXPECT_EQ(shownBoxes(), 2u);
  EXPECT_EQ(game.began, 0) << "the game below gets no touch while a box is shown";

  tap(button);
  ASSERT_EQ(shownBoxes(), 1u);
  EXPECT_EQ(director()->getNotificationNode()->getChildren()[0], first)
      << "the newest closes first";
  tap(button);
  EXPECT_EQ(shownBoxes(), 0u);
  tap(button);
  EXPECT_EQ(game.began, 1) << "with the boxes closed, touches reach the game again";
}

TEST_F(MessageBoxLayerTest, DirectorResetRemovesTheBoxes) {
  kv::MessageBoxLayer::show("text", "title");
  step();
  director()->reset();
  EXPECT_EQ(director()->getNotificationNode(), nullptr);
}

}  // namespace
