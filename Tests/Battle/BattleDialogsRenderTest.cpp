// The battle's dialogs drawn through a real OpenGL ES context on a 1136 × 640 frame, compared with
// reference pictures that were looked at (Tests/Battle/reference/dialog_*.png): the pause menu
// settled with the music at half and the effects off, the victory dialog after its last pop
// (three stars, the hard and three-star medals, the ace bonus), a defeat dialog, and the service
// record as a screen of its own with three kill cells. Skips, saying why, without a GL context.

#include <gtest/gtest.h>

#include <memory>

#include "App/ContentLoading.h"
#include "Assets/Image.h"
#include "Battle/GameReportLayer.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/UIResultMenu.h"
#include "BattleDialogsTestSupport.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "GLContext.h"
#include "Platform/GLES2Renderer.h"
#include "ReferenceImage.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

class BattleDialogsRenderTest : public BattleDialogsTest {
 protected:
  BattleDialogsRenderTest() : BattleDialogsTest(1136, 640) {}
  void SetUp() override {
    BattleDialogsTest::SetUp();
    std::string whyNot;
    m_gl = openBattleGLContext(1136, 640, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
  }
  void TearDown() override {
    BattleDialogsTest::TearDown();
    m_gl.reset();
  }

  void expectPicture(const std::string& name) {
    kv::RefPtr<kv::Image> shot = m_gl->screenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->getWidth(), 1136);
    ASSERT_EQ(shot->getHeight(), 640);
    expectMatchesReference(KV_FIXTURE_DIR, name, *shot, ImageTolerance{12, 0.01});
  }
  // Sample stage 1 as the player sees it, its battle ended after `frames` frames of play.
  GameScene* playStage(int hardLevel, int frames) {
    GameScene* game = enterScene(1, hardLevel);
    if (game) step(frames);
    return game;
  }

  std::unique_ptr<GLContext> m_gl;
};

TEST_F(BattleDialogsRenderTest, ThePauseMenuSettledWithTheMusicAtHalfAndTheEffectsOff) {
  GameScene* game = playStage(1, 60);
  ASSERT_NE(game, nullptr);
  SoundArchive::GetInstance()->SetMusicVol(0.5f);
  SoundArchive::GetInstance()->SetSFXVol(0);
  game->OpenPauseMenu(nullptr);
  step(30);
  expectPicture("dialog_pause");
}

TEST_F(BattleDialogsRenderTest, TheVictoryDialogAfterItsLastPop) {
  GameData::GetInstance()->UnlockStage(1);  // never won: the hard medal and the three-star medal
  GameScene* game = playStage(2, 60);
  ASSERT_NE(game, nullptr);
  MapLayerHelper* layer = game->GetMapLayer();
  Battleship* frigate = layer->AddMyUnit(layer->GetBaseTile() + kv::Vec2(4, 0), 102, false);
  ASSERT_NE(frigate, nullptr);
  frigate->AddAcePoint(10);
  ASSERT_EQ(frigate->GetAceLevel(), 1);
  MapLayerHelperTestAccess::SetBattleState(layer, kBattleVictory);
  UIResultMenu* menu = awaitResult(game, 400);
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->GetDifficultyMedal(), nullptr);
  ASSERT_NE(menu->GetThreeStarMedal(), nullptr);
  EXPECT_EQ(menu->GetAceBonus(), 30) << "20 for an ace of level 1, at the hard rate of 150 %";
  step(120);
  expectPicture("dialog_victory");
}

TEST_F(BattleDialogsRenderTest, TheDefeatDialog) {
  GameScene* game = playStage(1, 60);
  ASSERT_NE(game, nullptr);
  for (Vehicle* unit : game->GetMapLayer()->GetMyForce()) {
    if (!unit->IsBase()) continue;
    unit->SetHp(1);
    unit->Damage(1, nullptr, false);
  }
  ASSERT_NE(awaitResult(game, 400), nullptr);
  step(30);
  expectPicture("dialog_defeat");
}

TEST_F(BattleDialogsRenderTest, TheServiceRecordWithThreeKillCells) {
  SaveImage image = GameData::GetInstance()->MakeImage();
  image.kills = {{3, 4}, {5, 12}, {6, 1}};
  image.victories = 7;
  image.defeats = 3;
  image.totalExpGained = 1234;
  std::vector<uint8_t> file;
  ASSERT_TRUE(writeSaveFile(image, file));
  ASSERT_EQ(GameData::GetInstance()->LoadFromBuffer(file), GameData::LoadResult::Loaded);
  director()->runWithScene(GameReportLayer::scene());
  step(10);
  expectPicture("dialog_service_record");
}

}  // namespace
}  // namespace kv::test
