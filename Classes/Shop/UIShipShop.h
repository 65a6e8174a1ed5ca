#pragma once
// The shipyard: experience buys ships and upgrades five properties of an owned ship, and the ships
// that go into battle are dragged from the two lists (bases, combat ships) into the slots.
//
// Open it as a layer over a screen: UIShipShop::create(shopId) added to a running scene (or
// UIShipShop::scene(shopId), a plain scene holding one). The shop id is the round-map pot's
// target id, or 0 from free mode: a locked ship is listed only in the shops its rule names.
//
// Touch: the layer swallows every touch at priority −(its z order); its table views and buttons
// take the same priority and register after it, so they are asked first: a table claims a touch
// without swallowing it, and the layer's own handler then drags the ghost the table started.
// While a ghost exists any further finger is swallowed.
//
// Save points: purchases and upgrades change GameData at once; the save file is written only by
// ConfirmAndQuit (the done button). The experience display follows "UpdateWExp" until the layer
// leaves the scene.

#include <array>
#include <functional>
#include <utility>
#include <vector>

#include "Core/Layer.h"
#include "UI/Control.h"
#include "UI/TableView.h"

class ShipIconCell;
class ShipPropertyGraph;
struct _SHIP_DATA;
namespace kv {
class ControlButton;
class LabelTTF;
class Scale9Sprite;
class Scene;
class Sprite;
}  // namespace kv

class UIShipShop : public kv::Layer, public kv::TableViewDataSource, public kv::TableViewDelegate {
 public:
  static constexpr float kBarWidth = 86;
  static constexpr float kBarMinWidth = 8;
  static constexpr float kBarHeight = 29;
  static constexpr int kGraphCount = 5;
  // The bars stand from bottom to top: build money, load, speed, freeze, HP.
  enum Bar { kBarBuildMoney = 0, kBarLoad, kBarSpeed, kBarFreeze, kBarHP };

  static UIShipShop* create(int shopId);
  static kv::Scene* scene(int shopId);
  bool init(int shopId);
  using kv::Layer::init;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void registerWithTouchDispatcher() override;

  // 0 locked, 1 for sale, 2 owned or free (ShopLockStatus).
  static int GetLockStatus(int shipId);
  bool IsShipSelected(int shipId) const;
  bool IsChosenOilShip() const;
  // A bar's width for a value against its maximum: the fraction of 86, at least 8.
  static float BarWidth(float value, float maximum);

  void BuyCallback(kv::Ref* sender, uint32_t event);
  void upgradeCallback(kv::Ref* sender, uint32_t event);
  void menuCallback(kv::Ref* sender, uint32_t event);
  void InfoTabCallback(kv::Ref* sender, uint32_t event);
  void UpgradeTabCallback(kv::Ref* sender, uint32_t event);
  void HelpCallback(kv::Ref* sender, uint32_t event);
  void TabShow(bool info);
  void ShipPropertyCallback(kv::Node* graph);
  void UpdateShipInfo();
  void UpdateShipPropBar();
  void RefreshPropertyItemLabel(int property, int level);
  void RefreshHighlightAll();
  void RefreshMoneyLabel(kv::Ref* = nullptr);
  void ConfirmAndQuit();

  // kv::TableViewDataSource / kv::TableViewDelegate
  kv::Size cellSizeForTable(kv::TableView* table) override;
  kv::TableViewCell* tableCellAtIndex(kv::TableView* table, unsigned idx) override;
  unsigned numberOfCellsInTableView(kv::TableView* table) override;
  void tableCellTouched(kv::TableView* table, kv::TableViewCell* cell) override;
  void tableCellHighlight(kv::TableView* table, kv::TableViewCell* cell) override;

  bool onTouchBegan(kv::Touch* touch) override;
  void onTouchMoved(kv::Touch* touch) override;
  void onTouchEnded(kv::Touch* touch) override;
  void onTouchCancelled(kv::Touch* touch) override;

  // What the screen shows, for the tests and the round map.
  int GetShopID() const { return m_shopId; }
  const std::vector<int>& GetBaseList() const { return m_baseList; }
  const std::vector<int>& GetShipList() const { return m_shipList; }
  // The base slot first, then the ship slots.
  const std::vector<ShipIconCell*>& GetSlots() const { return m_slots; }
  int GetFocusedShip() const { return m_focusedShip; }
  bool IsFocusFromSlot() const { return m_focusFromSlot; }
  ShipIconCell* GetGhost() const { return m_ghost; }
  ShipPropertyGraph* GetGraph(int i) const { return m_graphs[size_t(i)]; }
  ShipPropertyGraph* GetSelectedGraph() const { return m_selectedGraph; }
  kv::Scale9Sprite* GetBar(int bar) const { return m_bars[size_t(bar)]; }
  kv::TableView* GetBaseTable() const { return m_baseTable; }
  kv::TableView* GetShipTable() const { return m_shipTable; }
  kv::ControlButton* GetBuyButton() const { return m_buyButton; }
  kv::ControlButton* GetUpgradeButton() const { return m_upgradeButton; }
  kv::ControlButton* GetInfoTab() const { return m_infoTab; }
  kv::ControlButton* GetUpgradeTab() const { return m_upgradeTab; }
  kv::ControlButton* GetDoneButton() const { return m_doneButton; }
  kv::ControlButton* GetHelpButton() const { return m_helpButton; }
  kv::LabelTTF* GetMoneyLabel() const { return m_moneyLabel; }
  kv::LabelTTF* GetOfferTitle() const { return m_offerTitle; }
  kv::LabelTTF* GetOfferDesc() const { return m_offerDesc; }
  kv::LabelTTF* GetOfferPrice() const { return m_offerPrice; }
  kv::Sprite* GetPicture() const { return m_picture; }
  kv::Node* GetSilhouette() const { return m_silhouette; }
  kv::Sprite* GetBoard() const { return m_board; }
  bool IsSoundMuted() const { return m_soundMuted; }

 private:
  void Build();
  void BuildDetailPanel();
  void FillLists();
  void FillSlots();
  kv::ControlButton* MakeButton(kv::Node* title, const char* normal, const char* pressedOrSelected,
                                kv::ControlState secondState, const kv::Size& size,
                                kv::SEL_CCControlHandler action);
  void FillCell(kv::TableView* table, ShipIconCell* cell, int shipId) const;
  void RefreshTable(kv::TableView* table);
  void Focus(int shipId, bool fromSlot);
  void TapSlot(ShipIconCell* slot);
  void StartGhost(int shipId, bool base, ShipIconCell* source);
  void RemoveGhost();
  void ReleaseGhost();
  void ShowNotEnoughExp();
  void OnQuitConfirmed(kv::Node* result);
  void PlayClick() const;
  void RemoveShop();
  const _SHIP_DATA* FocusedShip() const;

  int m_shopId = 0;
  std::vector<int> m_baseList;
  std::vector<int> m_shipList;
  std::vector<ShipIconCell*> m_slots;  // children of the board
  int m_focusedShip = -1;
  bool m_focusFromSlot = false;
  ShipIconCell* m_ghost = nullptr;  // a child of the board while a drag lasts
  int m_ghostTouch = -1;            // the finger that drags it; -1 until the layer sees it
  bool m_infoChosen = false;        // the player chose the info tab
  bool m_built = false;
  bool m_closing = false;
  bool m_soundMuted = true;
  std::array<ShipPropertyGraph*, kGraphCount> m_graphs{};
  ShipPropertyGraph* m_selectedGraph = nullptr;
  std::array<kv::Scale9Sprite*, kGraphCount> m_bars{};
  kv::Sprite* m_board = nullptr;
  kv::Vec2 m_boardPlace;
  kv::TableView* m_baseTable = nullptr;
  kv::TableView* m_shipTable = nullptr;
  kv::ControlButton* m_buyButton = nullptr;
  kv::ControlButton* m_upgradeButton = nullptr;
  kv::ControlButton* m_infoTab = nullptr;
  kv::ControlButton* m_upgradeTab = nullptr;
  kv::ControlButton* m_doneButton = nullptr;
  kv::ControlButton* m_helpButton = nullptr;
  // Every button with its action, so cleanup lets go of them.
  std::vector<std::pair<kv::ControlButton*, kv::SEL_CCControlHandler>> m_buttons;
  kv::LabelTTF* m_moneyLabel = nullptr;
  kv::LabelTTF* m_nameLabel = nullptr;
  kv::Sprite* m_priceBoard = nullptr;
  kv::LabelTTF* m_priceLabel = nullptr;
  kv::LabelTTF* m_offerTitle = nullptr;
  kv::LabelTTF* m_offerDesc = nullptr;
  kv::LabelTTF* m_offerPrice = nullptr;
  kv::Sprite* m_panelIcon = nullptr;
  kv::Sprite* m_picture = nullptr;
  kv::Node* m_silhouette = nullptr;
};
