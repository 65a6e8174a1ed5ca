// Property lists, sprite sheets in formats 0–3 and the sprite-frame cache.

#include "Assets/FileUtils.h"
#include "Sprites/Plist.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/SpriteSheet.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace kv::test {
namespace {

// The length is passed along with the bytes, so an embedded NUL would not end the document early.
kv::PlistResult parse(const std::string& s) {
  return kv::parsePlist(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

// The body is pasted in as it stands, so a caller must escape it and supply exactly one root value
// for the document to be valid.
std::string plist(const std::string& body) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
         "<plist version=\"1.0\">" + body + "</plist>";
}

TEST(PlistTest, ReadsEveryValueKind) {
  const kv::PlistResult r = parse(plist(
      "<dict><key>s</key><string>a &amp; b</string><key>i</key><integer>-42</integer>"
      "<key>r</key><real>2.5</real><key>t</key><true/><key>f</key><false/>"
      "<key>a</key><array><integer>1</integer><string>x</string></array>"
      "<key>d</key><dict><key>k</key><string>v</string></dict><key>empty</key><string></string></dict>"));
  // The checks below use the results of find directly, so the test has to end here if parsing
  // failed.
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.root.find("s")->asString(), "a & b");
  EXPECT_EQ(r.root.find("i")->asInteger(0), -42);
  EXPECT_EQ(r.root.find("r")->real, 2.5);
  // A real can be read as an integer: 2.5 gives 2, not the default 0.
  EXPECT_EQ(r.root.find("r")->asInteger(0), 2);
  // The argument is the value returned when there is nothing usable. Here and in the next line it
  // is the opposite of the expected answer, so a silent fallback would fail the test.
  EXPECT_TRUE(r.root.find("t")->asBool(false));
  EXPECT_FALSE(r.root.find("f")->asBool(true));
  ASSERT_EQ(r.root.find("a")->array.size(), 2u);
  EXPECT_EQ(r.root.find("a")->array[1].asString(), "x");
  EXPECT_EQ(r.root.find("d")->find("k")->asString(), "v");
  // An empty string is a value that exists, unlike the absent key below, for which find returns
  // null.
  EXPECT_EQ(r.root.find("empty")->asString(), "");
  EXPECT_EQ(r.root.find("nope"), nullptr);
  EXPECT_EQ(r.root.find("s")->find("x"), nullptr);  // not a dictionary
  // A string is not converted to a number; the caller's default comes back.
  EXPECT_EQ(r.root.find("s")->asInteger(7), 7);
}

TEST(PlistTest, RefusesDamagedDocuments) {
  // Two levels past the limit, so it is exceeded however the root is counted. The tags are
  // balanced, which leaves depth as the only fault.
  std::string deep;
  for (int i = 0; i < kv::kPlistMaxDepth + 2; ++i) deep += "<array>";
  for (int i = 0; i < kv::kPlistMaxDepth + 2; ++i) deep += "</array>";
  // A single fault refuses the whole document, even when good entries come before it: the
  // duplicate key follows a valid first one. The long integer has more digits than the 19 of the
  // largest 64-bit value and must fail, not wrap around.
  const struct {
    const char* what;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"not XML", "<plist><dict>"},
      {"no plist element", "<dict></dict>"},
      {"two root values", plist("<dict/><dict/>")},
      {"no root value", plist("")},
      {"key without value", plist("<dict><key>a</key></dict>")},
      {"value without key", plist("<dict><string>a</string><string>b</string></dict>")},
      {"duplicate key", plist("<dict><key>a</key><true/><key>a</key><false/></dict>")},
      {"bad integer", plist("<dict><key>a</key><integer>12x</integer></dict>")},
      {"integer overflow", plist("<dict><key>a</key><integer>99999999999999999999999</integer></dict>")},
      {"empty integer", plist("<dict><key>a</key><integer></integer></dict>")},
      {"non-finite real", plist("<dict><key>a</key><real>inf</real></dict>")},
      {"nan real", plist("<dict><key>a</key><real>nan</real></dict>")},
      {"unknown element", plist("<dict><key>a</key><banana/></dict>")},
      {"stray text", plist("<dict>text<key>a</key><true/></dict>")},
      {"too deep", plist(deep)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const kv::PlistResult r = parse(c.text);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
}

TEST(PlistTest, PointSizeAndRectStrings) {
  kv::Vec2 p;
  kv::Rect r;
  EXPECT_TRUE(kv::parsePlistPoint("{ 3, -4.5 }", &p));
  EXPECT_EQ(p, kv::Vec2(3, -4.5f));
  EXPECT_TRUE(kv::parsePlistRect("{{1,2},{30,40}}", &r));
  EXPECT_EQ(r.origin, kv::Vec2(1, 2));
  EXPECT_EQ(r.size, kv::Size(30, 40));
  // Each text goes through both parsers, so it must be wrong as a point and as a rect. 1e40 is a
  // proper number but beyond the float range of about 3.4e38, so it would become infinity.
  for (const char* bad : {"", "{}", "{1}", "{1,2", "1,2", "{1,2}x", "{a,b}", "{1,nan}", "{1e40,1}", "{{1,2},{3,4}"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(kv::parsePlistPoint(bad, &p));
    EXPECT_FALSE(kv::parsePlistRect(bad, &r));
  }
  // These two stand outside the loop because they are rect cases: one closing brace too many, and
  // a text that is valid as a point.
  EXPECT_FALSE(kv::parsePlistRect("{{1,2},{3,4}}}", &r));
  EXPECT_FALSE(kv::parsePlistRect("{1,2}", &r));
}

// The same frame (a 20 × 10 image trimmed to 16 × 8 at (2, 1), stored at (4, 6), in a 64 × 64
// texture) written in each format.
const char* const kSheetFrames[] = {
    // 0
    "<key>f.png</key><dict><key>x</key><integer>4</integer><key>y</key><integer>6</integer>"
    "<key>width</key><integer>16</integer><key>height</key><integer>8</integer>"
    "<key>offsetX</key><real>0</real><key>offsetY</key><real>0.5</real>"
    "<key>originalWidth</key><integer>20</integer><key>originalHeight</key><integer>-10</integer></dict>",
    // 1
    "<key>f.png</key><dict><key>frame</key><string>{{4,6},{16,8}}</string>"
    "<key>offset</key><string>{0,0.5}</string><key>sourceSize</key><string>{20,10}</string></dict>",
    // 2
    "<key>f.png</key><dict><key>frame</key><string>{{4,6},{16,8}}</string>"
    "<key>offset</key><string>{0,0.5}</string><key>rotated</key><true/>"
    "<key>sourceColorRect</key><string>{{2,1},{16,8}}</string><key>sourceSize</key><string>{20,10}</string></dict>",
    // 3
    "<key>f.png</key><dict><key>aliases</key><array><string>alias.png</string></array>"
    "<key>spriteOffset</key><string>{0,0.5}</string><key>spriteSize</key><string>{16,8}</string>"
    "<key>spriteSourceSize</key><string>{20,10}</string><key>textureRect</key><string>{{4,6},{16,8}}</string>"
    "<key>textureRotated</key><true/></dict>",
};

// The frames must already be written in the layout of the given format, because only the number in
// the metadata changes with it. The stated size of 64 × 64 is what frames are checked against when
// a sheet is read.
std::string sheet(int format, const std::string& frames, const std::string& texture = "atlas.png") {
  return plist("<dict><key>frames</key><dict>" + frames + "</dict><key>metadata</key><dict>"
               "<key>format</key><integer>" + std::to_string(format) + "</integer>"
               "<key>size</key><string>{64,64}</string><key>textureFileName</key><string>" + texture +
               "</string></dict></dict>");
}

TEST(SpriteSheetTest, ReadsFormatsZeroToThree) {
  // The format number is also the index into kSheetFrames, so the entries there must stay in
  // format order.
  for (int format = 0; format <= 3; ++format) {
    SCOPED_TRACE(format);
    const std::string text = sheet(format, kSheetFrames[format]);
    const kv::SpriteSheetResult r = kv::readSpriteSheet(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.sheet.format, format);
    EXPECT_EQ(r.sheet.textureFileName, "atlas.png");
    EXPECT_EQ(r.sheet.textureSize, kv::Size(64, 64));
    ASSERT_EQ(r.sheet.frames.size(), 1u);
    const kv::SheetFrame& f = r.sheet.frames[0];
    EXPECT_EQ(f.name, "f.png");
    EXPECT_EQ(f.rect.origin, kv::Vec2(4, 6));
    // The size is that of the upright image, also in formats 2 and 3 where the frame is stored
    // rotated.
    EXPECT_EQ(f.rect.size, kv::Size(16, 8));
    EXPECT_EQ(f.offset, kv::Vec2(0, 0.5f));
    // Format 0 writes the original height as −10 here, and the reader drops the sign.
    EXPECT_EQ(f.originalSize, kv::Size(20, 10));
    // The samples for formats 0 and 1 carry no rotation flag, which reads as not rotated.
    EXPECT_EQ(f.rotated, format >= 2);
    EXPECT_EQ(f.aliases, format == 3 ? std::vector<std::string>{"alias.png"} : std::vector<std::string>{});
  }
}

TEST(SpriteSheetTest, BadFramesAreSkippedAndTheRestLoads) {
  // This frame has only a rect, so offset, rotation and source size are optional. A field that is
  // present but malformed is different: the "bad offset" case loses its frame.
  const std::string good = "<key>ok.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>";
  // Two cases need the 64 × 64 size. At x 60 a width of 8 reaches 68. The rotated frame would fit
  // upright, 60 + 2 = 62, but turned it is 8 tall and reaches 68. The value 1e30 still fits a
  // float, so it passes the number parser and has to be caught by the bounds check.
  const struct {
    const char* what;
    std::string frame;
  } cases[] = {
      {"rect missing", "<key>bad.png</key><dict><key>offset</key><string>{0,0}</string></dict>"},
      {"rect garbage", "<key>bad.png</key><dict><key>frame</key><string>{{a,0},{8,8}}</string></dict>"},
      {"negative size", "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{-8,8}}</string></dict>"},
      {"negative origin", "<key>bad.png</key><dict><key>frame</key><string>{{-1,0},{8,8}}</string></dict>"},
      {"outside the texture", "<key>bad.png</key><dict><key>frame</key><string>{{60,0},{8,8}}</string></dict>"},
      {"rotated outside", "<key>bad.png</key><dict><key>frame</key><string>{{0,60},{8,2}}</string>"
                          "<key>rotated</key><true/></dict>"},
      {"huge", "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{1e30,8}}</string></dict>"},
      {"not a dictionary", "<key>bad.png</key><string>x</string>"},
      {"bad offset", "<key>bad.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
                     "<key>offset</key><string>{x}</string></dict>"},
      {"empty name", "<key></key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    LogCapture logs;
    const std::string text = sheet(2, good + c.frame);
    const kv::SpriteSheetResult r = kv::readSpriteSheet(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // A bad frame costs only itself: the sheet still counts as read, and the loss shows in
    // skippedFrames and the log.
    ASSERT_TRUE(r.ok) << r.error;
    ASSERT_EQ(r.sheet.frames.size(), 1u);
    EXPECT_EQ(r.sheet.frames[0].name, "ok.png");
    EXPECT_EQ(r.sheet.skippedFrames, 1);
    EXPECT_TRUE(logs.contains("skipped"));
  }
  // Format 0 with a non-numeric field.
  LogCapture logs;
  const std::string f0 = sheet(0, "<key>bad.png</key><dict><key>x</key><string>4</string></dict>");
  EXPECT_EQ(kv::readSpriteSheet(reinterpret_cast<const uint8_t*>(f0.data()), f0.size()).sheet.skippedFrames, 1);
  EXPECT_TRUE(logs.contains("\"bad.png\" skipped"));
}

TEST(SpriteSheetTest, RefusesSheetsWithoutFramesOrWithUnknownFormats) {
  // Faults of the sheet itself refuse it entirely, unlike a bad frame. The numbers 4 and −1 lie
  // just outside the known formats 0 to 3, and the last text has frames of the wrong type.
  for (const std::string& text : {plist("<dict/>"), plist("<array/>"), sheet(4, ""), sheet(-1, ""),
                                  plist("<dict><key>frames</key><string>x</string></dict>")}) {
    const kv::SpriteSheetResult r = kv::readSpriteSheet(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.error.empty());
  }
}

class SpriteFrameCacheTest : public SpritesTest {};

TEST_F(SpriteFrameCacheTest, LoadsTheNamedTextureBesideThePlistThroughTheTextureCache) {
  writeSolidPng("menu/atlas.png", 64, 64, {255, 255, 255, 255});
  // The metadata says only "atlas.png" while the picture lies in menu/, so the load works only if
  // the name is taken relative to the plist's folder.
  writeResource("menu/ui.plist", sheet(3, kSheetFrames[3]));
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile("menu/ui.plist"));
  kv::SpriteFrame* f = cache->spriteFrameByName("f.png");
  ASSERT_NE(f, nullptr);
  // An alias leads to the same frame object, not to a copy.
  EXPECT_EQ(cache->spriteFrameByName("alias.png"), f);
  // The frame shares the texture cache's own entry, so other users of that picture get the same
  // texture.
  EXPECT_EQ(f->getTexture(), kv::TextureCache::getInstance()->textureForKey("menu/atlas.png"));
  EXPECT_TRUE(f->isRotated());
  EXPECT_EQ(f->getRect().size, kv::Size(16, 8));
  EXPECT_EQ(f->getOriginalSize(), kv::Size(20, 10));
  EXPECT_EQ(cache->spriteFrameByName("nope.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FramesAreInPointsUnderAContentScaleFactor) {
  director()->setContentScaleFactor(2);
  writeSolidPng("atlas.png", 64, 64, {255, 255, 255, 255});
  writeResource("s.plist", sheet(1, kSheetFrames[1]));
  ASSERT_TRUE(kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("s.plist"));
  kv::SpriteFrame* f = kv::SpriteFrameCache::getInstance()->spriteFrameByName("f.png");
  ASSERT_NE(f, nullptr);
  // Pixel values are divided by the factor of 2: origin (4, 6) becomes (2, 3), size 16 × 8 becomes
  // 8 × 4 and the original 20 × 10 becomes 10 × 5. The pixel rect keeps the stored numbers.
  EXPECT_EQ(f->getRect().origin, kv::Vec2(2, 3));
  EXPECT_EQ(f->getRect().size, kv::Size(8, 4));
  EXPECT_EQ(f->getRectInPixels().size, kv::Size(16, 8));
  EXPECT_EQ(f->getOriginalSize(), kv::Size(10, 5));
}

TEST_F(SpriteFrameCacheTest, TextureNameFallsBackToThePlistNameOrAnExplicitFile) {
  // Both pictures have the same size, so the frame fits either and only the choice of file name
  // decides which one it gets.
  writeSolidPng("ships.png", 64, 64, {255, 255, 255, 255});
  writeSolidPng("other.png", 64, 64, {255, 255, 255, 255});
  // No textureFileName in the metadata: the plist's own name with .png.
  writeResource("ships.plist", plist("<dict><key>frames</key><dict>" + std::string(kSheetFrames[1]) +
                                     "</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict>"));
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile("ships.plist"));
  EXPECT_EQ(cache->spriteFrameByName("f.png")->getTexture(), kv::TextureCache::getInstance()->textureForKey("ships.png"));
  // An explicit texture file wins over the metadata.
  writeResource("named.plist", sheet(1, kSheetFrames[1], "missing.png"));
  // The picture "missing.png" is never written, so success shows that the metadata name was not
  // needed. The name "f.png" is already cached from ships.plist, and the later sheet replaces it.
  ASSERT_TRUE(cache->addSpriteFramesWithFile("named.plist", "other.png"));
  EXPECT_EQ(cache->spriteFrameByName("f.png")->getTexture(), kv::TextureCache::getInstance()->textureForKey("other.png"));
}

TEST_F(SpriteFrameCacheTest, BadSheetsLoadNothing) {
  writeSolidPng("atlas.png", 64, 64, {255, 255, 255, 255});
  writeSolidPng("small.png", 8, 8, {255, 255, 255, 255});
  // The first 100 characters end inside the DOCTYPE line, so the plist element is never reached.
  writeResource("damaged.plist", sheet(1, kSheetFrames[1]).substr(0, 100));
  writeResource("notexture.plist", sheet(1, kSheetFrames[1], "gone.png"));
  // A name that climbs out of the folder or starts at the root is refused for its form: the log
  // says "unsafe texture", not "did not load" as for the absent gone.png.
  writeResource("unsafe.plist", sheet(1, kSheetFrames[1], "../atlas.png"));
  writeResource("absolute.plist", sheet(1, kSheetFrames[1], "/etc/passwd"));
  const struct {
    const char* plist;
    const char* logged;
  } cases[] = {
      {"missing.plist", "cannot read"},
      {"damaged.plist", "not a sprite sheet"},
      {"notexture.plist", "did not load"},
      {"unsafe.plist", "unsafe texture"},
      {"absolute.plist", "unsafe texture"},
  };
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.plist);
    LogCapture logs;
    EXPECT_FALSE(cache->addSpriteFramesWithFile(c.plist));
    EXPECT_TRUE(logs.contains(c.logged));
    // The cache is shared by all the cases, so zero here also means that no earlier failure left a
    // frame behind.
    EXPECT_EQ(cache->size(), 0u);
  }
  // Frames that do not fit the real texture are skipped even without a metadata size.
  writeResource("toolarge.plist", plist("<dict><key>frames</key><dict>" + std::string(kSheetFrames[1]) +
                                     "</dict><key>metadata</key><dict><key>format</key><integer>1</integer></dict></dict>"));
  LogCapture logs;
  // The load succeeds although nothing is added, since a frame that does not fit is skipped and is
  // no failure of the sheet. This one spans x 4 to 20 in a picture 8 pixels wide.
  EXPECT_TRUE(cache->addSpriteFramesWithFile("toolarge.plist", "small.png"));
  EXPECT_EQ(cache->size(), 0u);
  EXPECT_TRUE(logs.contains("outside its texture"));
}

TEST_F(SpriteFrameCacheTest, RemovingASheetDropsOnlyItsFramesAndKeepsLiveOnes) {
  writeSolidPng("atlas.png", 64, 64, {255, 255, 255, 255});
  // Both sheets define "shared", at (8, 0) here and at (8, 8) in b.plist, so the origin of the
  // cached frame tells which sheet it came from.
  writeResource("a.plist", sheet(1, "<key>a1</key><dict><key>frame</key><string>{{0,0},{8,8}}</string></dict>"
                                    "<key>shared</key><dict><key>frame</key><string>{{8,0},{8,8}}</string></dict>"));
  writeResource("b.plist", sheet(1, "<key>b1</key><dict><key>frame</key><string>{{0,8},{8,8}}</string></dict>"
                                    "<key>shared</key><dict><key>frame</key><string>{{8,8},{8,8}}</string></dict>"));
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  ASSERT_TRUE(cache->addSpriteFramesWithFile("a.plist"));
  // Holds a reference of its own, so the frame outlives its removal from the cache below.
  kv::RefPtr<kv::SpriteFrame> held(cache->spriteFrameByName("a1"));
  ASSERT_TRUE(cache->addSpriteFramesWithFile("b.plist"));  // "shared" now comes from b
  EXPECT_EQ(cache->spriteFrameByName("shared")->getRect().origin, kv::Vec2(8, 8));
  // Removal goes by the sheet that supplied the current entry, not by the names listed in the
  // file. Going by name would take away "shared", which now belongs to b.plist.
  cache->removeSpriteFramesFromFile("a.plist");
  EXPECT_EQ(cache->spriteFrameByName("a1"), nullptr);
  EXPECT_NE(cache->spriteFrameByName("shared"), nullptr);  // b's, not a's
  EXPECT_NE(cache->spriteFrameByName("b1"), nullptr);
  EXPECT_EQ(held->getRect().size, kv::Size(8, 8));  // a frame still in use stays valid
  // The short name used for loading and the full path mean the same sheet. With b1 and "shared"
  // gone the cache must be empty, which also shows that nothing of a.plist was left over.
  cache->removeSpriteFramesFromFile(m_resources + "b.plist");  // by full path too
  EXPECT_EQ(cache->size(), 0u);
}

}  // namespace
}  // namespace kv::test
