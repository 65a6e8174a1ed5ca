#pragma once
// The battle scene's top layer: it creates the battle map layer (MapLayerHelper), replaces it on a
// restart, and stores the result when the battle ends.
//
// scene(stage, hardLevel, freeMode) gives a scene holding one GameScene at the visible origin,
// tagged kTag. Entering it loads the portrait atlas ("head.plist"), stops the music and adds a
// fresh map layer set up with the three values (SetHardLevel, the stage id, the free-mode flag).
// A stage's opening script is not played outside free mode yet: the log says so
// ("battle: script <name> not played") and the battle starts at once. Leaving drops the portrait
// atlas. Scene changes to or from a battle use no overlapping transition, so there is never more
// than one battle layer in a scene.
//
// The result: the map layer calls GameResultShow when its battle ends (its result handler); it
// pauses the map and stores what the battle came to, with the ships the victory unlocked,
// process-wide, so kvsim and the tests read it after the scene has gone. A new battle of a
// GameScene clears it.

#include <optional>
#include <vector>

#include "Base/Ref.h"
#include "Core/Layer.h"

namespace kv {
class Scene;
}
class MapLayerHelper;

// What a battle came to, as its result showed it.
struct BattleResult {
  bool win = false;
  int value = 0;
  int stage = 0;
  int hardLevel = 1;
  std::vector<int> unlockedShips;  // ship ids the victory unlocked, in unlock order
};

class GameScene : public kv::Layer {
 public:
  static constexpr int kTag = 100000;

  static kv::Scene* scene(int stage, int hardLevel, bool freeMode);
  static GameScene* create(int stage, int hardLevel, bool freeMode);

  ~GameScene() override;
  using kv::Layer::init;
  bool init(int stage, int hardLevel, bool freeMode);
  void onEnter() override;
  void onExit() override;

  // Starts the battle anew: the current map layer leaves (cleaned up) and is forgotten, and a
  // fresh one with the same stage, hard level and free-mode flag takes its place.
  void GameRestart();
  // The map layer's screenshot (MapLayerHelper::ScreenShot), for sharing.
  void SocialShare();
  // Pauses the map and stores the result with the stage, the hard level and the ships the map
  // layer says the victory unlocked; traces "battle: result win=1 value=17".
  void GameResultShow(bool win, int value);

  MapLayerHelper* GetMapLayer() const { return m_mapLayer.get(); }
  int GetStageID() const { return m_stageId; }
  int GetHardLevel() const { return m_hardLevel; }
  bool IsFreeMode() const { return m_freeMode; }

  // The last stored result, or none since the current battle began.
  static const std::optional<BattleResult>& GetBattleResult();
  static void ClearBattleResult();

 private:
  void AddMapLayer();

  int m_stageId = 0;
  int m_hardLevel = 1;
  bool m_freeMode = false;
  bool m_built = false;
  kv::RefPtr<MapLayerHelper> m_mapLayer;  // the battle's layer, a child while it runs
};
