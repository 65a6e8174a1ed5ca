#pragma once
// A bitmap font in the AngelCode text format (.fnt, as BMFont and Hiero write it): per character
// its rectangle in the page image, its drawing offsets and its advance; the line height; kerning
// pairs; and the page image.
//
// Only page 0 is drawn (one texture per label); characters on other pages are left out, logged
// once. The binary and XML forms of .fnt are refused with a clear message.
//
// Everything is checked before use: the file size, every number (whole token, within range), the
// character count, each rectangle (inside the page as "common" declares it), and the page's file
// name (the path rule, resolved next to the .fnt). A file that fails any check loads nothing and
// logs why; a single bad "char" line fails the whole file rather than leaving a font with holes.

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "Base/Geometry.h"
#include "Base/Ref.h"

namespace kv {

struct BMFontDef {
  uint32_t id = 0;
  Rect rect;         // pixels in the page image, top-left origin
  int xOffset = 0;   // pixels from the pen to the glyph's left edge
  int yOffset = 0;   // pixels from the line's top down to the glyph's top edge
  int xAdvance = 0;  // pixels the pen moves after the glyph
};

class BMFontConfiguration : public Ref {
 public:
  static constexpr size_t kMaxFileSize = size_t{4} << 20;
  static constexpr size_t kMaxCharacters = 65536;
  static constexpr size_t kMaxKerningPairs = 262144;
  static constexpr int kMaxMetric = 8192;  // any size, offset or advance, pixels

  // Loads through the file utilities; nullptr (logged) when the file is missing or damaged.
  static BMFontConfiguration* create(const std::string& fntFile);

  bool initWithFntFile(const std::string& fntFile);
  // The file's bytes; `fntName` names it in messages and places the page image next to it.
  bool initWithData(const uint8_t* data, size_t size, const std::string& fntName);

  // nullptr when the font does not define the character.
  const BMFontDef* getCharacterDefinition(uint32_t code) const;
  bool isCharacterDefined(uint32_t code) const { return getCharacterDefinition(code) != nullptr; }
  size_t getCharacterCount() const { return m_chars.size(); }
  // Extra pen movement between two characters (0 when the pair has none).
  int getKerning(uint32_t first, uint32_t second) const;
  int getLineHeight() const { return m_lineHeight; }
  int getBase() const { return m_base; }
  // Page size as the file declares it (0 when it does not).
  int getPageWidth() const { return m_pageWidth; }
  int getPageHeight() const { return m_pageHeight; }
  // The page image as a name for the file utilities (the .fnt's folder + the page's file).
  const std::string& getAtlasName() const { return m_atlasName; }
  const std::string& getFntName() const { return m_fntName; }

 private:
  std::unordered_map<uint32_t, BMFontDef> m_chars;
  std::unordered_map<uint64_t, int> m_kerning;
  int m_lineHeight = 0;
  int m_base = 0;
  int m_pageWidth = 0, m_pageHeight = 0;
  std::string m_atlasName;
  std::string m_fntName;
};

}  // namespace kv
