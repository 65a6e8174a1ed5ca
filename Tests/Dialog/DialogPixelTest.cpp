// A confirm dialog as the player sees it, drawn by the GLES2 renderer (SDL's offscreen driver or
// xvfb-run) and compared with Tests/Dialog/reference/confirm_dialog.png. Skips, saying why, when
// no GL ES context can be made.
#include <gtest/gtest.h>

#include "../Render/RenderTestSupport.h"
#include "Assets/FileUtils.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/LayerColor.h"
#include "Core/Scene.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "Sprites/SpriteFrameCache.h"

namespace {

class DialogPixelTest : public kv::test::GLTest {
 protected:
  void SetUp() override {
    kv::test::GLTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    kv::FileUtils* files = kv::FileUtils::getInstance();
    files->setResourceRoot(std::string(KV_BINARY_DIR) + "/Resources");
    files->setSearchPaths({"iphone"});
    ASSERT_TRUE(kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("commonUI.plist"));
    TextData::GetInstance()->LoadData(-1);
    // The 480 x 320 screen shows a 960 x 640 design, as a small phone would.
    director()->getOpenGLView()->setDesignResolutionSize(960, 640, kv::ResolutionPolicy::NoBorder);
  }
};

TEST_F(DialogPixelTest, ConfirmDialogMatchesItsReference) {
  kv::Scene* scene = kv::Scene::create();
  scene->addChild(kv::LayerColor::create(kv::Color4B(40, 90, 140, 255)));
  scene->addChild(
      UIConfirmMenu::create(UIConfirmMenu::kConfirm, "Quit",
                            "Leave the battle and return to the map?", nullptr, nullptr),
      5);
  director()->runWithScene(scene);
  step(30);  // the pop-in is over after 0.25 s
  kv::RefPtr<kv::Image> shot = frame();
  ASSERT_NE(shot.get(), nullptr);
  expectMatchesReference("confirm_dialog", *shot, kv::test::Tolerance{12, 0.01});
}

}  // namespace
