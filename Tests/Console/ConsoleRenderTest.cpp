// The console drawn through a real OpenGL ES context on a 1136 x 640 frame, as its reference
// picture (Tests/Console/reference/console_band.png) shows it: the band open over the title art,
// "sta" typed after an auto-complete printed the line of "stage", the cursor mark behind it, and
// the statistics display switched on from the console.

#include <gtest/gtest.h>

#include <memory>

#include "Assets/Image.h"
#include "BattleSceneSupport.h"
#include "Console/ConsoleControllerBase.h"
#include "Console/ConsoleDataManager.h"
#include "Console/ConsoleOverlayLayer.h"
#include "Console/ConsoleScreenView.h"
#include "Console/StringSimilarHelper.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "GLContext.h"
#include "ReferenceImage.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelBMFont.h"

namespace {

// The title art alone on black, where the title screen shows it: a still picture under the band.
kv::Scene* titleArtScene() {
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mainmenu.plist", "mainmenu.png");
  kv::Scene* scene = kv::Scene::create();
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  kv::Sprite* title = kv::Sprite::createWithSpriteFrameName("mainmenu_title_text.png");
  title->setPosition(visible.width / 2, visible.height * 0.6f);
  scene->addChild(title);
  return scene;
}

class ConsoleRenderTest : public kv::test::BattleTest {
 protected:
  ConsoleRenderTest() : BattleTest(1136, 640) {}
  void SetUp() override {
    ConsoleLib::ConsoleDataManager::Release();
    BattleTest::SetUp();
    std::string whyNot;
    m_gl = kv::test::openBattleGLContext(1136, 640, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
  }
  void TearDown() override {
    BattleTest::TearDown();
    m_gl.reset();
    ConsoleLib::ConsoleDataManager::Release();
    ConsoleLib::StringSimilarHelper::Release();
  }
  std::unique_ptr<kv::test::GLContext> m_gl;
};

TEST_F(ConsoleRenderTest, TheBandOverTheTitleWithAnAutoCompletedLineAndTheStatistics) {
  runScene(titleArtScene());
  ConsoleLib::ConsoleOverlayLayer* overlay = ConsoleLib::ConsoleOverlayLayer::create();
  ASSERT_NE(overlay, nullptr);
  director()->setOverlayNode(overlay);
  overlay->onConsoleButtonClick(nullptr);
  ConsoleLib::ConsoleScreenView* view = overlay->GetView();
  view->insertText("renderInfo 1\nsta");
  view->keyPressed(kv::TextInputKey::Tab);  // "stage", and its line printed
  view->deleteBackward();
  view->deleteBackward();  // back to "sta"; the line stays
  ASSERT_EQ(overlay->GetController()->GetInput(), "sta");
  ASSERT_EQ(view->GetOutputLabel()->getString(), "stage = -1000 ( Change To Stage ) ");
  ASSERT_TRUE(director()->isDisplayStats());
  step(72);  // the cursor has blinked once and is fully shown again
  ASSERT_EQ(view->GetPromptSprite()->getOpacity(), 255);
  kv::RefPtr<kv::Image> shot = m_gl->screenshot();
  ASSERT_TRUE(shot);
  ASSERT_EQ(shot->getWidth(), 1136);
  kv::test::expectMatchesReference(KV_FIXTURE_DIR, "console_band", *shot);
}

}  // namespace
