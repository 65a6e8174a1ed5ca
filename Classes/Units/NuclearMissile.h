#pragma once
// The nuclear missile. Fire ignores `from`: the missile comes in from beyond the map's right edge,
// at the map position of tile (columns + 10, r x rows), r uniform in [0, 1), and flies straight to
// `to` at its speed, a smoke puff every 10 / speed seconds; there it hands its damage and side to
// a nuclear explosion (NuclearExplodeEffectNode, effects batch z 1), which does the damage, and
// goes. A speed that is not above 0 explodes at once at `to`, with no trail. Picture kind 3.

#include "Units/Missile.h"

class NuclearMissile : public Missile {
 public:
  static NuclearMissile* create(int side, const LauncherParam& param);

  void Fire(const kv::Vec2& from, const kv::Vec2& to);
  void Fire(const kv::Vec2& from, const kv::Vec2& to, float curve) override { Fire(from, to); }
  void Explode() override;
  void EffectUpdate(float seconds) override;

 private:
  float m_smokeTime = 0;
  float m_smokeInterval = 0;
};
