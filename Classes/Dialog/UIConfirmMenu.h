#pragma once
// The ready-made message box: type 0 asks (red OK, tag 0; dark cancel, tag 2), any other type
// tells (dark OK, tag 2). On entering it dims the screen (black, alpha 200, z −3), shows the
// message wrapped to board width × 0.8 at (0.5, 0.6) of the board, and pops the board in (scale
// 0.8 → 1.05 → 1.0, opacity 160 → 255).
//
// A press plays the click, calls the receiver with an empty node of tag 0 (confirmed, the
// button of tag 0) or 1 (cancelled or acknowledged), then removes the dialog from its parent.
// The receiver must outlive the dialog (callers pass the dialog's parent or an ancestor).

#include <string>

#include "Dialog/UIBaseDialog.h"

class UIConfirmMenu : public UIBaseDialog {
 public:
  static constexpr int kConfirm = 0;

  static UIConfirmMenu* create(int type, const std::string& title, const std::string& message,
                               kv::Ref* target, kv::SEL_CallFuncN selector);
  bool init(int type, const std::string& title, const std::string& message, kv::Ref* target,
            kv::SEL_CallFuncN selector);
  void onEnter() override;
  void BtnCallback(kv::Ref* sender, uint32_t controlEvent) override;

  int GetType() const { return m_type; }

 private:
  int m_type = kConfirm;
  std::string m_message;
  kv::Ref* m_target = nullptr;
  kv::SEL_CallFuncN m_selector = nullptr;
  bool m_decorated = false;
};
