/*
 * Builds a script's text label, handing it out autoreleased; when the set-up fails, the object is
 * deleted and the caller gets null.
 */
#include "Script/ScriptLabel.h"

ScriptLabel* ScriptLabel::create(const std::string& text, const std::string& font, float size,
                                 const kv::Size& box, kv::TextHAlignment alignment) {
  auto* label = new ScriptLabel();
  if (!label->initWithString(text, font, size, box, alignment, kv::TextVAlignment::TOP)) {
    delete label;
    return nullptr;
  }
  label->autorelease();
  return label;
}

void ScriptLabel::Destroy() { removeFromParentAndCleanup(true); }
