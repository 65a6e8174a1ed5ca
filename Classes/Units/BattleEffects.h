#pragma once
// The short-lived effects of combat and of touch orders. Each is created at a map position by its
// `create`, handed to one of the battle map layer's effect batches (or another node) by the
// caller, and removes itself when its animation ends. None of them changes the battle's state.
// Pictures are frames of the battle atlas; animation names are entries of the animation pack.

#include <string>

#include "Base/Geometry.h"
#include "Sprites/Sprite.h"

// An explosion: the animation played once, then a 0.1 s fade. With `big`, a red ring grows to
// the wave range instead. nullptr when the animation has no frames (the caller adds nothing).
// Sound 8 for "explode_small", 15 for "ship_explode".
class ExplodeEffectNode : public kv::Sprite {
 public:
  static ExplodeEffectNode* create(const kv::Vec2& position, const std::string& animation,
                                   bool big);
  void SetWaveRange(float range) { m_waveRange = range; }
  void onEnter() override;

 private:
  std::string m_animation;
  bool m_big = false;
  float m_waveRange = 0;
};

// A puff of smoke (trails, wakes): grows from the start to the end scale over 1.5 s while fading
// out over the fade-out time, spinning; gone when the longer of the two ends.
class SmokeEffectNode : public kv::Sprite {
 public:
  // One of "smoke.png" … "smoke3.png", drawn at random.
  static SmokeEffectNode* create(const kv::Vec2& position);
  static SmokeEffectNode* create(const kv::Vec2& position, const std::string& picture);
  void SetFadeOutTime(float seconds) { m_fadeOutTime = seconds; }
  void SetEndScale(float scale) { m_endScale = scale; }
  void SetStartScale(float scale) { m_startScale = scale; }
  void onEnter() override;

 private:
  float m_fadeOutTime = 1.5f;
  float m_endScale = 0.8f;
  float m_startScale = 0.2f;
};

// A gun's muzzle flash: the animation once. nullptr for an animation without frames.
class FireEffectNode : public kv::Sprite {
 public:
  static FireEffectNode* create(const kv::Vec2& position, const std::string& animation);
  void onEnter() override;

 private:
  std::string m_animation;
};

// The ring of a missile launch.
class WaveEffectNode : public kv::Sprite {
 public:
  static WaveEffectNode* create(const kv::Vec2& position);
  void onEnter() override;
};

// The "bang" or "boom" of a hit on a ship.
class BangEffectNode : public kv::Sprite {
 public:
  static BangEffectNode* create(const kv::Vec2& position);
  void onEnter() override;
};

// The marker of a move order. Sound 21.
class TouchEffect : public kv::Sprite {
 public:
  static TouchEffect* create(const kv::Vec2& position);
  void onEnter() override;
};

// The marker of a refused touch or a move without a route. Sound 20.
class TouchDisableEffect : public kv::Node {
 public:
  static TouchDisableEffect* create(const kv::Vec2& position);
  void onEnter() override;
};

// A coin (kind 0) or experience (other kinds) gain: icon and digits rising and fading; with a
// delay it stays invisible that long first.
class AwardEffect : public kv::Node {
 public:
  static AwardEffect* create(int kind, const kv::Vec2& position, int value, float delay);
  void onEnter() override;
  void update(float dt) override;
};

// The aim markers of point picking: one now, one after 0.4 s, each added to the parent at z -2.
class AimEffectGenerator : public kv::Node {
 public:
  static AimEffectGenerator* create(kv::Node* parent, int value);
  void onEnter() override;
};

class AimEffectNode : public kv::Sprite {
 public:
  static AimEffectNode* create(const kv::Vec2& position);
  void SetEndScale(float scale) { m_endScale = scale; }
  void onEnter() override;

 private:
  float m_endScale = 0.8f;
};
