#pragma once
// Small helpers shared by the path tests: grids drawn as text, routes as coordinate pairs, and
// the shared grid benchmark files.

#include <string>
#include <utility>
#include <vector>

#include "Base/Geometry.h"
#include "GridFiles.h"

namespace kv::test {

using Route = std::vector<std::pair<int, int>>;

// Rows top to bottom; '#' blocked, anything else open.
inline kvpath::Grid gridFromPicture(const std::vector<std::string>& rows) {
  kvpath::Grid g;
  g.height = static_cast<int>(rows.size());
  g.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
  for (const std::string& r : rows) {
    for (char c : r) g.cells.push_back(c == '#' ? 1 : 0);
  }
  return g;
}

inline Route toRoute(const std::vector<kv::Vec2>& path) {
  Route r;
  for (const kv::Vec2& p : path) r.emplace_back(static_cast<int>(p.x), static_cast<int>(p.y));
  return r;
}

inline std::vector<kv::Vec2> toPath(const Route& route) {
  std::vector<kv::Vec2> p;
  for (auto [x, y] : route) p.emplace_back(static_cast<float>(x), static_cast<float>(y));
  return p;
}

inline std::string gridDir() { return std::string(KV_TESTDATA_DIR) + "/grid/"; }

enum class Load { kOk, kAbsent, kBad };

// Loads NAME.map and NAME.map.scen from the shared grid benchmarks. kAbsent when the files are not
// there (tests skip), kBad with the reason when they do not parse (tests fail).
inline Load loadBenchmark(const std::string& name, kvpath::Grid& grid,
                          std::vector<kvpath::Query>& queries, std::string& why) {
  std::string mapText, scenText;
  kvpath::ParseError e;
  const std::string map = gridDir() + name + ".map";
  if (!kvpath::readWholeFile(map, mapText, e) ||
      !kvpath::readWholeFile(map + ".scen", scenText, e)) {
    why = "shared grid benchmark " + name + " not found under " + gridDir();
    return Load::kAbsent;
  }
  if (!kvpath::parseMovingAiMap(mapText, grid, e) ||
      !kvpath::parseScenarios(scenText, grid, queries, e)) {
    why = name + ": line " + std::to_string(e.line) + ": " + e.message;
    return Load::kBad;
  }
  return Load::kOk;
}

}  // namespace kv::test
