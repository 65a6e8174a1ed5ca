#pragma once
// The round map of the campaign's current chapter: its pots on the chapter's round map, the next
// round, home, options, report and help buttons, the notice button when a notice was downloaded,
// the round board and the experience board.
//
// scene(stageJustWon, saveOnEnter): the stage whose pot fades out as completed (−1 for none); with
// saveOnEnter the save is written once the scene is built. Entering takes chapter and round from
// the save; a chapter or round the story does not have (an edited save, a changed story) opens
// the chapter map instead. The round map ("map/" + the chapter's round map) gives the "image"
// picture, the "bgm" music and the "pot" points by position id.
//
// Pots of the round, in story order: one already on screen is kept; a gated pot shows once every
// required stage is starred; a battle pot of type 0, 1 or 4 whose stage is starred is completed
// and hidden, unless it is the stage just won, which fades out in 0.5 s and goes (type 5 never
// completes, nor do the shops); a pot whose position the map lacks is skipped. Every battle pot
// created unlocks its stage and gives it a free-mode record. A pot pulses after a delay of 0–2 s
// drawn from the game's generator. After the first refresh new pots appear together 0.5 s later.
//
// The round is finished when every pot on screen of type 0 or 4 is starred. Next round then
// advances the round (saved), or passes the chapter and opens the next open chapter's map
// (saved), or after the last chapter ends the campaign: chapter and round −1, one more
// new-game-plus, saved, then the cut-scene "script_end.bin" where the script lookup finds it, else
// the main menu with a save. Observes "UpdateWExp" while it is in the scene.

#include <string>
#include <utility>
#include <vector>

#include "Core/Layer.h"
#include "Menu/CampaignMap.h"

namespace kv {
class LabelTTF;
class Menu;
class MenuItem;
class Scene;
class ScrollView;
class Sprite;
}  // namespace kv
struct ChapterData;
struct MapPotData;
class RoundPot;

class RoundScene : public kv::Layer {
 public:
  static constexpr int kInfoZ = 131;
  static constexpr int kNotFinishedZ = 131;
  static constexpr int kShopZ = 132;
  static constexpr int kOptionsZ = 132;
  static constexpr int kReportZ = 132;
  static constexpr int kHelpZ = 200;
  static constexpr int kNoticeZ = 160;
  static constexpr int kHomeConfirmZ = 129;
  static constexpr int kHelpKind = 2;
  static constexpr int kMaxShownExp = 999999;
  enum ButtonTag { kNextRound = 1, kHome, kOptions, kReport, kHelp, kNotice };

  static kv::Scene* scene(int stageJustWon, bool saveOnEnter);
  static RoundScene* create(int stageJustWon, bool saveOnEnter);

  // A gated pot with required stages shows only when each of them is starred.
  static bool IsPotOpen(const MapPotData& pot);
  // A battle pot of type 0, 1 or 4 whose stage has a campaign star.
  static bool IsPotCompleted(const MapPotData& pot);
  // The round board's numbers: the 1-based place of the round in the chapter (0 when not found)
  // and the chapter's round count.
  static std::pair<int, int> RoundPlace(const ChapterData& chapter, int roundId);
  // "<text 2118> n/m".
  static std::string RoundBoardText(const ChapterData* chapter, int roundId);

  bool init(int stageJustWon, bool saveOnEnter);
  void onEnter() override;
  void onExit() override;
  void keyBackClicked() override;

  void RefreshRound();
  // Moves the map to another round of the chapter and refreshes it (the save is not touched).
  void ShowRound(int roundId);
  bool IsRoundFinished() const;
  void NextRoundCallback(kv::Ref* sender);
  void ButtonCallback(kv::Ref* sender);
  void PotCallback(kv::Ref* sender);
  void HomeConfirm(kv::Node* answer);
  void UpdateExp(kv::Ref* object);

  int GetChapterID() const { return m_chapterId; }
  int GetRoundID() const { return m_roundId; }
  int GetStageJustWon() const { return m_stageJustWon; }
  // False when the save's position was unknown and the chapter map was asked for.
  bool IsBuilt() const { return m_built; }
  std::vector<RoundPot*> GetPots() const;
  kv::Sprite* GetPotPicture(const RoundPot* pot) const;
  kv::Menu* GetPotMenu() const { return m_potMenu; }
  kv::Menu* GetButtonMenu() const { return m_buttonMenu; }
  kv::LabelTTF* GetRoundLabel() const { return m_roundLabel; }
  kv::LabelTTF* GetExpLabel() const { return m_expLabel; }
  kv::MenuItem* GetButton(int tag) const;

 private:
  struct ShownPot {
    RoundPot* pot = nullptr;        // a child of the pot menu
    kv::Sprite* picture = nullptr;  // a child of the background picture, or none
  };
  void Build();
  void BuildButtons();
  void GeneratePots();
  void StartPulse(kv::Node* pot);
  void AppearEffect(float);
  void EnableMenus();
  void RefreshExpLabel();
  void EndCampaign();

  int m_stageJustWon = -1;
  bool m_saveOnEnter = false;
  bool m_entered = false;
  bool m_built = false;
  bool m_firstBuild = true;
  int m_chapterId = -1;
  int m_roundId = -1;
  std::vector<ShownPot> m_pots;
  std::vector<ShownPot> m_waiting;
  kv::Node* m_picture = nullptr;       // the background, in the scroll view
  kv::ScrollView* m_scroll = nullptr;  // a child
  kv::Menu* m_potMenu = nullptr;       // on the picture
  kv::Menu* m_buttonMenu = nullptr;    // a child
  kv::LabelTTF* m_roundLabel = nullptr;
  kv::LabelTTF* m_expLabel = nullptr;
  CampaignMap m_map;
};
