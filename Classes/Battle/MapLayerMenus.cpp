// The battle's menus and camera as the map layer holds them: the build bar, the command menu of
// the selected ship, the camera manager and the selection marker, and what a unit's death does to
// them.

#include "Battle/CameraManager.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Vehicle.h"

namespace {

constexpr int kBuildBarZ = 50;

}  // namespace

void MapLayerHelper::AddBuildBar() {
  m_buyMenu = UIBuyUnitMenu::create(this);
  if (!m_buyMenu) return;
  m_buyMenu->SetCallBackFunc(this, menu_selector(MapLayerHelper::BuyUnitMenuCB));
  m_buyMenu->setPosition(0, 0);
  if (m_scriptMode) m_buyMenu->setVisible(false);
  addChild(m_buyMenu, kBuildBarZ);
}

void MapLayerHelper::AddCameraAndMarker() {
  m_camera = CameraManager::create();
  m_camera->SetManager(this, m_mapNode);
  addChild(m_camera);
  m_selectEffect = ShipSelectEffect::create(m_mapNode);
  if (m_selectEffect) m_mapNode->addChild(m_selectEffect);
}

void MapLayerHelper::RefreshBuildBar() {
  if (m_buyMenu) m_buyMenu->RefreshButtonEnable(nullptr);
}

void MapLayerHelper::OnUnitDeadInput(Vehicle* unit) {
  ResetSelectUnit(unit);
  UIUnitMenu* menu = UIUnitMenu::GetMenu(this);
  if (menu && menu->GetUnit() == unit) ChangeToInterMenu(0);
  // Whatever the mode: the camera must not go on reading a unit that is about to go.
  if (m_camera) m_camera->ReceiveMsgFollowTargetReset(unit);
}

void MapLayerHelper::UpdateMenuSpaceRect() {
  if (UIUnitMenu* menu = UIUnitMenu::GetMenu(this))
    m_menuSpaceRect = menu->GetSpaceRect();
  else if (m_buyMenu)
    m_menuSpaceRect = m_buyMenu->GetSpaceRect();
}

void MapLayerHelper::ChangeToInterMenu(int which) {
  if (which == 1) {
    if (m_buyMenu) m_buyMenu->Hide();
    return;
  }
  if (!UIUnitMenu::GetMenu(this)) return;
  UIUnitMenu::HideMenu(this);
  if (m_buyMenu) m_buyMenu->Show();
}

void MapLayerHelper::ShowUnitMenu(Vehicle* unit, kv::SEL_MenuHandler callback) {
  UIUnitMenu::ShowMenu(this, unit, callback);
}

int MapLayerHelper::GetUnitMenuStatus() const {
  const UIUnitMenu* menu = UIUnitMenu::GetMenu(this);
  return menu ? menu->GetStatus() : UIUnitMenu::kIdle;
}

void MapLayerHelper::SetUnitMenuStatus(int status) {
  if (UIUnitMenu* menu = UIUnitMenu::GetMenu(this)) menu->SetStatus(status);
}
