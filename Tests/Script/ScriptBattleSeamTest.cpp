// What the scripts bring to a battle outside script mode: the waves' assistant messages in the
// assistant box, and the wave button's first-time tip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/UserDefault.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Data/TextData.h"
#include "DirectorTestSupport.h"
#include "Script/TutorialTextBox.h"
#include "Script/UIAssistantBox.h"
#include "Text/LabelTTF.h"

namespace kv::test {
namespace {

// Each test in this suite enters its battles on the two-route map, which is put in place only
// after the base fixture has finished its own SetUp.
class ScriptBattleSeamTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    useMap(twoRouteMap());
  }
};

// The message sits in the only wave's units list, so the box must be missing on entry and come
// from the wave being played. After that the test checks the box's parent, tag, order, text and
// place.
TEST_F(ScriptBattleSeamTest, AWavesAssistantMessageShowsABoxThatRemovesItself) {
  const std::string message = R"({"id": 0, "time": 0, "role": 5, "extra": [3002]})";
  useStages(stage(R"([{"wait": 1, "entrances": [], "units": [)" + message + "]}]"));
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(layer->GetAssistantBox(), nullptr);
  step(63);
  ASSERT_EQ(events("assistant"), std::vector<std::string>{"text=3002"});
  auto* box = dynamic_cast<UIAssistantBox*>(layer->GetAssistantBox());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->getParent(), layer);
  EXPECT_EQ(box->getTag(), MapLayerHelper::kAssistantBoxTag);
  EXPECT_EQ(box->getZOrder(), 2);
  EXPECT_EQ(box->GetTextId(), 3002);
  EXPECT_FALSE(box->IsStaying());
  const kv::Size visible = director()->getVisibleSize();
  // The x offset centres a 1024-wide layout in the visible width: a view 1136 wide gives 56 + 140
  // = 196, and one exactly 1024 wide gives 140.
  EXPECT_EQ(box->getPosition(), kv::Vec2((visible.width - 1024) * 0.5f + 140, visible.height - 3));
  // Nobody dismisses the box during these steps. Afterwards it is looked up by tag, because the
  // raw pointer may no longer be valid once the layer has dropped the box.
  step(1200);
  EXPECT_EQ(layer->getChildByTag(MapLayerHelper::kAssistantBoxTag), nullptr);
}

TEST_F(ScriptBattleSeamTest, TheWaveTipShowsOnStageZeroAlwaysAndLaterOnlyTheFirstTime) {
  std::string stages = stage(R"([{"wait": 10, "entrances": [], "units": []}])");
  std::string zero = stages;
  // The seven characters replaced must match what stage() writes; if the text were not found,
  // replace would throw.
  zero.replace(zero.find("\"id\": 1"), 7, "\"id\": 0");
  // Joins two one-element JSON arrays by dropping one closing and one opening bracket: "[A]" and
  // "[B]" become "[A, B]".
  useStages(stages.substr(0, stages.size() - 1) + ", " + zero.substr(1));
  struct Row {
    int stage;
    bool flag;
    bool shown;
  };
  kv::UserDefault* settings = kv::UserDefault::getInstance();
  // Each row sets the flag itself, so no row depends on what the battle before it stored.
  for (const Row& row :
       std::vector<Row>{{0, true, true}, {0, false, true}, {1, true, true}, {1, false, false}}) {
    SCOPED_TRACE(testing::Message() << "stage " << row.stage << " flag " << row.flag);
    settings->setBoolForKey("FirstTipCallWave", row.flag);
    settings->flush();
    MapLayerHelper* layer = enterBattle(row.stage);
    ASSERT_NE(layer, nullptr);
    auto* tip = dynamic_cast<TutorialTextBox*>(layer->getChildByTag(MapLayerHelper::kWaveTipTag));
    EXPECT_EQ(tip != nullptr, row.shown);
    // The flag is cleared, and stored, only when it was set.
    settings->reload();
    // The default of true makes a missing key fail the check too, and the reload before it means
    // the stored value is read.
    EXPECT_FALSE(settings->getBoolForKey("FirstTipCallWave", true));
    if (tip) {
      EXPECT_EQ(tip->GetLabel()->getString(), TextData::GetString(2125));
    }
  }
}

}  // namespace
}  // namespace kv::test
