#pragma once
// The nuclear explosion: fireball, shock-wave ring and flash, and while the ring grows the damage
// it deals to every unit the ring reaches, once per unit. Sound 13. Added to the effects batch.

#include <cstdint>
#include <vector>

#include "Sprites/Sprite.h"

class NuclearExplodeEffectNode : public kv::Sprite {
 public:
  // side 2: fired by the player's side (hurts enemies), 1: by the enemy (hurts the player's side,
  // sparing its bases); hitsBoth hurts both lists (still sparing the player's bases for side 1).
  static NuclearExplodeEffectNode* create(const kv::Vec2& position, int damage, bool hitsBoth,
                                          int side);
  void onEnter() override;
  // The battle serials of the units hurt so far, in the order they were hurt.
  const std::vector<uint32_t>& GetHurtUnits() const { return m_hurt; }

 private:
  int m_damage = 0;
  bool m_hitsBoth = false;
  int m_side = 2;
  std::vector<uint32_t> m_hurt;
};
