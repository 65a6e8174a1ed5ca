/*
 * Connects weapons and projectiles to the running battle: target lists, atlas sprites and effects.
 * The functions that need the battle layer ask MapLayerHelper::Peek() on each call and give up
 * when it returns null, so effects may be requested outside a battle. An effect node is added to
 * the layer only if its creation succeeded.
 */
#include "Units/WeaponSupport.h"

#include <cmath>

#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/Scheduler.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Units/BattleEffects.h"
#include "Units/SmokeDrift.h"
#include "Units/SmokePuffs.h"
#include "Units/WeaponParams.h"

namespace {

constexpr float kPi = 3.14159265358979f;

}  // namespace

const std::vector<Vehicle*>* OpposingForce(int side) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return nullptr;
  // A side other than kSidePlayer counts as the enemy's. The list's address is returned, not a
  // copy, so later changes to the force show through it.
  return side == kSidePlayer ? &layer->GetEnemyForce() : &layer->GetMyForce();
}

float EngineTimeScale() { return kv::Director::getInstance()->getScheduler()->getTimeScale(); }

kv::Sprite* WeaponSprite(const std::string& frame) {
  if (frame.empty() || !kv::SpriteFrameCache::getInstance()->spriteFrameByName(frame))
    return nullptr;
  return kv::Sprite::createWithSpriteFrameName(frame);
}

kv::Sprite* WeaponSprite(const std::string& frame, const std::string& fallback) {
  if (kv::Sprite* sprite = WeaponSprite(frame)) return sprite;
  return WeaponSprite(fallback);
}

void AddSmokePuff(const kv::Vec2& position) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  const char* picture = DrawSmokePicture();
  SmokePuffs* trail = SmokePuffs::In(layer->GetEffectBatch());
  // The shared trail is tried first; a separate node is made only when there is no trail or it
  // refuses the puff.
  if (trail && trail->Add(position, picture)) return;
  if (SmokeEffectNode* puff = SmokeEffectNode::create(position, picture)) layer->AddEffect(puff);
}

void AddWaterSplash(const kv::Vec2& position) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  if (WaveEffectNode* splash = WaveEffectNode::create(position)) layer->AddWaterEffect(splash);
}

bool AddExplosion(const kv::Vec2& position, const std::string& animation, bool big,
                  float waveRange) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return false;
  ExplodeEffectNode* explosion = ExplodeEffectNode::create(position, animation, big);
  if (!explosion) return false;
  explosion->SetWaveRange(waveRange);
  layer->AddEffect(explosion);
  return true;
}

void AddBlast(const kv::Vec2& position, float radius) {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) return;
  ExplodeEffectNode* blast = ExplodeEffectNode::create(position, "ship_explode", false);
  if (!blast) return;
  const float width = blast->getContentSize().width;
  // A picture 128 wide with radius 96 gets scale 2 * 96 / 128 = 1.5. A zero width would divide by
  // zero, so the scale is then left alone.
  if (width > 0) blast->setScale(2 * radius / width);
  layer->AddEffect(blast);
}

float RotationForMotion(const kv::Vec2& delta) {
  // Motion down (0, -1) has angle -90 and gives 0; motion right (1, 0) has angle 0 and gives -90.
  return -(std::atan2(delta.y, delta.x) * 180.0f / kPi + 90.0f);
}
