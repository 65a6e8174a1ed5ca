#pragma once
// The battle map layer: the one live battle. It loads the stage's tile map and builds the
// battle's records from it (walk grid, base tile, oil fields, launch tiles, enemy routes, fire
// points, air-drop points, map effects), builds the animated sea around the map, and hosts the
// whole battle: the director's state machine, the two force lists, the economy, the info board,
// the wave button, air drops and crates, and the purchase of ships.
//
// One class in several source files: MapLayerHelper.cpp (lifetime, the map and its records,
// entering and leaving, batches, pause, camera clamp), MapLayerSea.cpp (sea, clouds, smoke),
// MapLayerScreen.cpp (screenshot, a map that cannot be played), MapLayerDirector.cpp (state
// machine and waves), MapLayerRegistry.cpp (the unit adders and the start of a battle),
// MapLayerEconomy.cpp (coins, experience, info board, oil), MapLayerAirDrop.cpp (air drops and
// crates), MapLayerPurchase.cpp (buying ships and their cool-downs), MapLayerMarkers.cpp (the
// wave button and the off-screen markers), MapLayerRoutes.cpp (the routes units ask for),
// MapLayerWeapons.cpp (the all-missiles order), MapLayerInput.cpp (touches, drag, glide, pinch
// and zoom, the keys), MapLayerTaps.cpp (what a tap does: selection, orders, placing, the hit
// test), MapLayerMenus.cpp (the build bar, the command menu, the camera manager and the
// selection marker), MapLayerScript.cpp (script mode: the script manager, the letterbox, the
// assistant box, the first wave-call tip and the scene's script exits).
//
// Lifetime: a process-wide singleton while a battle lives. Only the scene shells create it
// (GetInstance); everything else reaches it through Peek(), which never creates one, so a late
// callback after the battle left finds none. Leaving the scene forgets the pointer only when it
// still points to this layer, so a new layer made before the old one left stays registered.
//
// Coordinates: a tile is (column, row), row 0 at the top, carried as whole-numbered floats; a map
// position is in map points, origin at the bottom left.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Base/Selectors.h"
#include "Battle/BattleTypes.h"
#include "Core/Layer.h"

struct _SHIP_DATA;
class AirPackage;
class OilField;
class EnemyEntranceWarnningSprite;
class Vehicle;
class Battleship;
class CameraManager;
class ShipSelectEffect;
class UIBuyUnitMenu;
class ScriptManager;
namespace kv {
class LabelTTF;
class Menu;
class MenuItem;
class ProgressTimer;
class Sprite;
class SpriteBatchNode;
class TMXTiledMap;
class Image;
class Touch;
}  // namespace kv

// The battle states.
enum BattleState {
  kBattleWaiting = 0,   // waiting for the next wave
  kBattleSpawning = 1,  // spawning the current wave
  kBattleWaveOver = 2,
  kBattleVictory = 3,  // victory countdown
  kBattleDefeat = 4,   // defeat countdown
  kBattleScript = 5,   // script mode: no battle logic
};

// What buying a ship came to.
enum class PurchaseOutcome { kBought, kLimit, kCooling, kArea, kLand, kCost, kPath };
const char* PurchaseOutcomeName(PurchaseOutcome outcome);

// A ship's freeze value is in frames at this rate: its purchase cool-down lasts freeze ÷ 60 s.
inline constexpr float kFreezeFramesPerSecond = 60;

// A ship the player may buy in this battle, in the order of the saved selection.
struct BuyableShip {
  int shipId = 0;
  int cost = 0;
  float coolDownSeconds = 0;  // the ship's freeze value in seconds
};

using UnitList = std::vector<Vehicle*>;  // newest first

// The player actions a script can wait for: the type of its control request.
enum class ScriptRequest {
  kNone = 0,
  kBuyButton = 1,      // press the build bar's button whose tag is the target id
  kNearTile = 2,       // tap within 2 tiles of the target tile
  kSelectShip = 3,     // select the own ship whose unit id is the target id
  kCommandButton = 4,  // press the command menu's button whose tag is the target id
};

class MapLayerHelper : public kv::Layer {
 public:
  // --- Lifetime ---
  // The live layer, creating it (not yet in a scene) when there is none. Scene shells only.
  static MapLayerHelper* GetInstance();
  // The live layer or nullptr; never creates one.
  static MapLayerHelper* Peek();
  static bool IsInGameScene();
  // Forgets the pointer; the caller has removed the layer from the scene already.
  static void PurgeInstance();

  // A line for every battle event (waves, spawns, deaths, purchases, air drops, crates,
  // assistant messages, results): kind and its key=value fields. Process-wide, so it outlives
  // restarts; kvsim and the host's trace print it. Empty by default.
  using EventListener = std::function<void(const std::string& kind, const std::string& fields)>;
  static void SetEventListener(EventListener listener);
  // Whether one is set: a frequent event (a launcher's shot) builds its text only then.
  static bool HasEventListener();
  void ReportEvent(const std::string& kind, const std::string& fields) const;

  // --- Set-up (before entering) ---
  void SetHardLevel(int stage, int hardLevel);
  void SetStageID(int stage) { m_stageId = stage; }
  void SetFreeMode(bool on) { m_freeMode = on; }
  void SetScriptMode(bool on, const std::string& scriptName);
  // Loads the tile map and builds every record; false (with a log line) for a map the battle
  // cannot play: missing, refused by the path rule, without "layer1", or past the size cap.
  bool SetMapData(int stage, bool scriptMode, const std::string& tmxName);

  void onEnter() override;
  void onExit() override;

  // --- Map ---
  int GetStageID() const { return m_stageId; }
  int GetHardLevel() const { return m_hardLevel; }
  bool IsFreeMode() const { return m_freeMode; }
  bool IsScriptMode() const { return m_scriptMode; }
  // The script this layer plays, while it has one (script mode only); the battle input consults
  // its control request.
  ScriptManager* GetScriptManager() const { return m_scriptManager; }
  bool IsTutorialShips() const { return m_tutorialShips; }
  kv::TMXTiledMap* GetMapNode() const { return m_mapNode; }
  kv::Size GetTileSize() const { return m_tileSize; }
  kv::Size GetMapTileCount() const { return kv::Size(float(m_columns), float(m_rows)); }
  kv::Size GetMapSizeInPoints() const { return m_mapSize; }
  const std::vector<int>& GetWalkGrid() const { return m_walkGrid; }
  kv::Vec2 GetBaseTile() const { return m_baseTile; }
  const std::vector<kv::Vec2>& GetOilTiles() const { return m_oilTiles; }
  const std::vector<kv::Vec2>& GetLaunchTiles() const { return m_launchTiles; }
  const std::vector<EvilPath>& GetEvilPaths() const { return m_routes; }
  const std::vector<MapEffectNode>& GetMapEffects() const { return m_mapEffects; }
  const std::vector<MapEffectNode>& GetEntranceEffects() const { return m_entranceEffects; }
  const std::vector<kv::Vec2>& GetAirDropPoints() const { return m_airDropPoints; }
  const std::string& GetSeaMapName() const { return m_seaMapName; }
  const std::string& GetForegroundImage() const { return m_foregroundImage; }
  const std::string& GetShaderName() const { return m_shaderName; }

  kv::Vec2 TilePositionFromCood(const kv::Vec2& tile) const;
  kv::Vec2 TileCoordFromPosition(const kv::Vec2& position) const;
  // 1 blocked, 0 open; 1 on column 0, row 0 and past the map.
  int GetTile(const kv::Vec2& tile) const;
  bool IsOutOfMap(const kv::Vec2& position) const;
  bool IsInTouchableArea(const kv::Vec2& position) const;
  // The route with that id, the first route for an unknown id, nullptr when there are none.
  const EvilPath* GetEvilPathByID(int id) const;
  const FirePointGroup* GetFirePointGroup(int id) const;
  // A route over the walk grid from one tile toward another, compressed, first step after the
  // start to the stop (FindPath8Dir on the shared path finder: an unreachable goal gives the
  // route to the nearest point the search got to). False, with `route` untouched, when the
  // search is refused or never leaves the start (the goal is the start tile).
  bool FindRoute(const kv::Vec2& fromTile, const kv::Vec2& toTile,
                 std::vector<kv::Vec2>& route) const;

  // --- Batches: every sprite of the battle atlas draws in one of four calls ---
  void AddToMainNode(kv::Node* node, int z);
  void AddEffect(kv::Node* node, int z = 0);
  void AddWaterEffect(kv::Node* node);
  void AddUnderWaterEffect(kv::Node* node);
  void AddUIElement(kv::Node* node, int z = 0);
  kv::SpriteBatchNode* GetEffectBatch() const { return m_effectBatch; }
  kv::SpriteBatchNode* GetWaterEffectBatch() const { return m_waterEffectBatch; }
  kv::SpriteBatchNode* GetUnderWaterEffectBatch() const { return m_underWaterEffectBatch; }
  kv::SpriteBatchNode* GetUIBatch() const { return m_uiBatch; }

  // Pauses (resumes) the timers and actions of the layer and everything below it; sound
  // effects keep playing.
  void MapPause();
  void MapResume();
  bool IsMapPaused() const { return m_paused; }
  // The map node alone drawn at the window's size, saved as "screenshot.jpg" in the writable
  // folder. The image is autoreleased (retain it to keep it); nullptr when it could not be drawn
  // or saved.
  kv::Image* ScreenShot();

  // --- Camera ---
  float GetMapScale() const;
  float GetStartZoom() const { return m_startZoom; }
  // Clamps a map node position to its scroll window; returns whether y was clamped.
  bool CheckMapPosValid(kv::Vec2& position) const;
  // The visible part of the map, in map points.
  kv::Rect GetVisibleRect() const;
  // Moves the map node so that the map position is at the window's centre, clamped.
  void CenterMapOn(const kv::Vec2& position);
  // The free strip of the open menu's bar (the command menu's when one is open, else the build
  // bar's), as the director's frame last set it.
  kv::Rect GetMenuSpaceRect() const { return m_menuSpaceRect; }

  // --- Director ---
  void update(float dt) override;
  void GenetatorUpdate(float dt);
  void StopGenerator();
  void onResetWhenUnitDead(kv::Ref* unit);
  void ShowGameResultMenu();
  // Who shows the result once the battle has ended: the battle scene sets it (it pauses the map
  // and stores win, value and GetUnlockedShips()). Without one the result is only reported.
  using ResultHandler = std::function<void(bool win, int value)>;
  void SetResultHandler(ResultHandler handler) { m_resultHandler = std::move(handler); }
  // The ship ids this victory unlocked, in the stage's order; empty until then.
  const std::vector<int>& GetUnlockedShips() const { return m_unlockedShips; }
  // The unit's death code reports each death here once it has paid its rewards: killerSerial is
  // the credited attacker's battle serial (0 for none), coins and exp what the kill paid.
  void OnUnitDeathReport(const Vehicle* unit, uint32_t killerSerial, int coins, int exp) const;
  int GetBattleState() const { return m_battleState; }
  int GetStateCounter() const { return m_stateCounter; }
  int GetWaveIndex() const { return m_waveIndex; }
  int GetWaveCount() const { return m_waveCount; }
  int GetWaveWaitTime() const { return m_waveWaitTime; }
  int GetSpawnIndex() const { return m_spawnIndex; }
  int GetWaveFrameCounter() const { return m_waveFrameCounter; }
  bool IsBattleOver() const { return m_battleOver; }

  // --- Registry ---
  Battleship* AddMyUnit(const kv::Vec2& tile, int shipId, bool useDefaults);
  Battleship* AddMyUnit(const kv::Vec2& tile, const _SHIP_DATA& record);
  Battleship* AddEnemyUnit(const kv::Vec2& tile, const _SHIP_DATA& record, bool preBuilt);
  // nullptr route: the record is skipped.
  Battleship* AddEnemyUnit(const EvilPath* route, const _SHIP_DATA& record, bool preBuilt);
  Battleship* AddNpcUnit(const kv::Vec2& tile, const _SHIP_DATA& record);
  Battleship* AddNpcUnit(const EvilPath* route, const _SHIP_DATA& record);
  void RemoveUnitFromList(bool mine, Vehicle* unit);
  const UnitList& GetMyForce() const { return m_myForce; }
  const UnitList& GetEnemyForce() const { return m_enemyForce; }
  // The enemy list first, then the player's; none for an id below 0.
  Vehicle* GetUnitByID(int id) const;
  // The unit with that battle serial in either list, or none.
  Vehicle* GetUnitBySerial(uint32_t serial) const;
  bool IsReachMaxShips() const;
  int GetMyShipNum() const;
  int GetMaxShips() const;

  // --- Economy ---
  float GetEnemyHpFactor() const { return m_enemyHpFactor; }
  float GetExpDropFactor() const { return m_expDropFactor; }
  int GetExpCap() const { return m_expCap; }
  int GetExpGained() const { return m_expGained; }
  int GetStageCoins() const;
  // Adds a destroyed enemy's experience within the battle's cap; returns what was added.
  int GrantKillExperience(int reward, const kv::Vec2& position);
  void AddCoinEffect(int amount, const kv::Vec2& position, float delay);
  void AddExpEffect(int amount, const kv::Vec2& position, float delay);
  void MapOilUpdate(float dt);
  bool IsInOilField(const kv::Vec2& position) const;
  void RefreshLabel();
  void RefreshCoinLable(kv::Ref* sender);
  void RefreshExpLable(kv::Ref* sender);
  void RefreshLabelShipNum();

  // --- Wave button ---
  void SetWaveWaitBtnHide(bool hide);
  void WaveWaitBtnCallback(kv::Ref* sender);
  void UpdateWaveWaitBtn();
  // The wave button's progress, 0 to 100.
  int GetWaveWaitProgress() const;

  // --- Air drops and crates ---
  // The drop: a drawn drop point, and a supply transport (z 8 on the map node) flown at it with
  // the next crate's contents.
  void AirPackageDrop();
  void AddPackage(AirPackage* crate);
  // The transport's release: a crate of these contents falling from `from` to `to` over 1.5 s,
  // in the crate list.
  void DropAirPackage(int coins, int exp, float coinChance, const kv::Vec2& from,
                      const kv::Vec2& to);
  void RemoveAirPackageFromList(AirPackage* crate);
  const std::vector<AirPackage*>& GetAirPackages() const { return m_airPackages; }
  // A tap at a map point: the first crate whose CheckTouched holds pays, leaves the crate list
  // with its marker and is removed from the map. False when no crate took the tap.
  bool TouchAirPackage(const kv::Vec2& mapPoint);
  int GetAirDropCoins() const { return m_airDropCoins; }
  int GetAirDropExp() const { return m_airDropExp; }
  float GetAirDropChance() const { return m_airDropChance; }
  float GetAirDropCharge() const { return m_airDropCharge; }

  // --- Purchase ---
  // Buys ship shipId and sends it from its launch tile to the tile under mapPoint.
  PurchaseOutcome BuyShip(int shipId, const kv::Vec2& mapPoint);
  // The ships the player may buy in this battle: the saved selection's ships that the save and
  // the catalogue hold, bases and ships that may not be used left out; with the tutorial ships
  // flag, the configuration's tutorial ships (the playing script's own list when there is a
  // script manager) in the catalogue (bases left out), owned or not, all at level 0 (their
  // purchase too).
  std::vector<BuyableShip> GetBuyableShips() const;
  // Seconds of cool-down left for a ship id (0 when none runs).
  float GetShipCoolDown(int shipId) const;
  const std::map<int, float>& GetShipCoolDowns() const { return m_coolDowns; }
  void CoolDownUpdate(float dt);

  // --- Other battle operations ---
  void VoidTouch(bool on);
  void MapShake(float duration, float strengthX, float strengthY);
  // The all-missiles order: each ship of the player's list, in order, fires at the enemies in turn
  // (ship k at enemy k mod their count, as they stood when the order came) through its
  // CommandLaunchMissile (nothing when there are no enemies); then the command menu's buttons
  // are let go.
  void AllMissileLaunch();
  void ShowPlayView(bool show);
  void SetIsUnitStateIconShow(int id, bool show);
  void SetIsUnitHighlight(int id, bool on);
  void AllUnitStateIconShowOff();
  void AllUnitUnhighlight();
  kv::Node* GetUIRoot() const { return m_uiRoot; }

  // --- Script mode (MapLayerScript.cpp) ---
  // Entering in script mode creates the script manager (a child at z 1000) and loads the script.
  // Loaded: the tutorial ships flag when its ship list is not empty, the map it names
  // ("mapTuto.tmx" when none), unless it says otherwise the letterbox (two black bars as wide as
  // the visible size and 50 high at z 500, the top one fading in over 2 s), hard multipliers 1,
  // battle state 5, touch off, zoom 1.0; once set up, the manager's ExcuteCmd. Not loaded: the
  // enclosing scene decides (GameScene::OnScriptLoadFailed): the battle scene says "script error!"
  // and plays the stage's own map as a normal battle; a cinema leaves, and the layer shows the sea
  // only (no units, touch, build bar or UI root).
  // The script's skip type, 0 without a script manager.
  int GetScriptSkipType() const;
  // The assistant box of a script or of a wave's assistant record: replaces the box this layer
  // made before (its own reference, whatever tag the box was given since), placed at ((visible
  // width − 1024) × 0.5 + 140, visible height − 3) at z 2 under the tag kAssistantBoxTag. The
  // callback runs once when its text has been typed out. nullptr when no box could be made.
  kv::Node* AddAssistantBox(int textId, bool stays, kv::Ref* target = nullptr,
                            kv::SEL_CallFunc callback = nullptr);
  kv::Node* GetAssistantBox() const { return m_assistantBox.get(); }
  // The enclosing scene's script exits (GameScene and CinemaScene); nothing outside one.
  void CinemaToBattle();
  void CinemaToWorldmap();
  void JumpToScript(const std::string& scriptName);
  void SetSkipDisenable();
  static constexpr int kAssistantBoxTag = 123456;
  static constexpr int kLetterboxTopTag = 100500;
  static constexpr int kLetterboxBottomTag = 100501;
  static constexpr int kWaveTipTag = 100502;

  // --- Input, camera and menus ---
  // Touches come one by one at priority −(the layer's z order); the layer claims and swallows
  // every one. They are on from entering outside script mode, with the back key (the platform's
  // tip dialog with text 4002; the menu key does nothing).
  //   One finger drags the map (clamped to its scroll window). A finger that never got more than
  //   10 points from where it came down on either axis taps where it lifts; one that did glides on
  //   when its last step was longer than 10 points: each frame the step shrinks to 0.7 of itself
  //   and the map moves 1.5 × it, for 2 s or until the next touch.
  //   Two fingers pinch: zoom = (their distance ÷ their distance when the second came down − 1)
  //   × 0.2 + the zoom then, within 1.0–1.2; both distances are on the screen, so the zoom does
  //   not feed back on itself. A third finger changes nothing, and a gesture of more than one
  //   finger never taps.
  //   During the victory and defeat countdowns fingers neither move the map nor tap.
  // A tap, at a map point, takes the first rule that applies: a landed crate pays; a bought ship
  // waiting for its place is placed (BuyShip; a refusal with a marker keeps it waiting, one
  // without leaves placing); the command menu's armed weapon aims (below); the player's ship under
  // the finger is selected (an uncontrolled friendly one only inspected, the one already selected
  // left alone); an enemy is inspected; with a ship selected, it is ordered there (a tap outside
  // the touchable area is refused with a marker and keeps the selection; a base is only
  // unselected); with none, the double-tap test: two such taps less than 400 ms apart toggle the
  // zoom between 1.0 and 1.2.
  // In script mode the script's control request rules the taps after the crates ("only the
  // double-tap test" means that test when no ship is selected, else nothing):
  //   a tap near a tile: a tap within 2 tiles (tapped tile to target tile) lands on the target
  //   tile's centre, resumes the script and goes on with orders allowed; a farther one gets only
  //   the double-tap test;
  //   a ship's selection: while placing or aiming, only the double-tap test; otherwise the tap goes
  //   on without move orders;
  //   a command button: only the double-tap test;
  //   anything else, or none: while placing or aiming, only the double-tap test; otherwise the tap
  //   goes on with orders allowed.
  // An own ship is selected in script mode only when the script waits for exactly that unit's id
  // (the script resumes first); a tap on any other own ship goes on to the later rules.
  // Aiming takes the first selected ship of the player's list and the
  // menu's chosen launcher (neither there: the menu lets its buttons go and nothing fires). Status
  // 1: LaunchAt the point, with an aim marker (AimEffectGenerator in the map node at z -1) for
  // every type but the laser, the submarine and the water-borne helicopter; those two over land are
  // refused with a TouchDisableEffect and no call. Status 2: a tracking missile at the enemy under
  // the point, a TouchDisableEffect when there is none. The menu lets go only when the launch
  // emptied the magazine, so a weapon of several shots takes as many taps.
  bool onTouchBegan(kv::Touch* touch) override;
  void onTouchMoved(kv::Touch* touch) override;
  void onTouchEnded(kv::Touch* touch) override;
  void onTouchCancelled(kv::Touch* touch) override;
  void registerWithTouchDispatcher() override;
  void keyBackClicked() override;
  void keyMenuClicked() override {}
  // Forgets every finger down and the gesture they made.
  void CleanTouch();
  size_t GetActiveTouchCount() const { return m_activeTouches.size(); }

  // The double tap's clock, in milliseconds; only differences are used. By default the director's
  // frame clock (Director::getFrameTimeMillis), so the same frames and inputs zoom the same way.
  // An empty function restores the default.
  using MillisecondClock = std::function<int64_t()>;
  void SetMillisecondClock(MillisecondClock clock) { m_clock = std::move(clock); }

  // Sets the map's scale and shifts the map by −(map size × (zoom − previous zoom) ÷ 2), clamped.
  void SetMapZoom(float zoom);
  // One frame of the zoom toggle: 0.01 toward the end the toggle heads for; the last step lands
  // on 1.0 or 1.2 exactly, turns the direction round and stops the toggle.
  void MapZoomSchedule(float dt);
  bool IsZoomToggleRunning() const { return m_zoomRunning; }
  // One frame of the glide.
  void DragTimer(float dt);
  bool IsGliding() const { return m_gliding; }

  // Whether the point (map points) lies in the unit's touch rectangle turned about its centre by
  // the unit's rotation (degrees clockwise).
  static bool IsPointInTouchRect(const Vehicle& unit, const kv::Vec2& mapPoint);
  // The first unit of the player's (the enemy) list, newest first, under the point; none.
  Vehicle* CheckTouchShip(const kv::Vec2& mapPoint) const;
  Vehicle* CheckTouchEnemyShip(const kv::Vec2& mapPoint) const;

  // The player's ship selected (its command menu open), or none.
  Vehicle* GetSelectUnit() const { return m_selectUnit; }
  bool IsPlacing() const { return m_placing; }
  int GetPlacingShipID() const { return m_placingShipId; }
  // The build bar's choice: no button leaves placing; a button (tag = ship id, 0 or more) starts
  // placing that ship, unselects the selected ship and clears the marker; negative tags are
  // ignored.
  void BuyUnitMenuCB(kv::Ref* button);
  // When unit is the selected one, the selection and the marker are cleared; otherwise the
  // marker lets go of the unit if it shows it.
  void ResetSelectUnit(Vehicle* unit);
  // The marker's ring red while a weapon waits for its target, white otherwise.
  void SetSelectEffWeaponReady(bool ready);
  // 0: an open command menu closes and the build bar slides in; 1: the build bar hides.
  void ChangeToInterMenu(int which);
  // Opens the command menu of the unit (tag 100 on the layer, replacing one open), its buttons
  // calling the unit back through `callback`.
  void ShowUnitMenu(Vehicle* unit, kv::SEL_MenuHandler callback);
  // The open command menu's status (0 idle, 1 aiming at a point, 2 at an enemy); 0 with none.
  int GetUnitMenuStatus() const;
  void SetUnitMenuStatus(int status);
  // In script mode, whether the script waits for that action on that target id (false outside
  // script mode, and with no script manager); then ResumeScript() runs the script's callback once.
  bool IsScriptRequest(ScriptRequest request, int targetId) const;
  void ResumeScript();
  CameraManager* GetCameraManager() const { return m_camera; }
  ShipSelectEffect* GetSelectEffect() const { return m_selectEffect; }
  UIBuyUnitMenu* GetBuyUnitMenu() const { return m_buyMenu; }

 protected:
  MapLayerHelper() = default;
  ~MapLayerHelper() override;
  bool init() override;

 private:
  friend class MapLayerHelperTestAccess;

  // Entering, in order (MapLayerHelper.cpp calls each).
  void BuildSea();                   // MapLayerSea.cpp
  void BuildMapEffects();            // clouds and smoke, MapLayerSea.cpp
  void WaveOpacityUpdate(float dt);  // MapLayerSea.cpp
  void CreateOilFields();            // MapLayerEconomy.cpp
  void InitEconomy();                // MapLayerEconomy.cpp
  void InitLabel();                  // MapLayerEconomy.cpp
  void InitWaveWaitBtn();            // MapLayerMarkers.cpp
  void InitAirDropBtn();             // MapLayerAirDrop.cpp
  void
  StartModeSetUp();  // MapLayerRegistry.cpp: the tutorial stages, the base camera, the oil timer
  void PlacePreBuiltUnits();  // MapLayerRegistry.cpp
  void UpdateMarkers();       // MapLayerMarkers.cpp: off-screen markers of warnings and crates
  void OnMapLoadFailed();     // MapLayerScreen.cpp: the message box and the exit
  // MapLayerScript.cpp: the manager and its map (false: no map to play); the letterbox; the sea
  // without a battle for a cinema whose script failed; the first wave-call tip.
  bool EnterScriptMode();
  void AddLetterbox();
  void AddWaveTip();
  Battleship* Register(Battleship* unit, bool mine, bool front = true);

  // The director's own steps (MapLayerDirector.cpp unless noted).
  // State 1: the button hidden, the wave reported.
  void StartWave();
  // A wave or pre-built unit record on its route, reported.
  void SpawnRecord(const _SHIP_DATA& record, bool preBuilt);
  // Reported, then handed to the result handler.
  void ShowResult(bool win, int value);
  // A role-4 record: the next crate's contents and the indicator's charge (MapLayerAirDrop.cpp).
  void StartAirDrop(const _SHIP_DATA& record);
  // The board's coin and experience text, without the pop a change gets (MapLayerEconomy.cpp).
  void ShowCoins();
  void ShowExp();
  // Puts an owner's off-screen marker on the screen's edge toward it, or hides it while the
  // owner is in view; the marker's arrow turns to the edge's side + 90 (MapLayerMarkers.cpp).
  void PlaceOffScreenMarker(const kv::Node* owner, kv::Node* marker, kv::Node* arrow) const;
  // A ship's build money at its saved level, and its cool-down in seconds (MapLayerPurchase.cpp).
  int ShipBuildCost(int shipId) const;
  float ShipCoolDownTotal(int shipId) const;

  // --- Input, camera and menus (MapLayerInput.cpp, MapLayerTaps.cpp, MapLayerMenus.cpp) ---
  // Entering: the build bar (after the UI root), the camera manager and the selection marker
  // (after the map node), the bar's first refresh (at the end).
  void AddBuildBar();
  void AddCameraAndMarker();
  void RefreshBuildBar();
  // A unit's death as the selection sees it: selection, marker, its command menu, the camera.
  void OnUnitDeadInput(Vehicle* unit);
  // The free strip of the open menu's bar, for the off-screen markers.
  void UpdateMenuSpaceRect();
  void StopDragInertia();
  void MoveMapBy(const kv::Vec2& delta);
  int64_t NowMilliseconds() const;
  bool IsHeldTouch(const kv::Touch* touch) const;
  void ForgetTouch(const kv::Touch* touch);
  // The tap rules, in order, and each rule's handler.
  void HandleTap(const kv::Vec2& mapPoint);
  bool CheckSelectNewShip(const kv::Vec2& mapPoint);
  void WaitShipMovePos(const kv::Vec2& mapPoint);
  void WaitTouchNewShipPosition(const kv::Vec2& mapPoint);
  void WaitTouchLocalTarget(const kv::Vec2& mapPoint);
  void WaitSelectTarget(const kv::Vec2& mapPoint);
  // The first selected ship of the player's list, when it is a ship holding that launcher;
  // nullptr otherwise (the aim then lets its button go).
  Battleship* AimingShip(int launcherIndex) const;
  // A TouchDisableEffect at the map point.
  void AddRefusalMarker(const kv::Vec2& mapPoint);
  void CheckDoubleClick();
  // What a tap reaches when the script lets only the double-tap test run: the test, when no ship
  // is selected (with one selected a double tap never zooms).
  void ReachDoubleTapTest();
  // The pending request's type in script mode; kNone outside it and with no script manager.
  ScriptRequest GetScriptRequest() const;
  // Unselects the selected ship, clears the marker and, with a command menu idle, brings the
  // build bar back (an inspection and a move order end a selection so).
  void DropSelection();

  std::vector<kv::Touch*> m_activeTouches;  // retained
  bool m_singleTouch = false;
  bool m_touchMoved = false;
  kv::Vec2 m_touchStart;  // screen points
  kv::Vec2 m_lastTouch;
  float m_pinchStartDistance = 0;  // screen points; 0 for a single finger
  float m_gestureStartZoom = 1.0f;
  kv::Vec2 m_dragVelocity;
  float m_dragSpeed = 0;
  double m_inertiaTime = 0;
  bool m_gliding = false;
  bool m_zoomIn = true;  // where the next zoom toggle heads: 1.2 when set, 1.0 otherwise
  bool m_zoomRunning = false;
  bool m_hasLastTap = false;  // no tap has reached the double-tap test yet
  int64_t m_lastTapTime = 0;
  MillisecondClock m_clock;
  Vehicle* m_selectUnit = nullptr;  // cleared when it dies
  bool m_placing = false;
  int m_placingShipId = -1;
  CameraManager* m_camera = nullptr;           // a child of the layer
  ShipSelectEffect* m_selectEffect = nullptr;  // a child of the map node
  UIBuyUnitMenu* m_buyMenu = nullptr;          // a child of the layer

  // --- Map state ---
  int m_stageId = 0;
  int m_hardLevel = 1;
  bool m_freeMode = false;
  bool m_scriptMode = false;
  std::string m_scriptName;
  ScriptManager* m_scriptManager = nullptr;  // a child of the layer while a script plays
  kv::RefPtr<kv::Node> m_assistantBox;       // the box AddAssistantBox made last
  bool m_emptySea = false;                   // a cinema whose script failed: the sea only
  bool m_tutorialShips = false;
  bool m_mapLoaded = false;
  kv::TMXTiledMap* m_mapNode = nullptr;  // retained
  kv::Size m_tileSize;
  int m_columns = 0;
  int m_rows = 0;
  kv::Size m_mapSize;
  std::vector<int> m_walkGrid;
  kv::Vec2 m_baseTile{-1, -1};
  std::vector<kv::Vec2> m_oilTiles;
  std::vector<kv::Vec2> m_launchTiles;
  std::vector<EvilPath> m_routes;
  std::vector<MapEffectNode> m_mapEffects;
  std::vector<MapEffectNode> m_entranceEffects;
  std::vector<FirePointGroup> m_firePointGroups;
  std::vector<kv::Vec2> m_airDropPoints;
  std::string m_seaMapName;
  std::string m_foregroundImage;
  std::string m_shaderName;
  std::string m_islandImageKey;
  float m_enemyHpFactor = 1.0f;
  float m_expDropFactor = 1.0f;
  int m_waveOpacity = 100;
  bool m_waveOpacityRising = true;
  int m_waveOpacityMax = 150;
  int m_waveOpacityMin = 100;
  kv::Sprite* m_seaBed = nullptr;
  kv::Sprite* m_waveOverlay = nullptr;
  float m_startZoom = 1.0f;
  bool m_paused = false;

  kv::SpriteBatchNode* m_effectBatch = nullptr;
  kv::SpriteBatchNode* m_waterEffectBatch = nullptr;
  kv::SpriteBatchNode* m_underWaterEffectBatch = nullptr;
  kv::SpriteBatchNode* m_uiBatch = nullptr;
  kv::Node* m_uiRoot = nullptr;
  kv::Rect m_menuSpaceRect;

  // --- Director state ---
  int m_battleState = kBattleWaiting;
  int m_stateCounter = 0;
  int m_waveIndex = 0;
  int m_waveCount = 0;
  int m_waveWaitTime = 900;
  int m_spawnIndex = 0;
  int m_waveFrameCounter = 0;
  bool m_battleOver = false;  // the end acted once; countdowns test it first
  UnitList m_myForce;
  UnitList m_enemyForce;
  uint32_t m_nextSerial = 1;
  int m_myShipNum = 0;  // held as plain ints: the battle hash reads them
  int m_maxShips = 10;
  int m_stageCoins = 0;
  int m_expCap = 0;
  int m_expGained = 0;
  int m_oilIncome = 0;
  int m_oilInterval = 0;
  int m_airDropCoins = 0;
  int m_airDropExp = 0;
  float m_airDropChance = 1.0f;
  float m_airDropCharge = 0;
  std::vector<AirPackage*> m_airPackages;  // retained by the map node
  std::vector<OilField*> m_oilFields;
  std::vector<EnemyEntranceWarnningSprite*> m_entranceWarnings;
  std::map<int, float> m_coolDowns;  // ship id -> seconds left

  // Info board, wave button, air-drop indicator.
  kv::LabelTTF* m_coinLabel = nullptr;
  kv::LabelTTF* m_expLabel = nullptr;
  kv::LabelTTF* m_shipNumLabel = nullptr;
  kv::LabelTTF* m_waveLabel = nullptr;
  kv::Menu* m_waveMenu = nullptr;
  kv::MenuItem* m_waveButton = nullptr;
  kv::ProgressTimer* m_waveProgress = nullptr;
  kv::Node* m_waveTip = nullptr;
  kv::Sprite* m_airDropIndicator = nullptr;
  kv::ProgressTimer* m_airDropProgress = nullptr;
  kv::Node* m_voidTouch = nullptr;
  kv::Sprite* m_infoBoard = nullptr;
  int m_waveProgressPercent = 0;
  ResultHandler m_resultHandler;
  std::vector<int> m_unlockedShips;
};
