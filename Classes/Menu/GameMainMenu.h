#pragma once
// The title screen: a short scripted battle playing behind the title art, and three button sets
// that slide in and out (main: campaign, free mode, others; campaign: new game or continue and
// new game plus, back; others: report, options, back), the social buttons, the news button when
// a notice was downloaded, and the version text.
//
// scene(saveExisted) holds the menu layer at z 130. Entering clears the save-exists flag when the
// save has no progress (round and chapter below 0, new-game-plus count below 1), so such a save
// reads as no save. The background is the cinema of "script_main<n>.bin", n = ⌊r × 200⌋ mod 3 for
// one draw r of the game's generator, at z −1 with its skip button hidden; music 4 loops over it.
// Leaving unloads the "mainmenu" sheet and drops the background's battle layer.
//
// Switching sets: the old buttons move 20 points right and fade out in 0.3 s, then go; the new ones
// wait 0.3 s 20 points left of their places, disabled and clear, then move in and fade in over
// 0.3 s and are enabled. The back and menu keys do nothing here.

#include <vector>

#include "Core/Layer.h"

namespace kv {
class Menu;
class MenuItem;
class Scene;
}  // namespace kv
class CinemaScene;
class GameData;

class GameMainMenu : public kv::Layer {
 public:
  enum Tag {
    kNewGame = 0,
    kNewGamePlus = 1,
    kContinue = 2,
    kFreeMode = 3,
    kOptions = 4,
    kReport = 5,
    kCampaign = 6,
    kOthers = 7,
    kBack = 8,
  };
  static constexpr int kLayerZ = 130;
  static constexpr int kNoticeZ = 160;
  static constexpr float kSlideSeconds = 0.3f;

  static kv::Scene* scene(bool saveExisted);
  static GameMainMenu* create(bool saveExisted);

  // The button tags of each set, top to bottom, for a save (saveExists after the progress rule).
  static std::vector<int> MainSetTags(const GameData& save);
  static std::vector<int> CampaignSetTags(bool saveExists, const GameData& save);
  static std::vector<int> OthersSetTags();
  static bool HasProgress(const GameData& save);
  // The y of the k-th button of a set (0 at the top): visible height / 2 − 90 − 70k; the campaign
  // set's back button stands at visible height / 2 − 230 whatever its index.
  static float ButtonY(int index, bool campaignBack, float visibleHeight);
  static int BackgroundScriptNumber(float draw);

  bool init(bool saveExisted);
  void onEnter() override;
  void onExit() override;

  void MenuCallback(kv::Ref* sender);
  void SocialCallback(kv::Ref* sender);
  void NoticeCallback(kv::Ref* sender);
  void NewGamePlusConfirm(kv::Node* answer);

  bool GetSaveExists() const { return m_saveExists; }
  // The buttons of the visible (or arriving) set, top to bottom.
  const std::vector<kv::MenuItem*>& GetButtons() const { return m_buttons; }
  kv::Menu* GetMenu() const { return m_menu; }
  CinemaScene* GetBackground() const { return m_background; }
  kv::MenuItem* GetNewsButton() const { return m_newsButton; }
  enum SocialTag { kMail = 0, kFacebook = 1, kTwitter = 2 };

  // Starts a new game: story 1, chapter 0, then chapter 0's opening cut-scene or the chapter map.
  static void StartNewGame();

 private:
  void ShowSet(int setTag);
  void EnableButton(kv::Node* button);
  void BuildTitle();
  void BuildSocialButtons();

  bool m_saveExists = false;
  bool m_built = false;
  kv::Menu* m_menu = nullptr;            // a child
  CinemaScene* m_background = nullptr;   // a child of the scene, while it lives
  kv::MenuItem* m_newsButton = nullptr;  // a child of m_menu
  std::vector<kv::MenuItem*> m_buttons;  // children of m_menu
};
