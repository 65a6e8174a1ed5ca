#pragma once
// A weapon slot of the armory's ship (or the ghost that follows a finger): the slot board, the
// fitted weapon's icon and a badge tinted with the slot kind's colour. Its box for drops and
// taps is the 68-point square around its origin, in world points.

#include "Base/Geometry.h"
#include "Core/Node.h"

namespace kv {
class Sprite;
}

class WeaponSlot : public kv::Node {
 public:
  static constexpr float kHalfBox = 34;

  static WeaponSlot* create();
  bool init() override;

  // Set and refresh.
  void SetWeaponID(int weaponId);
  int GetWeaponID() const { return m_weaponId; }
  void SetKind(int kind);
  int GetKind() const { return m_kind; }
  void SetHighLight(bool on);
  bool IsHighLight() const { return m_highlight; }
  // For a ghost: the slot it came from (not retained; the slots live as long as the armory).
  void SetSourceSlot(WeaponSlot* slot) { m_source = slot; }
  WeaponSlot* GetSourceSlot() const { return m_source; }

  kv::Rect GetBoundBox() const;
  void RefreshContent();

  kv::Sprite* GetIcon() const { return m_icon; }
  kv::Sprite* GetBadge() const { return m_badge; }

 private:
  int m_weaponId = -1;
  int m_kind = -1;
  bool m_highlight = false;
  WeaponSlot* m_source = nullptr;
  kv::Sprite* m_board = nullptr;   // a child
  kv::Sprite* m_icon = nullptr;    // a child
  kv::Sprite* m_badge = nullptr;   // a child of the board
  kv::Sprite* m_corner = nullptr;  // a child
};
