// What a tap on the battle map does: the rules in their order, the hit test, selection, move
// orders, placing a bought ship, and aiming the command menu's weapon.

#include <cmath>

#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Common/SoundArchive.h"
#include "Script/ScriptManager.h"
#include "Sprites/SpriteBatchNode.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"
#include "Units/LaunchAt.h"
#include "Units/Launcher.h"
#include "Units/Vehicle.h"

namespace {

constexpr int kSelectSound = 18;
constexpr int kRefusalZ = -1;  // refusals and aim markers, in the map node
constexpr int kAimValue = 2;
constexpr float kScriptTileReach = 2;  // tiles from the tapped tile to the script's target tile

// Whether aiming this launcher type at a point shows the aim marker there: the laser, the
// submarine and the water-borne helicopter show none.
bool ShowsAimMarker(int launcherType) {
  return launcherType != kLaunchLaser && launcherType != kLaunchSubmarine &&
         launcherType != kLaunchHelicopterOnWater;
}

// Which side of the line through b and a the point lies on (the sign), as the hit test takes it.
float Side(const kv::Vec2& p, const kv::Vec2& a, const kv::Vec2& b) {
  return (p.x - b.x) * (a.y - b.y) - (a.x - b.x) * (p.y - b.y);
}

}  // namespace

bool MapLayerHelper::IsPointInTouchRect(const Vehicle& unit, const kv::Vec2& p) {
  const kv::Rect rect = unit.TouchRect();
  const kv::Vec2 centre(rect.getMidX(), rect.getMidY());
  // The picture turns clockwise by its rotation: its corners turn about the centre by −rotation
  // counter-clockwise.
  const float angle = -unit.GetRotation() * float(M_PI) / 180.0f;
  const float c = std::cos(angle);
  const float s = std::sin(angle);
  auto turned = [&](float x, float y) {
    const kv::Vec2 d = kv::Vec2(x, y) - centre;
    return centre + kv::Vec2(d.x * c - d.y * s, d.x * s + d.y * c);
  };
  const kv::Vec2 c0 = turned(rect.getMinX(), rect.getMinY());  // bottom left
  const kv::Vec2 c1 = turned(rect.getMaxX(), rect.getMinY());  // bottom right
  const kv::Vec2 c2 = turned(rect.getMaxX(), rect.getMaxY());  // top right
  const kv::Vec2 c3 = turned(rect.getMinX(), rect.getMaxY());  // top left
  return Side(p, c0, c1) * Side(p, c3, c2) <= 0 && Side(p, c3, c0) * Side(p, c2, c1) <= 0;
}

Vehicle* MapLayerHelper::CheckTouchShip(const kv::Vec2& mapPoint) const {
  for (Vehicle* unit : m_myForce)
    if (IsPointInTouchRect(*unit, mapPoint)) return unit;
  return nullptr;
}

Vehicle* MapLayerHelper::CheckTouchEnemyShip(const kv::Vec2& mapPoint) const {
  for (Vehicle* unit : m_enemyForce)
    if (IsPointInTouchRect(*unit, mapPoint)) return unit;
  return nullptr;
}

void MapLayerHelper::HandleTap(const kv::Vec2& tapped) {
  if (TouchAirPackage(tapped)) return;
  // A script resumed by the tap may do anything to the battle before the tap goes on.
  kv::RefPtr<MapLayerHelper> self(this);
  kv::Vec2 p = tapped;
  bool ordersAllowed = true;
  const ScriptRequest request = GetScriptRequest();
  if (m_scriptMode) {
    const bool waiting = m_placing || GetUnitMenuStatus() != UIUnitMenu::kIdle;
    if (request == ScriptRequest::kNearTile) {
      const kv::Vec2 target = m_scriptManager->GetControl().targetTile;
      if (TileCoordFromPosition(tapped).distance(target) > kScriptTileReach) {
        ReachDoubleTapTest();
        return;
      }
      p = TilePositionFromCood(target);
      ResumeScript();
    } else if (waiting || request == ScriptRequest::kCommandButton) {
      ReachDoubleTapTest();
      return;
    } else if (request == ScriptRequest::kSelectShip) {
      ordersAllowed = false;
    }
  }
  if (m_placing) {
    WaitTouchNewShipPosition(p);
    return;
  }
  const int status = GetUnitMenuStatus();
  if (status == UIUnitMenu::kAimAtPoint) {
    WaitTouchLocalTarget(p);
    return;
  }
  if (status == UIUnitMenu::kAimAtEnemy) {
    WaitSelectTarget(p);
    return;
  }
  if (CheckSelectNewShip(p)) return;
  if (Vehicle* enemy = CheckTouchEnemyShip(p)) {
    DropSelection();
    if (m_selectEffect) m_selectEffect->SetUnit(enemy);
    SoundArchive::GetInstance()->PlaySFX(kSelectSound);
    return;
  }
  if (m_selectUnit) {
    if (ordersAllowed) WaitShipMovePos(p);
    return;
  }
  CheckDoubleClick();
}

void MapLayerHelper::ReachDoubleTapTest() {
  if (!m_selectUnit) CheckDoubleClick();
}

ScriptRequest MapLayerHelper::GetScriptRequest() const {
  if (!m_scriptMode || !m_scriptManager) return ScriptRequest::kNone;
  const int type = m_scriptManager->GetControl().controlType;
  return type >= int(ScriptRequest::kBuyButton) && type <= int(ScriptRequest::kCommandButton)
             ? ScriptRequest(type)
             : ScriptRequest::kNone;
}

bool MapLayerHelper::IsScriptRequest(ScriptRequest request, int targetId) const {
  return request != ScriptRequest::kNone && GetScriptRequest() == request &&
         m_scriptManager->GetControl().targetId == targetId;
}

void MapLayerHelper::ResumeScript() {
  if (m_scriptManager) m_scriptManager->GetControl().ExcuteCallback();
}

void MapLayerHelper::DropSelection() {
  if (m_selectUnit) m_selectUnit->UnSelected();
  m_selectUnit = nullptr;
  if (m_selectEffect) m_selectEffect->SetUnit(nullptr);
  UIUnitMenu* menu = UIUnitMenu::GetMenu(this);
  if (menu && menu->GetStatus() == UIUnitMenu::kIdle) ChangeToInterMenu(0);
}

bool MapLayerHelper::CheckSelectNewShip(const kv::Vec2& p) {
  Vehicle* unit = CheckTouchShip(p);
  if (!unit) return false;
  if (!unit->IsControl()) {
    DropSelection();
    if (m_selectEffect) m_selectEffect->SetUnit(unit);
    SoundArchive::GetInstance()->PlaySFX(kSelectSound);
    return true;
  }
  if (unit == m_selectUnit) return true;
  // A script picks the one ship the player may select; any other tap on an own ship goes on.
  if (m_scriptMode) {
    if (!IsScriptRequest(ScriptRequest::kSelectShip, unit->GetID())) return false;
    ResumeScript();
  }
  // Selected first: it opens the ship's command menu in place of the build bar.
  unit->Selected();
  if (m_selectUnit) m_selectUnit->UnSelected();
  m_selectUnit = unit;
  if (m_selectEffect) m_selectEffect->SetUnit(unit);
  SoundArchive::GetInstance()->PlaySFX(kSelectSound);
  return true;
}

void MapLayerHelper::WaitShipMovePos(const kv::Vec2& p) {
  Vehicle* ship = m_selectUnit;
  if (!IsInTouchableArea(p) && !ship->IsBase()) {
    AddRefusalMarker(p);
    return;
  }
  if (!ship->IsBase()) ship->MoveTo(TileCoordFromPosition(p), false);
  DropSelection();
}

void MapLayerHelper::WaitTouchNewShipPosition(const kv::Vec2& p) {
  const int shipId = m_placingShipId;
  const PurchaseOutcome outcome = BuyShip(shipId, p);
  // A refusal with a marker (the place) keeps the ship waiting for another tap.
  if (outcome == PurchaseOutcome::kArea || outcome == PurchaseOutcome::kLand ||
      outcome == PurchaseOutcome::kPath)
    return;
  m_placing = false;
  m_placingShipId = -1;
  if (!m_buyMenu) return;
  m_buyMenu->ResetButton();
  if (outcome == PurchaseOutcome::kBought) m_buyMenu->SetFreeze(shipId);
}

Battleship* MapLayerHelper::AimingShip(int launcherIndex) const {
  for (Vehicle* unit : m_myForce) {
    if (!unit->IsSelected()) continue;
    auto* ship = dynamic_cast<Battleship*>(unit);
    return ship && ship->GetLauncher(launcherIndex) ? ship : nullptr;
  }
  return nullptr;
}

void MapLayerHelper::WaitTouchLocalTarget(const kv::Vec2& p) {
  UIUnitMenu* menu = UIUnitMenu::GetMenu(this);
  if (!menu) return;
  const int index = menu->GetLauncherIndex();
  // The ship can be gone (or let go) between the press and the tap: nothing to fire with.
  Battleship* ship = AimingShip(index);
  if (!ship) {
    menu->ResetButtonStatus();
    return;
  }
  const int type = ship->GetLauncher(index)->GetType();
  if (LaunchNeedsOpenWater(type) && GetTile(TileCoordFromPosition(p)) != 0) {
    AddRefusalMarker(p);
    return;
  }
  if (ShowsAimMarker(type)) {
    if (AimEffectGenerator* marker = AimEffectGenerator::create(m_waterEffectBatch, kAimValue)) {
      marker->setPosition(p);
      AddToMainNode(marker, kRefusalZ);
    }
  }
  // Until the launch empties the magazine the weapon stays armed for the next tap.
  if (LaunchAt(*ship, index, p, nullptr)) menu->ResetButtonStatus();
}

void MapLayerHelper::WaitSelectTarget(const kv::Vec2& p) {
  UIUnitMenu* menu = UIUnitMenu::GetMenu(this);
  if (!menu) return;
  const int index = menu->GetLauncherIndex();
  Battleship* ship = AimingShip(index);
  if (!ship) {
    menu->ResetButtonStatus();
    return;
  }
  Vehicle* enemy = CheckTouchEnemyShip(p);
  if (!enemy) {
    AddRefusalMarker(p);
    return;
  }
  if (ship->LaunchTackingMissile(enemy, index)) menu->ResetButtonStatus();
}

void MapLayerHelper::AddRefusalMarker(const kv::Vec2& p) {
  if (TouchDisableEffect* effect = TouchDisableEffect::create(p)) AddToMainNode(effect, kRefusalZ);
}

void MapLayerHelper::BuyUnitMenuCB(kv::Ref* button) {
  auto* chosen = dynamic_cast<kv::Node*>(button);
  if (!chosen) {
    m_placing = false;
    m_placingShipId = -1;
    return;
  }
  if (chosen->getTag() < 0) return;
  m_placing = true;
  m_placingShipId = chosen->getTag();
  for (Vehicle* unit : m_myForce) {
    if (unit->IsSelected()) {
      unit->UnSelected();
      break;
    }
  }
  m_selectUnit = nullptr;
  if (m_selectEffect) m_selectEffect->SetUnit(nullptr);
  ChangeToInterMenu(0);
}

void MapLayerHelper::ResetSelectUnit(Vehicle* unit) {
  if (unit && unit == m_selectUnit) {
    m_selectUnit = nullptr;
    if (m_selectEffect) m_selectEffect->SetUnit(nullptr);
    return;
  }
  if (m_selectEffect) m_selectEffect->CheckResetWhenUnitDead(unit);
}

void MapLayerHelper::SetSelectEffWeaponReady(bool ready) {
  if (m_selectEffect) m_selectEffect->SetWeaponReady(ready);
}
