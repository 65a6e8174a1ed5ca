#pragma once
// The campaign screens headless: the battle fixture's content and save folder, with a story and
// campaign maps written for the case (found before the packaged ones) and the save's stage
// records set directly.

#include <map>
#include <string>
#include <vector>

#include "BattleSceneSupport.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/StoryData.h"

namespace kv::test {

class CampaignTest : public BattleTest {
 protected:
  using BattleTest::BattleTest;
  void SetUp() override;

  // Writes the story as "data/story1.bin" among the test's resources and loads it.
  void useStory(const StoryFile& story);
  // A campaign map of markers: `group` objects with these ids at these points (y up, as the game
  // reads them), and the map properties.
  void useMap(const std::string& name, const std::string& group,
              const std::map<int, kv::Vec2>& points,
              const std::vector<std::pair<std::string, std::string>>& properties = {});
  // A campaign record with this many stars at this level.
  static void starStage(int stage, int stars, int hardLevel = 0);

  bool saveWritten() const;
  void forgetSave() const;

  // The first layer of type T in the running scene, or nullptr.
  template <class T>
  static T* running() {
    kv::Scene* scene = kv::Director::getInstance()->getRunningScene();
    if (!scene) return nullptr;
    for (kv::Node* child : scene->getChildren())
      if (auto* layer = dynamic_cast<T*>(child)) return layer;
    return nullptr;
  }
  // Runs the scene and steps a frame so it has entered.
  static void show(kv::Scene* scene);
};

// Story pieces.
MapPotData pot(int position, int target, int type, std::vector<int> required = {});
RoundData round(int id, std::vector<MapPotData> pots, int openingScript = -1);
ChapterData chapter(int id, int position, std::vector<RoundData> rounds,
                    std::vector<int> required = {}, int hintText = 3101);

}  // namespace kv::test

#include "App/HostBridge.h"

namespace kv::test {

// What the game asks of the phone's host, installed for the test's length.
class RecordingHost : public HostBridge {
 public:
  RecordingHost() { SetHostBridge(this); }
  ~RecordingHost() override { SetHostBridge(nullptr); }
  void ShowTipDialog(const std::string& title, const std::string& text) override {
    calls.push_back("tip " + title + "|" + text);
  }
  void SendMail(const std::string& address, const std::string& subject,
                const std::string&) override {
    calls.push_back("mail " + address + "|" + subject);
  }
  void OpenUrl(const std::string& url) override { calls.push_back("url " + url); }
  bool IsSimpleChinese() override { return false; }
  std::string GetUDID() override { return ""; }
  std::vector<std::string> calls;
};

}  // namespace kv::test
