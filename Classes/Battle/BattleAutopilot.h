#pragma once
// The autopilot: a player with simple habits, for kvsim and the desktop host's --autopilot. It
// uses only what a player's inputs reach (crate taps, the purchase, MoveTo), so a battle it plays
// is one a player could have played. Every 30th battle frame it:
//   1. touches every landed crate (TouchLandedCrates);
//   2. buys the first ship of GetBuyableShips that the player can afford and that is not cooling,
//      unless the ship limit is reached, aimed at the open tile of the touchable area nearest the
//      enemy nearest the base (the map centre when there is no enemy, and the map centre stands
//      in for the base when there is none);
//   3. sends every idle, player-commanded, living non-base ship without a route toward the open
//      tile of the touchable area nearest its own nearest living enemy (MoveTo(tile, false));
//      with no living enemy it stays.
// "Nearest" is by squared distance in map points, ties to the earlier unit in its list; the tile
// search goes ring by ring (Chebyshev distance) around the target tile, each ring in row-major
// order. Nothing happens while the map is paused.

#include <cstdint>
#include <optional>
#include <vector>

#include "Base/Geometry.h"

class MapLayerHelper;

inline constexpr int kAutopilotPeriod = 30;  // battle frames

// A rectangle of tiles, both ends included.
struct TileArea {
  int firstColumn = 0;
  int lastColumn = -1;
  int firstRow = 0;
  int lastRow = -1;
  bool Contains(int column, int row) const {
    return column >= firstColumn && column <= lastColumn && row >= firstRow && row <= lastRow;
  }
};

// The open tile (walk grid 0) inside `area` nearest (column, row): ring by ring outward, each
// ring in row-major order. The area is clipped to the grid; none when it holds no open tile or
// the grid is not columns × rows.
std::optional<kv::Vec2> NearestOpenTile(const std::vector<int>& walkGrid, int columns, int rows,
                                        const TileArea& area, int column, int row);

// The tiles whose centres lie in the layer's touchable area.
TileArea TouchableTiles(const MapLayerHelper& layer);

// Touches every crate that has landed, each at its own position, in list order; the number that
// paid.
int TouchLandedCrates(MapLayerHelper& layer);

// The three steps above, at once.
void RunAutopilot(MapLayerHelper& layer);

// Called before every battle frame, frame 1 being the first after the layer entered; acts on
// every kAutopilotPeriod-th frame.
inline void AutopilotBeforeFrame(MapLayerHelper& layer, int64_t frame) {
  if (frame > 0 && frame % kAutopilotPeriod == 0) RunAutopilot(layer);
}
