#pragma once
// The battle scene as the game starts it, and the result it stores, behind two calls, so the rest
// of kvsim does not depend on how the scene shell names them.

#include <optional>

namespace kv {
class Scene;
}

namespace kvsim {

// The scene GameScene::scene(stage, hardLevel, freeMode) makes; nullptr when none could be made.
kv::Scene* CreateBattleScene(int stage, int hardLevel, bool freeMode);

struct StoredResult {
  bool win = false;
  int value = 0;
};

// The result the battle stored at its end, if it has.
std::optional<StoredResult> GetStoredResult();

}  // namespace kvsim
