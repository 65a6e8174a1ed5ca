/*
 * Simulates a particle emitter as a scene node and draws its particles with one quad submission.
 * While the node is entered, the scheduled update() emits particles at the set rate, then ages and
 * moves the list; draw() turns what is left into quads. A particle's position is relative to the
 * emitter origin recorded at its birth, and the position type decides which space that origin is
 * in, and so whether older particles follow the node. initParticle samples the variances once and
 * stores colour, size and spin changes as per-second rates, so update() merely adds them up.
 */
#include "Sprites/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Base/Random.h"
#include "Sprites/Texture2D.h"

namespace kv {

namespace {

constexpr float kDegToRad = 0.01745329251994329577f;

// Uniform in [−1, 1) from the engine's generator.
float spread() { return static_cast<float>(engineRandom().nextDouble() * 2.0 - 1.0); }

// NaN comes out as 0, because std::max keeps its first argument when the comparison is false.
float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

Color4F varied(const Color4F& base, const Color4F& var) {
  return {clamp01(base.r + var.r * spread()), clamp01(base.g + var.g * spread()), clamp01(base.b + var.b * spread()),
          clamp01(base.a + var.a * spread())};
}

// Rounds instead of truncating: 0.5 becomes 127.5 and then 128.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::lround(clamp01(v) * 255)); }

bool finite(const Color4F& c) {
  return std::isfinite(c.r) && std::isfinite(c.g) && std::isfinite(c.b) && std::isfinite(c.a);
}

}  // namespace

ParticleSystem* ParticleSystem::createWithTotalParticles(unsigned count) {
  ParticleSystem* p = createAutoreleased<ParticleSystem>();
  if (p && !p->initWithTotalParticles(count)) return nullptr;
  return p;
}

bool ParticleSystem::initWithTotalParticles(unsigned count) {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  if (count > kMaxParticles) {
    logError("ParticleSystem: %u particles refused (at most %u)", count, kMaxParticles);
    return false;
  }
  m_totalParticles = count;
  m_particles.clear();
  // Room for the whole count is set aside now, so emitting up to that total does not reallocate
  // the list.
  m_particles.reserve(count);
  return true;
}

ParticleSystem::~ParticleSystem() = default;

// The update is scheduled only while the node is entered; after onExit the particles keep their
// state and carry on at the next enter.
void ParticleSystem::onEnter() {
  Node::onEnter();
  scheduleUpdate();
}

void ParticleSystem::onExit() {
  unscheduleUpdate();
  Node::onExit();
}

// --- Parameters ---

void ParticleSystem::setFinite(float& field, float value, const char* what) {
  if (!std::isfinite(value)) {
    logError("ParticleSystem: %s is not finite; ignored", what);
    return;
  }
  field = value;
}

void ParticleSystem::setNonNegative(float& field, float value, const char* what) {
  if (!std::isfinite(value) || value < 0) {
    logError("ParticleSystem: %s %g refused", what, value);
    return;
  }
  field = value;
}

void ParticleSystem::setColorParam(Color4F& field, const Color4F& value, const char* what) {
  if (!finite(value)) {
    logError("ParticleSystem: %s is not finite; ignored", what);
    return;
  }
  field = value;
}

void ParticleSystem::setTotalParticles(unsigned count) {
  if (count > kMaxParticles) {
    logError("ParticleSystem: %u particles refused (at most %u)", count, kMaxParticles);
    return;
  }
  m_totalParticles = count;
  // Shrinking drops live particles from the end of the list at once; growing leaves them all in
  // place.
  if (m_particles.size() > count) m_particles.resize(count);
  m_particles.reserve(count);
}

void ParticleSystem::setDuration(float seconds) {
  if (seconds != kDurationInfinity && (!std::isfinite(seconds) || seconds <= 0)) {
    logError("ParticleSystem: duration %g refused", seconds);
    return;
  }
  m_duration = seconds;
}

void ParticleSystem::setEmissionRate(float perSecond) { setNonNegative(m_emissionRate, perSecond, "emission rate"); }

void ParticleSystem::setEndSize(float size) {
  // The sentinel bypasses the range check and is stored exactly, since initParticle compares
  // against it with ==.
  if (size != kStartSizeEqualToEndSize) {
    setNonNegative(m_endSize, size, "end size");
  } else {
    m_endSize = size;
  }
}

void ParticleSystem::setGravity(const Vec2& gravity) {
  if (!std::isfinite(gravity.x) || !std::isfinite(gravity.y)) {
    logError("ParticleSystem: gravity is not finite; ignored");
    return;
  }
  m_gravity = gravity;
}

void ParticleSystem::setSourcePosition(const Vec2& p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    logError("ParticleSystem: source position is not finite; ignored");
    return;
  }
  m_sourcePosition = p;
}

void ParticleSystem::setPosVar(const Vec2& v) {
  if (!std::isfinite(v.x) || !std::isfinite(v.y)) {
    logError("ParticleSystem: position variance is not finite; ignored");
    return;
  }
  m_posVar = v;
}

void ParticleSystem::setTexture(Texture2D* texture) { m_texture = texture; }

void ParticleSystem::setBlendFunc(const BlendFunc& blend) {
  if (!BlendFactor::isValid(blend.src) || !BlendFactor::isValid(blend.dst)) {
    logError("ParticleSystem::setBlendFunc: invalid factors 0x%x 0x%x; ignored", blend.src, blend.dst);
    return;
  }
  m_blend = blend;
}

void ParticleSystem::setBlendAdditive(bool additive) {
  m_blend = additive ? BlendFunc::additive() : BlendFunc::alphaNonPremultiplied();
}

// --- Control ---

void ParticleSystem::stopSystem() {
  // Ends emission only: live particles stay in the list, and update() goes on ageing them until
  // they expire.
  m_active = false;
  m_elapsed = m_duration;
  m_emitCounter = 0;
}

void ParticleSystem::resetSystem() {
  // Unlike stopSystem, this also discards the live particles, so the effect starts again from
  // nothing.
  m_active = true;
  m_elapsed = 0;
  m_emitCounter = 0;
  m_particles.clear();
}

// --- Simulation ---

Vec2 ParticleSystem::currentOrigin() const {
  // The node's origin in world space for Free, in the parent's space for Relative, and zero for
  // Grouped.
  switch (m_positionType) {
    case ParticlePositionType::Free: return convertToWorldSpace(Vec2());
    case ParticlePositionType::Relative: return nodeToParentTransform().apply(Vec2());
    case ParticlePositionType::Grouped: break;
  }
  return Vec2();
}

AffineTransform ParticleSystem::originToNodeTransform() const {
  // Undoes the mapping of currentOrigin with the node's present transform. If an unrotated,
  // unscaled node moves from x = 100 to 130, a Free or Relative particle born at 100 gets the
  // origin -30 and so stays behind; a Grouped one gets 0 and moves along. Both switches must
  // change together.
  switch (m_positionType) {
    case ParticlePositionType::Free: return worldToNodeTransform();
    case ParticlePositionType::Relative: return parentToNodeTransform();
    case ParticlePositionType::Grouped: break;
  }
  return AffineTransform();
}

void ParticleSystem::initParticle(Particle& p) {
  // Variance may push the life below zero; it is clamped to 0, and update() then removes the
  // particle on its next pass over the list.
  p.timeToLive = std::max(0.0f, m_life + m_lifeVar * spread());
  p.pos = {m_sourcePosition.x + m_posVar.x * spread(), m_sourcePosition.y + m_posVar.y * spread()};
  p.startPos = currentOrigin();

  // Used only as a divisor: the floor keeps the rates below finite when timeToLive is 0.
  const float life = std::max(p.timeToLive, 1e-6f);
  const Color4F start = varied(m_startColor, m_startColorVar);
  const Color4F end = varied(m_endColor, m_endColorVar);
  p.color = start;
  // Change per second: going from 0.8 to 0 over 4 seconds gives -0.2, which reaches the end colour
  // as the life runs out.
  p.deltaColor = {(end.r - start.r) / life, (end.g - start.g) / life, (end.b - start.b) / life,
                  (end.a - start.a) / life};

  p.size = std::max(0.0f, m_startSize + m_startSizeVar * spread());
  if (m_endSize == kStartSizeEqualToEndSize) {
    p.deltaSize = 0;
  } else {
    const float endSize = std::max(0.0f, m_endSize + m_endSizeVar * spread());
    p.deltaSize = (endSize - p.size) / life;
  }

  const float startSpin = m_startSpin + m_startSpinVar * spread();
  const float endSpin = m_endSpin + m_endSpinVar * spread();
  p.rotation = startSpin;
  p.deltaRotation = (endSpin - startSpin) / life;

  // Degrees, counter-clockwise from the positive x axis: an angle of 90 with speed 25 gives a
  // direction of about (0, 25).
  const float a = (m_angle + m_angleVar * spread()) * kDegToRad;
  const float speed = m_speed + m_speedVar * spread();
  p.dir = {std::cos(a) * speed, std::sin(a) * speed};
  p.radialAccel = m_radialAccel + m_radialAccelVar * spread();
  p.tangentialAccel = m_tangentialAccel + m_tangentialAccelVar * spread();
}

void ParticleSystem::addParticle() {
  if (isFull()) return;
  m_particles.emplace_back();
  initParticle(m_particles.back());
}

void ParticleSystem::update(float dt) {
  // A NaN step would spread into every position and colour and stay there, so the whole step is
  // dropped.
  if (!std::isfinite(dt) || dt < 0) return;
  // With a rate of 0, m_elapsed stands still too, so a finite duration counts only time in which
  // emission is switched on.
  if (m_active && m_emissionRate > 0) {
    const double interval = 1.0 / m_emissionRate;
    // No time is saved up while the list is full; otherwise the first free slots would be refilled
    // in a burst.
    if (!isFull()) m_emitCounter += dt;
    // At 10 per second the interval is 0.1: a step of 0.25 from zero emits two particles and
    // carries 0.05 over to the next update.
    while (!isFull() && m_emitCounter > interval) {
      addParticle();
      m_emitCounter -= interval;
    }
    m_elapsed += dt;
    // Tested after emitting, so the step that reaches the duration still produces its particles.
    if (m_duration != kDurationInfinity && m_elapsed >= m_duration) stopSystem();
  }

  // `i` advances only past survivors, because a removal moves the last, not yet updated particle
  // into this slot.
  for (size_t i = 0; i < m_particles.size();) {
    Particle& p = m_particles[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // Order does not matter for drawing identical quads of one texture: swap-remove.
      p = m_particles.back();
      m_particles.pop_back();
      continue;
    }
    Vec2 radial;
    // `pos` is relative to the recorded origin, so the radial direction points away from there. At
    // distance 0 there is no direction, and both accelerations are zero for this step.
    const float len = std::sqrt(p.pos.x * p.pos.x + p.pos.y * p.pos.y);
    if (len > 0) radial = {p.pos.x / len, p.pos.y / len};
    // The unit radial vector turned 90 degrees counter-clockwise; it has to be taken before the
    // next line scales `radial`.
    const Vec2 tangential{-radial.y * p.tangentialAccel, radial.x * p.tangentialAccel};
    radial = {radial.x * p.radialAccel, radial.y * p.radialAccel};
    // Velocity changes before position, so the move already uses the new speed: from rest, gravity
    // -100 with a step of 0.1 gives speed -10 and a move of -1.
    p.dir.x += (radial.x + tangential.x + m_gravity.x) * dt;
    p.dir.y += (radial.y + tangential.y + m_gravity.y) * dt;
    p.pos.x += p.dir.x * dt;
    p.pos.y += p.dir.y * dt;
    p.color.r += p.deltaColor.r * dt;
    p.color.g += p.deltaColor.g * dt;
    p.color.b += p.deltaColor.b * dt;
    p.color.a += p.deltaColor.a * dt;
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
}

// --- Drawing ---

const std::vector<Quad>& ParticleSystem::getQuads() const {
  // The buffer is rebuilt on each call, so a returned reference shows the new quads after the next
  // one.
  m_quads.clear();
  const bool premultiply = m_texture && m_texture->hasPremultipliedAlpha();
  // One transform for every particle (Grouped origins are zero and stay zero).
  const AffineTransform toNode = originToNodeTransform();
  for (const Particle& p : m_particles) {
    const Vec2 c = p.pos + toNode.apply(p.startPos);
    const float h = p.size / 2;
    // Spin is clockwise on screen, as node rotation.
    const float r = -p.rotation * kDegToRad;
    const float cs = std::cos(r), sn = std::sin(r);
    auto corner = [&](float x, float y, float u, float v, V3F_C4B_T2F& out) {
      out.x = c.x + x * cs - y * sn;
      out.y = c.y + x * sn + y * cs;
      out.u = u, out.v = v;
    };
    Quad q;
    // v is 1 at the top corners because texture rows are stored bottom-up.
    corner(-h, h, 0, 1, q.tl);
    corner(-h, -h, 0, 0, q.bl);
    corner(h, h, 1, 1, q.tr);
    corner(h, -h, 1, 0, q.br);
    // A premultiplied texture needs its vertex colour scaled by alpha as well: red 0.8 at alpha
    // 0.5 becomes 0.4, byte 102. Alpha itself is written unscaled.
    const float a = clamp01(p.color.a);
    const float k = premultiply ? a : 1.0f;
    const Color4B color(toByte(p.color.r * k), toByte(p.color.g * k), toByte(p.color.b * k), toByte(a));
    q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
    m_quads.push_back(q);
  }
  return m_quads;
}

void ParticleSystem::draw(Renderer& renderer) {
  if (m_particles.empty()) return;
  DrawQuads command;
  command.blend = m_blend;
  if (m_texture) {
    command.texture = m_texture->getName();
    // Here the vertex colours already carry alpha, and SRC_ALPHA would apply it a second time.
    // Only the local command changes; m_blend keeps the value that was set.
    if (m_texture->hasPremultipliedAlpha() && command.blend.src == BlendFactor::SRC_ALPHA) {
      command.blend.src = BlendFactor::ONE;
    }
  } else {
    // Without a texture there is nothing to sample, so each particle is drawn as a plain coloured
    // square.
    command.program = programId(StandardProgram::PositionColor);
  }
  const std::vector<Quad>& quads = getQuads();
  command.quads = quads.data();
  command.quadCount = quads.size();
  renderer.drawQuads(command);
}

// --- Kinds ---

ParticleSystemQuad* ParticleSystemQuad::create() { return createAutoreleased<ParticleSystemQuad>(); }

ParticleSystemQuad* ParticleSystemQuad::createWithTotalParticles(unsigned count) {
  ParticleSystemQuad* p = createAutoreleased<ParticleSystemQuad>();
  if (p && !p->initWithTotalParticles(count)) return nullptr;
  return p;
}

ParticleSmoke* ParticleSmoke::create() { return createAutoreleased<ParticleSmoke>(); }

bool ParticleSmoke::initWithTotalParticles(unsigned count) {
  // Must come first: it stores the total from which the emission rate below is computed.
  if (!ParticleSystemQuad::initWithTotalParticles(count)) return false;
  setDuration(kDurationInfinity);
  setGravity({0, 0});
  setRadialAccel(0);
  setRadialAccelVar(0);
  setTangentialAccel(0);
  setTangentialAccelVar(0);
  setSpeed(25);
  setSpeedVar(10);
  setAngle(0);
  setAngleVar(5);
  setLife(4);
  setLifeVar(1);
  setStartSize(60);
  setStartSizeVar(10);
  setEndSize(kStartSizeEqualToEndSize);
  // The total divided by the mean life of 4 seconds: 200 particles give 50 per second, which keeps
  // the live count near the total.
  setEmissionRate(static_cast<float>(getTotalParticles()) / 4);
  setStartColor({0.8f, 0.8f, 0.8f, 1.0f});
  setStartColorVar({0.02f, 0.02f, 0.02f, 0});
  // Alpha stays at 1 from start to end, so the particles darken to black instead of fading out.
  setEndColor({0, 0, 0, 1});
  setEndColorVar({0, 0, 0, 0});
  setBlendAdditive(false);
  return true;
}

}  // namespace kv
