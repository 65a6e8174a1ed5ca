/*
 * Builds the data and state that campaign tests start from. Stories and maps are generated in
 * memory and registered as resources, progress goes straight into the game's save data, and show
 * puts a scene on the director. The free functions at the end assemble pots, rounds and chapters,
 * nested in that order, into the story that useStory loads.
 */
#include "CampaignTestSupport.h"

#include <filesystem>

#include "Assets/FileUtils.h"
#include "Data/GameData.h"
#include "Menu/UIWorldMapInfo.h"

namespace kv::test {

void CampaignTest::SetUp() {
  BattleTest::SetUp();
  // A static that outlives a single test, so it is set again each time.
  UIWorldMapInfo::g_hardLevel = 1;
}

void CampaignTest::useStory(const StoryFile& story) {
  // The same bytes are registered as a resource and loaded directly, so a later read of the file
  // finds the same story.
  const std::vector<uint8_t> bytes = writeStoryFile(story);
  addResource("data/story1.bin", std::string(bytes.begin(), bytes.end()));
  ASSERT_TRUE(StoryData::GetInstance()->LoadFromBuffer(1, bytes));
}

void CampaignTest::useMap(const std::string& name, const std::string& group,
                          const std::map<int, kv::Vec2>& points,
                          const std::vector<std::pair<std::string, std::string>>& properties) {
  // 32 × 20 tiles of 32: 640 pixels high, so the file's y is 640 − y.
  std::string text =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<map version=\"1.8\" orientation=\"orthogonal\" renderorder=\"right-down\" width=\"32\" "
      "height=\"20\" tilewidth=\"32\" tileheight=\"32\" infinite=\"0\">\n <properties>\n";
  for (const auto& [key, value] : properties)
    text += "  <property name=\"" + key + "\" value=\"" + value + "\"/>\n";
  text += " </properties>\n <objectgroup id=\"1\" name=\"" + group + "\">\n";
  int object = 1;
  // Objects are numbered from 1 in ascending order of id; the id itself travels as a property.
  // Points count y upwards and the file downwards: y = 100 is written as 540. Fractions are cut
  // off.
  for (const auto& [id, at] : points) {
    text += "  <object id=\"" + std::to_string(object++) + "\" x=\"" + std::to_string(int(at.x)) +
            "\" y=\"" + std::to_string(640 - int(at.y)) +
            "\">\n   <properties>\n    <property name=\"id\" type=\"int\" value=\"" +
            std::to_string(id) + "\"/>\n   </properties>\n   <point/>\n  </object>\n";
  }
  text += " </objectgroup>\n</map>\n";
  addResource(name, text);
}

void CampaignTest::starStage(int stage, int stars, int hardLevel) {
  GameData* save = GameData::GetInstance();
  // Unlocks the stage before recording its stars and hard level.
  save->UnlockStage(stage);
  save->SetStageStar(stage, stars, false);
  save->SetCompleteHardLevel(stage, hardLevel, false);
}

bool CampaignTest::saveWritten() const { return std::filesystem::exists(m_dir / "savedata.bin"); }

// Lets a test see whether a later step writes the save again. Removing a file that does not exist
// is no error.
void CampaignTest::forgetSave() const { std::filesystem::remove(m_dir / "savedata.bin"); }

void CampaignTest::show(kv::Scene* scene) {
  kv::Director* director = kv::Director::getInstance();
  // replaceScene is used only when a scene is already running; the first one has to start the
  // director. The single frame afterwards lets callers work with the scene at once.
  if (director->getRunningScene())
    director->replaceScene(scene);
  else
    director->runWithScene(scene);
  stepFrames(1);
}

MapPotData pot(int position, int target, int type, std::vector<int> required) {
  MapPotData data;
  data.positionId = position;
  data.targetId = target;
  data.type = type;
  data.nameTextId = 2001;
  data.descTextId = 2011;
  // Gating follows from the list, so {3} gives 1 and an empty list 0. It must be read before the
  // move below empties its source.
  data.gated = required.empty() ? 0 : 1;
  data.requiredStages = std::move(required);
  return data;
}

RoundData round(int id, std::vector<MapPotData> pots, int openingScript) {
  RoundData data;
  data.id = id;
  data.openingScript = openingScript;
  data.pots = std::move(pots);
  return data;
}

ChapterData chapter(int id, int position, std::vector<RoundData> rounds, std::vector<int> required,
                    int hintText) {
  ChapterData data;
  data.id = id;
  data.positionId = position;
  data.hintTextId = hintText;
  data.gated = required.empty() ? 0 : 1;
  data.requiredStages = std::move(required);
  // Every chapter made here names this one map, so a test that opens a round needs a resource
  // under that name.
  data.roundMap = "round_test.tmx";
  data.rounds = std::move(rounds);
  return data;
}

}  // namespace kv::test
