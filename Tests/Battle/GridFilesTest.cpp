// The grid file readers: the real benchmark files in both scenario dialects, and a table of bad
// files, each refused with the line that is wrong.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "BattleTestSupport.h"

namespace {

// Checks the readers of map, scenario, grid and query texts, first on good input and then on a
// table of bad ones. A parser returns whether it accepted the text, fills the output passed to it,
// and on refusal sets a ParseError with a line and a message. Good cases compare sizes, cells and
// coordinates. Bad ones are rows of kBadFiles, run through one parameterised test that picks the
// parser by Kind, so a new bad input needs only a new row.
TEST(GridFiles, ReadsTheSharedBenchmarks) {
  struct Expect {
    const char* name;
    int width, height;
    size_t scenarios;
  } maps[] = {
      {"arena", 49, 49, 160},
      {"den520d", 256, 257, 888},    // ends with two blank lines
      {"riverrun", 512, 512, 1280},  // "version 1.0", blank-separated, unsorted
      {"AcrosstheCape", 768, 768, 2940},
  };
  for (const Expect& m : maps) {
    kvpath::Grid g;
    std::vector<kvpath::Query> q;
    std::string why;
    const auto loaded = kv::test::loadBenchmark(m.name, g, q, why);
    // An absent benchmark skips the rest of the test, later maps included, while any other load
    // failure is an error.
    if (loaded == kv::test::Load::kAbsent) GTEST_SKIP() << why;
    ASSERT_EQ(loaded, kv::test::Load::kOk) << why;
    EXPECT_EQ(g.width, m.width) << m.name;
    EXPECT_EQ(g.height, m.height) << m.name;
    EXPECT_EQ(q.size(), m.scenarios) << m.name;
  }
}

TEST(GridFiles, OpenCellsAreDotGAndS) {
  kvpath::Grid g;
  kvpath::ParseError e;
  // Width comes before height here and the other way round in the table below, so the header lines
  // may stand in either order.
  ASSERT_TRUE(kvpath::parseMovingAiMap("type octile\nwidth 8\nheight 1\nmap\n.GS@TWO.\n", g, e))
      << e.message;
  // Character by character: '.', 'G' and 'S' give 0 for open, '@', 'T', 'W' and 'O' give 1 for
  // blocked.
  EXPECT_EQ(g.cells, std::vector<int>({0, 0, 0, 1, 1, 1, 1, 0}));
}

TEST(GridFiles, FirstScenarioOfEachDialect) {
  kvpath::Grid g;
  kvpath::ParseError e;
  // Only the size is set, with no cells: the scenario reader compares it with the 512 512 in each
  // line.
  g.width = 512;
  g.height = 512;
  std::vector<kvpath::Query> q;
  // The nine fields are bucket, map name, map width and height, start x and y, goal x and y, and
  // optimal length. So 384 426 is the start and 204 211 the goal.
  ASSERT_TRUE(kvpath::parseScenarios(
      "version 1.0\n107 maps/wc3maps/riverrun.map 512 512 384 426 204 211 430.81\n", g, q, e))
      << e.message;
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(std::vector<int>({q[0].sx, q[0].sy, q[0].gx, q[0].gy}),
            std::vector<int>({384, 426, 204, 211}));
  // The other dialect: tabs between fields, CRLF line ends and blank lines at the end, which are
  // not taken for scenarios.
  ASSERT_TRUE(kvpath::parseScenarios(
      "version 1\r\n0\tmaps/x.map\t512\t512\t1\t11\t1\t12\t1\r\n\r\n\r\n", g, q, e))
      << e.message;
  // Still one query although q held one before: the parser replaces the list instead of adding to
  // it.
  ASSERT_EQ(q.size(), 1u);
  EXPECT_EQ(std::vector<int>({q[0].sx, q[0].sy, q[0].gx, q[0].gy}),
            std::vector<int>({1, 11, 1, 12}));
}

TEST(GridFiles, GridAndQueryFiles) {
  kvpath::Grid g;
  kvpath::ParseError e;
  // A row may be packed, as 010, or spaced, as 1 0 0; both give three cells.
  ASSERT_TRUE(kvpath::parseGridFile("3 2\n010\n1 0 0\n\n", g, e)) << e.message;
  EXPECT_EQ(g.width, 3);
  EXPECT_EQ(g.height, 2);
  EXPECT_EQ(g.cells, std::vector<int>({0, 1, 0, 1, 0, 0}));
  std::vector<kvpath::Query> q;
  // Blank lines are skipped, and blanks and tabs may be mixed. The parser is given no grid, so it
  // accepts -1 and leaves range checks to others.
  ASSERT_TRUE(kvpath::parseQueries("0 0 2 1\n\n -1 5\t2 0\n", q, e)) << e.message;
  ASSERT_EQ(q.size(), 2u);
  EXPECT_EQ(q[1].sx, -1);
  EXPECT_EQ(q[1].gx, 2);
}

enum class Kind { kMap, kScenarios, kGrid, kQueries };

// The line is the one ParseError must report, counted from 1; mentions is a piece its message must
// contain.
struct BadFile {
  const char* what;
  Kind kind;
  std::string text;
  int line;
  const char* mentions;
};

const std::string kMapHead = "type octile\nheight 2\nwidth 3\nmap\n";

const BadFile kBadFiles[] = {
    {"empty map file", Kind::kMap, "", 1, "missing 'map'"},
    {"not octile", Kind::kMap, "type hex\nheight 1\nwidth 1\nmap\n.\n", 1, "octile"},
    {"no type", Kind::kMap, "height 1\nwidth 1\nmap\n.\n", 3, "type"},
    {"no width", Kind::kMap, "type octile\nheight 1\nmap\n.\n", 3, "width"},
    {"repeated height", Kind::kMap, "type octile\nheight 1\nheight 2\nwidth 1\nmap\n", 3,
     "repeated"},
    {"height not a number", Kind::kMap, "type octile\nheight 1x\nwidth 1\nmap\n.\n", 2, "height"},
    {"height overflows int", Kind::kMap, "type octile\nheight 99999999999\nwidth 1\nmap\n", 2,
     "height"},
    {"zero width", Kind::kMap, "type octile\nheight 1\nwidth 0\nmap\n", 4, "size"},
    {"side over 4096", Kind::kMap, "type octile\nheight 4097\nwidth 1\nmap\n", 4, "size"},
    {"unknown header", Kind::kMap, "type octile\ncolour blue\n", 2, "header"},
    {"short row", Kind::kMap, kMapHead + "...\n..\n", 6, "width is 3"},
    {"long row", Kind::kMap, kMapHead + "....\n...\n", 5, "width is 3"},
    {"missing rows", Kind::kMap, kMapHead + "...\n", 6, "1 of 2 rows"},
    {"control byte", Kind::kMap, kMapHead + "...\n.\x01.\n", 6, "column 2"},
    {"space in a row", Kind::kMap, kMapHead + ". .\n...\n", 5, "column 2"},
    {"text after the rows", Kind::kMap, kMapHead + "...\n...\n\n...\n", 8, "after the last"},

    {"no version", Kind::kScenarios, "0 m 3 2 0 0 1 1 1.0\n", 1, "version"},
    {"empty scenario file", Kind::kScenarios, "\n\n", 3, "version"},
    {"eight fields", Kind::kScenarios, "version 1\n0 m 3 2 0 0 1 1\n", 2, "9 fields"},
    {"wrong map size", Kind::kScenarios, "version 1\n0 m 3 2 0 0 1 1 1\n0 m 49 49 0 0 1 1 1\n", 3,
     "49 x 49"},
    {"coordinate not a number", Kind::kScenarios, "version 1\n0 m 3 2 0 0 one 1 1\n", 2,
     "coordinates"},
    {"coordinate overflows int", Kind::kScenarios, "version 1\n0 m 3 2 0 0 1 4294967296 1\n", 2,
     "coordinates"},
    {"negative optimal", Kind::kScenarios, "version 1\n0 m 3 2 0 0 1 1 -2\n", 2, "optimal"},
    {"optimal not finite", Kind::kScenarios, "version 1\n0 m 3 2 0 0 1 1 inf\n", 2, "optimal"},
    {"negative bucket", Kind::kScenarios, "version 1\n-1 m 3 2 0 0 1 1 1\n", 2, "bucket"},

    {"no size line", Kind::kGrid, "", 1, "W H"},
    {"one number", Kind::kGrid, "3\n", 1, "W H"},
    {"grid side over 4096", Kind::kGrid, "5000 1\n", 1, "size"},
    {"grid cell count over 16M", Kind::kGrid, "4096 4097\n", 1, "size"},
    {"cell not 0 or 1", Kind::kGrid, "2 1\n02\n", 2, "not 0 or 1"},
    {"grid row short", Kind::kGrid, "2 2\n00\n0\n", 3, "width is 2"},
    {"grid rows missing", Kind::kGrid, "2 2\n00\n", 3, "1 of 2"},
    {"grid text after rows", Kind::kGrid, "1 1\n0\n1\n", 3, "after the last"},

    {"three numbers", Kind::kQueries, "0 0 1 1\n0 0 1\n", 2, "sx sy gx gy"},
    {"query not a number", Kind::kQueries, "0 0 1 x\n", 1, "sx sy gx gy"},
    {"query with plus sign", Kind::kQueries, "+1 0 1 1\n", 1, "sx sy gx gy"},
};

// gtest finds this by argument lookup and prints the case's name on failure instead of the
// struct's raw bytes.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.what; }

class BadGridFile : public testing::TestWithParam<BadFile> {};

TEST_P(BadGridFile, IsRefusedWithItsLine) {
  const BadFile& b = GetParam();
  // Three by two, matching the 3 2 in the scenario rows, so that they pass the size check and
  // reach the fault they are meant to show.
  kvpath::Grid map = kv::test::gridFromPicture({"...", "..."});
  kvpath::Grid g;
  std::vector<kvpath::Query> q;
  kvpath::ParseError e;
  // Starts as true so that a kind without a case below would fail the test rather than pass
  // unparsed.
  bool ok = true;
  switch (b.kind) {
    case Kind::kMap: ok = kvpath::parseMovingAiMap(b.text, g, e); break;
    case Kind::kScenarios: ok = kvpath::parseScenarios(b.text, map, q, e); break;
    case Kind::kGrid: ok = kvpath::parseGridFile(b.text, g, e); break;
    case Kind::kQueries: ok = kvpath::parseQueries(b.text, q, e); break;
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(e.line, b.line) << e.message;
  EXPECT_NE(e.message.find(b.mentions), std::string::npos) << e.message;
}

INSTANTIATE_TEST_SUITE_P(GridFiles, BadGridFile, testing::ValuesIn(kBadFiles),
                         [](const auto& info) {
                           // Turns the description into a test name, so "no size line" becomes
                           // no_size_line. Descriptions must stay distinct after this, since gtest
                           // rejects duplicate names.
                           std::string name = info.param.what;
                           // gtest allows only letters, digits and underscores here. The cast
                           // matters because isalnum is undefined for negative char values.
                           std::replace_if(
                               name.begin(), name.end(),
                               [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); },
                               '_');
                           return name;
                         });

TEST(GridFiles, MissingFileIsAnError) {
  std::string text;
  kvpath::ParseError e;
  EXPECT_FALSE(kvpath::readWholeFile("/nonexistent/kvpath/none.map", text, e));
  EXPECT_EQ(e.line, 0);
  EXPECT_FALSE(e.message.empty());
}

}  // namespace
