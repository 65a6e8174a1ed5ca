#pragma once
// One button of a dialog: its style (0 red, 1 yellow, 2 dark), the sprite frame drawn on it
// ("" for none) and its tag, which reaches the callback through the sender.

#include <string>

struct UIDialogBtnConfig {
  enum Style { kRed = 0, kYellow = 1, kDark = 2 };
  int style = kRed;
  std::string icon;
  int tag = 0;
};
