#pragma once
// A script's text on the screen: a TrueType label aligned to the top of its box. Removed by tag
// through plain node operations, so nothing needs to know it is a ScriptLabel.

#include <string>

#include "Text/LabelTTF.h"

class ScriptLabel : public kv::LabelTTF {
 public:
  static ScriptLabel* create(const std::string& text, const std::string& font, float size,
                             const kv::Size& box, kv::TextHAlignment alignment);
  // Removes the label from its parent with clean-up.
  void Destroy();
};
