/*
 * Plays one round of simple decisions for the player's side from the layer's current state.
 * RunAutopilot calls the four steps in turn; buying and moving both turn an enemy's position into
 * a tile through AimTileNear, which joins TouchableTiles with the ring search of NearestOpenTile,
 * while firing aims straight at the enemy's position. No state is kept between runs, so each one
 * decides afresh from unit lists, coins, cooldowns and launchers.
 */
#include "Battle/BattleAutopilot.h"

#include <algorithm>
#include <cmath>

#include "Battle/AirPackage.h"
#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Units/Battleship.h"
#include "Units/BulletManager.h"
#include "Units/LaunchAt.h"
#include "Units/Launcher.h"
#include "Units/Vehicle.h"

namespace {

// The grid is row-major: with 10 columns, column 3 of row 2 is entry 23. Nothing is checked here,
// so callers must clip the tile to the grid first.
bool IsOpen(const std::vector<int>& grid, int columns, int64_t column, int64_t row) {
  return grid[size_t(row) * size_t(columns) + size_t(column)] == 0;
}

// A whole tile coordinate from a float one, bounded so the ring arithmetic cannot overflow; a
// non-finite value gives `fallback`.
int ToTileIndex(float v, int fallback) {
  // Tested before the clamp because a NaN passes through it, and converting a NaN to int is
  // undefined.
  if (!std::isfinite(v)) return fallback;
  return int(std::clamp(v, -1.0e6f, 1.0e6f));
}

float DistanceSquared(const kv::Vec2& a, const kv::Vec2& b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}

// Returns null when no enemy lives. The strict comparison keeps the earlier unit on a tie, so the
// choice depends on list order and repeats from run to run.
const Vehicle* NearestLivingEnemy(const MapLayerHelper& layer, const kv::Vec2& from) {
  const Vehicle* best = nullptr;
  float bestDistance = 0;
  for (const Vehicle* enemy : layer.GetEnemyForce()) {
    if (enemy->IsDead()) continue;
    const float d = DistanceSquared(enemy->getPosition(), from);
    if (!best || d < bestDistance) {
      best = enemy;
      bestDistance = d;
    }
  }
  return best;
}

kv::Vec2 MapCentre(const MapLayerHelper& layer) {
  const kv::Size size = layer.GetMapSizeInPoints();
  return kv::Vec2(size.width / 2, size.height / 2);
}

// The open touchable tile nearest a map position.
std::optional<kv::Vec2> AimTileNear(const MapLayerHelper& layer, const kv::Vec2& position) {
  const kv::Size count = layer.GetMapTileCount();
  const int columns = int(count.width);
  const int rows = int(count.height);
  const kv::Vec2 tile = layer.TileCoordFromPosition(position);
  return NearestOpenTile(layer.GetWalkGrid(), columns, rows, TouchableTiles(layer),
                         ToTileIndex(tile.x, columns / 2), ToTileIndex(tile.y, rows / 2));
}

// At most one purchase is tried per run: the first ship that passes the coin and cooldown tests
// ends the search, even when no open tile is found for it.
void BuyOneShip(MapLayerHelper& layer) {
  if (layer.IsReachMaxShips()) return;
  const int coins = GameData::GetInstance()->GetCoin();
  for (const BuyableShip& ship : layer.GetBuyableShips()) {
    if (ship.cost > coins || layer.GetShipCoolDown(ship.shipId) > 0) continue;
    kv::Vec2 base = MapCentre(layer);
    for (const Vehicle* unit : layer.GetMyForce()) {
      if (unit->IsBase() && !unit->IsDead()) {
        base = unit->getPosition();
        break;
      }
    }
    // The enemy is chosen by its distance from the base, not from the ship to be bought, which has
    // no position yet.
    const Vehicle* enemy = NearestLivingEnemy(layer, base);
    const std::optional<kv::Vec2> tile =
        AimTileNear(layer, enemy ? enemy->getPosition() : MapCentre(layer));
    if (tile) layer.BuyShip(ship.shipId, layer.TilePositionFromCood(*tile));
    return;
  }
}

void SendIdleShips(MapLayerHelper& layer) {
  // By index: nothing here adds or removes units, but the list is the layer's.
  const UnitList& mine = layer.GetMyForce();
  for (size_t i = 0; i < mine.size(); ++i) {
    Vehicle* unit = mine[i];
    if (!unit->IsMyForce() || !unit->IsControl() || unit->IsBase() || unit->IsDead()) continue;
    const int state = unit->GetMoveState();
    // Both tests are needed: a resting state alone does not show that the route is used up, and a
    // unit with waypoints left keeps its present order.
    if ((state != kMoveIdle && state != kMoveArrived) || !unit->GetPath().empty()) continue;
    const Vehicle* enemy = NearestLivingEnemy(layer, unit->getPosition());
    if (!enemy) continue;
    const std::optional<kv::Vec2> tile = AimTileNear(layer, enemy->getPosition());
    // A ship already on its best tile gets no order.
    if (tile && *tile != unit->GetTilePos()) unit->MoveTo(*tile, false);
  }
}

void FireLaunchers(MapLayerHelper& layer) {
  // By index: a launch adds projectiles only, never units.
  const UnitList& mine = layer.GetMyForce();
  for (size_t i = 0; i < mine.size(); ++i) {
    auto* ship = dynamic_cast<Battleship*>(mine[i]);
    if (!ship || !ship->IsControl() || ship->IsDead()) continue;
    // Only one launcher per ship is tried in a run; a second ready one has to wait for a later
    // run.
    const int index = FirstOfferedLauncher(*ship);
    if (index < 0) continue;
    // LaunchAt takes a unit it may keep: the enemy list holds them all alive.
    Vehicle* enemy = const_cast<Vehicle*>(NearestLivingEnemy(layer, ship->getPosition()));
    if (!enemy) continue;
    ReportedLaunch(layer, *ship, index, enemy->getPosition(), enemy);
  }
}

}  // namespace

bool IsOfferedLauncher(const Launcher& launcher) {
  const int type = launcher.GetType();
  if (type == kLaunchBarrage || type == kLaunchSweep || (type >= 20 && type <= 23)) return false;
  // The family may be missing from the stage data; such a launcher counts as not offered.
  const _WEAPON_INFO_DATA* family =
      StageData::GetInstance()->GetWeaponInfoData(launcher.GetParam().familyId);
  return family && family->kind >= 4;
}

int FirstOfferedLauncher(const Battleship& ship) {
  const std::vector<Launcher*>& launchers = ship.GetLaunchers();
  for (size_t i = 0; i < launchers.size(); ++i)
    if (launchers[i]->IsReady() && IsOfferedLauncher(*launchers[i])) return int(i);
  return -1;
}

bool ReportedLaunch(MapLayerHelper& layer, Battleship& ship, int index, const kv::Vec2& point,
                    Vehicle* target) {
  const Launcher* launcher = ship.GetLauncher(index);
  // LaunchAt answers only whether the launcher was emptied, so a launch is detected by comparing
  // values from before and after. A change in the created count, the shots left or the reload time
  // counts as fired. The snapshot must therefore be taken before the call.
  const size_t made = BulletManager::GetInstance()->GetCreatedCount();
  // A missing launcher gives zeros here, and the null test in `fired` then reports it as not
  // fired.
  const int shots = launcher ? launcher->GetShotsLeft() : 0;
  const float reload = launcher ? launcher->GetReloadLeft() : 0;
  const bool emptied = LaunchAt(ship, index, point, target);
  const bool fired =
      launcher && (BulletManager::GetInstance()->GetCreatedCount() != made ||
                   launcher->GetShotsLeft() != shots || launcher->GetReloadLeft() != reload);
  layer.ReportEvent(
      "launch", "#" + std::to_string(ship.GetBattleSerial()) + " index=" + std::to_string(index) +
                    " type=" + std::to_string(launcher ? launcher->GetType() : -1) +
                    " fired=" + (fired ? "1" : "0") + " emptied=" + (emptied ? "1" : "0"));
  return emptied;
}

std::optional<kv::Vec2> NearestOpenTile(const std::vector<int>& walkGrid, int columns, int rows,
                                        const TileArea& area, int column, int row) {
  // Guards the unchecked indexing in IsOpen: a grid of any other size would be read at wrong
  // places or past its end.
  if (columns <= 0 || rows <= 0 || walkGrid.size() != size_t(columns) * size_t(rows))
    return std::nullopt;
  // The bounds and the target are widened to 64 bits, so the sums and differences below cannot
  // overflow even for a target far outside the grid.
  const int64_t c0 = std::max(area.firstColumn, 0), c1 = std::min(area.lastColumn, columns - 1);
  const int64_t r0 = std::max(area.firstRow, 0), r1 = std::min(area.lastRow, rows - 1);
  if (c0 > c1 || r0 > r1) return std::nullopt;
  const int64_t c = column, r = row;
  // Rings closer than the area hold none of its tiles; the farthest corner ends the search.
  const int64_t first = std::max({int64_t(0), c0 - c, c - c1, r0 - r, r - r1});
  // For an area of columns 4 to 6 and rows 4 to 6 and the target (1, 5), `first` is 3 (4 - 1) and
  // `last` is 5 (6 - 1), so only rings 3, 4 and 5 are walked. For a target inside the area,
  // `first` is 0 and its own tile is tried first.
  const int64_t last = std::max({c - c0, c1 - c, r - r0, r1 - r});
  for (int64_t d = first; d <= last; ++d) {
    for (int64_t y = std::max(r - d, r0); y <= std::min(r + d, r1); ++y) {
      // At distance 0 the top and bottom edges are the same row, so the single tile is tested once
      // here and the side loop is not reached.
      if (y == r - d || y == r + d) {  // a whole edge of the ring
        for (int64_t x = std::max(c - d, c0); x <= std::min(c + d, c1); ++x)
          if (IsOpen(walkGrid, columns, x, y)) return kv::Vec2(float(x), float(y));
        continue;
      }
      // The sides need their own column test, since unlike the edge loop they are not clipped to
      // the area.
      for (int64_t x : {c - d, c + d})  // the ring's two sides, left first
        if (x >= c0 && x <= c1 && IsOpen(walkGrid, columns, x, y))
          return kv::Vec2(float(x), float(y));
    }
  }
  return std::nullopt;
}

TileArea TouchableTiles(const MapLayerHelper& layer) {
  const kv::Size count = layer.GetMapTileCount();
  const int columns = int(count.width);
  const int rows = int(count.height);
  // The area is a rectangle about the map's centre, so one middle row (column) decides each axis.
  const float midY = layer.TilePositionFromCood(kv::Vec2(0, float(rows / 2))).y;
  const float midX = layer.TilePositionFromCood(kv::Vec2(float(columns / 2), 0)).x;
  TileArea area;
  // Starting past the grid, with the last column still -1, leaves an empty area when no tile is
  // touchable; NearestOpenTile then finds nothing.
  area.firstColumn = columns;
  area.firstRow = rows;
  for (int x = 0; x < columns; ++x) {
    if (!layer.IsInTouchableArea(
            kv::Vec2(layer.TilePositionFromCood(kv::Vec2(float(x), 0)).x, midY)))
      continue;
    area.firstColumn = std::min(area.firstColumn, x);
    area.lastColumn = x;
  }
  for (int y = 0; y < rows; ++y) {
    if (!layer.IsInTouchableArea(
            kv::Vec2(midX, layer.TilePositionFromCood(kv::Vec2(0, float(y))).y)))
      continue;
    area.firstRow = std::min(area.firstRow, y);
    area.lastRow = y;
  }
  return area;
}

int TouchLandedCrates(MapLayerHelper& layer) {
  int paid = 0;
  // A crate that pays leaves the list: walk a copy, and touch only those still listed.
  const std::vector<AirPackage*> crates = layer.GetAirPackages();
  for (AirPackage* crate : crates) {
    const std::vector<AirPackage*>& now = layer.GetAirPackages();
    // The list test must come first: a crate that has left the list may no longer exist, and only
    // then is it read through its pointer.
    if (std::find(now.begin(), now.end(), crate) == now.end() || !crate->IsTouchable()) continue;
    if (layer.TouchAirPackage(crate->getPosition())) ++paid;
  }
  return paid;
}

// Crates come first, so the coins they pay are counted when BuyOneShip reads the balance in the
// same run.
void RunAutopilot(MapLayerHelper& layer) {
  if (layer.IsMapPaused()) return;
  TouchLandedCrates(layer);
  BuyOneShip(layer);
  SendIdleShips(layer);
  FireLaunchers(layer);
}
