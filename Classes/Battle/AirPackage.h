#pragma once
// A supply crate: it falls to its drop point, lands, can be touched for 30 s and pays coins or
// experience by a draw.

#include "Core/Node.h"

class AirPackage : public kv::Node {
 public:
  static AirPackage* create(int coins, int exp, float coinChance);
  // True when the crate has landed and the map point lies on its picture; pays by a draw.
  bool CheckTouched(const kv::Vec2& mapPoint);
  bool IsTouchable() const { return m_touchable; }
  int GetCoins() const { return m_coins; }
  int GetExp() const { return m_exp; }
  float GetCoinChance() const { return m_coinChance; }

 private:
  int m_coins = 0;
  int m_exp = 0;
  float m_coinChance = 1.0f;
  bool m_touchable = false;
};
