// Small maps of our own: each shows one rule of the parser.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "Base/Base64.h"
#include "TmxTestSupport.h"

namespace kv {
namespace {

using test::mapXml;

// Files of a map under test, by resolved name.
struct MemoryFiles {
  // The lookup is by exact text, so a test passes only if the parser asks for the fully folded
  // name, such as "tiles/sea.tsx" and not "map/../tiles/sea.tsx".
  std::map<std::string, std::string> files;
  // Both callbacks capture this object by pointer and copy nothing, so the returned TmxFiles must
  // not outlive it. An unknown name reads as an empty vector, just as an empty file would; only
  // exists() tells the two apart.
  TmxFiles get() const {
    TmxFiles f;
    f.read = [this](const std::string& name) {
      auto it = files.find(name);
      return it == files.end() ? std::vector<uint8_t>{} : std::vector<uint8_t>(it->second.begin(), it->second.end());
    };
    f.exists = [this](const std::string& name) { return files.count(name) > 0; };
    return f;
  }
};

// Just the image of mapXml's tileset.
const MemoryFiles kSeaImage{{{"map/sea.png", "png"}}};

// The map is named "map/test.tmx", so relative references in the XML resolve against "map/", and
// error messages can be checked for that name. The callbacks made by files.get() are used only
// during this call, while files is still alive.
std::optional<TmxMap> parse(const std::string& xml, const MemoryFiles& files = kSeaImage, std::string* error = nullptr) {
  return parseTmxMap(xml, "map/test.tmx", files.get(), error);
}

// The size is fixed at 3 by 2, but the number of values in csv is not checked here, which lets a
// test pass five values to provoke the count error.
std::string csvLayer(const std::string& name, const std::string& csv) {
  return "<layer name=\"" + name + "\" width=\"3\" height=\"2\"><data encoding=\"csv\">" + csv + "</data></layer>";
}

// Writes one set of six cells in five encodings and expects identical results from each, so a
// fault in a single decoder shows up under its own trace.
TEST(TmxParserTest, EveryDataFormGivesTheSameCellsWithFlipBitsKeptApart) {
  // The top bits carry the flips: 0x80000000 horizontal, 0x40000000 vertical, 0x20000000 diagonal.
  // The set has an empty cell, plain gids, single flips and a double flip, so masking out too few
  // or too many bits changes at least one expected value.
  const std::vector<uint32_t> raw = {1, 0x80000002u, 0, 0x40000000u | 50, 0x20000000u | 0x80000000u | 3, 100};
  // Four bytes per cell, lowest byte first, give 24 bytes for the six cells. The base64 forms,
  // plain and compressed, all start from these same bytes.
  const std::vector<uint8_t> bytes = test::littleEndian(raw);
  auto b64 = [](const std::vector<uint8_t>& b) { return encodeBase64(b.data(), b.size()); };
  std::string csv, xmlTiles;
  for (uint32_t g : raw) {
    // The flip bits stay in the decimal text: 0x80000002 is written as 2147483650, which does not
    // fit a signed 32-bit integer, so the reader has to parse unsigned.
    csv += std::to_string(g) + ",";
    // An empty cell is written as a tile without a gid attribute, so this form also checks that a
    // tile element lacking one still takes up a cell.
    xmlTiles += g ? "<tile gid=\"" + std::to_string(g) + "\"/>" : "<tile/>";
  }
  // Drops the comma after the last value, which would otherwise suggest a seventh cell.
  csv.pop_back();
  const std::string forms[] = {
      R"(<data encoding="csv">)" + csv + "</data>",
      R"(<data encoding="base64">)" + b64(bytes) + "</data>",
      R"(<data encoding="base64" compression="zlib">)" + b64(test::zlibCompress(bytes)) + "</data>",
      R"(<data encoding="base64" compression="gzip">)" + b64(test::gzipCompress(bytes)) + "</data>",
      "<data>" + xmlTiles + "</data>",
  };
  for (const std::string& data : forms) {
    SCOPED_TRACE(data);
    std::optional<TmxMap> map = parse(mapXml(R"(<layer name="layer1" width="3" height="2">)" + data + "</layer>"));
    ASSERT_TRUE(map.has_value());
    const TmxTileLayer* layer = map->layerNamed("layer1");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->gids, (std::vector<uint32_t>{1, 2, 0, 50, 3, 100}));
    // Row 0 is the top row of the file.
    EXPECT_EQ(layer->gidAt(1, 0), 2u);
    // Column 1 of row 0 is the second value, 0x80000002, which splits into gid 2 and the
    // horizontal flip.
    EXPECT_EQ(layer->flipsAt(1, 0), kTmxFlipHorizontal);
    EXPECT_EQ(layer->gidAt(0, 1), 50u);
    EXPECT_EQ(layer->flipsAt(0, 1), kTmxFlipVertical);
    EXPECT_EQ(layer->flipsAt(1, 1), kTmxFlipHorizontal | kTmxFlipDiagonal);
    // Putting gid and flips back together must lose nothing. Index 4 maps to column 1, row 1 and
    // has to return 0xA0000003, that is gid 3 with the horizontal and diagonal bits.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(layer->rawGidAt(i % 3, i / 3), raw[i]);
    // Outside the layer reads as empty.
    for (auto [c, r] : {std::pair{-1, 0}, {3, 0}, {0, -1}, {0, 2}, {INT32_MIN, INT32_MAX}}) {
      // Column and row need separate range checks. Column 3 of row 0 would, as a plain index, land
      // on cell 3 and return gid 50 from the next row. The extreme pair would overflow if the
      // index were computed before the check.
      EXPECT_EQ(layer->gidAt(c, r), 0u);
      EXPECT_EQ(layer->flipsAt(c, r), 0);
    }
  }
}

// The layer's second value, 2147483698, is 0x80000000 plus 50, so its lookup has to drop the flip
// bit before choosing a tileset.
TEST(TmxParserTest, GidBelongsToTheTilesetWithTheLargestFirstGidNotAboveIt) {
  // Tilesets out of order in the file, and a gap between them.
  const std::string xml = R"(<map orientation="orthogonal" width="2" height="1" tilewidth="8" tileheight="8">
    <tileset firstgid="50" name="late" tilewidth="8" tileheight="8" tilecount="10">
      <tile id="0"><properties><property name="block" value="3"/></properties></tile>
    </tileset>
    <tileset firstgid="1" name="early" tilewidth="8" tileheight="8" tilecount="10">
      <tile id="4"><properties><property name="block" value="-1"/><property name="enemy_entrance" value="1"/></properties></tile>
    </tileset>
    <layer name="l" width="2" height="1"><data encoding="csv">5,2147483698</data></layer>
  </map>)";
  std::optional<TmxMap> map = parse(xml);
  ASSERT_TRUE(map.has_value());
  struct Case { uint32_t gid; const char* tileset; };
  // "early" counts gids 1 to 10 and "late" 50 to 59, yet the count does not limit the lookup: 30
  // and 49 in the gap still go to "early", and 999 goes to "late". Only gid 0, the empty cell, has
  // no tileset.
  const Case cases[] = {{0, nullptr}, {1, "early"}, {5, "early"}, {30, "early"}, {49, "early"},
                        {50, "late"}, {51, "late"}, {999, "late"}, {0x80000000u | 50, "late"}, {0x40000000u | 3, "early"}};
  for (const Case& c : cases) {
    const TmxTileset* t = map->tilesetForGid(c.gid);
    if (!c.tileset) {
      EXPECT_EQ(t, nullptr) << c.gid;
    } else {
      ASSERT_NE(t, nullptr) << c.gid;
      EXPECT_EQ(t->name, c.tileset) << c.gid;
    }
  }
  // Tile properties go by the tile's id inside its own tileset, flip bits ignored.
  auto block = [&](uint32_t gid) -> std::optional<int> {
    // A tile without any properties and a tile lacking "block" both come out as nullopt, so the
    // checks below need no separate null test.
    const TmxProperties* p = map->propertiesForGid(gid);
    return p ? p->intValue("block") : std::nullopt;
  };
  const TmxTileLayer& layer = map->layers[0];
  // Gid 5 minus firstgid 1 is tile id 4 in "early", whose block is -1. The next cell is 50 minus
  // 50, tile id 0 in "late", whose block is 3.
  EXPECT_EQ(block(layer.gidAt(0, 0)), -1);
  EXPECT_EQ(block(layer.gidAt(1, 0)), 3);
  EXPECT_EQ(block(0x80000000u | 50), 3);
  // Gid 51 is tile id 1 of "late", a valid tile with no entry in the file, so the lookup gives
  // null and not an empty set.
  EXPECT_EQ(map->propertiesForGid(51), nullptr);

  // A layer draws from the tileset of its first non-empty cell.
  ASSERT_NE(map->tilesetForLayer(layer), nullptr);
  // The second cell belongs to "late", but the first non-empty one, gid 5, decides.
  EXPECT_EQ(map->tilesetForLayer(layer)->name, "early");
  // Works on a copy because map is also used for the lookups; the answer depends on the gids of
  // the layer passed in, not on its name.
  TmxTileLayer empty = layer;
  std::fill(empty.gids.begin(), empty.gids.end(), 0u);
  EXPECT_EQ(map->tilesetForLayer(empty), nullptr);
  // Cell 0 is still empty and must be skipped. Gid 60 is one past the counted end of "late" but
  // still resolves to it by the largest first gid.
  empty.gids[1] = 60;
  ASSERT_NE(map->tilesetForLayer(empty), nullptr);
  EXPECT_EQ(map->tilesetForLayer(empty)->name, "late");
  EXPECT_EQ(map->propertiesForGid(0), nullptr);
}

// The file measures y downwards from the top, the parsed map upwards from the bottom. A plain
// object is placed by its lower edge, so y becomes map height minus file y minus object height.
TEST(TmxParserTest, ObjectPositionsMeasureFromTheBottomLeft) {
  // 3 × 2 tiles of 32 × 16: the map is 32 pixels high.
  std::optional<TmxMap> map = parse(mapXml(csvLayer("l", "0,0,0,0,0,0") + R"(
    <objectgroup name="effect">
      <object id="1" name="cloud" x="10" y="4" width="6" height="8">
        <properties><property name="speed" value="12.5"/><property name="name" value="smoke"/></properties>
      </object>
      <object id="2" name="entrance" x="3.5" y="30"><point/></object>
      <object id="3" gid="2147483651" x="64" y="32" width="32" height="16"/>
      <object id="4" x="5" y="6"><polygon points="0,0 10,5 -2.5,-7"/></object>
      <object id="5" x="1" y="2" class="Wall"/>
    </objectgroup>)"));
  ASSERT_TRUE(map.has_value());
  // The objects keep their file order, so o[0] to o[4] are ids 1 to 5. The reference points into
  // map, which must stay alive while o is used.
  const std::vector<TmxObject>& o = map->objectGroupNamed("effect")->objects;
  ASSERT_EQ(o.size(), 5u);
  EXPECT_EQ(o[0].shape, TmxObjectShape::Rectangle);
  EXPECT_FLOAT_EQ(o[0].y, 32 - 4 - 8);
  EXPECT_EQ(o[1].shape, TmxObjectShape::Point);
  // A point has no height, so only the map height counts: 32 - 30 = 2.
  EXPECT_FLOAT_EQ(o[1].y, 2);
  EXPECT_FLOAT_EQ(o[1].x, 3.5f);
  // A tile object sits on its bottom-left corner in the file already.
  EXPECT_EQ(o[2].shape, TmxObjectShape::Tile);
  // 2147483651 is 0x80000000 plus 3, so a tile object's gid is split into gid and flips just as a
  // layer cell is.
  EXPECT_EQ(o[2].gid, 3u);
  EXPECT_EQ(o[2].flips, kTmxFlipHorizontal);
  // 32 - 32 = 0. Subtracting the height here as well, as for a rectangle, would give -16 and put
  // the tile one row too low.
  EXPECT_FLOAT_EQ(o[2].y, 0);
  // Polygon points are offsets from the object's own position, so their y only changes sign and
  // the map height is not added: -7 becomes 7. The position itself is converted as usual, 32 - 6 =
  // 26.
  EXPECT_EQ(o[3].points, (std::vector<Vec2>{{0, 0}, {10, -5}, {-2.5f, 7}}));
  EXPECT_FLOAT_EQ(o[3].y, 26);
  // The file gives this object a "class" attribute and no "type"; the value still arrives in the
  // type field.
  EXPECT_EQ(o[4].type, "Wall");

  // The dictionary: attributes, then custom properties replacing attributes of the same name.
  TmxProperties d = o[0].dictionary();
  // Numbers become short text, "10" and "3.5" without trailing zeros, and y is the converted 32 -
  // 4 - 8 = 20, not the 4 in the file.
  EXPECT_EQ(d.valueOr("x"), "10");
  EXPECT_EQ(d.valueOr("y"), "20");
  EXPECT_EQ(d.valueOr("width"), "6");
  EXPECT_EQ(d.valueOr("height"), "8");
  // The object's name attribute is "cloud", but its custom property called "name" wins.
  EXPECT_EQ(d.valueOr("name"), "smoke");
  EXPECT_EQ(d.floatValue("speed"), 12.5f);
  EXPECT_EQ(o[1].dictionary().valueOr("x"), "3.5");
  EXPECT_FALSE(o[3].dictionary().has("name"));  // never set: absent, not empty
}

TEST(TmxParserTest, PropertiesOfMapAndLayer) {
  std::optional<TmxMap> map = parse(mapXml(R"(
    <properties>
      <property name="background" value="sea1"/>
      <property name="wave_scale" type="float" value="1.03"/>
      <property name="note">two
lines</property>
      <property value="nameless"/>
    </properties>
    <layer name="island1" width="3" height="2" opacity="0.5" visible="0" offsetx="4" offsety="-2">
      <properties><property name="top" value=""/></properties>
      <data encoding="csv">1,1,1,1,1,1</data>
    </layer>)"));
  ASSERT_TRUE(map.has_value());
  // Four property elements are read but only three kept: one without a name could not be looked up
  // and is dropped.
  EXPECT_EQ(map->properties.size(), 3u);
  EXPECT_EQ(map->properties.valueOr("background"), "sea1");
  EXPECT_EQ(map->properties.floatValue("wave_scale"), 1.03f);
  // The value may stand in the element's text in place of the value attribute, and its line break
  // is preserved.
  EXPECT_EQ(map->properties.valueOr("note"), "two\nlines");
  const TmxTileLayer* island = map->layerNamed("island1");
  ASSERT_NE(island, nullptr);
  EXPECT_TRUE(island->properties.has("top"));  // present even though empty
  EXPECT_FLOAT_EQ(island->opacity, 0.5f);
  EXPECT_FALSE(island->visible);
  // A layer offset keeps the sign it has in the file, unlike object positions, whose y is turned
  // over.
  EXPECT_EQ(island->offset, Vec2(4, -2));
  EXPECT_EQ(map->tilesets[0].imageSource, "map/sea.png");
  // A name that is not found gives a null pointer, so callers have to test the result before using
  // it.
  EXPECT_EQ(map->layerNamed("line1"), nullptr);
  EXPECT_EQ(map->objectGroupNamed("fp0"), nullptr);
}

// The two steps use different bases: "../tiles/./sea.tsx" is resolved from map/test.tmx, while
// "art/sea.png" inside that tileset is resolved from tiles/sea.tsx. Resolving both from the map
// would look for map/art/sea.png.
TEST(TmxParserTest, ExternalTilesetsAndImagesResolveRelativeToTheFileNamingThem) {
  MemoryFiles files;
  files.files["tiles/sea.tsx"] = R"(<tileset name="ext" tilewidth="32" tileheight="16" tilecount="4" columns="2">
      <image source="art/sea.png" width="64" height="32"/>
      <tile id="1"><properties><property name="block" value="1"/></properties></tile>
      <tile id="9"><properties><property name="block" value="2"/></properties></tile>
    </tileset>)";
  files.files["tiles/art/sea.png"] = "png";
  // The capture has to exist before parse runs, since the warnings are written during that call.
  test::LogCapture log;
  std::optional<TmxMap> map = parse(
      R"(<map orientation="orthogonal" width="1" height="1" tilewidth="32" tileheight="16">
         <tileset firstgid="1" source="../tiles/./sea.tsx"/>
         <layer name="l" width="1" height="1"><data encoding="csv">2</data></layer>
         <layer name="past" width="1" height="1"><data encoding="csv">5</data></layer>
         <imagelayer name="pic"><image source="pictures/none.png"/></imagelayer>
       </map>)",
      files);
  ASSERT_TRUE(map.has_value());
  EXPECT_EQ(map->tilesets[0].source, "tiles/sea.tsx");
  EXPECT_EQ(map->tilesets[0].imageSource, "tiles/art/sea.png");
  ASSERT_NE(map->propertiesForGid(2), nullptr);
  // firstgid comes from the map and the tile ids from the tileset file: 2 - 1 = 1, the tile whose
  // block is 1.
  EXPECT_EQ(map->propertiesForGid(2)->intValue("block"), 1);
  // A tile past the tileset's count is ignored with a warning; a missing image only warns.
  EXPECT_EQ(map->tilesets[0].tileProperties.size(), 1u);
  EXPECT_TRUE(log.containsAt(LogLevel::Warning, "tile 9"));
  // With four tiles from gid 1 the tileset ends at gid 4, so 5 is the first one past it. That
  // earns a warning, not a refusal, because a tileset still starts at or below it.
  EXPECT_TRUE(log.containsAt(LogLevel::Warning, "layer 'past' uses gid 5, past the end of its tileset"));
  EXPECT_TRUE(log.containsAt(LogLevel::Warning, "map/pictures/none.png is missing"));
  // The image that does exist must not be warned about, which shows the check uses the resolved
  // name.
  EXPECT_FALSE(log.containsAt(LogLevel::Warning, "tiles/art/sea.png"));
  ASSERT_NE(map->imageLayerNamed("pic"), nullptr);
  // The resolved name is kept even though the file does not exist.
  EXPECT_EQ(map->imageLayerNamed("pic")->imageSource, "map/pictures/none.png");
  EXPECT_TRUE(log.linesAt(LogLevel::Error).empty());
}

TEST(TmxParserTest, ReferenceNamesFoldDotsAndStayInsideTheNameSpace) {
  struct Case { const char* from; const char* ref; const char* out; };
  // A null out means the reference is refused. In the fifth case "../.." climbs from x/y/z to x,
  // then "b/.." cancels itself, leaving x/c.png. The sixth shows that a leading slash in the
  // naming file is kept, although a reference may not begin with one.
  const Case cases[] = {
      {"map/a.tmx", "sea.png", "map/sea.png"},
      {"map/a.tmx", "./art//sea.png", "map/art/sea.png"},
      {"map/a.tmx", "../tiles/t.tsx", "tiles/t.tsx"},
      {"a.tmx", "t.tsx", "t.tsx"},
      {"x/y/z/a.tmx", "../../b/../c.png", "x/c.png"},
      {"/res/map/a.tmx", "../t.tsx", "/res/t.tsx"},
      {"map/a.tmx", "../../etc/passwd", nullptr},  // climbs above the top
      {"a.tmx", "../t.tsx", nullptr},
      {"map/a.tmx", "/etc/passwd", nullptr},
      {"map/a.tmx", "", nullptr},
      {"map/a.tmx", "..", nullptr},
      {"map/a.tmx", "art\\sea.png", nullptr},
      {"map/a.tmx", "c:sea.png", nullptr},
      {"map/a.tmx", "sea png", nullptr},
      {"map/a.tmx", "sea\n.png", nullptr},
      {"map/a.tmx", "s\xc3\xa9.png", nullptr},
  };
  for (const Case& c : cases) {
    std::optional<std::string> out = resolveTmxReference(c.from, c.ref);
    if (c.out) {
      EXPECT_EQ(out.value_or("<refused>"), c.out) << c.from << " + " << c.ref;
    } else {
      // The message is built only when the expectation fails, that is when out holds a value, so
      // reading *out here is valid.
      EXPECT_FALSE(out.has_value()) << c.from << " + " << c.ref << " gave " << *out;
    }
  }
}

TEST(TmxParserTest, DamagedOrUnsupportedMapsAreRefusedWithALogLine) {
  const std::string okLayer = csvLayer("l", "1,2,3,4,5,6");
  const std::string kSize = R"(width="3" height="2")";
  // Wraps a valid layer in 40 groups, so the nesting depth is the only thing wrong with that map.
  std::string deep = okLayer;
  for (int i = 0; i < 40; ++i) deep = "<group name=\"g\">" + deep + "</group>";
  struct Case { const char* what; std::string xml; const char* reason; };
  // Each case spoils one thing in an otherwise acceptable map where it can, so the reason shows
  // which check fired. Some sit just past a limit: 1025 is one over the longest side, and 1001 ×
  // 1000 keeps both sides legal but exceeds a million cells.
  const Case cases[] = {
      {"empty file", "", "empty"},
      {"not XML", "<map orientation=", "not valid XML"},
      {"not a map", "<tileset/>", "not <map>"},
      {"isometric", mapXml(okLayer, kSize, R"(orientation="isometric" tilewidth="32" tileheight="16")"), "orientation 'isometric'"},
      {"hexagonal", mapXml(okLayer, kSize, R"(orientation="hexagonal" tilewidth="32" tileheight="16")"), "orientation 'hexagonal'"},
      {"no orientation", mapXml(okLayer, kSize, R"(tilewidth="32" tileheight="16")"), "orientation ''"},
      {"infinite", mapXml(okLayer, kSize, std::string(test::kOrthogonal) + R"( infinite="1")"), "infinite"},
      {"tile size zero", mapXml(okLayer, kSize, R"(orientation="orthogonal" tilewidth="0" tileheight="16")"), "'tilewidth' = '0'"},
      {"too wide", mapXml("", R"(width="1025" height="2")"), "'width' = '1025'"},
      {"too many cells", mapXml("", R"(width="1001" height="1000")"), "above the limit"},
      {"no height", mapXml("", R"(width="3")"), "no attribute 'height'"},
      {"zero width", mapXml("", R"(width="0" height="2")"), "'width' = '0'"},
      {"width not a number", mapXml("", R"(width="3x" height="2")"), "'width' = '3x'"},
      {"width beyond long", mapXml("", R"(width="99999999999999999999" height="2")"), "'width'"},
      {"unknown encoding", mapXml(R"(<layer name="l"><data encoding="base32">AAAA</data></layer>)"), "encoding 'base32'"},
      {"unknown compression", mapXml(R"(<layer name="l"><data encoding="base64" compression="zstd">AAAA</data></layer>)"),
       "compression 'zstd'"},
      {"compressed csv", mapXml(R"(<layer name="l"><data encoding="csv" compression="zlib">1,2,3,4,5,6</data></layer>)"), "csv"},
      {"wrong tile count", mapXml(csvLayer("l", "1,2,3,4,5")), "layer 'l': csv layer data holds 5 tiles"},
      {"truncated base64", mapXml(R"(<layer name="l"><data encoding="base64">AQAAAAIAAAADAAAABAAAAAUAAAAGAAA</data></layer>)"),
       "not valid base64"},
      {"bad zlib", mapXml(R"(<layer name="l"><data encoding="base64" compression="zlib">AQAAAAIAAAADAAAABAAAAAUAAAAGAAAA</data></layer>)"),
       "damaged"},
      {"xml tiles short", mapXml(R"(<layer name="l"><data><tile gid="1"/><tile/></data></layer>)"), "2 tiles"},
      {"xml tile gid not a number", mapXml(R"(<layer name="l"><data><tile gid="one"/></data></layer>)"), "not a gid"},
      {"layer of another size", mapXml(R"(<layer name="l" width="2" height="3"><data encoding="csv">1,2,3,4,5,6</data></layer>)"),
       "not the size of the map"},
      {"chunks", mapXml(R"(<layer name="l"><data encoding="csv"><chunk x="0" y="0" width="3" height="2">1,2,3,4,5,6</chunk></data></layer>)"),
       "chunks"},
      {"no data", mapXml(R"(<layer name="l"/>)"), "no <data>"},
      {"gid without a tileset", R"(<map orientation="orthogonal" width="1" height="1" tilewidth="8" tileheight="8">
                                    <layer name="l"><data encoding="csv">5</data></layer></map>)",
       "gid 5, which no tileset holds"},
      {"tile object without a tileset", "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"8\" tileheight=\"8\">"
                                        "<objectgroup><object id=\"7\" gid=\"3\"/></objectgroup></map>",
       "object 7 uses gid 3"},
      {"missing tileset", mapXml(R"(<tileset firstgid="200" source="nowhere.tsx"/>)" + okLayer), "tileset file map/nowhere.tsx is missing"},
      {"tileset outside the name space", mapXml(R"(<tileset firstgid="200" source="../../secret.tsx"/>)" + okLayer),
       "not an acceptable file name"},
      {"two tilesets at one gid", mapXml(R"(<tileset firstgid="1" name="again"/>)" + okLayer), "two tilesets start at gid 1"},
      {"tileset without firstgid", mapXml(R"(<tileset name="x"/>)" + okLayer), "no attribute 'firstgid'"},
      {"groups nested too deep", mapXml(deep), "nest deeper"},
      {"object x not a number", mapXml(okLayer + R"(<objectgroup><object id="1" x="abc" y="0"/></objectgroup>)"), "'x' = 'abc'"},
      {"object y infinite", mapXml(okLayer + R"(<objectgroup><object id="1" x="0" y="1e999"/></objectgroup>)"), "'y' = '1e999'"},
      {"object of negative size", mapXml(okLayer + R"(<objectgroup><object id="1" width="-4"/></objectgroup>)"), "negative size"},
      {"bad polygon point", mapXml(okLayer + R"(<objectgroup><object id="9"><polygon points="0,0 5;6"/></object></objectgroup>)"),
       "object 9 has a bad point '5;6'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::LogCapture log;
    std::string error;
    EXPECT_FALSE(parse(c.xml, kSeaImage, &error).has_value());
    // Only a fragment is compared, so the wording around it may change, but the offending name or
    // value has to stay in the message.
    EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    const std::vector<std::string> errors = log.linesAt(LogLevel::Error);
    // One refusal logs exactly one error line, even when it arises deep inside a layer or tileset.
    // The assertion also guards errors[0]; if it fails, the remaining cases do not run.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("map/test.tmx"), std::string::npos) << errors[0];
    // The log line must carry the same text the caller receives in error, together with the map's
    // name.
    EXPECT_NE(errors[0].find(error), std::string::npos) << errors[0];
  }
}

TEST(TmxParserTest, LargestAcceptedMapLoads) {
  // 1000 × 1000 is at the cell limit; 1024 is the longest side.
  for (auto [w, h] : {std::pair{1000, 1000}, {1024, 976}, {1, 1024}}) {
    // Four bytes per cell, so the largest map unpacks to 4,000,000 bytes. Widening w to size_t
    // first makes the whole product use that type. 1024 × 976 is 999,424 cells, just under the
    // limit with one side at its maximum.
    const std::vector<uint8_t> zeros(size_t(w) * h * 4, 0);
    std::string data = encodeBase64(test::zlibCompress(zeros).data(), test::zlibCompress(zeros).size());
    // The same size text goes into the map and the layer, because a layer of another size is
    // refused.
    std::string size = "width=\"" + std::to_string(w) + "\" height=\"" + std::to_string(h) + "\"";
    std::optional<TmxMap> map =
        parse(mapXml("<layer name=\"l\" " + size + "><data encoding=\"base64\" compression=\"zlib\">" + data + "</data></layer>", size));
    ASSERT_TRUE(map.has_value()) << w << " x " << h;
    EXPECT_EQ(map->layers[0].gids.size(), size_t(w) * h);
  }
}

TEST(TmxParserTest, AllLayersTogetherAreCapped) {
  // Each layer is a few hundred bytes of zlib but a million cells; the seventeenth is refused.
  const std::vector<uint8_t> zeros(size_t(1000) * 1000 * 4, 0);
  std::vector<uint8_t> packed = test::zlibCompress(zeros);
  // The layer states no size of its own and takes the map's, 1000 × 1000.
  std::string layer = "<layer name=\"l\"><data encoding=\"base64\" compression=\"zlib\">" + encodeBase64(packed.data(), packed.size()) +
                      "</data></layer>";
  std::string body;
  for (int i = 0; i < 17; ++i) body += layer;
  test::LogCapture log;
  std::string error;
  // A single such layer is accepted, as the previous test shows, so only the running total over
  // all layers can cause this refusal.
  EXPECT_FALSE(parse(mapXml(body, R"(width="1000" height="1000")"), kSeaImage, &error).has_value());
  EXPECT_NE(error.find("cells together"), std::string::npos) << error;
}

// This entry point takes no file callbacks at all, so it cannot open the tileset, and it returns
// only the map's own properties.
TEST(TmxParserTest, PropertiesOnlyEntryPointSkipsLayersAndFiles) {
  // The layer data is damaged and the tileset file absent: neither is looked at.
  const std::string xml = R"(<map orientation="orthogonal" width="3" height="2" tilewidth="8" tileheight="8">
      <properties><property name="wave_name" value="wave2"/><property name="move_duration" value=""/></properties>
      <tileset firstgid="1" source="absent.tsx"/>
      <layer name="l"><data encoding="base64">!!!</data></layer>
    </map>)";
  std::optional<TmxProperties> p = parseTmxMapProperties(xml, "sea/sea1.tmx");
  ASSERT_TRUE(p.has_value());
  EXPECT_EQ(p->valueOr("wave_name"), "wave2");
  // The property is stored with an empty value, but reading it as a number gives nullopt and not
  // 0, so a caller can fall back to a default.
  EXPECT_EQ(p->floatValue("move_duration"), std::nullopt);  // empty counts as absent

  // A bare map element lacks the orientation and size that a full parse demands, yet succeeds
  // here. An empty set means the map has no properties; nullopt is reserved for failure.
  std::optional<TmxProperties> none = parseTmxMapProperties("<map/>", "sea/sea_base.tmx");
  ASSERT_TRUE(none.has_value());
  EXPECT_TRUE(none->empty());

  test::LogCapture log;
  std::string error;
  EXPECT_FALSE(parseTmxMapProperties("<map", "sea/bad.tmx", &error).has_value());
  EXPECT_FALSE(parseTmxMapProperties("<tileset/>", "sea/bad.tmx").has_value());
  // One line for each refusal, including the second call, which passes no error pointer: logging
  // does not depend on the caller asking for the message.
  EXPECT_EQ(log.linesAt(LogLevel::Error).size(), 2u);
}

}  // namespace
}  // namespace kv
