#pragma once
// Where the lines of a TrueType text break and how big the text is, in pixels of the font size
// used. Shared by LabelTTF and by measureText, so a measured piece and a label agree.
//
// Line breaking: every "\n" ends a line ("\r\n" counts as one). With a width limit, a line that
// would be wider breaks at the last space that keeps it within the limit; the spaces at a break
// are dropped. A word wider than the limit on its own breaks between code points (at least one
// code point per line, so it always makes progress); a code point is never split.
//
// Size: the widest line × (lines × the font's line skip). Empty text has no lines and measures 0 × 0.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace kv {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Width in pixels of a piece of one line.
using MeasureFunction = std::function<int(std::string_view)>;

// maxWidth ≤ 0: no limit (only line feeds break).
std::vector<std::string> breakLines(std::string_view text, int maxWidth, const MeasureFunction& measure);

struct TextLayout {
  std::vector<std::string> lines;
  std::vector<int> widths;  // per line, pixels
  int lineHeight = 0;       // pixels from one line's top to the next
  int width = 0;            // widest line
  int height = 0;           // lines × lineHeight
};

// Width of one line of text in the font (no line breaking), pixels.
int measureLine(TTF_Font* font, std::string_view line);
TextLayout layoutText(TTF_Font* font, std::string_view text, int maxWidth);

// Where a piece of `extent` pixels starts inside a box of `box` pixels (negative when it overflows).
int alignOffset(TextHAlignment alignment, int box, int extent);
int alignOffset(TextVAlignment alignment, int box, int extent);

// The size in points of `text` in that font and size with no width limit: what a label with
// zero dimensions measures. A missing font measures with the default font (see FontCache).
Size measureText(const std::string& text, const std::string& fontName, float fontSize);

// Font size in points → the pixel size the font is opened at (content scale applied, clamped).
int fontPixelSize(float fontSize);

}  // namespace kv
