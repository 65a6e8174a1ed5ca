#pragma once
// Shows part of a sprite's picture by a percentage (0–100): a radial sweep or a growing bar.
//
// Radial: the sweep starts at 12 o'clock and runs clockwise around the midpoint (default the
// centre); 25 % shows the top-right quarter of the picture's angle, not of a circle inscribed
// in it. Reverse direction runs counter-clockwise.
// Bar: on each axis the shown part is `rate × p + (1 − rate)` of the picture, placed around the
// midpoint so that the midpoint keeps its place: midpoint (0.5, 0) and change rate (0, 1) fill
// from the bottom edge up over the full width; midpoint (0, 0.5) and rate (1, 0) from the left.
//
// Percentages outside 0–100 are clamped; non-finite values (and midpoints or rates outside 0–1)
// are logged and clamped or ignored. The sprite's texture, rectangle (rotated and flipped frames
// included) and blend function are used; colour and opacity are the timer's displayed values
// times the sprite's own. Content size = the sprite's. Default anchor (0.5, 0.5).
// Implements ProgressTarget, so ProgressTo / ProgressFromTo drive it.

#include <vector>

#include "Actions/ProgressActions.h"
#include "Core/Node.h"
#include "Render/Renderer.h"

namespace kv {

class Sprite;

enum class ProgressTimerType { Radial, Bar };

class ProgressTimer : public Node, public ProgressTarget {
 public:
  // nullptr sprite: logged, nullptr returned.
  static ProgressTimer* create(Sprite* sprite);
  bool init(Sprite* sprite);
  ~ProgressTimer() override;

  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return m_sprite.get(); }
  void setType(ProgressTimerType type);
  ProgressTimerType getType() const { return m_type; }
  void setPercentage(float percentage) override;
  float getPercentage() const override { return m_percentage; }
  void setMidpoint(const Vec2& midpoint);
  const Vec2& getMidpoint() const { return m_midpoint; }
  void setBarChangeRate(const Vec2& rate);
  const Vec2& getBarChangeRate() const { return m_barChangeRate; }
  void setReverseDirection(bool reverse);
  bool isReverseDirection() const { return m_reverse; }

  // The shown part in node space, as draw() submits it: a bar is one quad, a radial sweep one
  // triangle per quad (the last corner repeated). Empty at 0 %.
  const std::vector<Quad>& getQuads() const;
  void draw(Renderer& renderer) override;

 protected:
 private:
  // A vertex at (s, t) of the picture (0..1 from its bottom-left), texture coordinates taken
  // bilinearly from the sprite's quad.
  V3F_C4B_T2F vertexAt(float s, float t) const;
  void rebuild() const;
  void buildBar() const;
  void buildRadial() const;

  RefPtr<Sprite> m_sprite;
  ProgressTimerType m_type = ProgressTimerType::Radial;
  float m_percentage = 0;
  Vec2 m_midpoint{0.5f, 0.5f};
  Vec2 m_barChangeRate{1, 1};
  bool m_reverse = false;
  mutable std::vector<Quad> m_quads;
  mutable Color4B m_color;
};

}  // namespace kv
