#pragma once
// A label drawn from a bitmap font (.fnt + page image; see BMFontConfiguration).
//
// Layout: glyphs sit on lines lineHeight apart, "\n" starts a new line; the pen moves by each
// glyph's advance plus the kerning of the pair. A character the font does not define takes no
// room (as the console's cursor arithmetic expects). Text is UTF-8; malformed bytes are
// U+FFFD. Content size: the widest line (its advance, or its last glyph's right edge when
// that reaches further) × lines × lineHeight; metrics are pixels ÷ the content scale factor.
//
// A missing or damaged .fnt or page image is logged and shows a magenta box with the missing
// name; setString keeps working (and keeps showing the box).

#include <string>

#include "Text/GlyphLabel.h"

namespace kv {

class BMFontConfiguration;

class LabelBMFont : public GlyphLabel {
 public:
  static LabelBMFont* create();
  // Never nullptr for a bad font: the label shows the placeholder.
  static LabelBMFont* create(const std::string& text, const std::string& fntFile);

  bool init() override;
  bool initWithString(const std::string& text, const std::string& fntFile);

  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }
  const std::string& getFntFile() const { return m_fntFile; }
  // nullptr when the font did not load.
  BMFontConfiguration* getConfiguration() const { return m_config.get(); }

 private:
  void relayout();

  std::string m_text;
  std::string m_fntFile;
  RefPtr<BMFontConfiguration> m_config;
  RefPtr<Texture2D> m_page;
};

}  // namespace kv
