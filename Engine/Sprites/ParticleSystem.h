#pragma once
// Quad particles in gravity mode (smoke, sparks).
//
// Each particle is a textured square (the whole texture) of its current size, centred on its
// position, turned by its spin. Emission: `emissionRate` particles per second while active,
// never more than totalParticles alive; `duration` seconds of emission (kDurationInfinity =
// until stopSystem). A particle lives life ± lifeVar seconds; its velocity starts at
// speed ± speedVar along angle ± angleVar (degrees, counter-clockwise from +x as in particle
// designers); each second it gains gravity plus a radial and a tangential acceleration (relative
// to the emitter). Size, colour and spin run linearly from start to end over the life;
// kStartSizeEqualToEndSize as the end size keeps the start size. Each "± var" is a fresh draw
// uniform in [−var, var) from the engine's own generator (never the game's).
//
// Position types: Free — particles stay where they were emitted in the world (a moving emitter
// leaves a trail); Relative — they stay put in the emitter's parent, so they follow the parent
// but not the emitter's own moves; Grouped — they move with the emitter.
//
// Time: the system steps in a scheduled per-frame update, so pausing the node (its scheduler
// and actions) freezes it. stopSystem() stops emission and lets the live particles finish;
// resetSystem() restarts emission and drops the live particles; isActive() is true while
// emitting.
//
// Blending: (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) by default. On a premultiplied texture a SRC_ALPHA
// source factor is drawn as ONE with premultiplied vertex colours, which gives the same picture
// a straight-alpha texture would (normal and additive alike).
// Parameters from outside are checked: non-finite values and negative counts, lives, rates or
// sizes are logged and ignored.

#include <vector>

#include "Base/Color.h"
#include "Core/Node.h"
#include "Render/Renderer.h"

namespace kv {

class Texture2D;

enum class ParticlePositionType { Free, Relative, Grouped };

class ParticleSystem : public Node {
 public:
  static constexpr float kDurationInfinity = -1;
  static constexpr float kStartSizeEqualToEndSize = -1;
  // More particles than this are refused (memory is reserved up front).
  static constexpr unsigned kMaxParticles = 10000;

  struct Particle {
    Vec2 pos;       // relative to the emission origin, node space
    Vec2 startPos;  // the emission origin: world (Free) or parent (Relative) space
    Vec2 dir;       // points per second
    float radialAccel = 0, tangentialAccel = 0;
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;
    float timeToLive = 0;
  };

  static ParticleSystem* createWithTotalParticles(unsigned count);
  bool init() override { return initWithTotalParticles(0); }
  virtual bool initWithTotalParticles(unsigned count);
  ~ParticleSystem() override;

  void onEnter() override;
  void onExit() override;
  void update(float dt) override;
  void draw(Renderer& renderer) override;

  // --- Control ---
  void stopSystem();
  void resetSystem();
  bool isActive() const { return m_active; }
  bool isFull() const { return m_particles.size() >= m_totalParticles; }
  size_t getParticleCount() const { return m_particles.size(); }
  const std::vector<Particle>& getParticles() const { return m_particles; }

  // --- Emitter parameters ---
  unsigned getTotalParticles() const { return m_totalParticles; }
  void setTotalParticles(unsigned count);
  void setDuration(float seconds);  // > 0 or kDurationInfinity
  float getDuration() const { return m_duration; }
  void setEmissionRate(float perSecond);
  float getEmissionRate() const { return m_emissionRate; }
  void setLife(float seconds) { setNonNegative(m_life, seconds, "life"); }
  void setLifeVar(float seconds) { setNonNegative(m_lifeVar, seconds, "life variance"); }
  float getLife() const { return m_life; }
  float getLifeVar() const { return m_lifeVar; }
  void setAngle(float degrees) { setFinite(m_angle, degrees, "angle"); }
  void setAngleVar(float degrees) { setFinite(m_angleVar, degrees, "angle variance"); }
  float getAngle() const { return m_angle; }
  float getAngleVar() const { return m_angleVar; }
  void setSpeed(float speed) { setFinite(m_speed, speed, "speed"); }
  void setSpeedVar(float speed) { setFinite(m_speedVar, speed, "speed variance"); }
  float getSpeed() const { return m_speed; }
  float getSpeedVar() const { return m_speedVar; }
  void setGravity(const Vec2& gravity);
  const Vec2& getGravity() const { return m_gravity; }
  void setRadialAccel(float a) { setFinite(m_radialAccel, a, "radial acceleration"); }
  void setRadialAccelVar(float a) { setFinite(m_radialAccelVar, a, "radial acceleration variance"); }
  void setTangentialAccel(float a) { setFinite(m_tangentialAccel, a, "tangential acceleration"); }
  void setTangentialAccelVar(float a) { setFinite(m_tangentialAccelVar, a, "tangential acceleration variance"); }
  void setStartSize(float size) { setNonNegative(m_startSize, size, "start size"); }
  void setStartSizeVar(float size) { setNonNegative(m_startSizeVar, size, "start size variance"); }
  // kStartSizeEqualToEndSize or ≥ 0.
  void setEndSize(float size);
  void setEndSizeVar(float size) { setNonNegative(m_endSizeVar, size, "end size variance"); }
  float getStartSize() const { return m_startSize; }
  float getEndSize() const { return m_endSize; }
  void setStartSpin(float degrees) { setFinite(m_startSpin, degrees, "start spin"); }
  void setStartSpinVar(float degrees) { setFinite(m_startSpinVar, degrees, "start spin variance"); }
  void setEndSpin(float degrees) { setFinite(m_endSpin, degrees, "end spin"); }
  void setEndSpinVar(float degrees) { setFinite(m_endSpinVar, degrees, "end spin variance"); }
  void setStartColor(const Color4F& c) { setColorParam(m_startColor, c, "start colour"); }
  void setStartColorVar(const Color4F& c) { setColorParam(m_startColorVar, c, "start colour variance"); }
  void setEndColor(const Color4F& c) { setColorParam(m_endColor, c, "end colour"); }
  void setEndColorVar(const Color4F& c) { setColorParam(m_endColorVar, c, "end colour variance"); }
  const Color4F& getStartColor() const { return m_startColor; }
  const Color4F& getEndColor() const { return m_endColor; }
  // Emission origin in node space and its spread (± per axis).
  void setSourcePosition(const Vec2& p);
  void setPosVar(const Vec2& v);
  const Vec2& getSourcePosition() const { return m_sourcePosition; }
  const Vec2& getPosVar() const { return m_posVar; }
  void setPositionType(ParticlePositionType type) { m_positionType = type; }
  ParticlePositionType getPositionType() const { return m_positionType; }

  // --- Look ---
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const { return m_texture.get(); }
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return m_blend; }
  void setBlendAdditive(bool additive);
  bool isBlendAdditive() const { return m_blend == BlendFunc::additive(); }

  // The particles as draw() submits them (node space).
  const std::vector<Quad>& getQuads() const;

 protected:
  void addParticle();
  void initParticle(Particle& p);
  void setFinite(float& field, float value, const char* what);
  void setNonNegative(float& field, float value, const char* what);
  void setColorParam(Color4F& field, const Color4F& value, const char* what);
  // The current emission origin in the space particles are kept in.
  Vec2 currentOrigin() const;
  // Carries particle origins back into node space at draw time.
  AffineTransform originToNodeTransform() const;

  std::vector<Particle> m_particles;
  unsigned m_totalParticles = 0;
  bool m_active = true;
  float m_duration = kDurationInfinity;
  double m_elapsed = 0;
  double m_emitCounter = 0;
  float m_emissionRate = 0;
  float m_life = 0, m_lifeVar = 0;
  float m_angle = 0, m_angleVar = 0;
  float m_speed = 0, m_speedVar = 0;
  Vec2 m_gravity;
  float m_radialAccel = 0, m_radialAccelVar = 0;
  float m_tangentialAccel = 0, m_tangentialAccelVar = 0;
  float m_startSize = 0, m_startSizeVar = 0, m_endSize = 0, m_endSizeVar = 0;
  float m_startSpin = 0, m_startSpinVar = 0, m_endSpin = 0, m_endSpinVar = 0;
  Color4F m_startColor, m_startColorVar{0, 0, 0, 0}, m_endColor, m_endColorVar{0, 0, 0, 0};
  Vec2 m_sourcePosition, m_posVar;
  ParticlePositionType m_positionType = ParticlePositionType::Free;
  RefPtr<Texture2D> m_texture;
  BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
  mutable std::vector<Quad> m_quads;
};

// The quad-drawing system the game creates (every particle system here draws quads).
class ParticleSystemQuad : public ParticleSystem {
 public:
  static ParticleSystemQuad* create();
  static ParticleSystemQuad* createWithTotalParticles(unsigned count);
};

// Grey smoke drifting to the right: 50 particles, endless, 12.5 per second, life 4 ± 1 s,
// speed 25 ± 10 along 0 ± 5°, size 60 ± 10 kept for the whole life, colour from
// (0.8 ± 0.02 grey, 1) to black, no gravity, normal blending.
class ParticleSmoke : public ParticleSystemQuad {
 public:
  static ParticleSmoke* create();
  bool init() override { return initWithTotalParticles(50); }
  bool initWithTotalParticles(unsigned count) override;
};

}  // namespace kv
