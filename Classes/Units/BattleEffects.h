#pragma once
// The short-lived effects of combat and of touch orders. Each is created at a map position by its
// `create`, handed to one of the battle map layer's effect batches (or another node) by the
// caller, and removes itself when its animation ends. None of them changes the battle's state.
//
// Pictures are frames of the battle atlas (a missing frame shows the engine's placeholder, which
// is logged); animation names are entries of the animation pack. The sprites below draw from the
// atlas only, so they batch in the layer's effect batches. AwardEffect and TouchDisableEffect are
// plain nodes: add them to a node (the map node), not to a sprite batch.
//
// Random draws come from the game's generator: the ones made by `create` happen at once, the rest
// when the effect enters the scene, in the order each class lists them. Sounds play when the
// effect enters.

#include <string>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Sprites/Sprite.h"

namespace kv {
class Animation;
class LabelAtlas;
}  // namespace kv

// An explosion: the first frame of the animation at once; on entering a turn to a random angle
// (int(u × 36000) mod 361 degrees), then the animation once, a 0.1 s fade and removal. With `big`
// it instead plays the animation while a red ring ("range_red.png") grows at its centre from
// nothing to the wave range in 0.3 s and fades out in 0.3 s, after which the explosion goes.
// nullptr when the pack has no frames for the animation (the caller adds nothing, nothing plays).
// Sound 8 for "explode_small", 15 for "ship_explode", none for other animations.
class ExplodeEffectNode : public kv::Sprite {
 public:
  static ExplodeEffectNode* create(const kv::Vec2& position, const std::string& animation,
                                   bool big);
  // The ring's radius in points for the big form (0 by default: the ring stays a dot).
  void SetWaveRange(float range) { m_waveRange = range; }
  void onEnter() override;

 private:
  void RemoveExplosion();

  kv::RefPtr<kv::Animation> m_animation;
  std::string m_name;
  bool m_big = false;
  float m_waveRange = 0;
};

// A puff of smoke (trails, wakes). On entering, in this order of draws: a turn to
// int(u × 35900) mod 360 degrees; a spin period of int(u × 1100) mod 12 + 5 seconds; a direction
// (clockwise when int(u × 100) is odd). It starts at the start scale and grows to the end scale
// over 1.5 s while fading out over the fade-out time, turning a full turn each period; it goes
// when the longer of the growth and the fade ends. The values may be changed between `create` and
// adding the node.
class SmokeEffectNode : public kv::Sprite {
 public:
  // One of "smoke.png", "smoke1.png", "smoke2.png", "smoke3.png" by a draw now
  // (int(u × 300) mod 4).
  static SmokeEffectNode* create(const kv::Vec2& position);
  static SmokeEffectNode* create(const kv::Vec2& position, const std::string& picture);
  void SetFadeOutTime(float seconds) { m_fadeOutTime = seconds; }
  void SetEndScale(float scale) { m_endScale = scale; }
  void SetStartScale(float scale) { m_startScale = scale; }
  void onEnter() override;

  static constexpr float kGrowTime = 1.5f;

 private:
  float m_fadeOutTime = 1.5f;
  float m_endScale = 0.8f;
  float m_startScale = 0.2f;
};

// A gun's muzzle flash: the first frame of the animation at once, the animation once on
// entering, then removal. nullptr for an animation without frames.
class FireEffectNode : public kv::Sprite {
 public:
  static FireEffectNode* create(const kv::Vec2& position, const std::string& animation);
  void onEnter() override;

 private:
  kv::RefPtr<kv::Animation> m_animation;
};

// The ring of a missile launch: "wave.png" from scale 0 to 0.4 in 0.3 s, a 0.3 s fade, removal.
class WaveEffectNode : public kv::Sprite {
 public:
  static WaveEffectNode* create(const kv::Vec2& position);
  void onEnter() override;
};

// The "boom" (a draw now above 0.5) or "bang" of a hit on a ship. On entering one draw v in
// [-1, 1) turns it by 10v degrees and moves it by (5v, 5v); it pops from scale 0 to 1.2 in 0.2 s,
// settles to 1.0 in 0.1 s, stays 0.5 s and goes.
class BangEffectNode : public kv::Sprite {
 public:
  static BangEffectNode* create(const kv::Vec2& position);
  void onEnter() override;
};

// The marker of a move order: a board with four arrows at the middles of its edges, each bouncing
// 3 points inward and back (0.3 s each way) while the board fades out over 1 s and goes. Sound 21.
class TouchEffect : public kv::Sprite {
 public:
  static TouchEffect* create(const kv::Vec2& position);
  void onEnter() override;
};

// The marker of a refused touch or a move without a route: "disable_zone.png" fading out over
// 1 s, after which the node goes, while the node pulses between scale 0.8 and 1.0 (0.3 s each
// way). Sound 20. A plain node.
class TouchDisableEffect : public kv::Node {
 public:
  static TouchDisableEffect* create(const kv::Vec2& position);
  void onEnter() override;

 private:
  void Remove();

  kv::Sprite* m_zone = nullptr;  // a child
};

// A coin (kind 0, "money_add.png") or experience (other kinds, "exp_add.png") gain: the icon with
// the value in the digits of "font_number.png" beside it. The icon starts at scale 0; it fades out
// over 1.5 s, grows to 0.8 in 0.5 s and rises 10 points in 1 s, and when the rise ends the whole
// effect goes (the fade is cut short). With a positive delay the icon first stays fully
// transparent that long, then turns opaque at once and starts. The digits take the icon's opacity
// every frame. A plain node.
class AwardEffect : public kv::Node {
 public:
  static AwardEffect* create(int kind, const kv::Vec2& position, int value, float delay);
  void onEnter() override;
  void update(float dt) override;

  static constexpr float kRiseTime = 1.0f;
  static constexpr float kFadeTime = 1.5f;

 private:
  void StartRise();
  void Remove();

  kv::Sprite* m_icon = nullptr;        // a child
  kv::LabelAtlas* m_digits = nullptr;  // a child of the icon
  float m_delay = 0;
};

// The aim markers of point picking: on entering one marker at once and a second after 0.4 s, each
// an AimEffectNode at the generator's position added to the parent at z -2; then the generator
// removes itself. The parent is kept alive meanwhile; without one no marker is added.
class AimEffectGenerator : public kv::Node {
 public:
  // `value` is kept and not used.
  static AimEffectGenerator* create(kv::Node* parent, int value);
  int GetValue() const { return m_value; }
  void onEnter() override;

 private:
  void AddMarker();
  void AddSecondMarkerAndLeave();

  kv::RefPtr<kv::Node> m_parent;
  int m_value = 0;
};

// One aim marker: "aim_mark.png" tinted red, growing from scale 0 to the end scale in 0.7 s, then
// removed.
class AimEffectNode : public kv::Sprite {
 public:
  static AimEffectNode* create(const kv::Vec2& position);
  void SetEndScale(float scale) { m_endScale = scale; }
  void onEnter() override;

 private:
  float m_endScale = 0.8f;
};
