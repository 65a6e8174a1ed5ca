// The fast CAstar against the literal reading of the algorithm (LiteralAstar): identical refusals,
// stop nodes, expansion counts and routes, on random grids and on the shared benchmark maps, with
// one finder reused for every search so that nothing of a search may leak into the next. On the
// real maps every route must also be a walk through open water.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "Base/Random.h"
#include "Battle/CAstar.h"
#include "Battle/RouteFinder.h"
#include "BattleTestSupport.h"
#include "LiteralAstar.h"

namespace {

using kv::test::Route;
using kv::test::toRoute;

struct Outcome {
  bool found = false;
  int stopX = 0, stopY = 0;
  long long expansions = 0;
  Route route;
  bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
  os << (o.found ? "stop (" + std::to_string(o.stopX) + "," + std::to_string(o.stopY) + ")"
                 : std::string("refused"))
     << " expansions " << o.expansions << " route";
  for (auto [x, y] : o.route) os << " " << x << "," << y;
  return os;
}

Outcome fast(CAstar& finder, const kvpath::Query& q) {
  Outcome o;
  const AstarNode* stop = finder.FindPath(q.sx, q.sy, q.gx, q.gy);
  if (!stop) return o;
  o.found = true;
  o.stopX = stop->x;
  o.stopY = stop->y;
  o.expansions = finder.GetExpansionCount();
  std::vector<kv::Vec2> path;
  FindPath8Dir(finder, q.sx, q.sy, q.gx, q.gy, path, false);
  o.route = toRoute(path);
  return o;
}

Outcome literal(LiteralAstar& reference, const kvpath::Query& q) {
  const LiteralResult r = reference.FindPath(q.sx, q.sy, q.gx, q.gy);
  Outcome o;
  if (!r.found) return o;
  o.found = true;
  o.stopX = r.stopX;
  o.stopY = r.stopY;
  o.expansions = r.expansions;
  o.route = r.route;
  return o;
}

bool isOpen(const kvpath::Grid& g, int x, int y) {
  return x >= 0 && y >= 0 && x < g.width && y < g.height &&
         g.cells[static_cast<size_t>(y) * g.width + x] != 1;
}

// Whether an 8-connected walk through open cells leads from the start (which may itself be
// blocked) to the goal.
bool reachable(const kvpath::Grid& g, const kvpath::Query& q) {
  std::vector<char> seen(g.cells.size(), 0);
  std::vector<std::pair<int, int>> todo{{q.sx, q.sy}};
  seen[static_cast<size_t>(q.sy) * g.width + q.sx] = 1;
  while (!todo.empty()) {
    const auto [x, y] = todo.back();
    todo.pop_back();
    if (x == q.gx && y == q.gy) return true;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = x + dx, ny = y + dy;
        if (!isOpen(g, nx, ny) || seen[static_cast<size_t>(ny) * g.width + nx]) continue;
        seen[static_cast<size_t>(ny) * g.width + nx] = 1;
        todo.emplace_back(nx, ny);
      }
    }
  }
  return false;
}

// Every step goes to one of the eight neighbouring cells (diagonals may pass blocked corners),
// every cell is open water and visited once, and the route ends at the goal exactly when the goal
// can be reached.
void expectWalk(const kvpath::Grid& g, const kvpath::Query& q, const Route& route) {
  ASSERT_FALSE(route.empty());
  std::pair<int, int> at{q.sx, q.sy};
  std::vector<std::pair<int, int>> seen{at};
  for (auto step : route) {
    ASSERT_EQ(std::max(std::abs(step.first - at.first), std::abs(step.second - at.second)), 1)
        << "from " << at.first << "," << at.second << " to " << step.first << "," << step.second;
    ASSERT_TRUE(isOpen(g, step.first, step.second)) << step.first << "," << step.second;
    seen.push_back(step);
    at = step;
  }
  EXPECT_EQ(at == std::make_pair(q.gx, q.gy), reachable(g, q));
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(std::adjacent_find(seen.begin(), seen.end()), seen.end()) << "a cell is visited twice";
}

TEST(RouteReference, RandomGridsMatchTheLiteralSearch) {
  kv::Random48 random(20261223);
  const auto below = [&](int n) { return static_cast<int>(random.nextDouble() * n); };
  const double densities[] = {0.0, 0.15, 0.3, 0.45, 0.6};
  for (int round = 0; round < 2000; ++round) {
    kvpath::Grid g;
    // Mostly small grids, where every tie rule is met often; now and then a larger one, whose open
    // list is deep enough for long sift paths.
    const bool large = round % 50 == 0;
    g.width = large ? 100 + below(60) : 1 + below(32);
    g.height = large ? 100 + below(60) : 1 + below(32);
    const double density = densities[round % 5];
    for (int i = 0; i < g.width * g.height; ++i)
      g.cells.push_back(random.nextDouble() < density ? 1 : 0);
    CAstar finder;
    ASSERT_TRUE(finder.Init(g.cells, g.width, g.height));
    LiteralAstar reference(g.cells, g.width, g.height);
    for (int k = 0; k < 40; ++k) {
      // Ends a little outside the grid now and then, to cover the refusals too.
      const kvpath::Query q{below(g.width + 2) - 1, below(g.height + 2) - 1, below(g.width + 2) - 1,
                            below(g.height + 2) - 1};
      ASSERT_EQ(fast(finder, q), literal(reference, q))
          << "round " << round << " grid " << g.width << "x" << g.height << " from " << q.sx << ","
          << q.sy << " to " << q.gx << "," << q.gy;
    }
  }
}

struct MapSample {
  const char* name;
  int every;  // check every n-th scenario against the literal search
};

void PrintTo(const MapSample& m, std::ostream* os) { *os << m.name << " every " << m.every; }

class BenchmarkMap : public testing::TestWithParam<MapSample> {};

TEST_P(BenchmarkMap, RoutesMatchTheLiteralSearchAndWalkOpenWater) {
  kvpath::Grid g;
  std::vector<kvpath::Query> queries;
  std::string why;
  const auto loaded = kv::test::loadBenchmark(GetParam().name, g, queries, why);
  if (loaded == kv::test::Load::kAbsent) GTEST_SKIP() << why;
  ASSERT_EQ(loaded, kv::test::Load::kOk) << why;
  ASSERT_FALSE(queries.empty());

  CAstar finder;
  ASSERT_TRUE(finder.Init(g.cells, g.width, g.height));
  LiteralAstar reference(g.cells, g.width, g.height);
  for (size_t i = 0; i < queries.size(); i += GetParam().every) {
    const kvpath::Query& q = queries[i];
    const Outcome got = fast(finder, q);
    ASSERT_EQ(got, literal(reference, q)) << "scenario " << i;
    // Some scenarios of maps with deep water ('W', blocked here) end on it: those are refused.
    ASSERT_EQ(got.found, isOpen(g, q.gx, q.gy)) << "scenario " << i;
    if (!got.found) continue;
    expectWalk(g, q, got.route);

    std::vector<kv::Vec2> compressed;
    ASSERT_TRUE(FindPath8Dir(finder, q.sx, q.sy, q.gx, q.gy, compressed, true));
    std::vector<kv::Vec2> full = kv::test::toPath(got.route);
    CompressPath(full);
    EXPECT_EQ(toRoute(compressed), toRoute(full)) << "scenario " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(RouteReference, BenchmarkMap,
                         testing::Values(MapSample{"arena", 1}, MapSample{"den520d", 1},
                                         MapSample{"riverrun", 16}, MapSample{"AcrosstheCape", 60}),
                         [](const auto& info) { return std::string(info.param.name); });

// The worst case for the search: an open goal walled off by its eight neighbours, so that every
// reachable cell is expanded. The route still leads to the last node expanded.
TEST(RouteReference, WalledOffGoalOnARealMap) {
  kvpath::Grid g;
  std::vector<kvpath::Query> queries;
  std::string why;
  const auto loaded = kv::test::loadBenchmark("den520d", g, queries, why);
  if (loaded == kv::test::Load::kAbsent) GTEST_SKIP() << why;
  ASSERT_EQ(loaded, kv::test::Load::kOk) << why;

  for (size_t i : {size_t{0}, queries.size() / 2, queries.size() - 1}) {
    const kvpath::Query q = queries[i];
    kvpath::Grid walled = g;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int x = q.gx + dx, y = q.gy + dy;
        if ((dx || dy) && x >= 0 && y >= 0 && x < g.width && y < g.height) {
          walled.cells[static_cast<size_t>(y) * g.width + x] = 1;
        }
      }
    }
    CAstar finder;
    ASSERT_TRUE(finder.Init(walled.cells, walled.width, walled.height));
    LiteralAstar reference(walled.cells, walled.width, walled.height);
    const Outcome got = fast(finder, q);
    ASSERT_EQ(got, literal(reference, q)) << "scenario " << i;
    ASSERT_TRUE(got.found);
    EXPECT_NE(std::make_pair(got.stopX, got.stopY), std::make_pair(q.gx, q.gy));
    EXPECT_GT(got.expansions, 1000) << "the whole reachable sea is searched";
    std::vector<kv::Vec2> path;
    EXPECT_TRUE(FindPath8Dir(finder, q.sx, q.sy, q.gx, q.gy, path, true))
        << "callers still get a route";
  }
}

}  // namespace
