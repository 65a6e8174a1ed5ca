// Buying a ship during the battle, the ships that may be bought, and their cool-downs.

#include "Battle/MapLayerHelper.h"

PurchaseOutcome MapLayerHelper::BuyShip(int, const kv::Vec2&) { return PurchaseOutcome::kCost; }
std::vector<BuyableShip> MapLayerHelper::GetBuyableShips() const { return {}; }
float MapLayerHelper::GetShipCoolDown(int) const { return 0; }
void MapLayerHelper::CoolDownUpdate(float) {}
