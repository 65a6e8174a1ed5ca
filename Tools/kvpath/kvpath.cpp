// kvpath: runs the game's route search over grid maps and prints every route it finds.
//
//   kvpath MAPFILE SCENFILE [--compress] [--stats]          Moving AI .map and .scen files
//   kvpath --grid GRIDFILE --queries QFILE [--compress] [--stats]
//
// One line per scenario or query, in file order: "sx sy gx gy F n x1 y1 x2 y2 ...", where F is 1
// when FindPath8Dir returned true and n is the number of route points (0 when F is 0).
// --compress compresses each route to its turning points; --stats writes each search's node
// expansions and time, and a total, to standard error. Bad files are reported as FILE:LINE:
// message and the exit status is 1; a bad command line exits with 2.

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "Battle/CAstar.h"
#include "Battle/RouteFinder.h"
#include "GridFiles.h"

namespace {

constexpr const char* kUsage =
    "usage: kvpath MAPFILE SCENFILE [--compress] [--stats]\n"
    "       kvpath --grid GRIDFILE --queries QFILE [--compress] [--stats]\n";

struct Options {
  std::string mapFile, scenFile, gridFile, queryFile;
  bool compress = false;
  bool stats = false;
};

bool parseArguments(int argc, char** argv, Options& o) {
  std::vector<std::string> positional;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--compress") {
      o.compress = true;
    } else if (a == "--stats") {
      o.stats = true;
    } else if ((a == "--grid" || a == "--queries") && i + 1 < argc) {
      (a == "--grid" ? o.gridFile : o.queryFile) = argv[++i];
    } else if (a.size() > 1 && a[0] == '-') {
      return false;
    } else {
      positional.push_back(a);
    }
  }
  const bool gridMode = !o.gridFile.empty() || !o.queryFile.empty();
  if (gridMode) return positional.empty() && !o.gridFile.empty() && !o.queryFile.empty();
  if (positional.size() != 2) return false;
  o.mapFile = positional[0];
  o.scenFile = positional[1];
  return true;
}

void reportError(const std::string& file, const kvpath::ParseError& e) {
  if (e.line > 0) {
    std::fprintf(stderr, "kvpath: %s:%d: %s\n", file.c_str(), e.line, e.message.c_str());
  } else {
    std::fprintf(stderr, "kvpath: %s: %s\n", file.c_str(), e.message.c_str());
  }
}

bool load(const std::string& file, std::string& text) {
  kvpath::ParseError e;
  if (kvpath::readWholeFile(file, text, e)) return true;
  reportError(file, e);
  return false;
}

void appendInt(std::string& out, long long v) {
  char buffer[24];
  const int n = std::snprintf(buffer, sizeof buffer, "%lld", v);
  out.append(buffer, static_cast<size_t>(n));
}

int run(const kvpath::Grid& grid, const std::vector<kvpath::Query>& queries, const Options& o) {
  CAstar finder;
  if (!finder.Init(grid.cells, grid.width, grid.height)) {
    std::fprintf(stderr, "kvpath: the path finder refused the %d x %d grid\n", grid.width, grid.height);
    return 1;
  }
  std::string out;
  std::vector<kv::Vec2> path;
  int64_t totalExpansions = 0;
  double totalSeconds = 0;
  for (const kvpath::Query& q : queries) {
    path.clear();
    const auto begin = std::chrono::steady_clock::now();
    const bool found = FindPath8Dir(finder, q.sx, q.sy, q.gx, q.gy, path, o.compress);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();

    for (int v : {q.sx, q.sy, q.gx, q.gy}) {
      appendInt(out, v);
      out += ' ';
    }
    out += found ? "1 " : "0 ";
    appendInt(out, found ? static_cast<long long>(path.size()) : 0);
    if (found) {
      for (const kv::Vec2& p : path) {
        out += ' ';
        appendInt(out, static_cast<long long>(p.x));
        out += ' ';
        appendInt(out, static_cast<long long>(p.y));
      }
    }
    out += '\n';
    if (out.size() > (1 << 16)) {
      std::fwrite(out.data(), 1, out.size(), stdout);
      out.clear();
    }
    if (o.stats) {
      std::fprintf(stderr, "%d %d %d %d expansions %lld us %.1f\n", q.sx, q.sy, q.gx, q.gy,
                   static_cast<long long>(finder.GetExpansionCount()), seconds * 1e6);
      totalExpansions += finder.GetExpansionCount();
      totalSeconds += seconds;
    }
  }
  std::fwrite(out.data(), 1, out.size(), stdout);
  if (o.stats) {
    std::fprintf(stderr, "total: searches %zu expansions %lld ms %.3f ns/expansion %.1f\n", queries.size(),
                 static_cast<long long>(totalExpansions), totalSeconds * 1e3,
                 totalExpansions > 0 ? totalSeconds * 1e9 / static_cast<double>(totalExpansions) : 0.0);
  }
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::fprintf(stderr, "kvpath: cannot write the output\n");
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  Options o;
  if (!parseArguments(argc, argv, o)) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const bool gridMode = !o.gridFile.empty();
  const std::string& gridName = gridMode ? o.gridFile : o.mapFile;
  const std::string& queryName = gridMode ? o.queryFile : o.scenFile;

  std::string gridText, queryText;
  if (!load(gridName, gridText) || !load(queryName, queryText)) return 1;

  kvpath::Grid grid;
  std::vector<kvpath::Query> queries;
  kvpath::ParseError e;
  const bool gridOk = gridMode ? kvpath::parseGridFile(gridText, grid, e) : kvpath::parseMovingAiMap(gridText, grid, e);
  if (!gridOk) {
    reportError(gridName, e);
    return 1;
  }
  const bool queriesOk =
      gridMode ? kvpath::parseQueries(queryText, queries, e) : kvpath::parseScenarios(queryText, grid, queries, e);
  if (!queriesOk) {
    reportError(queryName, e);
    return 1;
  }
  return run(grid, queries, o);
}
