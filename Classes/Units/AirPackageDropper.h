#pragma once
// The supply transport: a heavy bomber's flight (BomberB52.h) at projectile speed 130 with one
// drop at (0, 0). The battle map layer adds it to the map node at z 8 and fires it at a drop
// point. Its drop, when the crate's coins are at least 1, hands a crate of those coins, that
// experience and that chance of coins to the battle map layer, falling from the transport to the
// drop point over 1.5 s; with no coins there is no crate. Pictures "plane_c17.png" and its shadow
// "plane_c17_s.png" at opacity 160 and scale 0.5; sound 9.

#include "Units/BomberB52.h"

class AirPackageDropper : public BomberB52 {
 public:
  static constexpr int kSpeed = 130;
  static constexpr int kZ = 8;

  static AirPackageDropper* create(int coins, int exp, float coinChance);

  int GetCoins() const { return m_coins; }
  int GetExp() const { return m_exp; }
  float GetCoinChance() const { return m_coinChance; }

  void DropBomb(const kv::Vec2& offset) override;

 protected:
  void BuildBomberPictures() override;

 private:
  AirPackageDropper() = default;

  int m_coins = 0;            // the package type
  int m_exp = 0;              // the package value
  float m_coinChance = 1.0f;  // the package factor
};
