// Route search speed on the shared benchmark maps: searches and node expansions per second of the
// game's search, the same against its literal reading (LiteralAstar, on a sample of the
// scenarios so a run stays short), the walled-off goal that makes a search expand every reachable
// cell, and the cost of compressing the routes found.
//
//   build/Bench/Path/bench_path [--benchmark_filter=...]
//
// ns/expansion is the time per expanded node; the literal/fast ratio is the LiteralSample time
// over the FastSample time of the same map.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Battle/CAstar.h"
#include "Battle/RouteFinder.h"
#include "GridFiles.h"
#include "LiteralAstar.h"

namespace {

// One benchmark map with its route queries. load() fills it, main() moves it into maps(), and from
// then on the benchmarks only read it through pointers.
struct MapCase {
  std::string name;
  kvpath::Grid grid;
  std::vector<kvpath::Query> all;
  std::vector<kvpath::Query> sample;  // every n-th scenario, for the literal comparison
  kvpath::Grid walled;                // the last scenario's goal walled off by its neighbours
  kvpath::Query walledQuery;
};

// Returns false when a file can't be read or parsed or has no scenarios; m may then be half
// filled, so the caller drops it. every must be above zero, or the sampling loop would not
// advance.
bool load(const std::string& name, int every, MapCase& m) {
  const std::string base = std::string(KV_TESTDATA_DIR) + "/grid/" + name + ".map";
  std::string mapText, scenText;
  kvpath::ParseError e;
  // The order matters: parseScenarios takes m.grid, so the map text has to be parsed first. The ||
  // chain stops at the first failure, which leaves that step's message in e.
  if (!kvpath::readWholeFile(base, mapText, e) || !kvpath::readWholeFile(base + ".scen", scenText, e) ||
      !kvpath::parseMovingAiMap(mapText, m.grid, e) || !kvpath::parseScenarios(scenText, m.grid, m.all, e) ||
      m.all.empty()) {
    std::fprintf(stderr, "skipping %s: %s\n", name.c_str(), e.message.c_str());
    return false;
  }
  m.name = name;
  // Index 0 is always taken, so the sample is never empty. With every = 8 it holds scenarios 0, 8,
  // 16 and so on.
  for (size_t i = 0; i < m.all.size(); i += every) m.sample.push_back(m.all[i]);
  // Walls go into a copy, so the ordinary searches still see the open map.
  m.walled = m.grid;
  m.walledQuery = m.all.back();
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const int x = m.walledQuery.gx + dx, y = m.walledQuery.gy + dy;
      // Skips the goal itself and clips at the map edge: a goal at (0,0) gets only (1,0), (0,1)
      // and (1,1) blocked. Cells are stored row by row, so in a map 100 wide (3,2) is index 203.
      if ((dx || dy) && x >= 0 && y >= 0 && x < m.grid.width && y < m.grid.height) {
        m.walled.cells[static_cast<size_t>(y) * m.grid.width + x] = 1;
      }
    }
  }
  return true;
}

// Takes totals over all iterations; the library divides them by the measured time. 2,000,000
// expansions in 0.5 s give 4,000,000 expansions/s, and kInvert turns that into 250 ns per
// expansion.
void setCounters(benchmark::State& state, size_t searches, int64_t expansions) {
  state.counters["searches/s"] = benchmark::Counter(static_cast<double>(searches), benchmark::Counter::kIsRate);
  state.counters["expansions/s"] = benchmark::Counter(static_cast<double>(expansions), benchmark::Counter::kIsRate);
  state.counters["s/expansion"] = benchmark::Counter(static_cast<double>(expansions),
                                                     benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// One iteration is a pass over all queries, so the time shown is per pass. The finder and path are
// set up once outside the timed loop and reused by each search.
void fastSearches(benchmark::State& state, const kvpath::Grid& g, const std::vector<kvpath::Query>& queries) {
  CAstar finder;
  finder.Init(g.cells, g.width, g.height);
  std::vector<kv::Vec2> path;
  size_t searches = 0;
  int64_t expansions = 0;
  for (auto _ : state) {
    for (const kvpath::Query& q : queries) {
      benchmark::DoNotOptimize(FindPath8Dir(finder, q.sx, q.sy, q.gx, q.gy, path, false));
      expansions += finder.GetExpansionCount();
    }
    searches += queries.size();
  }
  setCounters(state, searches, expansions);
}

// Keeps the same loop and counters as fastSearches, so the two can be compared when given the same
// grid and queries.
void literalSearches(benchmark::State& state, const kvpath::Grid& g, const std::vector<kvpath::Query>& queries) {
  LiteralAstar reference(g.cells, g.width, g.height);
  size_t searches = 0;
  int64_t expansions = 0;
  for (auto _ : state) {
    for (const kvpath::Query& q : queries) {
      const LiteralResult r = reference.FindPath(q.sx, q.sy, q.gx, q.gy);
      expansions += r.expansions;
      benchmark::DoNotOptimize(r.route.data());
    }
    searches += queries.size();
  }
  setCounters(state, searches, expansions);
}

// Finds the routes once before timing starts and leaves out queries without one, so no search time
// enters the result.
void compressRoutes(benchmark::State& state, const MapCase& m) {
  CAstar finder;
  finder.Init(m.grid.cells, m.grid.width, m.grid.height);
  std::vector<std::vector<kv::Vec2>> routes;
  for (const kvpath::Query& q : m.all) {
    std::vector<kv::Vec2> path;
    if (FindPath8Dir(finder, q.sx, q.sy, q.gx, q.gy, path, false)) routes.push_back(std::move(path));
  }
  size_t points = 0;
  std::vector<kv::Vec2> work;
  for (auto _ : state) {
    for (const auto& r : routes) {
      // CompressPath changes its argument, so each pass needs a fresh copy. assign reuses the
      // capacity of work; the copying is still part of the measured time.
      work.assign(r.begin(), r.end());
      CompressPath(work);
      benchmark::DoNotOptimize(work.data());
      // Counts points before compression, taken from the untouched route.
      points += r.size();
    }
  }
  state.counters["points/s"] = benchmark::Counter(static_cast<double>(points), benchmark::Counter::kIsRate);
}

// The static vector outlives main's locals, so the pointers held by registered benchmarks stay
// valid while they run.
std::vector<MapCase>& maps() {
  static std::vector<MapCase> all;
  return all;
}

}  // namespace

int main(int argc, char** argv) {
  // Sample steps keep each literal pass to a few seconds at most.
  const std::pair<const char*, int> wanted[] = {{"arena", 1}, {"den520d", 1}, {"riverrun", 8}, {"AcrosstheCape", 30}};
  // All maps are loaded before any benchmark is registered, because a later push_back could move
  // the elements and leave the captured pointers dangling. A map that fails to load is skipped and
  // the rest still run.
  for (const auto& [name, every] : wanted) {
    MapCase m;
    if (load(name, every, m)) maps().push_back(std::move(m));
  }
  for (const MapCase& m : maps()) {
    const MapCase* p = &m;
    benchmark::RegisterBenchmark(("Search/" + m.name).c_str(),
                                 [p](benchmark::State& s) { fastSearches(s, p->grid, p->all); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("FastSample/" + m.name).c_str(),
                                 [p](benchmark::State& s) { fastSearches(s, p->grid, p->sample); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("LiteralSample/" + m.name).c_str(),
                                 [p](benchmark::State& s) { literalSearches(s, p->grid, p->sample); })
        ->Unit(benchmark::kMillisecond);
    // The braces build a one-query vector that lives for the whole call, so here one iteration is
    // one search.
    benchmark::RegisterBenchmark(("WalledOff/" + m.name).c_str(),
                                 [p](benchmark::State& s) { fastSearches(s, p->walled, {p->walledQuery}); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("WalledOffLiteral/" + m.name).c_str(),
                                 [p](benchmark::State& s) { literalSearches(s, p->walled, {p->walledQuery}); })
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("Compress/" + m.name).c_str(), [p](benchmark::State& s) { compressRoutes(s, *p); })
        ->Unit(benchmark::kMicrosecond);
  }
  // Reads the benchmark flags and removes them from argv; anything left over ends the program with
  // 1. The maps are already loaded by now, even those a filter leaves out.
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
