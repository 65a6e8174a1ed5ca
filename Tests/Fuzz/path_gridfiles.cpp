// Fuzz target for the grid file readers and the route search behind them (needs kv_gridfiles,
// kv_game, kv_engine). The input is a grid text, optionally followed by a line "%%" and a
// scenario or query text. Each part is read in both of its formats; a grid that reads is searched
// for every query that reads, and every route must be a walk of neighbouring open cells.

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "Battle/CAstar.h"
#include "Battle/RouteFinder.h"
#include "FuzzTestSupport.h"
#include "GridFiles.h"

namespace {

constexpr int64_t kMaxSearchedCells = 64 * 64;
constexpr size_t kMaxSearches = 32;

void searchAll(const kvpath::Grid& g, const std::vector<kvpath::Query>& queries) {
  if (int64_t{g.width} * g.height > kMaxSearchedCells) return;
  CAstar finder;
  KV_FUZZ_CHECK(finder.Init(g.cells, g.width, g.height));
  std::vector<kv::Vec2> path;
  for (size_t i = 0; i < queries.size() && i < kMaxSearches; ++i) {
    const kvpath::Query& q = queries[i];
    path.clear();
    if (!FindPath8Dir(finder, q.sx, q.sy, q.gx, q.gy, path, false)) {
      KV_FUZZ_CHECK(path.empty());
      continue;
    }
    int x = q.sx, y = q.sy;
    for (const kv::Vec2& p : path) {
      const int px = static_cast<int>(p.x), py = static_cast<int>(p.y);
      KV_FUZZ_CHECK(std::abs(px - x) <= 1 && std::abs(py - y) <= 1 && (px != x || py != y));
      KV_FUZZ_CHECK(px >= 0 && py >= 0 && px < g.width && py < g.height);
      KV_FUZZ_CHECK(g.cells[static_cast<size_t>(py) * g.width + px] != 1);
      x = px;
      y = py;
    }
    const size_t full = path.size();
    CompressPath(path);
    KV_FUZZ_CHECK(path.size() <= full && !path.empty());
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\n%%\n");
  const std::string_view gridText = input.substr(0, split);
  const std::string_view queryText = split == std::string_view::npos ? std::string_view() : input.substr(split + 4);

  kvpath::ParseError error;
  std::vector<kvpath::Query> queries;
  kvpath::Grid map;
  if (kvpath::parseMovingAiMap(gridText, map, error) && kvpath::parseScenarios(queryText, map, queries, error)) {
    searchAll(map, queries);
  }
  kvpath::Grid grid;
  if (kvpath::parseGridFile(gridText, grid, error) && kvpath::parseQueries(queryText, queries, error)) {
    searchAll(grid, queries);
  }
  return 0;
}
