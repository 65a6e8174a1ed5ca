#pragma once
// A unit on the battle map: the node every ship is (aircraft and submarines are weapons, no units).
// It carries the unit's picture, its route over the walk grid, its side and its hit points; the
// battle map layer (Battle/MapLayerHelper.h) creates units, keeps them in its two force lists and
// removes them from a list before they leave the map.
//
// Move states: Arrived 0, Idle 1, PathSet 2, Moving 3, Dead 5 (there is no state 4). Other code
// tests Dead before acting on a unit.

#include <cstdint>
#include <vector>

#include "Base/Geometry.h"
#include "Core/Node.h"

enum VehicleMoveState {
  kMoveArrived = 0,
  kMoveIdle = 1,
  kMovePathSet = 2,
  kMoveMoving = 3,
  kMoveDead = 5,
};

class Vehicle : public kv::Node {
 public:
  // --- Orders ---
  // Routes to a tile over the walk grid; false (state kept) when no route is found.
  virtual bool MoveTo(const kv::Vec2& tile, bool quiet) = 0;
  // Takes the route unchanged (tile coordinates); an empty route changes nothing.
  virtual void MoveTo(const std::vector<kv::Vec2>& route, bool quiet) = 0;
  // Clears the route; the leg being travelled still ends.
  void BreakMove() { m_path.clear(); }
  virtual void Selected() = 0;
  virtual void UnSelected() = 0;
  bool IsSelected() const { return m_selected; }

  // --- Damage ---
  // attacker: the unit (or other node) that dealt the blow, or nullptr when none is known. The
  // attacker is looked up in the player's list at the time of the call; nothing keeps it.
  virtual void Damage(int amount, kv::Node* attacker, bool showHit) = 0;
  virtual void SetDead() { m_moveState = kMoveDead; }

  // --- The launch family ---
  // Each takes an index into the unit's launchers and returns true exactly when that launch
  // emptied the launcher's magazine; false, with nothing launched, for an index out of range, a
  // launcher of another type, one reloading or one empty. A unit without launchers refuses all.
  virtual bool LaunchMissile(const kv::Vec2& point, int index) { return false; }
  virtual bool LaunchFullMissileAttack(const kv::Vec2& point, int index) { return false; }
  virtual bool LaunchTackingMissile(Vehicle* target, int index) { return false; }
  // The all-missiles order's shot at a target: the first launcher of type 0 (a missile at the
  // target's lead point) or of type 1 with a target that is not Dead (a homing missile), drawing
  // nothing from its magazine. Returns 0.
  virtual int CommandLaunchMissile(const kv::Vec2& position, float heading, float speed, int state,
                                   Vehicle* target) {
    return 0;
  }
  virtual bool LaunchPlane(const kv::Vec2& point, int index) { return false; }
  virtual bool LaunchHelicopter(const kv::Vec2& point, int index) { return false; }
  virtual bool LaunchBomberPlane(const kv::Vec2& from, const kv::Vec2& to, int index) {
    return false;
  }
  virtual bool LaunchLaserGun(const kv::Vec2& point, int index) { return false; }
  virtual bool LaunchSubMarine(const kv::Vec2& point, int index) { return false; }
  virtual bool LaunchAllFire(int index) { return false; }
  virtual bool LaunchNuclear(const kv::Vec2& point, int index) { return false; }
  virtual bool LaunchB52(const kv::Vec2& point, int index) { return false; }
  virtual bool LaunchAirAssault(const kv::Vec2& point, int index) { return false; }

  // --- Picture and geometry ---
  // The picture's rectangle at the unit's position (map points); empty at the position when the
  // unit has no picture.
  virtual kv::Rect Rect() const = 0;
  virtual kv::Rect TouchRect() const = 0;
  // The picture's rotation (degrees clockwise), 0 without a picture.
  float GetRotation() const;
  virtual void SetRotation(float degrees);
  kv::Size GetSpriteSize() const;
  // The tile under the unit's position.
  kv::Vec2 GetTilePos() const;

  // --- Queries ---
  virtual int GetRoleType() const = 0;
  virtual bool IsBase() const = 0;
  virtual bool IsOilShip() const = 0;
  virtual int GetSubType() const = 0;
  virtual float GetSpeed() const = 0;
  virtual void ChangeSpeedTo(float factor, float seconds) = 0;
  virtual void AddAcePoint(int points) = 0;
  virtual int GetAceLevel() const = 0;
  virtual void ShowHighlight(bool on) = 0;
  virtual void ShowStateIcon(bool on) = 0;
  virtual float GetHpPercent() const = 0;

  void SetIsControl(bool on) { m_isControl = on; }
  bool IsControl() const { return m_isControl; }
  void SetIsMyForce(bool on) { m_isMyForce = on; }
  bool IsMyForce() const { return m_isMyForce; }
  float GetRange() const { return m_range; }
  float GetAttackRange() const { return m_attackRange; }
  float GetAntiAirRange() const { return m_antiAirRange; }
  // Tests and the weapons set these; ships without weapons keep 0.
  void SetRange(float range) { m_range = range; }
  void SetAttackRange(float range) { m_attackRange = range; }
  void SetHp(int hp) { m_hp = hp; }
  int GetHp() const { return m_hp; }
  int GetMaxHp() const { return m_maxHp; }
  void SetLockHp(bool on) { m_lockHp = on; }
  bool IsLockHp() const { return m_lockHp; }
  void SetID(int id) { m_id = id; }
  int GetID() const { return m_id; }
  int GetMoveState() const { return m_moveState; }
  bool IsDead() const { return m_moveState == kMoveDead; }
  const std::vector<kv::Vec2>& GetPath() const { return m_path; }
  bool IsMoving() const { return m_isMoving; }

  // The order in which the battle added the unit, from 1; the battle hash and every list walk
  // that needs a stable order use it (never addresses). Set once by the battle map layer.
  void SetBattleSerial(uint32_t serial) { m_serial = serial; }
  uint32_t GetBattleSerial() const { return m_serial; }

 protected:
  Vehicle() = default;

  std::vector<kv::Vec2> m_path;  // remaining route; front = next waypoint
  bool m_isMoving = false;
  kv::Node* m_sprite = nullptr;  // the picture, a child of the unit; carries the rotation
  bool m_selected = false;
  float m_range = 0;
  float m_attackRange = 0;
  float m_antiAirRange = 0;
  float m_fireInterval = 0;  // seconds
  bool m_isControl = true;
  bool m_isMyForce = false;
  int m_hp = 20;
  int m_maxHp = 20;
  float m_speed = 0;  // points per second
  int m_moveState = kMoveArrived;
  int m_coinReward = 0;
  int m_expReward = 0;
  bool m_lockHp = false;
  int m_id = -1;
  uint32_t m_serial = 0;
};
