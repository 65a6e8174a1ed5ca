// The menu screens drawn through a real OpenGL ES context on a 1136 × 640 frame, compared with
// reference pictures that were looked at (Tests/Menu/reference/menu_*.png): the options from the
// main menu with the music off, the round map's help page, the credits mid-roll and free mode with
// two stages, the second selected. Skips, saying why, without a GL context.
//
// KV_MENU_SHOTS=<folder> keeps each frame as <folder>/<name>.png for a look.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "Assets/Image.h"
#include "Common/SoundArchive.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "GLContext.h"
#include "Menu/FreeModeScene.h"
#include "Menu/GameOptionLayer.h"
#include "Menu/StageCell.h"
#include "Menu/UICreditMenu.h"
#include "Menu/UIHelpLayer.h"
#include "MenuTestSupport.h"
#include "ReferenceImage.h"

namespace kv::test {
namespace {

class MenuRenderTest : public MenuTest {
 protected:
  MenuRenderTest() : MenuTest(1136, 640) {}
  void SetUp() override {
    MenuTest::SetUp();
    std::string whyNot;
    m_gl = openBattleGLContext(1136, 640, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
    FreeModeScene::g_freeModeHardLevel = 1;
  }
  void TearDown() override {
    MenuTest::TearDown();
    m_gl.reset();
  }
  void expectPicture(const std::string& name) {
    kv::RefPtr<kv::Image> shot = m_gl->screenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->getWidth(), 1136);
    ASSERT_EQ(shot->getHeight(), 640);
    if (const char* folder = std::getenv("KV_MENU_SHOTS")) {
      std::filesystem::create_directories(folder);
      shot->saveToFile(std::string(folder) + "/" + name + ".png");
    }
    expectMatchesReference(KV_FIXTURE_DIR, name, *shot, ImageTolerance{12, 0.01});
  }

  std::unique_ptr<GLContext> m_gl;
};

TEST_F(MenuRenderTest, TheOptionsFromTheMainMenuWithTheMusicOff) {
  SoundArchive::GetInstance()->SetMusicVol(0);
  SoundArchive::GetInstance()->SetSFXVol(0.7f);
  enter(GameOptionLayer::scene());
  step(30);
  expectPicture("menu_options");
}

TEST_F(MenuRenderTest, TheRoundMapsHelpPage) {
  kv::Scene* scene = enter(kv::Scene::create());
  scene->addChild(UIHelpLayer::create(UIHelpLayer::kRoundMap), 200);
  step(2);
  expectPicture("menu_help");
}

TEST_F(MenuRenderTest, TheCreditsMidRoll) {
  enter(UICreditMenu::scene(false));
  step(240);
  expectPicture("menu_credits");
}

TEST_F(MenuRenderTest, FreeModeWithTwoStagesTheSecondSelected) {
  GameData* save = GameData::GetInstance();
  save->SetFreeModeStage(1, 3, 0);
  save->SetFreeModeStage(2, 2, 2);
  FreeModeScene* scene = find<FreeModeScene>(enter(FreeModeScene::scene()));
  ASSERT_NE(scene, nullptr);
  tap(scene->GetTable()->cellAtIndex(1));
  ASSERT_EQ(scene->GetSelectedStage(), 2);
  step(10);
  expectPicture("menu_free_mode");
}

}  // namespace
}  // namespace kv::test
