// The battle economy: coins, experience and its cap, the oil timer and the oil fields, the info
// board, and the layer's small operations (touch blocker, shake, play view).

#include "Battle/MapLayerHelper.h"

int MapLayerHelper::GetStageCoins() const { return m_stageCoins; }
int MapLayerHelper::GrantKillExperience(int, const kv::Vec2&) { return 0; }
void MapLayerHelper::AddCoinEffect(int, const kv::Vec2&, float) {}
void MapLayerHelper::AddExpEffect(int, const kv::Vec2&, float) {}
void MapLayerHelper::MapOilUpdate(float) {}
bool MapLayerHelper::IsInOilField(const kv::Vec2&) const { return false; }
void MapLayerHelper::RefreshLabel() {}
void MapLayerHelper::RefreshCoinLable(kv::Ref*) {}
void MapLayerHelper::RefreshExpLable(kv::Ref*) {}
void MapLayerHelper::RefreshLabelShipNum() {}
void MapLayerHelper::CreateOilFields() {}
void MapLayerHelper::InitEconomy() {}
void MapLayerHelper::InitLabel() {}
void MapLayerHelper::VoidTouch(bool) {}
void MapLayerHelper::MapShake(float, float, float) {}
void MapLayerHelper::ShowPlayView(bool) {}
