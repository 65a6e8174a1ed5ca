// The campaign screens drawn through a real OpenGL ES context on a 1136 × 640 frame, against
// their reference pictures (Tests/Menu/reference/campaign_*.png): the main menu once its buttons
// have slid in, the world map of the sample game, and a round map with its pots and the stage
// information dialog open.
//
// KV_CAMPAIGN_SHOTS=<folder> keeps each frame as <folder>/<name>.png for a look.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

#include "Assets/Image.h"
#include "Base/Random.h"
#include "CampaignTestSupport.h"
#include "Data/GameData.h"
#include "GLContext.h"
#include "Menu/ChapterScene.h"
#include "Menu/GameMainMenu.h"
#include "Menu/RoundPot.h"
#include "Menu/RoundScene.h"
#include "Menu/UIWorldMapInfo.h"
#include "ReferenceImage.h"

namespace kv::test {
namespace {

class CampaignRenderTest : public CampaignTest {
 protected:
  CampaignRenderTest() : CampaignTest(1136, 640) {}
  void SetUp() override {
    CampaignTest::SetUp();
    std::string whyNot;
    m_gl = openBattleGLContext(1136, 640, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
    kv::seedRandom(1);
  }
  void TearDown() override {
    CampaignTest::TearDown();
    m_gl.reset();
  }
  void compare(const std::string& name) {
    kv::RefPtr<kv::Image> shot = m_gl->screenshot();
    ASSERT_TRUE(shot);
    if (const char* folder = std::getenv("KV_CAMPAIGN_SHOTS")) {
      std::filesystem::create_directories(folder);
      shot->saveToFile(std::string(folder) + "/" + name + ".png");
    }
    expectMatchesReference(KV_FIXTURE_DIR, name, *shot, ImageTolerance{8, 0.01});
  }
  std::unique_ptr<GLContext> m_gl;
};

TEST_F(CampaignRenderTest, TheMainMenuAfterItsSlides) {
  show(GameMainMenu::scene(false));
  step(60);
  compare("campaign_main_menu");
}

TEST_F(CampaignRenderTest, TheWorldMapWithAnOpenAndAGatedChapter) {
  show(ChapterScene::scene());
  step(40);
  compare("campaign_chapter_map");
}

TEST_F(CampaignRenderTest, ARoundMapWithItsPotsAndTheInformationDialog) {
  GameData* save = GameData::GetInstance();
  const ChapterData* first = StoryData::GetInstance()->GetChapterVecData().empty()
                                 ? nullptr
                                 : &StoryData::GetInstance()->GetChapterVecData().front();
  ASSERT_NE(first, nullptr);
  ASSERT_FALSE(first->rounds.empty());
  save->SetCurChapterID(first->id);
  save->SetCurRoundID(first->rounds.front().id);
  show(RoundScene::scene(-1, false));
  RoundScene* scene = running<RoundScene>();
  ASSERT_NE(scene, nullptr);
  ASSERT_FALSE(scene->GetPots().empty());
  step(30);
  scene->PotCallback(scene->GetPots().front());
  step(30);
  compare("campaign_round_map_info");
}

}  // namespace
}  // namespace kv::test
