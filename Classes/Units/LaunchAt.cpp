/*
 * Turns an order to fire one launcher at a point into the ship's launch call for that launcher's
 * type. The result is false when the launcher or the map layer is absent, or when a type's own
 * condition fails; otherwise it is mostly what the ship's call returns.
 */
#include "Units/LaunchAt.h"

#include "Battle/MapLayerHelper.h"
#include "Units/Battleship.h"
#include "Units/Launcher.h"

namespace {

constexpr float kTilesBeyond = 10;

bool OverOpenWater(const MapLayerHelper& layer, const kv::Vec2& point) {
  // Tile value 0 is what counts as open water here.
  return layer.GetTile(layer.TileCoordFromPosition(point)) == 0;
}

}  // namespace

bool LaunchNeedsOpenWater(int launcherType) {
  return launcherType == kLaunchSubmarine || launcherType == kLaunchHelicopterOnWater;
}

bool LaunchAt(Battleship& ship, int index, const kv::Vec2& point, Vehicle* target) {
  const Launcher* launcher = ship.GetLauncher(index);
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!launcher || !layer) return false;
  switch (launcher->GetType()) {
    case kLaunchMissile:
    case kLaunchHeavyMissile: return ship.LaunchMissile(point, index);
    case kLaunchPlane:
    case kLaunchPlane2:
    case 14:
    case 15:
    case 16: return ship.LaunchPlane(point, index);
    case kLaunchBomber: {
      // The bomber crosses the whole map from right to left at the point's height; the point's x
      // is not used. On a map 40 columns wide it flies from column 50 to column -10.
      const float columns = layer->GetMapTileCount().width;
      const float right = layer->TilePositionFromCood(kv::Vec2(columns + kTilesBeyond, 0)).x;
      const float left = layer->TilePositionFromCood(kv::Vec2(-kTilesBeyond, 0)).x;
      return ship.LaunchBomberPlane(kv::Vec2(right, point.y), kv::Vec2(left, point.y), index);
    }
    case kLaunchLaser: return ship.LaunchLaserGun(point, index);
    case kLaunchSubmarine:
      // The tile is tested first, so over any other tile the ship is not asked to launch.
      return OverOpenWater(*layer, point) && ship.LaunchSubMarine(point, index);
    case kLaunchNuclear: return ship.LaunchNuclear(point, index);
    case kLaunchHelicopter:
    case kLaunchHelicopter2:
    case 17:
    case 18:
    case kLaunchVtol: return ship.LaunchHelicopter(point, index);
    case kLaunchHeavyBomber: return ship.LaunchB52(point, index);
    case kLaunchHelicopterOnWater:
      return OverOpenWater(*layer, point) && ship.LaunchHelicopter(point, index);
    case kLaunchSalvo: return ship.LaunchFullMissileAttack(point, index);
    case kLaunchAirAssault: return ship.LaunchAirAssault(point, index);
    // Needs a unit to follow; the point plays no part.
    case kLaunchHoming: return target && ship.LaunchTackingMissile(target, index);
    case kLaunchAllFire: return ship.LaunchAllFire(index);
    // A type not listed above launches nothing and still returns true.
    default: return true;
  }
}
