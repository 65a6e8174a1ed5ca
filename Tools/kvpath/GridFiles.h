#pragma once
// Readers for the grid files kvpath, the path tests and the path benchmark take in: Moving AI
// benchmark maps (.map) and scenarios (.scen), and the plain grid and query files.
//
// Every reader checks the whole text before it is used: sizes, counts, characters and numbers.
// A bad file yields false and a ParseError naming the line (1-based) and what was wrong; the
// output is then unspecified and must not be used.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvpath {

// Largest side and cell count of a grid the readers accept.
constexpr int kMaxSide = 4096;
constexpr int64_t kMaxCells = int64_t{16} * 1024 * 1024;
// Largest file readWholeFile reads.
constexpr uint64_t kMaxFileBytes = uint64_t{64} * 1024 * 1024;

// A walk grid as the path finder takes it: row-major, 1 blocked, 0 open.
struct Grid {
  int width = 0;
  int height = 0;
  std::vector<int> cells;
};

struct Query {
  int sx = 0, sy = 0, gx = 0, gy = 0;
};

struct ParseError {
  int line = 0;  // 0 when the error concerns the file as a whole
  std::string message;
};

// "type octile", "height H", "width W" (either order), "map", then H rows of W cells. '.', 'G'
// and 'S' are open water; every other printable character is blocked.
bool parseMovingAiMap(std::string_view text, Grid& out, ParseError& error);

// "version N", then one line per scenario: bucket map width height sx sy gx gy optimal, separated
// by blanks or tabs; blank lines are skipped. A scenario whose map size differs from the given
// map's is an error (the files do not belong together). Coordinates are not limited to the map:
// the search itself refuses ends outside it.
bool parseScenarios(std::string_view text, const Grid& map, std::vector<Query>& out,
                    ParseError& error);

// "W H", then H rows of W cells, each '0' (open) or '1' (blocked); blanks between cells are
// allowed.
bool parseGridFile(std::string_view text, Grid& out, ParseError& error);

// One "sx sy gx gy" line per query; blank lines are skipped.
bool parseQueries(std::string_view text, std::vector<Query>& out, ParseError& error);

// Reads a whole file of at most kMaxFileBytes.
bool readWholeFile(const std::string& path, std::string& out, ParseError& error);

}  // namespace kvpath
