// What the command menu shows of a ship's launchers, and what its buttons make the ship do.

#include "Battle/MapLayerHelper.h"
#include "Core/Node.h"
#include "Units/Battleship.h"
#include "Units/Launcher.h"

namespace {

// The menu's status while the ship waits for what to aim at.
constexpr int kIdle = 0;
constexpr int kAimAtPoint = 1;
constexpr int kAimAtEnemy = 2;
constexpr int kCancelTag = -1;

// How a launcher type's button is answered.
enum class Press { kNothing, kAimAtPoint, kAimAtEnemy, kFireAtOnce };

// A new launcher type must be listed here, or its button falls to the default and does nothing.
Press PressOf(int type) {
  switch (type) {
    case 1: return Press::kAimAtEnemy;
    case 6: return Press::kFireAtOnce;
    case 0:
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8:
    case 9:
    case 10:
    case 11:
    case 13:
    case 14:
    case 15:
    case 16:
    case 17:
    case 18:
    case 24:
    case 25:
    case 26:
    case 27: return Press::kAimAtPoint;
    default: return Press::kNothing;  // 12, 19-23 and unknown types
  }
}

}  // namespace

int Battleship::GetMenuLauncherCount() const { return int(m_launchers.size()); }

// On false, info is left as the caller passed it, so the result must be checked before any field
// is read.
bool Battleship::GetMenuLauncherInfo(int index, LauncherMenuInfo& info) const {
  const Launcher* launcher = GetLauncher(index);
  if (!launcher) return false;
  const LauncherParam& param = launcher->GetParam();
  info.type = param.launcherType;
  info.familyId = param.familyId;
  info.nameTextId = param.nameTextId;
  info.level = param.level;
  info.capacity = param.magazine;
  info.ammo = launcher->GetShotsLeft();
  info.reloadTotal = float(param.reload);
  info.reloadLeft = launcher->GetReloadLeft();
  return true;
}

void Battleship::UnitMenuCB(kv::Ref* item) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  auto* button = dynamic_cast<kv::Node*>(item);
  // The cast gives nullptr both for a null item and for an object that is no node, so either one
  // ends the aiming.
  if (!button) {
    layer->SetUnitMenuStatus(kIdle);
    return;
  }
  const int tag = button->getTag();
  // The cancel tag has to be caught before the tag is used as a launcher index.
  if (tag == kCancelTag) {
    UnSelected();
    layer->ResetSelectUnit(this);
    layer->ChangeToInterMenu(0);
    return;
  }
  LauncherMenuInfo launcher;
  // A press on a reloading launcher leaves the menu's status as it was, so an aim already chosen
  // with another button stays in force.
  if (!GetMenuLauncherInfo(tag, launcher) || launcher.reloadLeft > 0) return;
  switch (PressOf(launcher.type)) {
    case Press::kAimAtEnemy: layer->SetUnitMenuStatus(kAimAtEnemy); break;
    case Press::kAimAtPoint: layer->SetUnitMenuStatus(kAimAtPoint); break;
    // Only this case launches from here; the aiming cases just record what the menu waits for.
    case Press::kFireAtOnce: LaunchAllFire(tag); break;
    case Press::kNothing: break;
  }
}
