#pragma once
// A weapon of the armory's list (250 × 90): its board, the family icon on a weapon board with a
// badge of the kind's colour, a stamp (locked, fitted to the current ship, for sale; none for an
// owned weapon that is not fitted), the rating of family levels 1-5, the price and the load.

#include <string>

#include "UI/TableView.h"

namespace kv {
class LabelTTF;
class Sprite;
}  // namespace kv

class WeaponCell : public kv::TableViewCell {
 public:
  static constexpr float kWidth = 250;
  static constexpr float kHeight = 90;

  static WeaponCell* create();
  bool init() override;

  void Set(int weaponId, int lockStatus, bool equipped, bool highlight);
  int GetWeaponID() const { return m_weaponId; }
  int GetLockStatus() const { return m_lockStatus; }
  bool IsEquipped() const { return m_equipped; }
  bool IsHighLight() const { return m_highlight; }
  // The stamp's frame name, empty when none is shown.
  const std::string& GetStampFrame() const { return m_stampFrame; }
  kv::Sprite* GetStamp() const { return m_stamp; }
  kv::Sprite* GetRating() const { return m_rating; }
  kv::LabelTTF* GetPriceLabel() const { return m_price; }
  kv::LabelTTF* GetLoadLabel() const { return m_load; }
  // The weapon board's box in world points (a finger on it is a finger on the weapon).
  kv::Rect GetBoundBox() const;

 private:
  void RefreshContent();

  int m_weaponId = -1;
  int m_lockStatus = 0;
  bool m_equipped = false;
  bool m_highlight = false;
  std::string m_stampFrame;
  kv::Sprite* m_weaponBoard = nullptr;
  kv::Sprite* m_icon = nullptr;
  kv::Sprite* m_badge = nullptr;
  kv::Sprite* m_stamp = nullptr;
  kv::Sprite* m_rating = nullptr;
  kv::Sprite* m_corner = nullptr;
  kv::LabelTTF* m_price = nullptr;
  kv::LabelTTF* m_load = nullptr;
};
