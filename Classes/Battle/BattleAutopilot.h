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
//      with no living enemy it stays;
//   4. has every living player-commanded ship fire its first ready launcher that the command
//      menu offers (IsOfferedLauncher) at its nearest living enemy, through LaunchAt, with the
//      "launch" event (ReportedLaunch).
// "Nearest" is by squared distance in map points, ties to the earlier unit in its list; the tile
// search goes ring by ring (Chebyshev distance) around the target tile, each ring in row-major
// order. Nothing happens while the map is paused.

#include <cstdint>
#include <optional>
#include <vector>

#include "Base/Geometry.h"

class Battleship;
class Launcher;
class MapLayerHelper;
class Vehicle;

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

// Whether the command menu offers the launcher: its family is of kind 4 or more and its type is
// not one that is never aimed (12, 19, 20 to 23).
bool IsOfferedLauncher(const Launcher& launcher);
// The index of the ship's first ready launcher the menu offers, -1 for none.
int FirstOfferedLauncher(const Battleship& ship);
// LaunchAt with its event "launch #N index= type= fired=0|1 emptied=0|1" (type -1 for a launcher
// that does not exist; fired: the launcher took the launch). Returns LaunchAt's answer.
bool ReportedLaunch(MapLayerHelper& layer, Battleship& ship, int index, const kv::Vec2& point,
                    Vehicle* target);

// The four steps above, at once.
void RunAutopilot(MapLayerHelper& layer);

// Called before every battle frame, frame 1 being the first after the layer entered; acts on
// every kAutopilotPeriod-th frame.
inline void AutopilotBeforeFrame(MapLayerHelper& layer, int64_t frame) {
  if (frame > 0 && frame % kAutopilotPeriod == 0) RunAutopilot(layer);
}
