#pragma once
// The nuclear explosion: fireball, shock-wave ring and white flash, and while the ring grows the
// damage it deals to every unit it reaches, once per unit. Sound 13. The battle adds it to the
// effects batch (z 1) at the point of impact.
//
// Timeline from entering:
//   0 to 0.8 s   the fireball (an animated copy of "nuclear_explode" inside it, 13 times) grows
//                from 0.2 to 1 in 0.5 s; the ring of four "nuclear_explode_wave.png" quarters
//                grows to a radius of 100 points; the flash (a white layer 1.5 times the map on the
//                map node at z 14) blinks. No damage.
//   0.8 s        the wave starts: the fireball's animation restarts, it grows threefold in 1.2 s
//                and fades in 0.5 s; the ring starts again from nothing and its radius grows to
//                1200 points in 1.7142857 s (700 points a second); the flash blinks again.
//   every frame  of the growth, and once more at its end at the full radius: each unit of the
//                opposing list (and of both lists with hitsBoth) within the ring's radius of the
//                centre takes Damage(damage, none, show hit) once per explosion. The player's
//                bases are never hurt; units that are Dead or outside the map are skipped.
//   growth end   the flash goes and the damage stops; the ring fades out over 0.8 s while growing
//                by a fifth, and the explosion removes itself (0.8 + 1.7142857 + 0.8 s in all).
//
// The battle is reached only through MapLayerHelper::Peek(): with no live layer there is no flash
// and no damage, and the pictures play out all the same. The units hurt are remembered by their
// battle serials, never by address.

#include <cstdint>
#include <set>
#include <vector>

#include "Base/Ref.h"
#include "Core/LayerColor.h"
#include "Sprites/Sprite.h"

class MapLayerHelper;
class Vehicle;

class NuclearExplodeEffectNode : public kv::Sprite {
 public:
  // side 2: fired by the player's side (hurts the enemy list); 1: by the enemy (hurts the player's
  // list, sparing its bases); hitsBoth hurts both lists, still sparing the player's bases.
  static NuclearExplodeEffectNode* create(const kv::Vec2& position, int damage, bool hitsBoth,
                                          int side);
  ~NuclearExplodeEffectNode() override;
  void onEnter() override;
  void onExit() override;
  void update(float dt) override;

  // The battle serials of the units hurt so far, in the order they were hurt.
  const std::vector<uint32_t>& GetHurtUnits() const { return m_hurt; }
  // The ring's radius now, in points.
  float GetWaveRadius() const;
  bool IsWaveGrowing() const { return m_waveGrowing; }

  static constexpr float kOpeningTime = 0.8f;
  static constexpr float kWaveGrowTime = 1.7142857f;
  static constexpr float kWaveRadius = 1200;

 private:
  void StartWave();
  void EndWave();
  void Remove();
  void RunFlash();
  void PlayFireballAnimation();
  float RingScaleFor(float radius) const;
  void DamageCheck();
  void HurtWithin(const MapLayerHelper& layer, const std::vector<Vehicle*>& units,
                  bool sparePlayerBases);

  int m_damage = 0;
  bool m_hitsBoth = false;
  int m_side = 2;
  std::vector<uint32_t> m_hurt;
  std::set<uint32_t> m_hurtSerials;  // the same, for lookups
  bool m_waveGrowing = false;

  kv::Sprite* m_fireball = nullptr;      // a child
  kv::Sprite* m_fireballCopy = nullptr;  // a child of the fireball, animated
  kv::Sprite* m_ring = nullptr;          // a child: the first quarter, holding the other three
  kv::RefPtr<kv::LayerColor> m_flash;    // on the map node until the wave ends
  std::vector<Vehicle*> m_candidates;    // one list's walk; kept so a frame allocates nothing
};
