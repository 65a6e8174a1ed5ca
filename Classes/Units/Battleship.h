#pragma once
// A ship of the battle: the player's base and yard-built ships, allied non-player ships (NPCs) and
// enemy ships. Built by the battle map layer from a catalogue ship record or from the player's
// save record, it sails its route, burns below 30 % of its hit points, sinks with a wreck and pays
// its rewards, gathers ace points, and an oil ship earns coins in an oil field.
//
// Weapons: filling the ship from a record builds its weapons, children of the ship at z 0, from
// weapons A, then B (negative ids, ids without a weapon record and weapons without a family are
// skipped): a family of kind 0 gives a battery, any other kind a launcher (in `launchers`, whose
// index the launch family takes). An anti-missile battery sets antiAirRange and stays out of
// `batteries`. Entering the map the first time sets attackRange (the largest battery range),
// fireInterval (the largest battery interval in seconds, at least 1), range (the largest of
// antiAirRange, attackRange and the range of every launcher of type 0, 1, 2, 4, 8, 9, 10 or 26) and
// the selection circle's scale to that range. The fire timer runs each battery's volley; an AI
// ship on a route resumes it when none fired, or, when one did and fireInterval is at least 2 s,
// half an interval later once no battery has a foe in range.
//
// Source files: Battleship.cpp (creation, data, entering and leaving, oil fetch),
// BattleshipWeapons.cpp (building the weapons, their ranges, the launch family, the switches),
// BattleshipMovement.cpp (orders, the per-frame state machine, the fire timer, speed),
// BattleshipDamage.cpp (damage, death, wreck, rewards, ace points, hit point pips),
// BattleshipVisuals.cpp (bow wave, off-screen marker, selection, state icon, stealth fade),
// BattleshipCommands.cpp (what the command menu shows of the launchers, and its callback).
//
// Entering the map builds what the ship shows: the picture (ShipSprite), the selection circle, the
// smoke emitter, the bow wave in the layer's water effects, the off-screen marker in the layer's
// UI batch (not in script mode), a base's hit point pips, an oil ship's board, a player ship's ace
// icon. Leaving removes the bow wave and the marker from the layer. A type without a record has no
// picture: its Rect is empty at its position, its rotation 0, and it leaves no wreck.
//
// Speed: a ship whose speed is not above 0 holds its position (no leg starts; its route stays);
// the wake period is max(1, int(550 / speed)) frames, 100 when the speed is not above 0.

#include <initializer_list>
#include <string>
#include <vector>

#include "Base/Ref.h"
#include "Units/Vehicle.h"

struct _SHIP_DATA;
struct _SHIP_TYPE_DATA;
class BatteryManager;
class Launcher;
namespace kv {
class ParticleSystem;
class ProgressTimer;
class Sprite;
class SpriteBatchNode;
}  // namespace kv

// What the command menu shows of one of a ship's launchers.
struct LauncherMenuInfo {
  int type = 0;           // what the launcher launches (its launcher type)
  int familyId = -1;      // the weapon family: its kind, name and icon
  int nameTextId = -1;    // -1: no name
  int level = 0;          // the family's level
  int capacity = 0;       // the magazine
  int ammo = 0;           // shots left in it
  float reloadTotal = 0;  // frames from an emptied magazine to a full one
  float reloadLeft = 0;   // frames; above 0 while reloading
};

class Battleship : public Vehicle {
 public:
  // The picture's turn toward the next waypoint runs under this tag, on the picture.
  static constexpr int kTurnActionTag = 321;
  // The leg toward the next waypoint runs under this tag, on the ship.
  static constexpr int kLegActionTag = 322;
  static constexpr int kHpPipCount = 10;
  static constexpr int kAceSound = 29;

  // A ship of the type; the type's record (when there is one) sets the base and oil-ship flags
  // and the oil period.
  static Battleship* create(int typeId);

  // Fills the ship from a catalogue record; applyDifficulty multiplies the hit points by the
  // battle's enemy hit point factor (when a layer is there and the factor is above 0). maxHp is at
  // least 1.
  void SetUnitDataFromList(const _SHIP_DATA& record, bool applyDifficulty);
  // Fills the ship from the player's save record of that ship (levels 0 when there is none);
  // useDefaults gives it the default weapon lists of a tutorial ship. maxHp is at least 1; no
  // coin or experience reward.
  void SetUnitDataFromSave(const _SHIP_DATA& record, bool useDefaults);

  // Vehicle
  // The route runs from the ship's tile to the tile over the walk grid. False, with the state and
  // route kept, when the search finds none (also for the ship's own tile) or the ship is Dead.
  // Unless quiet, a player-side ship shows the move marker at the tile (or the no-route marker).
  bool MoveTo(const kv::Vec2& tile, bool quiet) override;
  void MoveTo(const std::vector<kv::Vec2>& route, bool quiet) override;
  // The selection circle grows to the range and turns, and the ship's command menu replaces the
  // build bar; UnSelected shrinks and hides the circle.
  void Selected() override;
  void UnSelected() override;
  // Ignored while the battle is over (states 3 and 4, or after its end) and once the ship is Dead.
  // A base loses 1 whatever the amount; lockHp loses nothing. The hit effects show only when the
  // blow does not kill. An enemy's death is credited to the player when no attacker is known or
  // the attacker is a player-commanded ship of the player's list at the time of the call (which
  // also gets the ship's ace points unless it is Dead or a base); an NPC or an attacker no longer
  // in the list earns nothing. No credit in script mode.
  void Damage(int amount, kv::Node* attacker, bool showHit) override;
  // Dead at once; the next frame sinks the ship: explosion, wreck, "UnitDead" (while the ship is
  // still in its list), the rewards of a credited enemy, removal from the list and the map.
  void SetDead() override;
  kv::Rect Rect() const override;
  kv::Rect TouchRect() const override { return Rect(); }
  // Turns the picture and the bow wave.
  void SetRotation(float degrees) override;
  int GetRoleType() const override { return m_roleType; }
  bool IsBase() const override { return m_isBase; }
  bool IsOilShip() const override { return m_isOilShip; }
  int GetSubType() const override { return m_typeId; }
  float GetSpeed() const override { return m_speed; }
  float GetBaseSpeed() const { return m_baseSpeed; }
  // speed = factor x base speed. A ship under way becomes Arrived: the leg it sails ends at the
  // old speed unless a new start replaces it (an AI ship resumes on its fire tick), and every
  // leg after takes the new speed. seconds > 0 returns to the base speed after that long
  // (replacing a pending return).
  void ChangeSpeedTo(float factor, float seconds) override;
  void ResetSpeed();
  // Adds the points and rises at most one ace level per call (thresholds of the ship type).
  void AddAcePoint(int points) override;
  int GetAceLevel() const override { return m_aceLevel; }
  int GetAcePoints() const { return m_acePoints; }
  // The selection circle at a fixed 200-point width; off hides it.
  void ShowHighlight(bool on) override;
  // The state icon bobbing over the ship; off hides it.
  void ShowStateIcon(bool on) override;
  float GetHpPercent() const override { return m_hpPercent; }
  std::string GetImageName() const;

  // The launch family (Vehicle): accepted launcher types per call are LaunchMissile 0 and 13,
  // LaunchTackingMissile 1, LaunchAllFire 6, LaunchSubMarine 5, LaunchLaserGun 4, LaunchBomberPlane
  // 3, LaunchHelicopter 8, 9, 17, 18, 24 and 26, LaunchPlane 2, 10, 14, 15 and 16,
  // LaunchAirAssault 27, LaunchB52 11, LaunchNuclear 7, LaunchFullMissileAttack 25.
  bool LaunchMissile(const kv::Vec2& point, int index) override;
  bool LaunchFullMissileAttack(const kv::Vec2& point, int index) override;
  bool LaunchTackingMissile(Vehicle* target, int index) override;
  int CommandLaunchMissile(const kv::Vec2& position, float heading, float speed, int state,
                           Vehicle* target) override;
  bool LaunchPlane(const kv::Vec2& point, int index) override;
  bool LaunchHelicopter(const kv::Vec2& point, int index) override;
  bool LaunchBomberPlane(const kv::Vec2& from, const kv::Vec2& to, int index) override;
  bool LaunchLaserGun(const kv::Vec2& point, int index) override;
  bool LaunchSubMarine(const kv::Vec2& point, int index) override;
  bool LaunchAllFire(int index) override;
  bool LaunchNuclear(const kv::Vec2& point, int index) override;
  bool LaunchB52(const kv::Vec2& point, int index) override;
  bool LaunchAirAssault(const kv::Vec2& point, int index) override;
  const std::vector<Launcher*>& GetLaunchers() const { return m_launchers; }
  const std::vector<BatteryManager*>& GetBatteries() const { return m_batteries; }
  // The anti-missile batteries, which run on their own timers.
  const std::vector<BatteryManager*>& GetAntiMissileBatteries() const { return m_antiMissile; }
  // The launcher at the index, or nullptr out of range.
  Launcher* GetLauncher(int index) const;

  // A change of the switch is copied into every launcher's fire-system switch.
  void SetFireSystemEnable(bool on);
  bool IsFireSystemEnabled() const { return m_fireEnabled; }
  // Into every launcher's automatic fire switch.
  void SetLauncherAutoFireEnable(bool on);
  float GetFireInterval() const { return m_fireInterval; }
  // Periodic stealth fade, applied when the ship enters the map.
  void SetEnableShipTransparency(bool on, float delay, float hidden);
  void SetPreBuilt(bool on) { m_preBuilt = on; }
  bool IsPreBuilt() const { return m_preBuilt; }
  bool IsKillCredited() const { return m_killCredited; }
  int GetCoinReward() const { return m_coinReward; }
  int GetExpReward() const { return m_expReward; }
  int GetAcePointsWorth() const { return m_acePointsWorth; }
  int GetWakePeriod() const { return m_wakePeriod; }
  int GetOilPeriod() const { return m_oilPeriod; }
  int GetOilLoad() const { return m_oilLoad; }
  const std::vector<int>& GetWeaponsA() const { return m_weaponsA; }
  const std::vector<int>& GetWeaponsB() const { return m_weaponsB; }

  // What the ship shows; nullptr (empty) when it has not entered or does not have one.
  kv::Node* GetPicture() const { return m_sprite; }
  kv::Sprite* GetWaterWave() const { return m_waterWave.get(); }
  kv::Sprite* GetMarker() const { return m_marker.get(); }
  kv::Sprite* GetRangeCircle() const { return m_rangeCircle; }
  kv::Sprite* GetStateIcon() const { return m_stateIcon; }
  kv::Sprite* GetAceIcon() const { return m_aceIcon; }
  kv::Sprite* GetOilBoard() const { return m_oilBoard; }
  kv::ProgressTimer* GetOilProgress() const { return m_oilProgress; }
  kv::ParticleSystem* GetSmoke() const { return m_smoke; }
  const std::vector<kv::Sprite*>& GetHpPips() const { return m_pips; }

  // --- The command menu (BattleshipCommands.cpp) ---
  // The ship's launchers as the command menu shows them, by launcher index (false past the end);
  // virtual so that a test can arm a ship with launchers of any type.
  virtual int GetMenuLauncherCount() const;
  virtual bool GetMenuLauncherInfo(int index, LauncherMenuInfo& info) const;
  // The command menu's callback, sent the button pressed: none (a chosen button let go) puts the
  // menu's status back to 0; the cancel button (tag -1) unselects the ship and brings the build
  // bar back; a launcher's button (tag = its index) acts unless that launcher is reloading: type 1
  // waits for an enemy (status 2); types 0, 2-5, 7-11, 13-18 and 24-27 wait for a point (status
  // 1); type 6 fires at once; types 12 and 19-23 do nothing.
  void UnitMenuCB(kv::Ref* item);

  // The ship type's image name + ".png" (or + "_p.png"); "" for a type without a record.
  static std::string GetShipImageName(int typeId);
  static std::string GetShipPaintingImageName(int typeId);

  // The wreck's sinking: small explosions by its size, then the large one (public for tests).
  static void RunDestroyAnim(kv::Node* wreck);
  // How many small explosions a wreck of that content size gets: 2 to 5.
  static int WreckBurstCount(const kv::Size& size);
  // How many of ten pips a base shows lit, and whether the last lit one is a part (gold): the
  // share 10 x hp / maxHp rounded up, at most 10, in whole numbers.
  static int LitHpPips(int hp, int maxHp, bool* partial);
  // Whether a credited kill grants its experience at this draw in [0, 1): always for a target
  // enemy (role 1), else with chance 0.5 x the drop factor when that is below 1 and 0.5
  // otherwise; a negative factor counts as 1.
  static bool KillExpGranted(int roleType, float dropFactor, double draw);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 protected:
  explicit Battleship(int typeId);
  ~Battleship() override;

 private:
  // Battleship.cpp
  void BuildVisuals();
  void ReadTypeRecord(const _SHIP_TYPE_DATA* type);
  void StartOilFetch();
  void StopOilFetch();
  void OilFetchDone();
  bool StandsInOilField() const;
  void RestartOilFetchIfInField();

  // BattleshipWeapons.cpp
  void BuildWeapons(bool fromSave);
  void RemoveWeapons();
  void SetWeaponRanges();
  bool AnyBatteryFoeInRange() const;
  bool FireBatteries();
  // The launcher at the index when it is of one of the types, not reloading and not empty.
  Launcher* ReadyLauncher(int index, std::initializer_list<int> types) const;

  // BattleshipMovement.cpp
  void StartMove();
  void OnLegEnd();
  bool FoeWithinAttackRange() const;
  void StopForFoe();
  void FireTimer(float dt);
  void HalfIntervalCheck(float dt);
  void StartFireTimer();
  void StopFireTimer();
  void ResetSpeedTimer(float dt);
  void SetSpeedValue(float speed);
  void AddWakeMark();

  // BattleshipDamage.cpp
  void AfterDeath();
  // Pays a credited kill; *coins and *exp get what was paid (left alone when nothing was).
  void PayKillRewards(int* coins, int* exp);
  void CreditKill(kv::Node* attacker);
  void RefreshHp();
  void BuildHpPips();

  // BattleshipVisuals.cpp
  void SetAnim(bool moving);
  void UpdateMarker();
  void StartFade();
  void HideWaterWave();
  void ShowWaterWave();
  void StartCircleSpin();

  int m_typeId = 0;
  bool m_built = false;  // the visuals are made on the first entry only
  kv::ParticleSystem* m_smoke = nullptr;
  kv::Sprite* m_rangeCircle = nullptr;
  kv::Sprite* m_stateIcon = nullptr;
  std::vector<int> m_weaponsA;
  std::vector<int> m_weaponsB;
  std::vector<Launcher*> m_launchers;          // children, in build order
  std::vector<BatteryManager*> m_batteries;    // children, anti-missile batteries excepted
  std::vector<BatteryManager*> m_antiMissile;  // children
  kv::RefPtr<kv::Sprite> m_waterWave;          // in the layer's water effects batch
  kv::SpriteBatchNode* m_pipBatch = nullptr;
  std::vector<kv::Sprite*> m_pips;  // bases only
  int m_wakeCounter = 0;
  int m_wakePeriod = 11;
  kv::RefPtr<kv::Sprite> m_marker;  // in the layer's UI batch
  int m_acePoints = 0;
  int m_aceLevel = 0;
  kv::Sprite* m_aceIcon = nullptr;
  bool m_isBase = false;
  bool m_isOilShip = false;
  int m_oilPeriod = 0;  // frames
  kv::ProgressTimer* m_oilProgress = nullptr;
  kv::Sprite* m_oilBoard = nullptr;
  int m_roleType = 0;
  int m_acePointsWorth = 0;
  float m_baseSpeed = 40;
  int m_oilLoad = 0;
  bool m_fireEnabled = true;
  float m_hpPercent = 1.0f;
  float m_fadeDelay = 0;
  float m_fadeHidden = 0;
  bool m_fadeEnabled = false;
  bool m_killCredited = false;
  uint32_t m_killerSerial = 0;  // the player-side unit that dealt the killing blow; 0 when none
  bool m_preBuilt = false;
  bool m_deathHandled = false;
};
