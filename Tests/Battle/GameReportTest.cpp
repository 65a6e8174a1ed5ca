// The service record from a save written for each case: the six totals, the kill list (ascending
// type ids, type 0 left out, a type the catalogue lacks without picture or score), the cells'
// texts, a list that fits and does not scroll, values clamped for display, and the done button as
// a screen of its own and as a layer.

#include <gtest/gtest.h>

#include <climits>

#include "Battle/GameReportLayer.h"
#include "Battle/KillInfoCell.h"
#include "Battle/ReportInfoBar.h"
#include "BattleDialogsTestSupport.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Data/TextData.h"
#include "Input/TouchDispatcher.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace kv::test {
namespace {

class GameReportTest : public BattleDialogsTest {
 protected:
  void SetUp() override {
    BattleDialogsTest::SetUp();
    // Type 5 (the raider boat) scores 1200 a kill here; type 3 (the frigate) keeps its 8.
    std::string catalogue = sampleCatalogueSource();
    const std::string raider = R"("kill_score": 10,)";
    ASSERT_NE(catalogue.find(raider), std::string::npos);
    catalogue.replace(catalogue.find(raider), raider.size(), R"("kill_score": 1200,)");
    loadCatalogue(catalogue);
  }
  // The save data as a save file with these kills and totals would load it.
  static void loadSave(const std::map<int, int>& kills, int victories = 7, int defeats = 3,
                       int expGained = 1234, int newGamePlus = 2) {
    SaveImage image = GameData::GetInstance()->MakeImage();
    image.kills = kills;
    image.victories = victories;
    image.defeats = defeats;
    image.totalExpGained = expGained;
    image.zhoumu = newGamePlus;
    std::vector<uint8_t> file;
    ASSERT_TRUE(writeSaveFile(image, file));
    ASSERT_EQ(GameData::GetInstance()->LoadFromBuffer(file), GameData::LoadResult::Loaded);
  }
  // The record as a layer over a plain scene, entered.
  GameReportLayer* showLayer() {
    kv::Scene* scene = runScene();
    GameReportLayer* report = GameReportLayer::create();
    scene->addChild(report, 132);
    return report;
  }
  static std::vector<std::string> values(const GameReportLayer* report) {
    std::vector<std::string> texts;
    for (const ReportInfoBar* bar : report->GetInfoBars())
      texts.push_back(bar->GetValueLabel()->getString());
    return texts;
  }
  // A finger sliding left over the point in steps of 20 points, a frame each.
  static void slideLeft(const kv::Vec2& from) {
    kv::TouchDispatcher* touches = kv::Director::getInstance()->getTouchDispatcher();
    touches->queueTouchEvent(kv::TouchPhase::Began, 1, from);
    step();
    for (int i = 1; i <= 10; ++i) {
      touches->queueTouchEvent(kv::TouchPhase::Moved, 1, from - kv::Vec2(20 * float(i), 0));
      step();
    }
    touches->queueTouchEvent(kv::TouchPhase::Ended, 1, from - kv::Vec2(200, 0));
    step();
  }
  static KillInfoCell* cell(const GameReportLayer* report, unsigned index) {
    return dynamic_cast<KillInfoCell*>(report->GetTableView()->cellAtIndex(index));
  }
};

TEST_F(GameReportTest, TheSixTotalsAndTheKillListOfTheSave) {
  loadSave({{0, 9}, {3, 4}, {5, 12}, {77, 2}});
  GameReportLayer* report = showLayer();
  ASSERT_EQ(report->GetInfoBars().size(), 6u);
  for (int i = 0; i < 6; ++i) {
    SCOPED_TRACE(i);
    const ReportInfoBar* bar = report->GetInfoBars()[size_t(i)];
    EXPECT_EQ(bar->GetNameLabel()->getString(), TextData::GetString(2098 + i));
    EXPECT_EQ(bar->getPosition(),
              kv::Vec2(i % 2 == 0 ? 200 : 550, GameReportLayer::kBoardHeight - 60 - (i / 2) * 65));
  }
  // Kills of type 0 count in the totals; the unknown type 77 scores nothing.
  EXPECT_EQ(values(report), (std::vector<std::string>{
                                "7", "3", "27", std::to_string(4 * 8 + 12 * 1200), "1234", "2"}));

  const std::vector<GameReportLayer::KillEntry>& kills = report->GetKillList();
  ASSERT_EQ(kills.size(), 3u);
  const int expected[][3] = {{3, 4, 8}, {5, 12, 1200}, {77, 2, 0}};
  const char* texts[][2] = {{"8 PTS", "x 4"}, {"1200 PTS", "x 12"}, {"0 PTS", "x 2"}};
  ASSERT_EQ(report->GetTableView()->getNumberOfCells(), 3u);
  for (unsigned i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(kills[i].typeId, expected[i][0]);
    EXPECT_EQ(kills[i].count, expected[i][1]);
    EXPECT_EQ(kills[i].score, expected[i][2]);
    KillInfoCell* shown = cell(report, i);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetTypeId(), expected[i][0]);
    EXPECT_EQ(shown->GetScoreLabel()->getString(), texts[i][0]);
    EXPECT_EQ(shown->GetKillLabel()->getString(), texts[i][1]);
    EXPECT_EQ(shown->getContentSize(), kv::Size(120, 180));
  }
  // The known types show their pictures; the unknown one none.
  ASSERT_NE(cell(report, 0)->GetPicture(), nullptr);
  EXPECT_TRUE(cell(report, 0)->GetPicture()->isFrameDisplayed(
      kv::SpriteFrameCache::getInstance()->spriteFrameByName("frigate.png")));
  EXPECT_TRUE(cell(report, 1)->GetPicture()->isFrameDisplayed(
      kv::SpriteFrameCache::getInstance()->spriteFrameByName("raider_boat.png")));
  EXPECT_EQ(cell(report, 2)->GetPicture(), nullptr);
  EXPECT_EQ(cell(report, 2)->GetPicture(), nullptr);
  // A cell not yet filled.
  KillInfoCell* fresh = KillInfoCell::create();
  EXPECT_EQ(fresh->GetScoreLabel()->getString(), "0 PTS");
  EXPECT_EQ(fresh->GetKillLabel()->getString(), "X 0");
}

TEST_F(GameReportTest, CellsThatFitStartAtOffsetZeroAndDoNotScroll) {
  loadSave({{3, 4}, {5, 12}, {77, 2}});
  GameReportLayer* report = showLayer();
  step();
  kv::TableView* table = report->GetTableView();
  EXPECT_EQ(table->getContentOffset(), kv::Vec2(0, 0));
  const kv::Vec2 middle = table->convertToWorldSpace(
      kv::Vec2(table->getViewSize().width / 2, table->getViewSize().height / 2));
  slideLeft(middle);
  step(30);
  EXPECT_EQ(table->getContentOffset(), kv::Vec2(0, 0));
  // Eight cells do not fit: the same drag scrolls them.
  loadSave({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}, {8, 1}});
  report->removeFromParentAndCleanup(true);
  report = showLayer();
  step();
  table = report->GetTableView();
  slideLeft(middle);
  step(30);
  EXPECT_LT(table->getContentOffset().x, 0);
}

TEST_F(GameReportTest, CountsAndScoresBeyondTheIntRangeShowClampedAndNeverNegative) {
  loadSave({{3, INT_MAX}, {5, INT_MAX}, {6, -5}}, -1, INT_MAX, -20, -3);
  GameReportLayer* report = showLayer();
  const std::string max = std::to_string(INT_MAX);
  EXPECT_EQ(values(report), (std::vector<std::string>{"0", max, max, max, "0", "0"}));
  ASSERT_EQ(report->GetKillList().size(), 3u);
  EXPECT_EQ(cell(report, 0)->GetKillLabel()->getString(), "x " + max);
  EXPECT_EQ(cell(report, 2)->GetKillLabel()->getString(), "x 0");
}

TEST_F(GameReportTest, DoneLeavesForTheMainMenuFromItsOwnSceneAndRemovesTheLayerOtherwise) {
  loadSave({{3, 4}});
  kv::Scene* scene = GameReportLayer::scene();
  ASSERT_NE(scene, nullptr);
  director()->runWithScene(scene);
  step();
  auto* report = dynamic_cast<GameReportLayer*>(scene->getChildren().front());
  ASSERT_NE(report, nullptr);
  EXPECT_TRUE(report->IsScene());
  EXPECT_EQ(report->getZOrder(), GameReportLayer::kSceneZ);
  EXPECT_EQ(report->getTouchPriority(), -GameReportLayer::kSceneZ);
  step(10);
  tap(report->GetDoneButton());
  EXPECT_EQ(LastExit(m_trace), "exit: main-menu");

  GameReportLayer* layer = showLayer();
  EXPECT_FALSE(layer->IsScene());
  layer->retain();
  tap(layer->GetDoneButton());
  EXPECT_EQ(layer->getParent(), nullptr);
  EXPECT_EQ(ExitLines(m_trace).size(), 1u) << "no exit";
  layer->release();
}

}  // namespace
}  // namespace kv::test
