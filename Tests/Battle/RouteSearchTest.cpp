// The route search and its two route operations on small grids whose results were worked out by
// hand from the algorithm: neighbour order, step costs, the Manhattan estimate, the double
// expansion of the start and the heap's tie rules.

#include <gtest/gtest.h>

#include "Battle/CAstar.h"
#include "Battle/RouteFinder.h"
#include "BattleTestSupport.h"

namespace {

using kv::test::gridFromPicture;
using kv::test::Route;
using kv::test::toPath;
using kv::test::toRoute;

struct HandCase {
  const char* name;
  std::vector<std::string> picture;
  int sx, sy, ex, ey;
  Route route;  // uncompressed
  int stopX, stopY;
  int expansions;
};

// Each trace: the start is expanded twice, then nodes leave the heap by f with its tie rules.
const HandCase kHandCases[] = {
    // f(1,1) = 14 + 10 beats f(1,0) = 10 + 20: the diagonal is taken first.
    {"DiagonalFirstByEstimate", {"...", "..."}, 0, 0, 2, 1, {{1, 1}, {2, 1}}, 2, 1, 3},
    {"OpenDiagonal", {"...", "...", "..."}, 0, 0, 2, 2, {{1, 1}, {2, 2}}, 2, 2, 3},
    // (0,1) and (2,1) both have f 34 as the children of the root after the start leaves the heap;
    // the right child (2,1) wins, so the route passes on the right of the rock.
    {"EqualChildrenRightWins", {"...", ".#.", "..."}, 1, 0, 1, 2, {{2, 1}, {1, 2}}, 1, 2, 3},
    // The goal (3,0) is open but walled off: every reachable node is expanded, the last one
    // expanded is (0,1), and the route leads there.
    {"WalledOffGoal", {"..#.", "..##"}, 0, 0, 3, 0, {{0, 1}}, 0, 1, 5},
    {"OneStepRight", {"...."}, 1, 0, 2, 0, {{2, 0}}, 2, 0, 2},
    // (1,2), pushed with f 44 under (1,1) of f 44, stays below it (equal f never moves up), so
    // (1,1) is expanded before (1,2) finds the goal: 5 expansions, not 4.
    {"PushTieStaysBelow", {"..", "..", "#.", ".."}, 0, 0, 0, 3, {{0, 1}, {1, 2}, {0, 3}}, 0, 3, 5},
    // The start leaves the heap: (0,0) f 30 moves to the top over its only child (1,1) f 30, and
    // the tie moves it down, so (1,1) is expanded first and leads straight to the goal.
    {"OnlyLeftChildTieMovesDown", {"..", "#.", ".."}, 1, 0, 0, 2, {{1, 1}, {0, 2}}, 0, 2, 3},
    // (0,2) is reached from (1,1) first and again, at the same cost, from (0,1) later: an equal
    // cost is no improvement, so the route keeps (1,1).
    {"EqualCostKeepsTheEarlierParent",
     {"##", "..", ".#", ".."},
     1,
     0,
     1,
     3,
     {{1, 1}, {0, 2}, {1, 3}},
     1,
     3,
     5},
};

void PrintTo(const HandCase& c, std::ostream* os) { *os << c.name; }

class HandWorked : public testing::TestWithParam<HandCase> {};

TEST_P(HandWorked, RouteStopNodeAndExpansions) {
  const HandCase& c = GetParam();
  const kvpath::Grid g = gridFromPicture(c.picture);
  CAstar finder;
  ASSERT_TRUE(finder.Init(g.cells, g.width, g.height));

  const AstarNode* stop = finder.FindPath(c.sx, c.sy, c.ex, c.ey);
  ASSERT_NE(stop, nullptr);
  EXPECT_EQ(stop->x, c.stopX);
  EXPECT_EQ(stop->y, c.stopY);
  EXPECT_EQ(finder.GetExpansionCount(), c.expansions);

  std::vector<kv::Vec2> path;
  ASSERT_TRUE(FindPath8Dir(finder, c.sx, c.sy, c.ex, c.ey, path, false));
  EXPECT_EQ(toRoute(path), c.route);
}

INSTANTIATE_TEST_SUITE_P(RouteSearch, HandWorked, testing::ValuesIn(kHandCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Searches the route operations refuse: the caller's path must come back untouched.
TEST(RouteSearch, RefusedSearchLeavesPathUnchanged) {
  const kvpath::Grid g = gridFromPicture({
      "....",
      ".#..",
      "...#",
  });
  // A start cell whose every neighbour is blocked: the search stops at the start.
  const kvpath::Grid boxed = gridFromPicture({"###", "#.#", "###", "..."});
  struct Case {
    const char* what;
    const kvpath::Grid* grid;
    int sx, sy, ex, ey;
  } cases[] = {
      {"goal left of the grid", &g, 0, 0, -1, 0}, {"goal right of the grid", &g, 0, 0, 4, 0},
      {"goal above the grid", &g, 0, 0, 0, -1},   {"goal below the grid", &g, 0, 0, 0, 3},
      {"start outside the grid", &g, 4, 2, 0, 0}, {"start equals goal", &g, 2, 2, 2, 2},
      {"goal blocked", &g, 0, 0, 3, 2},           {"start boxed in", &boxed, 1, 1, 0, 3},
  };
  for (const Case& c : cases) {
    CAstar finder;
    ASSERT_TRUE(finder.Init(c.grid->cells, c.grid->width, c.grid->height));
    std::vector<kv::Vec2> path = toPath({{7, 7}, {8, 8}});
    EXPECT_FALSE(FindPath8Dir(finder, c.sx, c.sy, c.ex, c.ey, path, true)) << c.what;
    EXPECT_EQ(toRoute(path), Route({{7, 7}, {8, 8}})) << c.what;
  }
  CAstar finder;
  ASSERT_TRUE(finder.Init(g.cells, g.width, g.height));
  EXPECT_EQ(finder.FindPath(0, 0, 3, 2), nullptr) << "a blocked goal is refused, not searched";
}

TEST(RouteSearch, BlockedStartIsLeft) {
  const kvpath::Grid g = gridFromPicture({"#..."});
  CAstar finder;
  ASSERT_TRUE(finder.Init(g.cells, g.width, g.height));
  std::vector<kv::Vec2> path;
  ASSERT_TRUE(FindPath8Dir(finder, 0, 0, 3, 0, path, false));
  EXPECT_EQ(toRoute(path), Route({{1, 0}, {2, 0}, {3, 0}}));
}

TEST(RouteSearch, CompressAppliesOnlyWhenAskedAndLongEnough) {
  const kvpath::Grid g = gridFromPicture({"......"});
  CAstar finder;
  ASSERT_TRUE(finder.Init(g.cells, g.width, g.height));
  std::vector<kv::Vec2> path;
  ASSERT_TRUE(FindPath8Dir(finder, 0, 0, 5, 0, path, false));
  EXPECT_EQ(toRoute(path), Route({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}));
  ASSERT_TRUE(FindPath8Dir(finder, 0, 0, 5, 0, path, true));
  EXPECT_EQ(toRoute(path), Route({{1, 0}, {5, 0}}));
  ASSERT_TRUE(FindPath8Dir(finder, 0, 0, 2, 0, path, true));
  EXPECT_EQ(toRoute(path), Route({{1, 0}, {2, 0}}));
}

// Later searches on the same finder must not see anything of earlier ones.
TEST(RouteSearch, SearchesAreIndependent) {
  const kvpath::Grid g = gridFromPicture({
      "........",
      ".####...",
      "....#...",
      "..#.#.#.",
      "........",
  });
  CAstar finder;
  ASSERT_TRUE(finder.Init(g.cells, g.width, g.height));
  std::vector<kv::Vec2> fresh;
  ASSERT_TRUE(FindPath8Dir(finder, 0, 4, 7, 0, fresh, false));
  const int64_t freshExpansions = finder.GetExpansionCount();

  std::vector<kv::Vec2> other;
  FindPath8Dir(finder, 7, 0, 0, 4, other, false);
  FindPath8Dir(finder, 3, 2, 3, 2, other, false);
  FindPath8Dir(finder, 0, 0, 6, 3, other, false);
  std::vector<kv::Vec2> again;
  ASSERT_TRUE(FindPath8Dir(finder, 0, 4, 7, 0, again, false));
  EXPECT_EQ(toRoute(again), toRoute(fresh));
  EXPECT_EQ(finder.GetExpansionCount(), freshExpansions);
}

TEST(RouteSearch, InitRefusesBadSizesAndLeavesAnEmptyFinder) {
  const std::vector<int> four(4, 0);
  struct Case {
    const char* what;
    size_t cells;
    int width, height;
  } cases[] = {
      {"zero width", 0, 0, 4},
      {"negative height", 4, 4, -1},
      {"cells fewer than width x height", 3, 2, 2},
      {"cells more than width x height", 4, 1, 3},
      {"side over the cap", 4, CAstar::kMaxSide + 1, 1},
  };
  for (const Case& c : cases) {
    CAstar finder;
    ASSERT_TRUE(finder.Init(four, 2, 2));
    EXPECT_FALSE(finder.Init(std::span<const int>(four.data(), c.cells), c.width, c.height))
        << c.what;
    EXPECT_EQ(finder.GetWidth(), 0) << c.what;
    EXPECT_EQ(finder.FindPath(0, 0, 1, 0), nullptr) << c.what;
  }
  CAstar never;
  EXPECT_EQ(never.FindPath(0, 0, 1, 0), nullptr) << "a finder that was never initialised refuses";
}

TEST(RouteSearch, SharedFinderIsReplacedPerMap) {
  CAstar* first = CAstar::SharedPathFinder();
  EXPECT_EQ(first, CAstar::SharedPathFinder());
  EXPECT_EQ(first->FindPath(0, 0, 1, 0), nullptr) << "created empty";
  const kvpath::Grid g = gridFromPicture({"..."});
  ASSERT_TRUE(first->Init(g.cells, g.width, g.height));
  CAstar::DeleteSharedPathFinder();
  CAstar* second = CAstar::SharedPathFinder();
  EXPECT_EQ(second->GetWidth(), 0);
  CAstar::DeleteSharedPathFinder();
}

struct CompressCase {
  const char* name;
  Route in, out;
};

const CompressCase kCompressCases[] = {
    {"Empty", {}, {}},
    {"OnePoint", {{4, 4}}, {{4, 4}}},
    {"TwoPoints", {{4, 4}, {9, 1}}, {{4, 4}, {9, 1}}},
    {"Straight", {{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {6, 0}}, {{1, 0}, {6, 0}}},
    {"StraightDiagonal", {{5, 5}, {4, 4}, {3, 3}, {2, 2}}, {{5, 5}, {2, 2}}},
    // The last step is not examined: its corner (2,0) is dropped.
    {"TurnOnLastStep", {{1, 0}, {2, 0}, {3, 1}}, {{1, 0}, {3, 1}}},
    {"OneCorner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
    // A turn at the second point keeps that point as a corner.
    {"TurnAtSecondPoint", {{0, 0}, {1, 1}, {2, 1}, {3, 1}}, {{0, 0}, {1, 1}, {3, 1}}},
    {"Zigzag", {{0, 0}, {1, 0}, {1, 1}, {2, 1}, {2, 2}}, {{0, 0}, {1, 0}, {1, 1}, {2, 2}}},
    // A repeated cell is a change of direction (to a zero step), which keeps the point before it.
    {"RepeatedPoint", {{0, 0}, {1, 0}, {1, 0}, {2, 0}}, {{0, 0}, {1, 0}, {2, 0}}},
};

void PrintTo(const CompressCase& c, std::ostream* os) { *os << c.name; }

class Compress : public testing::TestWithParam<CompressCase> {};

TEST_P(Compress, KeepsEndsAndTurningPoints) {
  std::vector<kv::Vec2> path = toPath(GetParam().in);
  CompressPath(path);
  EXPECT_EQ(toRoute(path), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(RouteSearch, Compress, testing::ValuesIn(kCompressCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
