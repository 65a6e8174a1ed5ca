/*
 * Breaks text into lines and measures it with SDL_ttf. layoutText drives the work: breakLines
 * splits at line feeds, breakParagraph wraps each piece to the width limit through a measuring
 * callback, and the resulting lines are measured again for the totals. Everything here is in font
 * pixels until measureText divides by the content scale factor, the same factor fontPixelSize
 * multiplied in.
 */
#include "Text/TextLayout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "Base/Utf8.h"
#include "Core/Director.h"
#include "Text/FontCache.h"

namespace kv {

namespace {

std::string_view trimTrailingSpaces(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// Breaks one paragraph (no line feeds) into lines no wider than maxWidth. Each line measures
// only its own candidates, so a long paragraph costs in proportion to its length.
void breakParagraph(std::string_view p, int maxWidth, const MeasureFunction& measure,
                    std::vector<std::string>& out) {
  size_t pos = 0;
  while (true) {
    std::string_view rest = p.substr(pos);
    if (trimTrailingSpaces(rest).empty()) {  // only spaces left (a paragraph of blanks)
      // A paragraph of blanks still yields one empty line, so it keeps its height in the layout.
      out.emplace_back();
      return;
    }
    // The furthest break (a space, or the paragraph's end) such that the text before it fits.
    size_t best = std::string_view::npos;
    // With limit 5 and one pixel per character, "ab cd ef" tries "ab" (2), "ab cd" (5) and the
    // whole (8); the last is too wide, so the break falls after "cd" and the next line starts at
    // "ef".
    for (size_t s = rest.find(' ');; s = rest.find(' ', s + 1)) {
      const size_t end = s == std::string_view::npos ? rest.size() : s;
      std::string_view candidate = trimTrailingSpaces(rest.substr(0, end));
      if (!candidate.empty()) {  // leading spaces alone are no word yet
        // Stopping at the first candidate that is too wide relies on longer text never measuring
        // narrower.
        if (measure(candidate) > maxWidth) break;
        best = end;
      }
      if (s == std::string_view::npos) break;
    }
    if (best != std::string_view::npos) {
      out.emplace_back(trimTrailingSpaces(rest.substr(0, best)));
      pos += best;
      while (pos < p.size() && p[pos] == ' ') ++pos;
      // Returning here keeps trailing spaces from adding an empty line: "ab  " gives just "ab".
      if (pos == p.size()) return;
      continue;
    }
    // The first word alone is too wide: take as many code points as fit, at least one.
    size_t taken = utf8SequenceLength(rest, 0);
    // `taken` starts at one whole code point without measuring it, so even a limit narrower than a
    // single glyph moves `pos` forward.
    while (taken < rest.size()) {
      const size_t next = taken + utf8SequenceLength(rest, taken);
      if (measure(rest.substr(0, next)) > maxWidth) break;
      taken = next;
    }
    out.emplace_back(rest.substr(0, taken));
    pos += taken;
    if (pos == p.size()) return;
  }
}

}  // namespace

std::vector<std::string> breakLines(std::string_view text, int maxWidth, const MeasureFunction& measure) {
  std::vector<std::string> lines;
  if (text.empty()) return lines;
  size_t start = 0;
  while (true) {
    const size_t feed = text.find('\n', start);
    std::string_view paragraph = text.substr(start, feed == std::string_view::npos ? std::string_view::npos : feed - start);
    // The "\r" is dropped only when a line feed follows; one at the very end of the text stays in
    // the line.
    if (!paragraph.empty() && paragraph.back() == '\r' && feed != std::string_view::npos) paragraph.remove_suffix(1);
    if (maxWidth > 0 && !paragraph.empty()) {
      breakParagraph(paragraph, maxWidth, measure, lines);
    } else {
      // Empty paragraphs land here too, so "a\n\nb" gives three lines and "a\n" gives two.
      lines.emplace_back(paragraph);
    }
    if (feed == std::string_view::npos) break;
    start = feed + 1;
  }
  return lines;
}

int measureLine(TTF_Font* font, std::string_view line) {
  if (!font || line.empty()) return 0;
  int w = 0, h = 0;
  const std::string copy(line);  // SDL_ttf wants a terminated string
  // A failed measurement counts as width 0, which breakParagraph then treats as fitting.
  if (TTF_SizeUTF8(font, copy.c_str(), &w, &h) != 0) return 0;
  return std::max(w, 0);
}

TextLayout layoutText(TTF_Font* font, std::string_view text, int maxWidth) {
  TextLayout layout;
  // Without a font the layout stays empty, with every size 0.
  if (!font) return layout;
  layout.lineHeight = std::max(TTF_FontLineSkip(font), 1);
  layout.lines = breakLines(text, maxWidth, [font](std::string_view piece) { return measureLine(font, piece); });
  for (const std::string& line : layout.lines) {
    const int w = measureLine(font, line);
    layout.widths.push_back(w);
    layout.width = std::max(layout.width, w);
  }
  layout.height = static_cast<int>(layout.lines.size()) * layout.lineHeight;
  return layout;
}

int alignOffset(TextHAlignment alignment, int box, int extent) {
  switch (alignment) {
    case TextHAlignment::LEFT: return 0;
    // Integer division truncates toward zero: box 11 with extent 4 gives 3, box 10 with extent 13
    // gives -1.
    case TextHAlignment::CENTER: return (box - extent) / 2;
    case TextHAlignment::RIGHT: return box - extent;
  }
  return 0;
}

int alignOffset(TextVAlignment alignment, int box, int extent) {
  switch (alignment) {
    case TextVAlignment::TOP: return 0;
    case TextVAlignment::CENTER: return (box - extent) / 2;
    case TextVAlignment::BOTTOM: return box - extent;
  }
  return 0;
}

int fontPixelSize(float fontSize) {
  const float scaled = fontSize * Director::getInstance()->getContentScaleFactor();
  // This must come before the clamp, which would let NaN through to lround; infinity also ends up
  // at the minimum size.
  if (!std::isfinite(scaled)) return FontCache::kMinPixelSize;
  return static_cast<int>(std::lround(std::clamp(scaled, float(FontCache::kMinPixelSize), float(FontCache::kMaxPixelSize))));
}

Size measureText(const std::string& text, const std::string& fontName, float fontSize) {
  TTF_Font* font = FontCache::getInstance()->getFont(fontName, fontPixelSize(fontSize)).font;
  const TextLayout layout = layoutText(font, text, 0);
  const float scale = Director::getInstance()->getContentScaleFactor();
  return Size(layout.width / scale, layout.height / scale);
}

}  // namespace kv
