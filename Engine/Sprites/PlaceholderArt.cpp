#include "Sprites/PlaceholderArt.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "Assets/Image.h"
#include "Sprites/TextureCache.h"

namespace kv {

namespace {

// 3 × 5 glyphs: one octal digit per row, top row first; bit 4 is the left column.
struct Glyph {
  char c;
  uint16_t rows;
};
// The leading 0 makes each literal octal. 'A' is 025755, so its rows are 2, 5, 7, 5, 5: the middle
// dot, both outer dots, all three, then both outer dots twice.
constexpr Glyph kGlyphs[] = {
    {'A', 025755}, {'B', 065656}, {'C', 034443}, {'D', 065556}, {'E', 074647}, {'F', 074644},
    {'G', 034553}, {'H', 055755}, {'I', 072227}, {'J', 011152}, {'K', 055655}, {'L', 044447},
    {'M', 057755}, {'N', 065555}, {'O', 025552}, {'P', 065644}, {'Q', 025563}, {'R', 065655},
    {'S', 034216}, {'T', 072222}, {'U', 055557}, {'V', 055552}, {'W', 055775}, {'X', 055255},
    {'Y', 055222}, {'Z', 071247}, {'0', 075557}, {'1', 026227}, {'2', 061247}, {'3', 061216},
    {'4', 055711}, {'5', 074616}, {'6', 034757}, {'7', 071122}, {'8', 075757}, {'9', 075716},
    {'.', 000002}, {'_', 000007}, {'-', 000700}, {'/', 011244}, {'(', 012221}, {')', 042224},
    {':', 002020}, {' ', 000000},
};
constexpr uint16_t kUnknownGlyph = 061202;  // '?'

constexpr int kGlyphScale = 2;             // pixels per font dot
constexpr int kAdvance = 4 * kGlyphScale;  // 3 dots and a gap
constexpr int kTextHeight = 5 * kGlyphScale;
constexpr int kBandMargin = 2;

// Works byte by byte, so a character that takes two bytes in UTF-8 shows as two '?'.
uint16_t glyphRows(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (const Glyph& g : kGlyphs) {
    if (g.c == c) return g.rows;
  }
  return kUnknownGlyph;
}

// The colour arguments are not in RGB order: grey lands in the green byte. There is no bounds
// check, so callers must keep x and y inside the buffer.
void setPixel(std::vector<uint8_t>& px, int width, int x, int y, uint8_t grey, uint8_t red,
              uint8_t blue) {
  uint8_t* p =
      &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
  p[0] = red;
  p[1] = grey;
  p[2] = blue;
  p[3] = 255;
}

}  // namespace

bool drawPlaceholderImage(const std::string& missingName, Image* out) {
  const std::string name = missingName.substr(0, kMaxPlaceholderNameChars);
  constexpr int n = kPlaceholderBoxSide;
  const int textWidth = static_cast<int>(name.size()) * kAdvance;
  // Three characters need 24 + 4 pixels, so the width stays 32; 48 characters need 384 + 4, so it
  // becomes 388.
  const int width = std::max(n, textWidth + 2 * kBandMargin);
  const int boxLeft = (width - n) / 2;
  // Zero bytes are transparent, which leaves the area beside the box clear when the name is wider
  // than the box.
  std::vector<uint8_t> px(static_cast<size_t>(width) * n * 4, 0);
  for (int y = 0; y < n; ++y) {
    for (int x = 0; x < n; ++x) {
      const bool edge = x < 2 || y < 2 || x >= n - 2 || y >= n - 2 || x == y || x == n - 1 - y;
      setPixel(px, width, boxLeft + x, y, 0, edge ? 64 : 255, edge ? 64 : 255);
    }
  }
  if (!name.empty()) {
    // With these constants the band starts at row 9 and covers 14 rows.
    const int bandTop = (n - kTextHeight) / 2 - kBandMargin;
    for (int y = bandTop; y < bandTop + kTextHeight + 2 * kBandMargin; ++y) {
      for (int x = 0; x < width; ++x) setPixel(px, width, x, y, 24, 24, 24);
    }
    // Each advance ends in a gap of one font dot; moving right by half of it centres the visible
    // dots.
    const int textLeft = (width - textWidth) / 2 + kGlyphScale / 2;
    for (size_t i = 0; i < name.size(); ++i) {
      const uint16_t rows = glyphRows(name[i]);
      for (int dy = 0; dy < kTextHeight; ++dy) {
        // The top row sits in the highest three bits: dy 0 and 1 shift by 12, dy 8 and 9 by 0.
        const int row = (rows >> (3 * (4 - dy / kGlyphScale))) & 7;
        for (int dx = 0; dx < 3 * kGlyphScale; ++dx) {
          if (row & (4 >> (dx / kGlyphScale))) {
            setPixel(px, width, textLeft + static_cast<int>(i) * kAdvance + dx,
                     bandTop + kBandMargin + dy, 255, 255, 255);
          }
        }
      }
    }
  }
  return out->initWithRawData(px.data(), width, n);
}

Texture2D* placeholderTexture(const std::string& missingName) {
  TextureCache* cache = TextureCache::getInstance();
  // The brackets keep the key apart from every file name the path rule lets through.
  const std::string key = "<placeholder>" + missingName.substr(0, kMaxPlaceholderNameChars);
  if (Texture2D* t = cache->textureForKey(key)) return t;
  Image image;
  if (!drawPlaceholderImage(missingName, &image)) return nullptr;
  return cache->addUIImage(image, key);
}

}  // namespace kv
