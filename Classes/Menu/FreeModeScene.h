#pragma once
// Free mode: replay any stage the campaign has opened, at a difficulty of the player's choice.
//
// The list holds the stage of every free-mode record of the save, in save order, except those
// whose stage the catalogue does not have; a stage the story's stage index lacks is listed with
// an empty name and description. The first is selected (−1 when the list is empty).
//
// Built when it enters (once), on a screen layer: the picture "map/map_chapter_1.png" (z −10), a
// black layer at alpha 128 (z −9), the board "menu/freemode_board.png" (z −1, centred) with the
// title text 2084 and, placed on it: shipyard (tag kShipyardTag), armory (kArmoryTag), back
// (kBackTag), battle (kBattleTag) and difficulty (kDifficultyTag, with the current difficulty's
// icon) buttons; the experience board (refreshed on "UpdateWExp" while the scene is in the
// running scene; the observer goes when it leaves); the medal pole and the difficulty and
// three-star medals; the description (a UIScrollLabel, size 20); the table of StageCells (336 ×
// 453, top-down, cells of 320 × 70).
//
// The selected stage's information: the preview (MiniMap of "map/" + the stage's map name, 256 ×
// 256) in place of the last one, none for no selection or a stage without a map name; the
// description; the difficulty medal "com_medal_easy.png" grey, or with at least one star the
// medal of the record's best difficulty in colour; the three-star medal in colour with 3 stars.
//
// Touching a cell clicks; another stage becomes the selection, its information is shown and the
// cells are refreshed. Buttons (each press clicks, but battle without a selection does nothing):
// difficulty cycles g_freeModeHardLevel 0 → 1 → 2 → 0; battle starts GameScene(selected stage,
// g_freeModeHardLevel, free mode); back opens the main menu. The back and menu keys do nothing.

#include <string>
#include <vector>

#include "Core/Layer.h"
#include "UI/Control.h"
#include "UI/TableView.h"

class ColorSprite;
class MiniMap;
class UIScrollLabel;
namespace kv {
class ControlButton;
class LabelTTF;
class Scene;
class Sprite;
}  // namespace kv

class FreeModeScene : public kv::Layer,
                      public kv::TableViewDataSource,
                      public kv::TableViewDelegate {
 public:
  // The difficulty of free-mode battles: 0 easy, 1 normal, 2 hard; for the process, not saved.
  static int g_freeModeHardLevel;

  static constexpr int kTitleText = 2084;
  // The shipyard (shop 0) and the armory (shop 0) open over the screen at this z.
  static constexpr int kShopZ = 132;
  enum ButtonTag {
    kArmoryTag = 0,
    kShipyardTag = 1,
    kBattleTag = 3,
    kDifficultyTag = 4,
    kBackTag = 5,
  };
  static constexpr float kBoardWidth = 1000;
  static constexpr float kBoardHeight = 540;

  static kv::Scene* scene();
  static FreeModeScene* create();
  bool init() override;
  void onEnter() override;
  void onExit() override;
  ~FreeModeScene() override;

  void menuCallback(kv::Ref* sender, uint32_t controlEvent);
  void RefreshExp(kv::Ref* object);

  const std::vector<int>& GetStageList() const { return m_stages; }
  int GetSelectedStage() const { return m_selected; }
  kv::TableView* GetTable() const { return m_table; }
  MiniMap* GetPreview() const { return m_preview; }
  UIScrollLabel* GetDescription() const { return m_description; }
  ColorSprite* GetDifficultyMedal() const { return m_difficultyMedal; }
  ColorSprite* GetThreeStarMedal() const { return m_threeStarMedal; }
  // The medal's frame name as last set ("com_medal_easy.png", "…medium…", "…hard…").
  const std::string& GetDifficultyMedalFrame() const { return m_medalFrame; }
  kv::LabelTTF* GetExpLabel() const { return m_expLabel; }
  kv::ControlButton* GetButton(int tag) const;
  kv::Sprite* GetDifficultyIcon() const { return m_difficultyIcon; }

  // Table view.
  kv::Size cellSizeForTable(kv::TableView* table) override;
  kv::TableViewCell* tableCellAtIndex(kv::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(kv::TableView* table) override;
  void tableCellTouched(kv::TableView* table, kv::TableViewCell* cell) override;

 private:
  void Build();
  void ShowStageInfo();
  void RefreshCells();
  void UpdateDifficultyIcon();

  bool m_built = false;
  std::vector<int> m_stages;
  int m_selected = -1;
  kv::Node* m_board = nullptr;  // the screen's children
  kv::TableView* m_table = nullptr;
  MiniMap* m_preview = nullptr;
  UIScrollLabel* m_description = nullptr;
  ColorSprite* m_difficultyMedal = nullptr;
  ColorSprite* m_threeStarMedal = nullptr;
  std::string m_medalFrame;
  kv::LabelTTF* m_expLabel = nullptr;
  kv::Sprite* m_difficultyIcon = nullptr;
  std::vector<kv::ControlButton*> m_buttons;
};
