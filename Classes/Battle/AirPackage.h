#pragma once
// A supply crate. It falls under its parachute to its drop point for 1.5 s (untouchable), lands
// and can be touched for 30 s; untouched, it then leaves the battle map layer's crate list with
// its off-screen marker and removes itself, having paid nothing.
//
// A touch on a landed crate pays once by a draw r in [0, 1): its coins when the coin chance is at
// least r (and the coins at least 1), else its experience (when at least 1). Crate rewards do
// not count toward the battle's experience cap. The caller takes a crate that paid off the map
// (MapLayerHelper::TouchAirPackage).
//
// The marker lives in the layer's UI batch from the crate's entering to its leaving; a crate that
// leaves the map for any reason also leaves the layer's crate list. Pictures are frames of the
// battle atlas.

#include "Sprites/Sprite.h"

class AirPackage : public kv::Node {
 public:
  static constexpr float kFallSeconds = 1.5f;
  static constexpr float kLifeSeconds = 30.0f;  // after landing

  static AirPackage* create(int coins, int exp, float coinChance);
  bool init(int coins, int exp, float coinChance);

  // Starts the fall: the crate jumps to `from` and lands at `to` (map points) 1.5 s later.
  void FallTo(const kv::Vec2& from, const kv::Vec2& to);
  // True when the crate has landed and the map point lies on its picture (the picture's size,
  // centred on the crate); the crate then pays by a draw and takes no further touch.
  bool CheckTouched(const kv::Vec2& mapPoint);

  bool IsTouchable() const { return m_touchable; }
  bool HasLanded() const { return m_landed; }
  int GetCoins() const { return m_coins; }
  int GetExp() const { return m_exp; }
  float GetCoinChance() const { return m_coinChance; }
  kv::Sprite* GetMarker() const { return m_marker; }
  kv::Sprite* GetMarkerArrow() const { return m_markerArrow; }
  // Takes the marker off the screen; the crate's leaving does it too.
  void RemoveMarker();

  void onEnter() override;
  void onExit() override;

 private:
  void Land();
  void Expire(float dt);

  int m_coins = 0;
  int m_exp = 0;
  float m_coinChance = 1.0f;
  bool m_touchable = false;
  bool m_landed = false;
  kv::Sprite* m_crate = nullptr;   // the parachute while falling, the box once landed
  kv::Sprite* m_marker = nullptr;  // owned by the UI batch
  kv::Sprite* m_markerArrow = nullptr;
};
