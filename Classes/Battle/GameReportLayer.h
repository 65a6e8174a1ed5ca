#pragma once
// The player's service record: six lines of totals (victories, defeats, ships sunk, kill score,
// experience gained, new-game-plus count; texts 2098-2103) and a horizontal list of the ship
// types sunk (KillInfoCell, ascending type id, type 0 left out) on a board of 965 × 478 titled
// with text 2085. The totals come from the save data when the record enters the scene; values
// below 0 show as 0 (the save data already holds its sums to the int range).
//
// scene() shows it as a screen of its own (over the chapter picture "map/map_chapter_1.png",
// whose texture leaves the cache at once); its done button then leaves for the main menu.
// create() makes it a layer over another screen (the round map adds it at z 132); done removes
// it. Either way it swallows every touch at priority −(its z order), as do its done button and
// list. When every cell fits the list shows from offset (0, 0) and does not scroll.

#include <vector>

#include "Core/Layer.h"
#include "UI/TableView.h"

namespace kv {
class ControlButton;
class Scene;
}  // namespace kv
class ReportInfoBar;

class GameReportLayer : public kv::Layer,
                        public kv::TableViewDataSource,
                        public kv::TableViewDelegate {
 public:
  static constexpr float kBoardWidth = 965;
  static constexpr float kBoardHeight = 478;
  static constexpr int kSceneZ = 130;
  static constexpr int kDoneTag = 0;
  static constexpr int kInfoCount = 6;
  static constexpr float kCellWidth = 150;
  static constexpr float kCellHeight = 180;

  struct KillEntry {
    int typeId = 0;
    int count = 0;
    int score = 0;  // the type's kill score; 0 for a type the catalogue lacks
  };

  static kv::Scene* scene();
  static GameReportLayer* create();
  bool init() override;
  void onEnter() override;
  bool onTouchBegan(kv::Touch* touch) override { return true; }

  // The done button (tag 0): clicks, then the main menu (own scene) or removal (layer).
  void menuCallback(kv::Ref* sender, uint32_t controlEvent);

  kv::Size cellSizeForTable(kv::TableView* table) override;
  kv::TableViewCell* tableCellAtIndex(kv::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(kv::TableView* table) override;
  void tableCellTouched(kv::TableView* table, kv::TableViewCell* cell) override {}

  bool IsScene() const { return m_isScene; }
  const std::vector<KillEntry>& GetKillList() const { return m_kills; }
  const std::vector<ReportInfoBar*>& GetInfoBars() const { return m_infoBars; }
  kv::TableView* GetTableView() const { return m_table; }
  kv::ControlButton* GetDoneButton() const { return m_doneButton; }
  kv::Node* GetRoot() const { return m_root; }

 private:
  void Build();
  void ReadKills();

  bool m_isScene = false;
  bool m_built = false;
  std::vector<KillEntry> m_kills;
  kv::Node* m_root = nullptr;  // children below this layer
  kv::TableView* m_table = nullptr;
  kv::ControlButton* m_doneButton = nullptr;
  std::vector<ReportInfoBar*> m_infoBars;
};
