#pragma once
// The battle scene's top layer: it creates the battle map layer (MapLayerHelper), replaces it on a
// restart, carries the pause button and opens the pause menu, and shows the result dialog when
// the battle ends.
//
// scene(stage, hardLevel, freeMode) gives a scene holding one GameScene at the visible origin,
// tagged kTag. Entering it loads the portrait atlas ("head.plist"), stops the music, adds the
// pause button (top-left corner, in a menu at z 1) and a fresh map layer set up with the three
// values (SetHardLevel, the stage id, the free-mode flag). Outside free mode a stage's opening
// script plays first (ToCinemaShow(false, name)), and its skip button or its end leaves it into the
// battle. Leaving drops the portrait atlas. Scene changes to or from a battle use no
// overlapping transition, so there is never more than one battle layer in a scene.
//
// The pause button opens the pause menu (UIPauseMenu, tag kPauseMenuTag at z kPauseMenuZ) during
// a battle; while the scene shows a script it is the skip button: to the round map (the round the
// campaign was last on) when the script returns there, else into the battle.
//
// The result: the map layer calls GameResultShow when its battle ends (its result handler); it
// pauses the map, stores what the battle came to, with the ships the victory unlocked,
// process-wide (kvsim and the tests read it after the scene has gone), and adds the result dialog
// (UIResultMenu at z kResultMenuZ), which waits for a press. A new battle of a GameScene clears
// the stored result.
//
// The round argument (-1 until set) is the round the round map opens on when a closing script
// ends the battle (CinemaToWorldmap); the result dialog sets it to the stage.

#include <optional>
#include <string>
#include <vector>

#include "Base/Ref.h"
#include "Base/Selectors.h"
#include "Core/Layer.h"

namespace kv {
class MenuItemSprite;
class Scene;
class Sprite;
}  // namespace kv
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
  static constexpr int kPauseButtonTag = 1;
  static constexpr int kPauseMenuTag = 199;
  static constexpr int kPauseMenuZ = 132;
  static constexpr int kResultMenuZ = 129;

  static kv::Scene* scene(int stage, int hardLevel, bool freeMode);
  static GameScene* create(int stage, int hardLevel, bool freeMode);

  ~GameScene() override;
  using kv::Layer::init;
  bool init(int stage, int hardLevel, bool freeMode);
  void onEnter() override;
  void onExit() override;

  // Starts the battle anew: the current map layer leaves (cleaned up) and is forgotten, and a
  // fresh one with the same stage, hard level and free-mode flag takes its place; the scene no
  // longer shows a script and the button shows the pause icon again.
  void GameRestart();
  // The map layer's screenshot (MapLayerHelper::ScreenShot), for sharing.
  void SocialShare();
  // Pauses the map, stores the result with the stage, the hard level and the ships the map layer
  // says the victory unlocked, and adds the result dialog; traces "battle: result win=1
  // value=17", then "result: victory 3" (the stars) or "result: defeat".
  void GameResultShow(bool win, int value);
  // Nothing while a pause menu is open; else pauses the map and adds the pause menu. A press of
  // the pause button (sender not null) also clicks.
  void OpenPauseMenu(kv::Ref* sender);
  // Hands the battle over to a script: a fresh map layer (same stage, hard level and mode) in
  // script mode with that script takes the current one's place, the scene shows a script and
  // the button becomes the skip button. returnToRoundMap: leaving the script goes to the round
  // map rather than into the battle.
  void ToCinemaShow(bool returnToRoundMap, const std::string& scriptName);
  // Leaves the script for the battle: GameRestart on the next scheduler step.
  void CinemaToBattle();
  // Leaves for the round map on the round argument, without the round map's save on entering.
  void CinemaToWorldmap();
  // Remembers the name and on the next scheduler step shows that script (ToCinemaShow with the
  // returns-to-round-map flag as it is).
  void JumpToScript(const std::string& scriptName);
  // Hides the pause (skip) button until the next battle starts (GameRestart shows it again).
  void SetSkipDisenable();
  // The map layer's script did not load. The battle scene says "script error!" (title "Error")
  // and returns true: the layer plays the stage's own map as a normal battle. false: the layer
  // shows the sea only (a scene that leaves, CinemaScene).
  virtual bool OnScriptLoadFailed();

  MapLayerHelper* GetMapLayer() const { return m_mapLayer.get(); }
  int GetStageID() const { return m_stageId; }
  int GetHardLevel() const { return m_hardLevel; }
  bool IsFreeMode() const { return m_freeMode; }
  bool IsShowingScript() const { return m_showingScript; }
  bool IsReturnToRoundMap() const { return m_returnToRoundMap; }
  void SetRoundArgument(int round) { m_roundArgument = round; }
  int GetRoundArgument() const { return m_roundArgument; }
  kv::MenuItemSprite* GetPauseButton() const { return m_pauseButton; }
  kv::Sprite* GetPauseIcon() const { return m_pauseIcon; }

  // The last stored result, or none since the current battle began.
  static const std::optional<BattleResult>& GetBattleResult();
  static void ClearBattleResult();

 protected:
  // The pause button in the top-left corner (tag kPauseButtonTag, in a menu at z 1) carrying the
  // icon, calling `callback` of this scene.
  void AddPauseButton(const char* iconFrame, kv::SEL_MenuHandler callback);
  // The portrait atlas the scripts' dialogue shows (leaving drops it again).
  static void LoadPortraitAtlas();
  static constexpr const char* kSkipIconFrame = "bat_skip.png";

 private:
  // A fresh map layer set up with the scene's values (in script mode when a script is named),
  // added; the stored result is cleared.
  void AddMapLayer(const std::string& scriptName);
  void PauseButtonCallback(kv::Ref* sender);
  void RestartFromScript(float elapsed);
  void ShowNextScript(float elapsed);
  // Shows that frame on the button when the atlas has it.
  void SetButtonIcon(const char* frame);
  // Removes the current map layer (cleaned up) and forgets it and the layer registry's pointer.
  void DropMapLayer();

  int m_stageId = 0;
  int m_hardLevel = 1;
  bool m_freeMode = false;
  bool m_built = false;
  bool m_showingScript = false;
  bool m_returnToRoundMap = false;
  int m_roundArgument = -1;
  std::string m_nextScript;                     // JumpToScript's name until the next step shows it
  kv::RefPtr<MapLayerHelper> m_mapLayer;        // the battle's layer, a child while it runs
  kv::MenuItemSprite* m_pauseButton = nullptr;  // a child of the button's menu
  kv::Sprite* m_pauseIcon = nullptr;            // a child of the button
};
