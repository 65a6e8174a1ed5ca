// Particle systems: emission, motion, position types, control, pausing, the engine's own
// random source and parameter checks.

#include <cmath>

#include "Base/Random.h"
#include "Render/Renderer.h"
#include "Sprites/ParticleSystem.h"
#include "UITestSupport.h"

namespace kv::test {
namespace {

using kv::Vec2;

// One still particle of size 10 that lives 10 s, emitted in the first frame.
kv::ParticleSystemQuad* singleParticle() {
  kv::ParticleSystemQuad* p = kv::ParticleSystemQuad::createWithTotalParticles(1);
  // 100 particles a second at 1/60 s a frame makes about 1.7 due in the first frame, so one is
  // born at once, and the limit of 1 keeps out a second.
  p->setEmissionRate(100);
  p->setLife(10);
  p->setStartSize(10);
  p->setEndSize(kv::ParticleSystem::kStartSizeEqualToEndSize);
  return p;
}

// The middle of the bl–tr diagonal, which is the particle's position whatever the size of its
// quad.
Vec2 quadCentre(const kv::Quad& q) { return {(q.bl.x + q.tr.x) / 2, (q.bl.y + q.tr.y) / 2}; }

class ParticleSystemTest : public UITest {};

TEST_F(ParticleSystemTest, SmokeEmitsAtItsRateUpToItsLimit) {
  kv::ParticleSmoke* smoke = kv::ParticleSmoke::create();
  EXPECT_EQ(smoke->getTotalParticles(), 50u);
  EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 12.5f);
  EXPECT_EQ(smoke->getBlendFunc(), kv::BlendFunc::alphaNonPremultiplied());
  scene->addChild(smoke);
  step(60);
  // Sixty steps are one second, so 12.5 particles are due and either neighbouring whole number
  // passes. None has died yet, as lives start at 3 s.
  EXPECT_GE(smoke->getParticleCount(), 12u);  // 12.5 per second
  EXPECT_LE(smoke->getParticleCount(), 13u);
  size_t most = 0;
  // Ten more seconds, twice the longest life, so the count has had time to build up. The peak is
  // kept because the count dips whenever a particle dies before the next is due.
  for (int i = 0; i < 600; ++i) {
    step();
    most = std::max(most, smoke->getParticleCount());
  }
  EXPECT_LE(most, 50u);
  EXPECT_GE(most, 45u);  // lives of 3…5 s at 12.5/s keep it near full
  for (const auto& p : smoke->getParticles()) {
    EXPECT_GE(p.size, 50);
    EXPECT_LE(p.size, 70);
    EXPECT_EQ(p.deltaSize, 0);  // end size = start size
    const float speed = std::hypot(p.dir.x, p.dir.y);
    EXPECT_GE(speed, 15 - 1e-3);
    EXPECT_LE(speed, 35 + 1e-3);
    // atan2 gives the angle from the +x axis in radians, so this holds the flight direction to
    // within 5° of straight right; the small slack is for float rounding.
    EXPECT_LE(std::fabs(std::atan2(p.dir.y, p.dir.x)), 5 * 3.14159265f / 180 + 1e-4);
  }
}

TEST_F(ParticleSystemTest, SameSeedSameParticlesAndTheGameGeneratorIsUntouched) {
  auto run = [&] {
    // Both generators are seeded inside the run, so the second run starts from the same state as
    // the first.
    kv::engineRandom().seed48(42);
    kv::seedRandom(7);
    kv::ParticleSmoke* smoke = kv::ParticleSmoke::create();
    scene->addChild(smoke);
    step(120);
    std::vector<Vec2> out;
    for (const auto& p : smoke->getParticles()) out.push_back(p.pos);
    smoke->removeFromParentAndCleanup(true);
    // The state is compared with a fresh generator of the same seed, so even one draw from the
    // game's generator during the 120 frames would show.
    EXPECT_EQ(kv::gameRandom().state(), kv::Random48(7).state())
        << "particles drew from the game's generator";
    return out;
  };
  const std::vector<Vec2> first = run();
  // Two empty lists would compare equal and prove nothing.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(first, run());
}

TEST_F(ParticleSystemTest, GravityAndAccelerationsMoveParticles) {
  kv::ParticleSystemQuad* p = singleParticle();
  p->setGravity({0, -100});
  scene->addChild(p);
  step();  // emitted and stepped once
  step(59);
  // Euler steps: after n frames y = g·dt²·n(n+1)/2.
  const double n = 60, dt = 1.0 / 60;
  ASSERT_EQ(p->getParticleCount(), 1u);
  // Comes to −100 · 1830 / 3600 ≈ −50.83, where the exact ½·g·t² would give −50. The tolerance of
  // 0.01 therefore pins the order of a step: velocity first, then position with the new velocity.
  EXPECT_NEAR(p->getParticles()[0].pos.y, -100 * dt * dt * n * (n + 1) / 2, 1e-2);
  EXPECT_NEAR(p->getParticles()[0].pos.x, 0, 1e-6);

  // Radial pushes away from the emitter, tangential turns counter-clockwise.
  kv::ParticleSystemQuad* r = singleParticle();
  // The particle starts off the emitter's origin, where it would have no outward direction. From
  // (10, 0) outward is +x and the counter-clockwise tangent is +y, which the two checks below rely
  // on.
  r->setSourcePosition({10, 0});
  r->setRadialAccel(50);
  r->setTangentialAccel(20);
  scene->addChild(r);
  step(30);
  const auto& q = r->getParticles()[0];
  EXPECT_GT(q.pos.x, 10);
  EXPECT_GT(q.pos.y, 0);
}

TEST_F(ParticleSystemTest, PositionTypesDecideWhatParticlesFollow) {
  // The particle is born at world x 100 + 50 = 150. Then the parent moves to 300 and the emitter
  // to 150: Free stays at 150, Relative gives 300 + 50 = 350 and Grouped 300 + 150 = 450.
  const struct {
    kv::ParticlePositionType type;
    Vec2 world;
  } cases[] = {
      {kv::ParticlePositionType::Free, {150, 100}},      // where it was emitted
      {kv::ParticlePositionType::Relative, {350, 100}},  // with the parent
      {kv::ParticlePositionType::Grouped, {450, 100}},   // with the emitter
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    kv::Node* parent = kv::Node::create();
    parent->setPosition(100, 100);
    kv::ParticleSystemQuad* p = singleParticle();
    p->setPositionType(c.type);
    p->setPosition(50, 0);
    parent->addChild(p);
    scene->addChild(parent);
    step();
    ASSERT_EQ(p->getParticleCount(), 1u);
    p->setPosition(150, 0);
    parent->setPosition(300, 100);
    step();
    ASSERT_EQ(renderer()->draws().size(), 1u);
    EXPECT_EQ(quadCentre(renderer()->draws()[0].quads[0]), c.world);
    // The next case expects exactly one draw in its frame, so this system has to leave the scene
    // first.
    parent->removeFromParentAndCleanup(true);
  }
}

TEST_F(ParticleSystemTest, StopResetAndDuration) {
  kv::ParticleSmoke* smoke = kv::ParticleSmoke::create();
  scene->addChild(smoke);
  step(120);
  const size_t alive = smoke->getParticleCount();
  smoke->stopSystem();
  EXPECT_FALSE(smoke->isActive());
  step(60);
  EXPECT_LE(smoke->getParticleCount(), alive);
  // With the 60 frames before, 6 s have passed since the stop, so every particle alive at that
  // moment has run out.
  step(300);  // the longest life is 5 s
  EXPECT_EQ(smoke->getParticleCount(), 0u);
  smoke->resetSystem();
  EXPECT_TRUE(smoke->isActive());
  step(60);
  EXPECT_GE(smoke->getParticleCount(), 12u);
  // A reset also drops the living particles at once, before any step.
  smoke->resetSystem();
  EXPECT_EQ(smoke->getParticleCount(), 0u);

  // Stopped before it is shown, as a ship that is not burning yet.
  kv::ParticleSmoke* idle = kv::ParticleSmoke::create();
  idle->stopSystem();
  scene->addChild(idle);
  step(60);
  EXPECT_EQ(idle->getParticleCount(), 0u);

  // Half a second is 30 frames. Frames 29 and 31 are checked but not 30, where the sum of float
  // time steps may fall on either side of the limit.
  smoke->setDuration(0.5f);
  smoke->resetSystem();
  step(29);
  EXPECT_TRUE(smoke->isActive());
  step(2);
  EXPECT_FALSE(smoke->isActive());
}

TEST_F(ParticleSystemTest, PausingTheNodeFreezesIt) {
  kv::ParticleSmoke* smoke = kv::ParticleSmoke::create();
  scene->addChild(smoke);
  step(60);
  smoke->pauseSchedulerAndActions();
  const size_t count = smoke->getParticleCount();
  const Vec2 first = smoke->getParticles()[0].pos;
  step(120);
  EXPECT_EQ(smoke->getParticleCount(), count);
  EXPECT_EQ(smoke->getParticles()[0].pos, first);
  smoke->resumeSchedulerAndActions();
  // Little more than one second of running time has passed, so no particle has reached the
  // shortest life of 3 s and index 0 is still the same particle.
  step();
  EXPECT_NE(smoke->getParticles()[0].pos, first);
}

TEST_F(ParticleSystemTest, DrawsOneBatchWithTheRightBlending) {
  kv::ParticleSystemQuad* p = singleParticle();
  scene->addChild(p);
  step();
  ASSERT_EQ(renderer()->draws().size(), 1u);
  EXPECT_EQ(renderer()->draws()[0].program, kv::programId(kv::StandardProgram::PositionColor));

  // A premultiplied texture with normal blending: drawn as (ONE, 1 − SRC_ALPHA), colour × alpha.
  p->setTexture(texture(8, 8));
  p->setStartColor({1, 0.5f, 0, 0.5f});
  p->setEndColor({1, 0.5f, 0, 0.5f});
  // Clears the particle that would otherwise live on for 10 s, so the one drawn next was emitted
  // with the new colours.
  p->resetSystem();
  step();
  const auto& d = renderer()->draws()[0];
  EXPECT_EQ(d.blend, kv::BlendFunc::premultiplied());
  // Red is 1 · 0.5 · 255 = 127.5, rounded to 128; green is 0.5 · 0.5 · 255 = 63.75, rounded to 64;
  // alpha itself is not multiplied again.
  EXPECT_EQ(d.quads[0].tl.color, kv::Color4B(128, 64, 0, 128));
  p->setBlendAdditive(true);
  step();
  EXPECT_EQ(renderer()->draws()[0].blend,
            (kv::BlendFunc{kv::BlendFactor::ONE, kv::BlendFactor::ONE}));
}

TEST_F(ParticleSystemTest, BadParametersAreRefused) {
  LogCapture logs;
  kv::ParticleSmoke* smoke = kv::ParticleSmoke::create();
  smoke->setLife(-1);
  smoke->setLife(NAN);
  EXPECT_FLOAT_EQ(smoke->getLife(), 4);
  smoke->setEmissionRate(INFINITY);
  EXPECT_FLOAT_EQ(smoke->getEmissionRate(), 12.5f);
  smoke->setDuration(0);
  EXPECT_FLOAT_EQ(smoke->getDuration(), kv::ParticleSystem::kDurationInfinity);
  smoke->setGravity({NAN, 0});
  EXPECT_EQ(smoke->getGravity(), Vec2(0, 0));
  smoke->setStartColor({NAN, 0, 0, 1});
  EXPECT_FLOAT_EQ(smoke->getStartColor().r, 0.8f);
  // A count over the maximum is refused outright, not clamped: the old 50 stays, and the factory
  // below returns null for the same number.
  smoke->setTotalParticles(kv::ParticleSystem::kMaxParticles + 1);
  EXPECT_EQ(smoke->getTotalParticles(), 50u);
  EXPECT_EQ(kv::ParticleSystemQuad::createWithTotalParticles(kv::ParticleSystem::kMaxParticles + 1),
            nullptr);
  EXPECT_TRUE(logs.contains("refused"));
}

}  // namespace
}  // namespace kv::test
