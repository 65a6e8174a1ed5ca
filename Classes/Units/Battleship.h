#pragma once
// A ship of the battle: the player's base and yard-built ships, allied non-player ships (NPCs) and
// enemy ships. Built by the battle map layer from a catalogue ship record or from the player's
// save record, it sails its route, burns below 30 % of its hit points, sinks with a wreck and pays
// its rewards, gathers ace points, and an oil ship earns coins in an oil field.
//
// Weapons come later: the ship keeps the record's two weapon id lists and builds nothing from
// them; its fire timer runs with no batteries, so an AI ship with a route always resumes it.

#include <string>
#include <vector>

#include "Units/Vehicle.h"

struct _SHIP_DATA;
namespace kv {
class ParticleSystem;
class ProgressTimer;
class Sprite;
class SpriteBatchNode;
}  // namespace kv

class Battleship : public Vehicle {
 public:
  // A ship of the type; the type's record (when there is one) sets the base and oil-ship flags
  // and the oil period.
  static Battleship* create(int typeId);

  // Fills the ship from a catalogue record; applyDifficulty multiplies the hit points by the
  // battle's enemy hit point factor.
  void SetUnitDataFromList(const _SHIP_DATA& record, bool applyDifficulty);
  // Fills the ship from the player's save record of that ship (levels 0 when there is none);
  // useDefaults gives it the default weapon lists of a tutorial ship.
  void SetUnitDataFromSave(const _SHIP_DATA& record, bool useDefaults);

  // Vehicle
  bool MoveTo(const kv::Vec2& tile, bool quiet) override;
  void MoveTo(const std::vector<kv::Vec2>& route, bool quiet) override;
  void Selected() override;
  void UnSelected() override;
  void Damage(int amount, kv::Node* attacker, bool showHit) override;
  void SetDead() override;
  kv::Rect Rect() const override;
  kv::Rect TouchRect() const override { return Rect(); }
  void SetRotation(float degrees) override;
  int GetRoleType() const override { return m_roleType; }
  bool IsBase() const override { return m_isBase; }
  bool IsOilShip() const override { return m_isOilShip; }
  int GetSubType() const override { return m_typeId; }
  float GetSpeed() const override { return m_speed; }
  void ChangeSpeedTo(float factor, float seconds) override;
  void ResetSpeed();
  void AddAcePoint(int points) override;
  int GetAceLevel() const override { return m_aceLevel; }
  int GetAcePoints() const { return m_acePoints; }
  void ShowHighlight(bool on) override;
  void ShowStateIcon(bool on) override;
  float GetHpPercent() const override { return m_hpPercent; }
  std::string GetImageName() const;

  void SetFireSystemEnable(bool on) { m_fireEnabled = on; }
  bool IsFireSystemEnabled() const { return m_fireEnabled; }
  // Periodic stealth fade, applied when the ship enters the map.
  void SetEnableShipTransparency(bool on, float delay, float hidden);
  void SetPreBuilt(bool on) { m_preBuilt = on; }
  bool IsPreBuilt() const { return m_preBuilt; }
  bool IsKillCredited() const { return m_killCredited; }
  int GetCoinReward() const { return m_coinReward; }
  int GetExpReward() const { return m_expReward; }
  int GetWakePeriod() const { return m_wakePeriod; }
  const std::vector<int>& GetWeaponsA() const { return m_weaponsA; }
  const std::vector<int>& GetWeaponsB() const { return m_weaponsB; }

  // The ship type's image name + ".png" (or + "_p.png"); "" for a type without a record.
  static std::string GetShipImageName(int typeId);
  static std::string GetShipPaintingImageName(int typeId);

  // The wreck's sinking: small explosions by its size, then the large one (public for tests).
  static void RunDestroyAnim(kv::Node* wreck);
  // How many small explosions a wreck of that content size gets: 2 to 5.
  static int WreckBurstCount(const kv::Size& size);

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

 protected:
  explicit Battleship(int typeId);
  ~Battleship() override;

 private:
  void StartMove();
  void OnLegEnd();
  bool FoeWithinAttackRange() const;
  void FireTimer(float dt);
  void HalfIntervalCheck(float dt);
  void StartFireTimer();
  void StopFireTimer();
  void OilFetchTimer(float dt);
  void StartOilFetch();
  void StopOilFetch();
  void AfterDeath();
  void PayKillRewards();
  void RefreshHp();
  void SetAnim(bool moving);
  void UpdateMarker();
  void AddWakeMark();

  int m_typeId = 0;
  kv::ParticleSystem* m_smoke = nullptr;
  kv::Sprite* m_rangeCircle = nullptr;
  kv::Sprite* m_stateIcon = nullptr;
  std::vector<int> m_weaponsA;
  std::vector<int> m_weaponsB;
  kv::Sprite* m_waterWave = nullptr;  // in the layer's water effects batch
  kv::SpriteBatchNode* m_pipBatch = nullptr;
  std::vector<kv::Sprite*> m_pips;  // bases only
  int m_wakeCounter = 0;
  int m_wakePeriod = 11;
  kv::Sprite* m_marker = nullptr;  // in the layer's UI batch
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
  bool m_preBuilt = false;
  bool m_deathHandled = false;
  bool m_fireTimerOn = false;
  float m_fireElapsed = 0;   // time the fire timer has accumulated since its last tick
  bool m_halfCheckPending = false;
};
