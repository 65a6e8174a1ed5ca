#include "KvsimBattle.h"

#include "Battle/MapLayerHelper.h"
#include "Core/Scene.h"

namespace kvsim {

namespace {

std::optional<StoredResult> g_result;

}  // namespace

// Until the scene shell exists: a scene holding the battle layer, set up as the shell sets it up,
// whose result pauses the map and is stored, as the shell's GameResultShow does.
kv::Scene* CreateBattleScene(int stage, int hardLevel, bool freeMode) {
  g_result.reset();
  kv::Scene* scene = kv::Scene::create();
  MapLayerHelper* layer = scene ? MapLayerHelper::GetInstance() : nullptr;
  if (!layer) return nullptr;
  layer->SetHardLevel(stage, hardLevel);
  layer->SetStageID(stage);
  layer->SetFreeMode(freeMode);
  layer->SetResultHandler([](bool win, int value) {
    if (MapLayerHelper* live = MapLayerHelper::Peek()) live->MapPause();
    g_result = StoredResult{win, value};
  });
  scene->addChild(layer);
  return scene;
}

std::optional<StoredResult> GetStoredResult() { return g_result; }

}  // namespace kvsim
