/*
 * Supplies inert bodies for the battle effects: each create returns nullptr and each onEnter only
 * forwards to its engine base class. Callers must therefore accept a null effect, as
 * BatteryManager::AddFireEffect does by returning before it touches the flash. AimEffects.cpp and
 * AwardEffect.cpp define some of the same members, and a program may hold only one definition of
 * each, so these bodies and those cannot be linked together.
 */
#include "Units/BattleEffects.h"

ExplodeEffectNode* ExplodeEffectNode::create(const kv::Vec2&, const std::string&, bool) {
  return nullptr;
}
void ExplodeEffectNode::onEnter() { kv::Sprite::onEnter(); }
SmokeEffectNode* SmokeEffectNode::create(const kv::Vec2&) { return nullptr; }
SmokeEffectNode* SmokeEffectNode::create(const kv::Vec2&, const std::string&) { return nullptr; }
void SmokeEffectNode::onEnter() { kv::Sprite::onEnter(); }
FireEffectNode* FireEffectNode::create(const kv::Vec2&, const std::string&) { return nullptr; }
void FireEffectNode::onEnter() { kv::Sprite::onEnter(); }
WaveEffectNode* WaveEffectNode::create(const kv::Vec2&) { return nullptr; }
void WaveEffectNode::onEnter() { kv::Sprite::onEnter(); }
BangEffectNode* BangEffectNode::create(const kv::Vec2&) { return nullptr; }
void BangEffectNode::onEnter() { kv::Sprite::onEnter(); }
TouchEffect* TouchEffect::create(const kv::Vec2&) { return nullptr; }
void TouchEffect::onEnter() { kv::Sprite::onEnter(); }
TouchDisableEffect* TouchDisableEffect::create(const kv::Vec2&) { return nullptr; }
void TouchDisableEffect::onEnter() { kv::Node::onEnter(); }
AwardEffect* AwardEffect::create(int, const kv::Vec2&, int, float) { return nullptr; }
void AwardEffect::onEnter() { kv::Node::onEnter(); }
// Leaves the opacity of the digits alone, so it needs neither the icon nor the digits to exist.
void AwardEffect::update(float) {}
AimEffectGenerator* AimEffectGenerator::create(kv::Node*, int) { return nullptr; }
void AimEffectGenerator::onEnter() { kv::Node::onEnter(); }
AimEffectNode* AimEffectNode::create(const kv::Vec2&) { return nullptr; }
void AimEffectNode::onEnter() { kv::Sprite::onEnter(); }
