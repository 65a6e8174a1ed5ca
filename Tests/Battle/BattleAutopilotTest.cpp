// The autopilot's aim: the open tile of an area nearest a target, ring by ring, ties in row-major
// order, over walk grids drawn by hand.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Battle/BattleAutopilot.h"

namespace {

struct Grid {
  std::vector<int> cells;
  int columns = 0;
  int rows = 0;
};

// Rows of '.' (open) and 'x' (blocked), top row first.
Grid Draw(const std::vector<std::string>& rows) {
  Grid g;
  g.rows = int(rows.size());
  g.columns = int(rows.front().size());
  for (const std::string& row : rows)
    for (char c : row) g.cells.push_back(c == 'x' ? 1 : 0);
  return g;
}

std::string Text(const std::optional<kv::Vec2>& tile) {
  if (!tile) return "none";
  return std::to_string(int(tile->x)) + "," + std::to_string(int(tile->y));
}

TEST(AutopilotAim, NearestOpenTileRingByRingWithRowMajorTies) {
  const Grid open5 = Draw({".....", ".....", ".....", ".....", "....."});
  const Grid rock = Draw({".....", ".xxx.", ".xxx.", ".xxx.", "....."});
  // Ring 1 around (2, 2) holds two open tiles: (3, 1) above and (1, 3) below; the upper row wins
  // although (1, 3) comes first by column.
  const Grid twoOnRing = Draw({".....", ".xx..", ".xxx.", "..xx.", "....."});
  // Open only left and right of the target on its row: the left one wins.
  const Grid sides = Draw({"xxxxx", "xxxxx", "x.x.x", "xxxxx", "xxxxx"});
  // Around (4, 4): (7, 1) is on ring 3 (4.24 points away), (4, 0) on ring 4 (4 points away).
  const Grid corner = Draw({"xxxx.xxxx", "xxxxxxx.x", "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx",
                            "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx", "xxxxxxxxx"});
  const Grid land = Draw({"xxx", "xxx", "xxx"});
  const TileArea all5{0, 4, 0, 4};
  const struct {
    const char* what;
    const Grid& grid;
    TileArea area;
    int column, row;
    const char* expected;
  } kCases[] = {
      {"an open target is its own answer", open5, all5, 2, 2, "2,2"},
      {"a blocked target: ring 1 is all land, ring 2's first tile", rock, all5, 2, 2, "0,0"},
      {"the upper row wins a ring", twoOnRing, all5, 2, 2, "3,1"},
      {"on one row the left tile wins", sides, all5, 2, 2, "1,2"},
      {"rings by the larger offset, not by distance", corner, TileArea{0, 8, 0, 8}, 4, 4, "7,1"},
      // Every tile of the area's near column is on the same ring: the top one wins.
      {"the area leaves out the nearer tiles", open5, TileArea{3, 4, 0, 4}, 0, 2, "3,0"},
      {"a target left of the area", open5, TileArea{1, 3, 1, 3}, -40, 2, "1,1"},
      {"a target far below the area", open5, TileArea{1, 3, 1, 3}, 1000000, 1000000, "3,3"},
      {"an area larger than the grid is clipped", rock, TileArea{-5, 50, -5, 50}, 2, 2, "0,0"},
      {"no open tile in the area", rock, TileArea{1, 3, 1, 3}, 2, 2, "none"},
      {"an empty area", open5, TileArea{3, 2, 0, 4}, 2, 2, "none"},
      {"all land", land, TileArea{0, 2, 0, 2}, 1, 1, "none"},
  };
  for (const auto& c : kCases) {
    EXPECT_EQ(
        Text(NearestOpenTile(c.grid.cells, c.grid.columns, c.grid.rows, c.area, c.column, c.row)),
        c.expected)
        << c.what;
  }
}

TEST(AutopilotAim, AGridOfTheWrongSizeGivesNoTile) {
  const Grid g = Draw({"...", "..."});
  EXPECT_FALSE(NearestOpenTile(g.cells, 3, 3, TileArea{0, 2, 0, 2}, 1, 1));
  EXPECT_FALSE(NearestOpenTile(g.cells, 0, 0, TileArea{0, 2, 0, 2}, 1, 1));
  EXPECT_FALSE(NearestOpenTile({}, 3, 2, TileArea{0, 2, 0, 1}, 1, 1));
}

}  // namespace
