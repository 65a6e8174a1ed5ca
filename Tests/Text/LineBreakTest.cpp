// Where lines break: first with a measure of 10 pixels per code point, so every expectation can
// be worked out by hand, then in each bundled font with its real metrics.

#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "Base/Utf8.h"
#include "Text/LabelTTF.h"
#include "Text/TextLayout.h"
#include "TextTestSupport.h"

namespace {

using Lines = std::vector<std::string>;

int tenPerCodePoint(std::string_view s) {
  int n = 0;
  for (size_t pos = 0; pos < s.size(); pos += kv::utf8SequenceLength(s, pos)) ++n;
  return n * 10;
}

struct BreakCase {
  const char* name;
  std::string text;
  int maxWidth;
  Lines lines;
};

TEST(LineBreak, WrapsAtSpacesHonoursLineFeedsAndBreaksLongWordsByCodePoint) {
  const BreakCase cases[] = {
      {"empty text has no lines", "", 100, {}},
      {"fits", "hello world", 110, {"hello world"}},
      {"wraps at the space", "hello world", 60, {"hello", "world"}},
      {"takes the last space that fits", "aa bb cc dd", 50, {"aa bb", "cc dd"}},
      {"spaces at a break are dropped", "one   two", 40, {"one", "two"}},
      {"trailing spaces do not make a line", "ab   ", 20, {"ab"}},
      {"leading spaces are kept", "  ab", 40, {"  ab"}},
      {"a paragraph of blanks wraps to one empty line", "a\n    \nb", 20, {"a", "", "b"}},
      {"line feeds without a limit", "a\nb", 0, {"a", "b"}},
      {"a trailing line feed adds an empty line", "a\n", 0, {"a", ""}},
      {"a lone line feed is two empty lines", "\n", 100, {"", ""}},
      {"CR LF is one line feed", "a\r\nb", 0, {"a", "b"}},
      {"line feeds and wrapping together", "aa bb\ncc", 30, {"aa", "bb", "cc"}},
      {"a word wider than the box breaks by characters", "abcdefghij", 30, {"abc", "def", "ghi", "j"}},
      {"a short word, then a long one", "a longword", 30, {"a", "lon", "gwo", "rd"}},
      {"a box narrower than one character still progresses", "abc", 5, {"a", "b", "c"}},
      {"multi-byte characters are never split", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", 20,
       {"\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
      {"four-byte characters are never split", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 15, {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"}},
      {"malformed bytes go one at a time", "\xFF\xFE", 10, {"\xFF", "\xFE"}},
  };
  for (const BreakCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kv::breakLines(c.text, c.maxWidth, tenPerCodePoint), c.lines);
  }
}

// Code points of a text with the spaces and line feeds left out.
std::vector<uint32_t> visibleCodePoints(std::string_view text) {
  std::vector<uint32_t> out;
  for (size_t pos = 0; pos < text.size();) {
    const uint32_t c = kv::utf8Decode(text, pos);
    if (c != ' ' && c != '\n') out.push_back(c);
  }
  return out;
}

TEST(LineBreak, RandomTextKeepsEveryCodePointAndEveryLineFitsUnlessItIsOneCodePoint) {
  const char* pieces[] = {"a", "bb", " ", "  ", "\n", "\xC3\xA9", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\xFF", "\xC3", "\x80"};
  std::mt19937 random(1234);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int count = int(random() % 30);
    for (int i = 0; i < count; ++i) text += pieces[random() % std::size(pieces)];
    const int maxWidth = int(random() % 80);
    const Lines lines = kv::breakLines(text, maxWidth, tenPerCodePoint);
    std::string joined;
    for (const std::string& line : lines) {
      ASSERT_EQ(line.find('\n'), std::string::npos);
      if (maxWidth > 0 && tenPerCodePoint(line) > maxWidth) {
        ASSERT_EQ(kv::utf8SequenceLength(line, 0), line.size()) << "only a lone code point may overflow";
      }
      joined += line;
      joined += '\n';
    }
    // Breaks drop only spaces and never cut a code point: what is left decodes the same.
    ASSERT_EQ(visibleCodePoints(joined), visibleCodePoints(text)) << "round " << round;
  }
}

TEST(LineBreak, AlignmentOffsetsPlaceAPieceInsideItsBox) {
  struct Case { kv::TextHAlignment h; kv::TextVAlignment v; int expected; };
  const Case cases[] = {
      {kv::TextHAlignment::LEFT, kv::TextVAlignment::TOP, 0},
      {kv::TextHAlignment::CENTER, kv::TextVAlignment::CENTER, 30},
      {kv::TextHAlignment::RIGHT, kv::TextVAlignment::BOTTOM, 60},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(kv::alignOffset(c.h, 100, 40), c.expected);
    EXPECT_EQ(kv::alignOffset(c.v, 100, 40), c.expected);
  }
  // A piece larger than its box overflows evenly when centred.
  EXPECT_EQ(kv::alignOffset(kv::TextHAlignment::CENTER, 100, 140), -20);
}

// A fixed paragraph wrapped at 360 points in each bundled font, size 24. The breaks depend only
// on the font files we ship, so a change here means the fonts or the layout changed.
class BundledFontBreaks : public kv::test::TextTest {};

constexpr int kWidth = 360;
constexpr const char* kParagraph =
    "The fleet sails at dawn. Every captain must report to the harbour master before the tide "
    "turns, and no ship leaves without its full supply of shells.";

TEST_F(BundledFontBreaks, ParagraphBreaksAreFixedPerFont) {
  struct FontCase {
    const char* font;
    Lines lines;
  };
  const FontCase cases[] = {
      {"fonts/Impact.ttf",
       {"The fleet sails at dawn.", "Every captain must report to", "the harbour master before",
        "the tide turns, and no ship", "leaves without its full supply", "of shells."}},
      {"fonts/Trans.ttf",
       {"The fleet sails at dawn. Every", "captain must report to the", "harbour master before the",
        "tide turns, and no ship leaves", "without its full supply of", "shells."}},
      {"fonts/Round.ttf",
       {"The fleet sails at dawn. Every", "captain must report to the", "harbour master before the",
        "tide turns, and no ship", "leaves without its full supply", "of shells."}},
  };
  for (const FontCase& c : cases) {
    SCOPED_TRACE(c.font);
    kv::FontHandle font = kv::FontCache::getInstance()->getFont(c.font, 24);
    ASSERT_NE(font.font, nullptr);
    ASSERT_FALSE(font.missing) << "the bundled font is in Content/iphone/fonts";
    const kv::TextLayout layout = kv::layoutText(font.font, kParagraph, kWidth);
    EXPECT_EQ(layout.lines, c.lines);
    // A label wrapped at that width breaks the same way and is as tall as its lines.
    kv::LabelTTF* label = kv::LabelTTF::create(kParagraph, c.font, 24, kv::Size(kWidth, 0), kv::TextHAlignment::CENTER);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getLines(), c.lines);
    EXPECT_EQ(label->getContentSize().width, kWidth);
    EXPECT_EQ(label->getContentSize().height, float(c.lines.size() * layout.lineHeight));
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      EXPECT_LE(layout.widths[i], kWidth) << layout.lines[i];
      // Each line is as long as it can be: the next line's first word would not have fitted.
      if (i + 1 < layout.lines.size()) {
        const std::string& next = layout.lines[i + 1];
        const std::string longer = layout.lines[i] + " " + next.substr(0, next.find(' '));
        EXPECT_GT(kv::measureLine(font.font, longer), kWidth) << longer;
      }
    }
  }
}

TEST_F(BundledFontBreaks, TheFontsDifferSoEachRowOfTheTableTestsSomething) {
  const kv::Size impact = kv::measureText(kParagraph, "fonts/Impact.ttf", 24);
  const kv::Size trans = kv::measureText(kParagraph, "fonts/Trans.ttf", 24);
  const kv::Size round = kv::measureText(kParagraph, "fonts/Round.ttf", 24);
  EXPECT_NE(impact.width, trans.width);
  EXPECT_NE(trans.width, round.width);
  EXPECT_NE(impact.width, round.width);
}

}  // namespace
