#pragma once
// A ship's icon in the shipyard: a cell of the two lists, one of the slots, or the ghost that
// follows a finger during a drag.
//
// RefreshContent(): the icon is drawn in colour and shows "shop_ship_icon_board.png" for an empty
// cell (ship id -1), "icon_ship_lock.png" for a locked ship, else the ship type's shop image +
// ".png" (a frame the cache lacks keeps the previous picture), in greyscale when the ship is for
// sale; the in-slot badge and the highlight corner follow their flags.

#include "Base/Geometry.h"
#include "UI/TableView.h"

class ColorSprite;
namespace kv {
class Sprite;
}

class ShipIconCell : public kv::TableViewCell {
 public:
  static constexpr float kWidth = 90;
  static constexpr float kHeight = 86;

  static ShipIconCell* create();
  bool init() override;

  // Sets the ship and refreshes (the lock status stays as set).
  void SetShipID(int shipId);
  int GetShipID() const { return m_shipId; }
  void SetBase(bool base) { m_base = base; }
  bool IsBase() const { return m_base; }
  void SetLockStatus(int status) { m_lockStatus = status; }
  int GetLockStatus() const { return m_lockStatus; }
  void SetInSlot(bool inSlot) { m_inSlot = inSlot; }
  bool IsInSlot() const { return m_inSlot; }
  void SetHighLightShow(bool on);
  bool IsHighLightShown() const { return m_highlight; }
  // For a drag ghost: the slot it came from, nullptr for one from a list. Not retained (the
  // slots live as long as the shipyard).
  void SetSourceSlot(ShipIconCell* slot) { m_sourceSlot = slot; }
  ShipIconCell* GetSourceSlot() const { return m_sourceSlot; }

  void SetIconPos(const kv::Vec2& point);
  // The icon's box (the cell's own box without an icon) in world points.
  kv::Rect GetBoundBox() const;
  void RefreshContent();

  ColorSprite* GetIcon() const { return m_icon; }
  kv::Sprite* GetBadge() const { return m_badge; }
  kv::Sprite* GetCorner() const { return m_corner; }

 private:
  int m_shipId = -1;
  bool m_base = false;
  int m_lockStatus = 0;
  bool m_inSlot = false;
  bool m_highlight = false;
  ShipIconCell* m_sourceSlot = nullptr;
  ColorSprite* m_icon = nullptr;   // a child
  kv::Sprite* m_badge = nullptr;   // a child
  kv::Sprite* m_corner = nullptr;  // a child
};
