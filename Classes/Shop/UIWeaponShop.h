#pragma once
// The armory: experience buys weapons, and owned weapons are dragged onto the launcher slots of
// the ships selected for battle. The battery slots (a ship's first weapon group) are shown but
// not changed; battery weapons are never offered.
//
// Open it as a layer over a screen: UIWeaponShop::create(shopId) added to a running scene (or
// UIWeaponShop::scene(shopId)). A weapon is listed when it has been bought or its rule names the
// shop. Touch works as in the shipyard (UIShipShop.h): the layer swallows at −(its z order), its
// table and buttons take the same priority and are asked first.
//
// Load: a weapon fits when (its family load − the load of the weapon it replaces) ≤ capacity −
// used load; a negative family load counts as 0. A ship that is not owned has capacity 0 and
// stores nothing.
//
// Save points: purchases change GameData at once, and so does every slot change of an owned
// ship (its unit record's second group, written slot by slot, -1 for an empty slot, followed by
// the fitted weapons no shown slot can display, so they are kept). The save file is written when
// the armory closes. The experience display follows "UpdateWExp" until the layer leaves.

#include <array>
#include <string>
#include <vector>

#include "Core/Layer.h"
#include "UI/Control.h"
#include "UI/TableView.h"

class WeaponSlot;
struct _WEAPON_DATA;
namespace kv {
class ControlButton;
class LabelTTF;
class ProgressTimer;
class Scene;
class Sprite;
}  // namespace kv

class UIWeaponShop : public kv::Layer,
                     public kv::TableViewDataSource,
                     public kv::TableViewDelegate {
 public:
  static constexpr int kBatterySlots = 2;
  static constexpr int kLauncherSlots = 6;
  static constexpr int kStatCount = 6;

  static UIWeaponShop* create(int shopId);
  static kv::Scene* scene(int shopId);
  bool init(int shopId);
  using kv::Layer::init;
  void onEnter() override;
  void onExit() override;
  void cleanup() override;
  void registerWithTouchDispatcher() override;

  static int GetLockStatus(int weaponId);
  // A family load as the load sums count it (a negative one as 0); 0 for a weapon without one.
  static int WeaponLoad(int weaponId);
  // The six stat texts of a weapon: damage, multi-hit, magazine, range, reload, load.
  static std::array<std::string, kStatCount> StatTexts(const _WEAPON_DATA& weapon);
  // The board's place on a visible screen of this size (raised on a screen below 768 high).
  static kv::Vec2 BoardPlace(const kv::Size& visible);

  bool IsWeaponEquiped(int weaponId) const;
  bool IsWeaponCanEquip(int newWeapon, int oldWeapon) const;
  void RefreshShipLoad();
  void SetGameData();
  void ShipsCallback(kv::Ref* sender, uint32_t event);
  void TypeBtnCallback(kv::Ref* sender, uint32_t event);
  void BuyCallback(kv::Ref* sender, uint32_t event);
  void CloseCallback(kv::Ref* sender, uint32_t event);
  void HelpCallback(kv::Ref* sender, uint32_t event);
  void UpdateWeaponInfoPanel();
  void RefreshWeaponHighlight();
  void RefreshWeaponTableView();
  void RefreshMoneyLabel(kv::Ref* = nullptr);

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
  const std::vector<int>& GetWeaponList(int kind) const { return m_lists[size_t(kind)]; }
  int GetCurrentKind() const { return m_kind; }
  int GetCurrentShip() const { return m_currentShip; }
  const std::vector<kv::ControlButton*>& GetShipButtons() const { return m_shipButtons; }
  kv::ControlButton* GetKindButton(int kind) const { return m_kindButtons[size_t(kind - 1)]; }
  WeaponSlot* GetBatterySlot(int j) const { return m_batterySlots[size_t(j)]; }
  WeaponSlot* GetLauncherSlot(int j) const { return m_launcherSlots[size_t(j)]; }
  int GetFocusedWeapon() const { return m_focusedWeapon; }
  bool IsFocusFromSlot() const { return m_focusFromSlot; }
  WeaponSlot* GetGhost() const { return m_ghost; }
  int GetLoadCapacity() const { return m_loadCapacity; }
  int GetUsedLoad() const { return m_usedLoad; }
  kv::LabelTTF* GetLoadLabel() const { return m_loadLabel; }
  kv::LabelTTF* GetStatLabel(int i) const { return m_stats[size_t(i)]; }
  kv::LabelTTF* GetMoneyLabel() const { return m_moneyLabel; }
  kv::ControlButton* GetBuyButton() const { return m_buyButton; }
  kv::ControlButton* GetDoneButton() const { return m_doneButton; }
  kv::ControlButton* GetHelpButton() const { return m_helpButton; }
  kv::TableView* GetTable() const { return m_table; }
  kv::Sprite* GetBoard() const { return m_board; }
  kv::Vec2 GetBoardPlace() const { return m_boardPlace; }

 private:
  void Build();
  void FillLists();
  void BuildShipButtons();
  kv::ControlButton* MakeButton(kv::Node* title, const std::string& normal,
                                const std::string& second, kv::ControlState secondState,
                                const kv::Size& size, kv::SEL_CCControlHandler action);
  void SelectShip(kv::ControlButton* button);
  void SelectKind(kv::ControlButton* button);
  void Focus(int weaponId, bool fromSlot);
  void TapAt(const kv::Vec2& point);
  void StartGhost(int weaponId, int kind, WeaponSlot* source);
  void RemoveGhost();
  void ReleaseGhost();
  void StoreChange();
  void PlayClick() const;
  void RemoveShop();

  int m_shopId = 0;
  std::array<std::vector<int>, 5> m_lists;
  int m_kind = 1;
  int m_currentShip = -1;
  std::vector<kv::ControlButton*> m_shipButtons;
  std::array<kv::ControlButton*, 4> m_kindButtons{};
  std::array<WeaponSlot*, kBatterySlots> m_batterySlots{};
  std::array<WeaponSlot*, kLauncherSlots> m_launcherSlots{};
  // Fitted weapons of the current ship that no shown slot displays; stored after the slots.
  std::vector<int> m_keptWeapons;
  int m_focusedWeapon = -1;
  bool m_focusFromSlot = false;
  WeaponSlot* m_ghost = nullptr;
  int m_ghostTouch = -1;
  int m_loadCapacity = 0;
  int m_usedLoad = 0;
  bool m_built = false;
  bool m_closing = false;
  bool m_soundMuted = true;
  std::vector<std::pair<kv::ControlButton*, kv::SEL_CCControlHandler>> m_buttons;
  kv::Sprite* m_board = nullptr;
  kv::Vec2 m_boardPlace;
  kv::TableView* m_table = nullptr;
  kv::Sprite* m_selectCorner = nullptr;
  kv::Sprite* m_shipPicture = nullptr;
  kv::LabelTTF* m_shipName = nullptr;
  kv::ProgressTimer* m_loadBar = nullptr;
  kv::LabelTTF* m_loadLabel = nullptr;
  kv::Sprite* m_weaponIcon = nullptr;
  kv::LabelTTF* m_weaponName = nullptr;
  kv::LabelTTF* m_weaponDesc = nullptr;
  std::array<kv::LabelTTF*, kStatCount> m_stats{};
  kv::LabelTTF* m_moneyLabel = nullptr;
  kv::ControlButton* m_buyButton = nullptr;
  kv::ControlButton* m_doneButton = nullptr;
  kv::ControlButton* m_helpButton = nullptr;
};
