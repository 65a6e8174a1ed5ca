#pragma once
// One button of the build bar: a ship the player may buy, its cost and its cool-down.
//
// Made of "bat_btn_basic.png" (both images). On it: the ship's portrait (UIShipPortrait) of
// (w, 0.6 h) at (0, 28); "$ " and the cost in "fonts/Impact.ttf" 16 at (w ÷ 2, 16); the ship
// type's name (text table) in the normal font 16 at (w ÷ 2, h − 15), shadowed and squeezed to
// 0.98 w when wider; a hidden "bat_xx.png" at (8, h − 5); the grey cool-down bar filling from the
// bottom (z 2); the disabled overlay, a 9-slice "bat_btn_progress.png" of the button's size at
// opacity 128 (z 3); the hidden selection frame "bat_btn_select.png".
//
// The button keeps no cool-down of its own: the bar shows what it is handed (ShowCoolDown, the
// battle's per-ship cool-down), as remaining ÷ total; a total of 0 or less shows none. Its tag is
// the ship id. The menu item itself stays enabled (the bar decides what a press does); SetEnable
// is the look and the flag: white and overlay hidden, or grey (128, 128, 128) and overlay shown.
// SetSelect shows the selection frame and raises the button 20 points above its resting place.

#include "Battle/MapLayerHelper.h"
#include "UI/MenuItem.h"

namespace kv {
class LabelTTF;
class ProgressTimer;
class Scale9Sprite;
class Sprite;
}  // namespace kv
class UIShipPortrait;

class BuyUnitButton : public kv::MenuItemSprite {
 public:
  static BuyUnitButton* create(kv::Ref* target, kv::SEL_MenuHandler selector);
  using kv::MenuItemSprite::init;
  bool init(kv::Ref* target, kv::SEL_MenuHandler selector);

  // Fills a fresh button (tag, cost, cool-down total; portrait and name from the catalogue);
  // later calls change nothing.
  void SetData(const BuyableShip& ship);
  int GetShipID() const { return m_shipId; }
  int GetCost() const { return m_cost; }
  float GetCoolDownTotal() const { return m_coolDownTotal; }

  void SetEnable(bool on);
  bool IsEnable() const { return m_enable; }
  void SetSelect(bool on);
  bool IsSelect() const { return m_select; }
  void SetRestingPosition(const kv::Vec2& position);
  kv::Vec2 GetRestingPosition() const { return m_restingPosition; }
  // Seconds of the ship's cool-down left (0 when none runs).
  void ShowCoolDown(float remaining);

  kv::ProgressTimer* GetCoolDownBar() const { return m_bar; }
  kv::Scale9Sprite* GetDisabledOverlay() const { return m_overlay; }
  kv::Sprite* GetSelectFrame() const { return m_selectFrame; }
  kv::LabelTTF* GetNameLabel() const { return m_nameLabel; }
  kv::LabelTTF* GetCostLabel() const { return m_costLabel; }
  UIShipPortrait* GetPortrait() const { return m_portrait; }

 private:
  int m_shipId = -1;
  int m_cost = 0;
  float m_coolDownTotal = 0;
  bool m_enable = true;
  bool m_select = false;
  kv::Vec2 m_restingPosition;
  UIShipPortrait* m_portrait = nullptr;  // children, all of them
  kv::LabelTTF* m_costLabel = nullptr;
  kv::LabelTTF* m_nameLabel = nullptr;
  kv::Sprite* m_mark = nullptr;
  kv::ProgressTimer* m_bar = nullptr;
  kv::Scale9Sprite* m_overlay = nullptr;
  kv::Sprite* m_selectFrame = nullptr;
};
