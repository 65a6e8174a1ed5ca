#pragma once
// One button of the command menu: a launcher of the selected ship (its tag the launcher's index),
// or the cancel button (tag -1).
//
// A launcher's button ("bat_btn_basic.png") shows, for a name text id of 0 or more, the family's
// name (normal font 16 at (w ÷ 2, h − 15), shadowed, squeezed to 0.98 w when wider) and one
// "bat_slug.png" pip per shot of the magazine at (w ÷ 2 − 13 × n ÷ 2 + 6 + 13 × i, 16), n the
// magazine capped at 32 (a larger one would flood the button with sprites). The cancel button
// ("bat_btn_cancel.png") shows text 2097 at (w ÷ 2, 16). Both carry the grey cool-down bar (z 2),
// a hidden "bat_xx.png" at (8, h − 5), the family's icon (its icon name + ".png", under the name
// and the pips) at (w ÷ 2, h × 0.4) when the frame cache has it, and a hidden selection frame
// "bat_btn_select.png".
//
// SetFreezeCnt(n): the bar shows n ÷ the reload total (none when that total is 0 or less); the
// button cools down while n is above 0. SetCurMissileNum(n): the first n pips white, the rest grey
// (100, 100, 100), redrawn only when n changes. SetSelected shows the frame and the mark and
// raises the button 20 points, or puts it back. SetEnable is a flag the menu reads (a disabled
// button greys).

#include <vector>

#include "UI/MenuItem.h"
#include "Units/Battleship.h"

namespace kv {
class LabelTTF;
class ProgressTimer;
class Sprite;
}  // namespace kv

class UnitMenuButton : public kv::MenuItemSprite {
 public:
  static constexpr int kCancelTag = -1;
  static constexpr int kMaxPips = 32;

  static UnitMenuButton* createWeapon(int launcherIndex, const LauncherMenuInfo& launcher,
                                      kv::Ref* target, kv::SEL_MenuHandler selector);
  static UnitMenuButton* createCancel(kv::Ref* target, kv::SEL_MenuHandler selector);
  using kv::MenuItemSprite::init;
  bool init(const char* image, kv::Ref* target, kv::SEL_MenuHandler selector);

  // Copies the launcher's settings and builds the name, pips and icon (once).
  void SetData(const LauncherMenuInfo& launcher);
  void SetFreezeCnt(float frames);
  void SetCurMissileNum(int shots);
  void SetSelected(bool on);
  bool IsSelectedButton() const { return m_select; }
  void SetEnable(bool on);
  bool IsEnable() const { return m_enable; }
  bool IsCooling() const { return m_freezeCnt > 0; }
  bool IsCancel() const { return getTag() == kCancelTag; }
  void SetRestingPosition(const kv::Vec2& position);
  kv::Vec2 GetRestingPosition() const { return m_restingPosition; }

  int GetLauncherType() const { return m_type; }
  int GetFamilyID() const { return m_familyId; }
  int GetCapacity() const { return m_capacity; }
  int GetShownShots() const { return m_shownShots; }
  const std::vector<kv::Sprite*>& GetPips() const { return m_pips; }
  kv::ProgressTimer* GetCoolDownBar() const { return m_bar; }
  kv::Sprite* GetSelectFrame() const { return m_selectFrame; }
  kv::Sprite* GetMark() const { return m_mark; }
  kv::Sprite* GetIcon() const { return m_icon; }
  kv::LabelTTF* GetNameLabel() const { return m_nameLabel; }

 private:
  float m_freezeTotal = 0;  // frames
  float m_freezeCnt = 0;
  int m_type = 0;
  int m_nameTextId = -1;
  int m_level = 0;
  int m_capacity = 0;
  int m_shownShots = -1;
  int m_familyId = -1;
  bool m_select = false;
  bool m_enable = true;
  bool m_filled = false;
  kv::Vec2 m_restingPosition;
  std::vector<kv::Sprite*> m_pips;  // children, all of them
  kv::ProgressTimer* m_bar = nullptr;
  kv::Sprite* m_mark = nullptr;
  kv::Sprite* m_selectFrame = nullptr;
  kv::Sprite* m_icon = nullptr;
  kv::LabelTTF* m_nameLabel = nullptr;
};
