#include "Units/Battleship.h"

Battleship* Battleship::create(int typeId) {
  auto* ship = new Battleship(typeId);
  if (!ship->init()) {
    delete ship;
    return nullptr;
  }
  ship->autorelease();
  return ship;
}

Battleship::Battleship(int typeId) : m_typeId(typeId) {}
Battleship::~Battleship() = default;

void Battleship::SetUnitDataFromList(const _SHIP_DATA&, bool) {}
void Battleship::SetUnitDataFromSave(const _SHIP_DATA&, bool) {}
bool Battleship::MoveTo(const kv::Vec2&, bool) { return false; }
void Battleship::MoveTo(const std::vector<kv::Vec2>& route, bool) { m_path = route; }
void Battleship::Selected() {}
void Battleship::UnSelected() {}
void Battleship::Damage(int, kv::Node*, bool) {}
void Battleship::SetDead() { Vehicle::SetDead(); }
kv::Rect Battleship::Rect() const { return kv::Rect(getPosition().x, getPosition().y, 0, 0); }
void Battleship::SetRotation(float degrees) { Vehicle::SetRotation(degrees); }
void Battleship::ChangeSpeedTo(float, float) {}
void Battleship::ResetSpeed() {}
void Battleship::AddAcePoint(int) {}
void Battleship::ShowHighlight(bool) {}
void Battleship::ShowStateIcon(bool) {}
std::string Battleship::GetImageName() const { return GetShipImageName(m_typeId); }
void Battleship::SetEnableShipTransparency(bool, float, float) {}
std::string Battleship::GetShipImageName(int) { return ""; }
std::string Battleship::GetShipPaintingImageName(int) { return ""; }
void Battleship::RunDestroyAnim(kv::Node*) {}
int Battleship::WreckBurstCount(const kv::Size&) { return 2; }
void Battleship::onEnter() { Vehicle::onEnter(); }
void Battleship::onExit() { Vehicle::onExit(); }
void Battleship::update(float) {}
