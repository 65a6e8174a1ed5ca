#include "KvsimBattle.h"

#include "Battle/MapLayerHelper.h"
#include "Core/Scene.h"

namespace kvsim {

// Until the scene shell exists: a scene holding the battle layer, set up as the shell sets it up.
kv::Scene* CreateBattleScene(int stage, int hardLevel, bool freeMode) {
  kv::Scene* scene = kv::Scene::create();
  MapLayerHelper* layer = scene ? MapLayerHelper::GetInstance() : nullptr;
  if (!layer) return nullptr;
  layer->SetHardLevel(stage, hardLevel);
  layer->SetStageID(stage);
  layer->SetFreeMode(freeMode);
  scene->addChild(layer);
  return scene;
}

std::optional<StoredResult> GetStoredResult() { return std::nullopt; }

}  // namespace kvsim
