#pragma once
// The dialog that presents the ships a won battle has unlocked, one at a time: text 2117, the
// ship's picture and name, and a continue button (tag 2). After the last ship the continue
// button disables the buttons, calls the callback once and removes the dialog.
//
// An empty list has nothing to present: SetUnlockID({}) calls the callback at once, and the
// dialog removes itself when it enters. Ids not in the catalogue are skipped.

#include <vector>

#include "Dialog/UIBaseDialog.h"

namespace kv {
class LabelTTF;
class Sprite;
}  // namespace kv

class UIUnlockShipMenu : public UIBaseDialog {
 public:
  static constexpr int kContinueTag = 2;
  static constexpr int kMessageText = 2117;

  // The target must outlive the dialog (the caller passes the dialog's parent or an ancestor).
  static UIUnlockShipMenu* create(kv::Ref* target, kv::SEL_CallFunc callback);
  bool init(kv::Ref* target, kv::SEL_CallFunc callback);
  void onEnter() override;
  void BtnCallback(kv::Ref* sender, uint32_t controlEvent) override;

  void SetUnlockID(const std::vector<int>& ships);
  const std::vector<int>& GetUnlockID() const { return m_ships; }
  // The entry shown, m_ships.size() once every ship has been presented.
  size_t GetCurrent() const { return m_current; }
  kv::Sprite* GetPicture() const { return m_picture; }
  kv::LabelTTF* GetNameLabel() const { return m_name; }

 private:
  void ShowCurrent();
  void Finish();

  std::vector<int> m_ships;
  size_t m_current = 0;
  bool m_finished = false;
  bool m_decorated = false;
  kv::Ref* m_target = nullptr;
  kv::SEL_CallFunc m_callback = nullptr;
  kv::Sprite* m_picture = nullptr;  // on the board
  kv::LabelTTF* m_name = nullptr;   // on the board
};
