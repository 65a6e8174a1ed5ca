/*
 * Holds a script's explosion or smoke back until its delay has passed, then places it on the
 * battle map. Both spawners take the same path: create stores the settings, onEnter hands over to
 * StartOrSchedule, and AddEffect runs directly or from the timer and ends by removing the spawner.
 * Nothing starts until the node enters the scene.
 */
#include "Script/ScriptEffectSpawners.h"

#include "Battle/MapLayerHelper.h"
#include "Sprites/ParticleSystem.h"
#include "Sprites/TextureCache.h"
#include "Units/BattleEffects.h"

namespace {

constexpr float kSmokeScale = 0.25f;
constexpr int kSmokeZ = 1;

// Starts `spawner`'s effect now or after its delay; true when it has to start now.
template <class Spawner>
void StartOrSchedule(Spawner* spawner, int delayFrames, bool& started) {
  // onEnter runs again if the node is put back into a scene; the flag keeps that from starting a
  // second effect or timer.
  if (started) return;
  started = true;
  // A delay of 90 frames becomes 1.5 seconds; 0 or a negative one calls AddEffect before onEnter
  // returns.
  if (delayFrames < 1)
    spawner->AddEffect(0);
  else
    spawner->scheduleOnce(static_cast<kv::SEL_SCHEDULE>(&Spawner::AddEffect),
                          float(delayFrames) / 60.0f);
}

}  // namespace

Script_AddExplode* Script_AddExplode::create(const kv::Vec2& tile, int delayFrames,
                                             MapLayerHelper* host, int kind) {
  auto* node = kv::createAutoreleased<Script_AddExplode>();
  if (!node) return nullptr;
  node->m_tile = tile;
  node->m_delayFrames = delayFrames;
  node->m_host = host;
  node->m_kind = kind;
  return node;
}

void Script_AddExplode::onEnter() {
  kv::Node::onEnter();
  StartOrSchedule(this, m_delayFrames, m_started);
}

void Script_AddExplode::AddEffect(float) {
  if (m_host) {
    const char* name = m_kind == 1 ? "explode_small" : "ship_explode";
    if (ExplodeEffectNode* effect =
            ExplodeEffectNode::create(m_host->TilePositionFromCood(m_tile), name, false))
      m_host->AddEffect(effect);
  }
  // Done even when no effect could be made, so no spent spawner stays behind, and done last
  // because it may free this node.
  removeFromParentAndCleanup(true);
}

Script_AddSmoke* Script_AddSmoke::create(const kv::Vec2& tile, int delayFrames,
                                         MapLayerHelper* host, int rotation) {
  auto* node = kv::createAutoreleased<Script_AddSmoke>();
  if (!node) return nullptr;
  node->m_tile = tile;
  node->m_delayFrames = delayFrames;
  node->m_host = host;
  node->m_rotation = rotation;
  return node;
}

void Script_AddSmoke::onEnter() {
  kv::Node::onEnter();
  StartOrSchedule(this, m_delayFrames, m_started);
}

void Script_AddSmoke::AddEffect(float) {
  if (m_host && m_host->GetMapNode()) {
    if (kv::ParticleSmoke* smoke = kv::ParticleSmoke::create()) {
      smoke->setScale(kSmokeScale);
      // If the picture cannot be loaded, the smoke keeps the texture it was created with.
      if (kv::Texture2D* fire = kv::TextureCache::getInstance()->addImage("fire.png"))
        smoke->setTexture(fire);
      smoke->setPosition(m_host->TilePositionFromCood(m_tile));
      smoke->setRotation(float(m_rotation));
      smoke->setPositionType(kv::ParticlePositionType::Relative);
      m_host->AddToMainNode(smoke, kSmokeZ);
    }
  }
  removeFromParentAndCleanup(true);
}
