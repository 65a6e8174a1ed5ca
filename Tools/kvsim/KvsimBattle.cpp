/*
 * Starts a battle through GameScene and reads back its stored result; the old result is cleared
 * before the scene is made, so none carries over.
 */
#include "KvsimBattle.h"

#include "Battle/GameScene.h"

namespace kvsim {

kv::Scene* CreateBattleScene(int stage, int hardLevel, bool freeMode) {
  GameScene::ClearBattleResult();
  return GameScene::scene(stage, hardLevel, freeMode);
}

std::optional<StoredResult> GetStoredResult() {
  const std::optional<BattleResult>& result = GameScene::GetBattleResult();
  if (!result) return std::nullopt;
  return StoredResult{result->win, result->value};
}

}  // namespace kvsim
