// A headless battle-like run: nodes spawned at random by timers, moving, spinning and fading
// under actions, removed by scripted taps. With the same seed and inputs, 10,000 frames end in the
// same node states every time.

#include <cstring>

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Core/Layer.h"
#include "CoreTestSupport.h"

namespace {

using kv::test::CoreTest;

class Sea : public kv::Layer {
 public:
  static Sea* create() { return kv::createAutoreleased<Sea>(); }
  bool init() override {
    if (!kv::Layer::init()) return false;
    setTouchMode(kv::TouchMode::OneByOne);
    setTouchEnabled(true);
    schedule(schedule_selector(Sea::spawn), 0.25f);
    schedule(schedule_selector(Sea::wave), 1.5f, kv::Scheduler::kRepeatForever, 0.7f);
    scheduleUpdate();
    return true;
  }
  void spawn(float) {
    // The count is checked before anything is drawn from the generator, so a skipped call leaves
    // the random sequence where it was. The sea can reach 61 ships.
    if (getChildrenCount() > 60) return;
    kv::Node* ship = kv::Node::create();
    ship->setPosition(static_cast<float>(kv::random01() * 1024), static_cast<float>(kv::random01() * 768));
    ship->setContentSize({40, 20});
    ship->setAnchorPoint({0.5f, 0.5f});
    addChild(ship, static_cast<int>(kv::random01() * 5), m_nextTag++);
    const kv::Vec2 to(static_cast<float>(kv::random01() * 1024), static_cast<float>(kv::random01() * 768));
    const float d = 0.5f + static_cast<float>(kv::random01() * 3);
    // RemoveSelf also ends the endless spin started below. Without it a faded ship would stay in
    // the tree and count towards the limit until a tap removed it.
    ship->runAction(kv::Sequence::create(kv::MoveTo::create(d, to), kv::FadeOut::create(0.4f),
                                         kv::RemoveSelf::create()));
    ship->runAction(kv::RepeatForever::create(
        kv::RotateBy::create(1 + static_cast<float>(kv::random01()), 90)));
  }
  void wave(float dt) {
    // The factor multiplies the current scale, so the shrinking compounds: a dt of 1.5 gives 0.9 +
    // 0.075 = 0.975, and two such waves leave about 0.951.
    for (kv::Node* c : getChildren()) c->setScale(c->getScaleX() * (0.9f + dt * 0.05f));
  }
  void update(float dt) override { m_clock += dt; }
  bool onTouchBegan(kv::Touch* t) override {
    // Sink the nearest ship; it may be mid-action.
    kv::Node* best = nullptr;
    float bestDistance = 1e9f;
    for (kv::Node* c : getChildren()) {
      const float d = c->getPosition().distance(convertTouchToNodeSpace(t));
      if (d < bestDistance) {
        bestDistance = d;
        best = c;
      }
    }
    // Removal waits for the end of the loop because it changes the child list being walked. With
    // no ships, best stays null and the tap removes nothing; at equal distances the earlier child
    // is taken.
    if (best) best->removeFromParentAndCleanup(true);
    return true;
  }
  double m_clock = 0;

 private:
  int m_nextTag = 1;
};

uint64_t mix(uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  // Xor before multiply makes a byte's position count as well as its value. The unsigned product
  // wraps modulo 2^64.
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}

// Hashes a node before its children and passes h along, so child order matters too. Each array
// holds a single type, so sizeof takes in no padding bytes.
uint64_t hashTree(const kv::Node* n, uint64_t h) {
  const float state[] = {n->getPosition().x, n->getPosition().y, n->getRotation(), n->getScaleX()};
  h = mix(h, state, sizeof(state));
  const int ints[] = {n->getTag(), n->getZOrder(), n->getOpacity(), static_cast<int>(n->getChildrenCount())};
  h = mix(h, ints, sizeof(ints));
  for (const kv::Node* c : n->getChildren()) h = hashTree(c, h);
  return h;
}

uint64_t runBattle(uint64_t seed) {
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(1280, 800));
  director->getOpenGLView()->setDesignResolutionSize(1024, 768, kv::ResolutionPolicy::NoBorder);
  // Seeded before the first frame, since spawn draws from this generator; otherwise a second run
  // would carry on from where the first one stopped.
  kv::seedRandom(seed);
  kv::Scene* scene = kv::Scene::create();
  Sea* sea = Sea::create();
  scene->addChild(sea);
  director->runWithScene(scene);
  uint64_t h = 1469598103934665603ull;
  for (int frame = 0; frame < 10000; ++frame) {
    if (frame % 37 == 0) {
      // Scripted input: a tap somewhere that depends only on the frame number.
      const float x = static_cast<float>((frame * 7919) % 1280);
      // Frame 37 taps at x = 293003 % 1280 = 1163 and y = 3874973 % 800 = 573.
      const float y = static_cast<float>((frame * 104729) % 800);
      director->getOpenGLView()->handleTouchBegan(frame % 3, x, y);
      director->getOpenGLView()->handleTouchEnded(frame % 3, x, y);
    }
    director->stepFrame(kv::test::kFrame);
    // Samples after frames 99, 199 and so on to 9999, 100 times. Each sample continues from the
    // last hash, so a passing difference still shows in the result.
    if (frame % 100 == 99) h = hashTree(scene, h);
  }
  h = mix(h, &sea->m_clock, sizeof(sea->m_clock));
  director->reset();
  return h;
}

TEST_F(CoreTest, TenThousandFramesAreDeterministic) {
  const uint64_t first = runBattle(42);
  const uint64_t second = runBattle(42);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, runBattle(43));  // the hash does see the state
}

}  // namespace
