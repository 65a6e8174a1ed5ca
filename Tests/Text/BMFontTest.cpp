// Bitmap fonts: what the .fnt reader accepts and refuses, the shared configuration, the label's
// glyph layout, and the console font we ship.

#include <string>

#include "Sprites/Texture2D.h"
#include "Text/BMFontConfiguration.h"
#include "Text/LabelBMFont.h"
#include "TextTestSupport.h"

namespace {

using kv::BMFontConfiguration;
using kv::LabelBMFont;

// Page 64 × 32; 'A' 10 wide, 'B' 8 wide, space; a kerning pair A→B of −2.
const std::string kFont =
    "info face=\"Test Face\" size=16 bold=0\r\n"
    "common lineHeight=20 base=16 scaleW=64 scaleH=32 pages=1 packed=0\r\n"
    "page id=0 file=\"test.png\"\r\n"
    "chars count=3\r\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=4 xadvance=12 page=0 chnl=15\r\n"
    "char id=66 x=10 y=0 width=8 height=12 xoffset=0 yoffset=4 xadvance=9 page=0 chnl=15\r\n"
    "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\r\n"
    "kernings count=1\r\n"
    "kerning first=65 second=66 amount=-2\r\n";

class BMFontTest : public kv::test::TextTest {
 protected:
  // `folder` is joined to the names as it stands, so it must be empty or end in a slash. The image
  // is 64 × 32 because kFont's common line declares that size, and the texture coordinates checked
  // further down divide by it.
  void writeFont(const std::string& folder) {
    writeScratch(folder + "test.fnt", kFont);
    writeImage(folder + "test.png", 64, 32);
  }
};

TEST_F(BMFontTest, ReadsGlyphsKerningAndThePageNextToTheFile) {
  kv::RefPtr<BMFontConfiguration> config(new BMFontConfiguration());
  // The object starts with one reference from new and the RefPtr holds another. Dropping the first
  // leaves the RefPtr as sole owner, so the configuration is freed with the scope, even when an
  // ASSERT leaves early.
  config->release();
  // The reader works on bytes in memory; the path names no file on disk. It still matters, because
  // the page name is resolved against its folder: "test.png" becomes "ui/fonts/test.png".
  ASSERT_TRUE(config->initWithData(reinterpret_cast<const uint8_t*>(kFont.data()), kFont.size(), "ui/fonts/test.fnt"));
  EXPECT_EQ(config->getLineHeight(), 20);
  EXPECT_EQ(config->getBase(), 16);
  EXPECT_EQ(config->getCharacterCount(), 3u);
  EXPECT_EQ(config->getAtlasName(), "ui/fonts/test.png");
  const kv::BMFontDef* a = config->getCharacterDefinition('A');
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->rect, kv::Rect(0, 0, 10, 12));
  EXPECT_EQ(a->xOffset, 1);
  EXPECT_EQ(a->yOffset, 4);
  EXPECT_EQ(a->xAdvance, 12);
  EXPECT_FALSE(config->isCharacterDefined('a'));
  EXPECT_EQ(config->getKerning('A', 'B'), -2);
  // Kerning belongs to an ordered pair: the file lists 65 then 66, so the reverse order has no
  // entry and gives 0.
  EXPECT_EQ(config->getKerning('B', 'A'), 0);
}

TEST_F(BMFontTest, RefusesDamagedFilesWholeAndSaysWhy) {
  struct Case {
    const char* name;
    std::string text;
    const char* why;
  };
  const std::string common = "common lineHeight=20 scaleW=64 scaleH=32\npage id=0 file=\"p.png\"\n";
  // Some cases sit just past a limit. Id 1114112 is 0x110000, one more than the last Unicode code
  // point; x 60 plus width 8 is 68 on a page 64 wide. Strings with NUL bytes get an explicit
  // length, since the constructor would otherwise stop at the first NUL: 20 characters, the NUL
  // and the line feed make 22.
  const Case cases[] = {
      {"empty", "", "empty"},
      {"no common line", "page id=0 file=\"p.png\"\n", "common"},
      {"no page", "common lineHeight=20\n", "page"},
      {"zero line height", "common lineHeight=0\npage id=0 file=\"p.png\"\n", "lineHeight"},
      {"number with trailing junk", common + "char id=65 x=0 y=0 width=4x height=4 xoffset=0 yoffset=0 xadvance=4\n", "char"},
      {"missing field", common + "char id=65 x=0 y=0 height=4 xoffset=0 yoffset=0 xadvance=4\n", "char"},
      {"id beyond Unicode", common + "char id=1114112 x=0 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n", "char"},
      {"huge number", common + "char id=65 x=99999999999999999999 y=0 width=1 height=1 xoffset=0 yoffset=0 xadvance=1\n", "char"},
      {"rectangle outside the page", common + "char id=65 x=60 y=0 width=8 height=4 xoffset=0 yoffset=0 xadvance=4\n", "outside"},
      {"rectangle outside a page declared after it",
       "char id=65 x=60 y=0 width=8 height=4 xoffset=0 yoffset=0 xadvance=4\n" + common, "outside"},
      {"page leaves its folder", "common lineHeight=20\npage id=0 file=\"../../etc/p.png\"\n", "page file"},
      {"absolute page", "common lineHeight=20\npage id=0 file=\"/tmp/p.png\"\n", "page file"},
      {"unterminated quote", "common lineHeight=20\npage id=0 file=\"p.png\n", "quote"},
      {"NUL inside", std::string("common lineHeight=20\0\n", 22) + "page id=0 file=\"p.png\"\n", "NUL"},
      {"binary form", std::string("BMF\3\1\0\0\0", 8), "binary"},
      {"XML form", "<?xml version=\"1.0\"?><font/>", "XML"},
      {"bad kerning", common + "kerning first=65 second=x amount=1\n", "kerning"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A capture per case keeps a line logged by an earlier case from satisfying the check on
    // `why`. Holding it also tells the test main that these refusals are provoked on purpose.
    kv::test::LogCapture log;
    kv::RefPtr<BMFontConfiguration> config(new BMFontConfiguration());
    config->release();
    EXPECT_FALSE(config->initWithData(reinterpret_cast<const uint8_t*>(c.text.data()), c.text.size(), "bad.fnt"));
    EXPECT_EQ(config->getCharacterCount(), 0u) << "nothing half-loaded";
    EXPECT_TRUE(log.contains(c.why)) << (log.lines().empty() ? "(no log)" : log.lines().back());
  }
}

// Glyph 'B' lies on page 1, and only page 0 is used: it is dropped with a log line while the rest
// of the file still loads. The unknown `metadata` line must not cause a refusal.
TEST_F(BMFontTest, OtherPagesAreLeftOutAndUnknownTagsIgnored) {
  const std::string text =
      "common lineHeight=20 pages=2\npage id=0 file=\"p0.png\"\npage id=1 file=\"p1.png\"\n"
      "metadata anything=goes\n"
      "char id=65 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=0\n"
      "char id=66 x=0 y=0 width=4 height=4 xoffset=0 yoffset=0 xadvance=4 page=1\n";
  kv::RefPtr<BMFontConfiguration> config(new BMFontConfiguration());
  config->release();
  ASSERT_TRUE(config->initWithData(reinterpret_cast<const uint8_t*>(text.data()), text.size(), "two.fnt"));
  EXPECT_TRUE(config->isCharacterDefined('A'));
  EXPECT_FALSE(config->isCharacterDefined('B'));
  EXPECT_EQ(config->getAtlasName(), "p0.png");
  EXPECT_TRUE(m_log.contains("pages other than 0"));
}

TEST_F(BMFontTest, LabelsOfOneFontShareOneConfiguration) {
  writeFont("fonts/");
  LabelBMFont* first = LabelBMFont::create("A", "fonts/test.fnt");
  LabelBMFont* second = LabelBMFont::create("B", "fonts/test.fnt");
  ASSERT_NE(first->getConfiguration(), nullptr);
  // Comparing pointers proves sharing, and the null check before it keeps two failed loads from
  // passing as equal.
  EXPECT_EQ(first->getConfiguration(), second->getConfiguration());
  EXPECT_EQ(kv::BMFontCache::getInstance()->size(), 1u);
  // Removing the entry leaves the labels' configuration alive.
  kv::RefPtr<BMFontConfiguration> held(first->getConfiguration());
  // `held` keeps the old object alive across this call, so its address cannot be reused and the
  // pointer comparison below really tells a fresh load from the old configuration.
  kv::BMFontCache::getInstance()->removeAll();
  EXPECT_TRUE(held->isCharacterDefined('A'));
  EXPECT_NE(kv::BMFontCache::getInstance()->configurationFor("fonts/test.fnt"), held.get()) << "loaded anew";
}

TEST_F(BMFontTest, LabelLaysGlyphsOutWithOffsetsAdvancesKerningAndLines) {
  writeFont("");
  LabelBMFont* label = LabelBMFont::create("AB", "test.fnt");
  ASSERT_FALSE(label->isPlaceholder());
  EXPECT_EQ(label->getAnchorPoint(), kv::Vec2(0.5f, 0.5f));
  ASSERT_EQ(label->getQuads().size(), 2u);
  // 'A' at pen 0 + xoffset 1, top 20 − yoffset 4 = 16, 12 high; 'B' at pen 12 − 2 (kerning).
  const kv::Quad& a = label->getQuads()[0];
  EXPECT_EQ(a.bl.x, 1);
  EXPECT_EQ(a.tl.y, 16);
  EXPECT_EQ(a.bl.y, 4);
  EXPECT_EQ(a.tr.x, 11);
  const kv::Quad& b = label->getQuads()[1];
  EXPECT_EQ(b.bl.x, 10);
  // The width is where the pen stops, not where the ink ends: 'B' starts at 10 and advances 9,
  // giving 19, although its quad ends at 10 + 8 = 18.
  EXPECT_EQ(label->getContentSize(), kv::Size(10 + 9, 20));
  // The glyph's texture rectangle: page 64 × 32, 'A' at (0, 0, 10, 12), v bottom-up.
  EXPECT_FLOAT_EQ(a.tl.u, 0);
  EXPECT_FLOAT_EQ(a.tr.u, 10.0f / 64);
  EXPECT_FLOAT_EQ(a.tl.v, 1);
  EXPECT_FLOAT_EQ(a.bl.v, 1 - 12.0f / 32);

  // Undefined characters take no room; "\n" starts a line one lineHeight lower.
  label->setString("A?\nA");
  ASSERT_EQ(label->getQuads().size(), 2u);
  // The widest line sets the width: each holds one 'A' with advance 12, as '?' adds nothing. Two
  // lines of 20 make 40, so the first 'A' has its top at 40 − 4 = 36 and the second at 20 − 4 =
  // 16.
  EXPECT_EQ(label->getContentSize(), kv::Size(12, 40));
  EXPECT_EQ(label->getQuads()[0].tl.y, 36);
  EXPECT_EQ(label->getQuads()[1].tl.y, 16);
  EXPECT_EQ(label->getQuads()[1].bl.x, 1);
  // Malformed UTF-8 is skipped the same way, never read past.
  label->setString("A\xF0\x9F");
  EXPECT_EQ(label->getQuads().size(), 1u);

  // Font metrics are pixels: at content scale 2 the label is half as large in points.
  kv::Director::getInstance()->setContentScaleFactor(2);
  // Set again after the scale changes, so the layout is made at the new scale. The trailing space
  // has no ink, yet its advance counts: 10 + 9 + 5 = 24 pixels, or 12 points.
  label->setString("AB ");
  EXPECT_EQ(label->getContentSize(), kv::Size((10 + 9 + 5) / 2.0f, 10));
  EXPECT_EQ(label->getQuads()[0].bl.x, 0.5f);
  kv::Director::getInstance()->setContentScaleFactor(1);
  label->setString("A");

  // Colour and opacity go into the vertices, premultiplied.
  label->setColor(kv::Color3B::red());
  label->setOpacity(128);
  EXPECT_EQ(label->getQuads()[0].tl.color, kv::Color4B(128, 0, 0, 128));
}

TEST_F(BMFontTest, MissingFontOrPageShowsANamedPlaceholder) {
  writeScratch("nopage.fnt", "common lineHeight=20\npage id=0 file=\"gone.png\"\n");
  struct Case { const char* fnt; const char* missing; };
  // The name reported is that of the file that could not be had: when the .fnt loads but its page
  // does not, it is the page. An empty name is replaced by a fixed text.
  const Case cases[] = {{"Console/Nope.fnt", "Console/Nope.fnt"}, {"nopage.fnt", "gone.png"}, {"../x.fnt", "../x.fnt"}, {"", "(no name)"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fnt);
    LabelBMFont* label = LabelBMFont::create("abc", c.fnt);
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->isPlaceholder());
    EXPECT_EQ(label->getMissingName(), c.missing);
    EXPECT_GT(label->getContentSize().width, 0);
    EXPECT_EQ(label->getChildrenCount(), 1u) << "the magenta box";
    label->setString("still fine");
    EXPECT_TRUE(label->isPlaceholder());
    EXPECT_EQ(label->getChildrenCount(), 1u);
  }
}

TEST_F(BMFontTest, TheConsoleFontWeShipLoadsWithEveryPrintableCharacter) {
  LabelBMFont* label = LabelBMFont::create("help", "Console/Console.fnt");
  ASSERT_FALSE(label->isPlaceholder()) << "Content/iphone/Console/Console.fnt and its page";
  BMFontConfiguration* config = label->getConfiguration();
  for (uint32_t c = 32; c < 127; ++c) EXPECT_TRUE(config->isCharacterDefined(c)) << char(c);
  EXPECT_GT(config->getCharacterDefinition('a')->rect.size.width, 0);
  // Glyph rectangles are measured on the page size the .fnt declares. If the image had another
  // size, they would pick the wrong texels.
  EXPECT_EQ(config->getPageWidth(), label->getTexture()->getPixelsWide());
  EXPECT_EQ(config->getPageHeight(), label->getTexture()->getPixelsHigh());
  EXPECT_TRUE(m_log.lines().empty());
}

}  // namespace
