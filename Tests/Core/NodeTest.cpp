/*
 * Checks the node tree: child order, transforms, cascading opacity and colour, and the lifecycle
 * steps. Small cases compare against values worked out by hand, while the long random run compares
 * the tree with a plain model sorted afresh after every change. Order is observed in two ways,
 * through the child list and through what is drawn, because asking for the list tidies it and
 * could hide a fault that a draw would show. The lifecycle test lets a child change its siblings
 * while the parent is still walking them.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <tuple>

#include "Core/Layer.h"
#include "Core/LayerColor.h"
#include "CoreTestSupport.h"
#include "LogCapture.h"

namespace {

using kv::test::CoreTest;

// Goes through getChildren(), so calling it also puts the parent's list in order.
std::vector<int> tagsOf(const kv::Node* n) {
  std::vector<int> tags;
  for (const kv::Node* c : n->getChildren()) tags.push_back(c->getTag());
  return tags;
}

// The returned pointer is borrowed: the parent keeps the child alive, so it is good only while the
// child stays attached or the pool has not drained.
kv::Node* child(kv::Node* parent, int z, int tag) {
  kv::Node* n = kv::Node::create();
  parent->addChild(n, z, tag);
  return n;
}

TEST_F(CoreTest, ChildrenAreOrderedByZThenArrival) {
  kv::Node* root = kv::Node::create();
  child(root, 0, 1);
  child(root, -2, 2);
  child(root, 5, 3);
  child(root, 0, 4);
  child(root, -2, 5);
  // z −2 holds 2 then 5, z 0 holds 1 then 4, and z 5 holds 3.
  EXPECT_EQ(tagsOf(root), (std::vector<int>{2, 5, 1, 4, 3}));
  // Reordering makes the child the latest arrival at its new z, even at the same z.
  root->reorderChild(root->getChildByTag(2), -2);
  EXPECT_EQ(tagsOf(root), (std::vector<int>{5, 2, 1, 4, 3}));
  // Tag 3 drops from z 5 to 0 and arrives after 1 and 4, so the listing looks the same although
  // its z has changed.
  root->getChildByTag(3)->setZOrder(0);
  EXPECT_EQ(tagsOf(root), (std::vector<int>{5, 2, 1, 4, 3}));
  // Setting the z it already has still counts as a new arrival, so 1 goes behind 4 and 3.
  root->getChildByTag(1)->setZOrder(0);
  EXPECT_EQ(tagsOf(root), (std::vector<int>{5, 2, 4, 3, 1}));
  // First child in draw order with the tag.
  child(root, -9, 4);
  // Two children now carry tag 4, at z −9 and z 0; the lookup returns the lower one.
  EXPECT_EQ(root->getChildByTag(4)->getZOrder(), -9);
  EXPECT_EQ(root->getChildByTag(77), nullptr);
  // Each call removes one match: first the child at z −9, then the one at z 0.
  root->removeChildByTag(4);
  root->removeChildByTag(4);
  root->removeChildByTag(77);  // logged, harmless
  EXPECT_EQ(tagsOf(root), (std::vector<int>{5, 2, 3, 1}));
}

// Children with z < 0 are drawn before the parent's own draw, the rest after, depth first.
TEST_F(CoreTest, VisitDrawsNegativeZBeforeTheParent) {
  kv::Scene* scene = runScene();
  // The tag is stored in the red channel, so each recorded quad tells which layer drew it.
  auto colored = [](kv::Node* parent, int z, uint8_t tag) {
    kv::LayerColor* l = kv::LayerColor::create(kv::Color4B(tag, 0, 0, 255), 10, 10);
    parent->addChild(l, z);
    return l;
  };
  kv::LayerColor* a = colored(scene, 0, 1);
  colored(a, 1, 2);
  colored(a, -1, 3);
  colored(scene, -5, 4);
  kv::LayerColor* hidden = colored(scene, 9, 5);
  colored(hidden, 0, 6);
  // Hiding a node hides its subtree too, so neither 5 nor 6 may appear.
  hidden->setVisible(false);
  step();
  std::vector<int> order;
  // A draw may hold several quads, so they are flattened into one sequence.
  for (const auto& d : renderer()->draws()) {
    for (const auto& q : d.quads) order.push_back(q.tl.color.r);
  }
  // 4 lies at z −5 under the scene; then comes a's subtree, with 3 at z −1 before a itself (1) and
  // 2 after it.
  EXPECT_EQ(order, (std::vector<int>{4, 3, 1, 2}));
}

TEST_F(CoreTest, AddChildRejectsBadInput) {
  kv::Node* root = kv::Node::create();
  kv::Node* a = child(root, 0, 1);
  kv::Node* b = child(a, 0, 2);
  // The tree is root → a → b. Each of the six calls below must log one assert line and leave that
  // tree as it was.
  kv::test::LogCapture refusals;
  root->addChild(nullptr);
  root->addChild(b);   // already has a parent
  b->addChild(root);   // would make a cycle
  a->addChild(a);
  root->removeChild(b);  // not a direct child
  root->reorderChild(b, 3);
  EXPECT_EQ(refusals.linesAt(kv::LogLevel::Assert).size(), 6u);
  EXPECT_TRUE(refusals.contains("ancestor"));
  EXPECT_EQ(root->getChildrenCount(), 1u);
  EXPECT_EQ(b->getParent(), a);
  EXPECT_EQ(root->getParent(), nullptr);
}

// One row of the transform table: the node's settings, a point in its own space, and where that
// point must land in its parent's space.
struct TransformCase {
  const char* name;
  kv::Vec2 position, anchor;
  kv::Size size;
  float scaleX, scaleY, rotation;
  kv::Vec2 local, expectedParent;
};

TEST_F(CoreTest, NodeToParentTransformTable) {
  // Points are taken relative to the anchor, scaled, rotated, then moved to the position. In
  // "scale about anchor" the anchor is at (50, 25), so (60, 25) is 10 to its right; ×2 gives (20,
  // 0) at position (0, 0). In "rotate 90 about anchor" (5, 10) is 5 above the anchor; a clockwise
  // quarter turn makes that 5 to the right, and position (5, 5) gives (10, 5).
  const TransformCase cases[] = {
      {"identity", {0, 0}, {0, 0}, {100, 50}, 1, 1, 0, {10, 20}, {10, 20}},
      {"translate", {30, 40}, {0, 0}, {100, 50}, 1, 1, 0, {10, 20}, {40, 60}},
      {"anchor lands on position", {30, 40}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {50, 25}, {30, 40}},
      {"scale about anchor", {0, 0}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, {60, 25}, {20, 0}},
      {"negative scale flips", {0, 0}, {0, 0}, {100, 50}, -1, 1, 0, {10, 5}, {-10, 5}},
      // Clockwise on screen: +x turns toward −y.
      {"rotate 90 clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, {1, 0}, {0, -1}},
      {"rotate 90 about anchor", {5, 5}, {0.5f, 0.5f}, {10, 10}, 1, 1, 90, {5, 10}, {10, 5}},
      {"rotate -90", {0, 0}, {0, 0}, {10, 10}, 1, 1, -90, {1, 0}, {0, 1}},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    kv::Node* n = kv::Node::create();
    n->setContentSize(c.size);
    n->setAnchorPoint(c.anchor);
    n->setPosition(c.position);
    n->setScaleX(c.scaleX);
    n->setScaleY(c.scaleY);
    n->setRotation(c.rotation);
    const kv::Vec2 p = n->nodeToParentTransform().apply(c.local);
    // Compared with a tolerance, since the sine and cosine of a quarter turn are not exact in
    // floating point.
    EXPECT_NEAR(p.x, c.expectedParent.x, 1e-4);
    EXPECT_NEAR(p.y, c.expectedParent.y, 1e-4);
    // The inverse must bring the computed point back to where it started, which every row allows
    // because no scale is zero.
    const kv::Vec2 back = n->parentToNodeTransform().apply(p);
    EXPECT_NEAR(back.x, c.local.x, 1e-4);
    EXPECT_NEAR(back.y, c.local.y, 1e-4);
  }
}

TEST_F(CoreTest, WorldConversionsThroughAChain) {
  kv::Node* map = kv::Node::create();
  map->setPosition(100, 50);
  map->setScale(1.2f);
  kv::Node* unit = kv::Node::create();
  unit->setPosition(10, 20);
  unit->setRotation(90);
  map->addChild(unit);
  kv::Node* gun = kv::Node::create();
  gun->setPosition(5, 0);
  unit->addChild(gun);

  // gun (0,0) → unit (5,0) → rotated 90° clockwise (0,−5) + (10,20) = (10,15) → map ×1.2 + (100,50).
  const kv::Vec2 world = gun->convertToWorldSpace({0, 0});
  // 10 × 1.2 + 100 = 112 and 15 × 1.2 + 50 = 68.
  EXPECT_NEAR(world.x, 112, 1e-3);
  EXPECT_NEAR(world.y, 68, 1e-3);
  const kv::Vec2 local = gun->convertToNodeSpace(world);
  EXPECT_NEAR(local.x, 0, 1e-3);
  EXPECT_NEAR(local.y, 0, 1e-3);
  // The same world point seen from the map, one level up: (112 − 100) / 1.2 = 10 and (68 − 50) /
  // 1.2 = 15.
  const kv::Vec2 inMap = map->convertToNodeSpace({112, 68});
  EXPECT_NEAR(inMap.x, 10, 1e-3);
  EXPECT_NEAR(inMap.y, 15, 1e-3);
  // Moving an ancestor moves the world position (no stale cache).
  map->setPosition(0, 0);
  // With the map at the origin only its scale is left: 10 × 1.2 = 12.
  EXPECT_NEAR(gun->convertToWorldSpace({0, 0}).x, 12, 1e-3);
}

TEST_F(CoreTest, BoundingBoxIsInParentSpace) {
  kv::Node* n = kv::Node::create();
  n->setContentSize({68, 68});
  n->setAnchorPoint({0.5f, 0.5f});
  n->setPosition(100, 100);
  // The centred anchor puts the left and bottom edges at 100 − 68 / 2 = 66.
  EXPECT_EQ(n->boundingBox(), kv::Rect(66, 66, 68, 68));
  n->setScale(0.5f);
  // At half scale the side is 34, so the edges move to 100 − 17 = 83.
  EXPECT_EQ(n->boundingBox(), kv::Rect(83, 83, 34, 34));
  // A square turned by 90° about its centre covers the same box, but rounding rules out an exact
  // comparison.
  n->setRotation(90);
  const kv::Rect r = n->boundingBox();
  EXPECT_NEAR(r.getMidX(), 100, 1e-3);
  EXPECT_NEAR(r.size.width, 34, 1e-3);
}

// Layers and scenes are placed by their bottom-left corner.
TEST_F(CoreTest, LayersIgnoreTheirAnchorForPlacement) {
  kv::Layer* layer = kv::Layer::create();
  EXPECT_EQ(layer->getContentSize(), kv::Size(1024, 768));
  layer->setPosition(10, 20);
  const kv::Vec2 corner = layer->nodeToParentTransform().apply({0, 0});
  EXPECT_EQ(corner, kv::Vec2(10, 20));
  // The anchor is ignored for placing but still serves as the pivot: the centre stays at (10 +
  // 512, 20 + 384) = (522, 404) while the corner moves outward.
  layer->setScale(2);  // scales about its centre
  const kv::Vec2 centre = layer->nodeToParentTransform().apply({512, 384});
  EXPECT_NEAR(centre.x, 522, 1e-3);
  EXPECT_NEAR(centre.y, 404, 1e-3);
}

TEST_F(CoreTest, OpacityAndColourCascadeOnlyWhereEnabled) {
  kv::Node* board = kv::Node::create();
  kv::Node* label = kv::Node::create();
  kv::Node* icon = kv::Node::create();
  board->addChild(label);
  label->addChild(icon);
  board->setOpacity(128);
  board->setColor({128, 255, 0});
  EXPECT_EQ(label->getDisplayedOpacity(), 255);  // no cascading yet
  board->setCascadeOpacityEnabled(true);
  board->setCascadeColorEnabled(true);
  EXPECT_EQ(label->getDisplayedOpacity(), 128);
  EXPECT_EQ(label->getDisplayedColor(), (kv::Color3B{128, 255, 0}));
  EXPECT_EQ(icon->getDisplayedOpacity(), 255);  // label itself does not cascade
  label->setCascadeOpacityEnabled(true);
  label->setOpacity(128);
  // The label's own 128 under the board's 128 gives 128 × 128 / 255 ≈ 64.3, so 64. The icon's own
  // 255 leaves it at its parent's 64.
  EXPECT_EQ(label->getDisplayedOpacity(), 64);
  EXPECT_EQ(icon->getDisplayedOpacity(), 64);
  EXPECT_EQ(label->getOpacity(), 128);  // own value unchanged by the cascade
  // Changing the ancestor later updates the whole chain; a new child picks it up on adding.
  board->setOpacity(255);
  EXPECT_EQ(icon->getDisplayedOpacity(), 128);
  kv::Node* late = kv::Node::create();
  // Set before joining the tree, so the product is worked out on adding: 200 × 128 / 255 ≈ 100.4,
  // so 100.
  late->setOpacity(200);
  label->addChild(late);
  EXPECT_EQ(late->getDisplayedOpacity(), 100);
  // Switching the cascade off must refresh the children at once, giving `late` its own 200 back.
  label->setCascadeOpacityEnabled(false);
  EXPECT_EQ(late->getDisplayedOpacity(), 200);
}

// Draws nothing but notes its tag in draw order, so a visit shows the order without asking the
// parent for its list (which tidies it).
class Marker : public kv::Node {
 public:
  static Marker* create(std::vector<int>* drawn) {
    auto* m = kv::createAutoreleased<Marker>();
    m->m_drawn = drawn;
    return m;
  }
  void draw(kv::Renderer&) override { m_drawn->push_back(getTag()); }

 private:
  std::vector<int>* m_drawn = nullptr;
};

// Long runs of adds, removals and reorders at mixed z, checked after every change against the
// rule (z, then arrival) through the draw, the list, the count and the tag lookup.
TEST_F(CoreTest, ChildOrderHoldsThroughLongRunsOfChanges) {
  kv::Scene* scene = runScene();
  kv::Node* parent = kv::Node::create();
  scene->addChild(parent);
  // The model's record of one child. The node pointer is borrowed and stays good because an entry
  // leaves the model in the same change that removes its child from the parent.
  struct Entry {
    kv::Node* node;
    int z;
    // Grows with every add or reorder and is never reused, so no two entries tie and std::sort
    // needs no stability.
    uint64_t arrival;
  };
  std::vector<Entry> model;
  std::vector<int> drawn;
  // With a fixed seed, and plain remainders in place of library distributions, each run makes the
  // same changes, so a failing change number can be reached again.
  std::mt19937 random(20270103);
  uint64_t arrival = 0;
  int nextTag = 1;
  for (int change = 0; change < 4000; ++change) {
    SCOPED_TRACE(testing::Message() << "change " << change);
    // Out of 100, a growing stretch gives 55 adds, 35 removals, 9 reorders and 1 clear; a
    // shrinking one gives 30, 60, 9 and 1. An empty model always adds.
    const unsigned op = random() % 100;
    // Long stretches that mostly add, then mostly remove, so the list grows and shrinks.
    const bool growing = (change / 500) % 2 == 0;
    if (model.empty() || op < (growing ? 55u : 30u)) {
      const int z = static_cast<int>(random() % 5) - 2;
      Marker* m = Marker::create(&drawn);
      parent->addChild(m, z, nextTag++);
      model.push_back({m, z, ++arrival});
    } else if (op < 90) {
      const size_t at = random() % model.size();
      // Removes with cleanup for even `op` and without it for odd, so both paths are mixed into
      // the run.
      parent->removeChild(model[at].node, op % 2 == 0);
      model.erase(model.begin() + static_cast<std::ptrdiff_t>(at));
    } else if (op < 99) {
      Entry& e = model[random() % model.size()];
      e.z = static_cast<int>(random() % 5) - 2;
      // A new arrival number even if the random z equals the old one, matching reorderChild.
      e.arrival = ++arrival;
      parent->reorderChild(e.node, e.z);
    } else {
      parent->removeAllChildren();
      model.clear();
    }
    std::vector<Entry> sorted = model;
    std::sort(sorted.begin(), sorted.end(), [](const Entry& a, const Entry& b) {
      return std::tie(a.z, a.arrival) < std::tie(b.z, b.arrival);
    });
    std::vector<int> expected;
    for (const Entry& e : sorted) expected.push_back(e.node->getTag());

    ASSERT_EQ(parent->getChildrenCount(), model.size());
    // The draw is checked before the list is asked for, so visit() itself must cope with whatever
    // order the change left. The parent is visited directly, which is why the frame is opened and
    // closed by hand.
    drawn.clear();
    renderer()->beginFrame(kv::Viewport());
    parent->visit(*renderer());
    renderer()->endFrame();
    ASSERT_EQ(drawn, expected);
    if (!model.empty()) {
      // Tags are never reused here, so exactly one node is the right answer.
      const Entry& e = model[random() % model.size()];
      ASSERT_EQ(parent->getChildByTag(e.node->getTag()), e.node);
    }
    // Asking for the list only on every seventh change lets several changes pile up on one that
    // tagsOf() has not tidied.
    if (change % 7 == 0) {
      ASSERT_EQ(tagsOf(parent), expected);
    }
    if (change % 100 == 0) kv::AutoreleasePool::getInstance().drain();  // removed children go
  }
}

// A node that runs a hook from one of its lifecycle steps.
class Hooked : public kv::Node {
 public:
  // Only the step named by `step` is counted and can run the hook. The map is borrowed and written
  // to on exit and cleanup too, so it must outlive the node's time in the scene.
  static Hooked* create(std::map<std::string, int>* calls, std::string name, std::string step) {
    auto* h = kv::createAutoreleased<Hooked>();
    h->m_calls = calls;
    h->m_name = std::move(name);
    h->m_step = std::move(step);
    return h;
  }
  std::function<void(Hooked*)> hook;
  const std::string& getName() const { return m_name; }
  void onEnter() override {
    // Noted after the base call, so the hook sees the node already entered; exit and cleanup are
    // noted before theirs, while that work is still to be done.
    kv::Node::onEnter();
    noteStep("enter");
  }
  void onExit() override {
    noteStep("exit");
    kv::Node::onExit();
  }
  void cleanup() override {
    noteStep("cleanup");
    kv::Node::cleanup();
  }

 private:
  void noteStep(const char* step) {
    if (step != m_step) return;
    ++(*m_calls)[m_name];
    // The hook is emptied before it is called, so it runs at most once even if it sets off the
    // same step again, and the local copy keeps the function alive while it runs.
    if (auto h = std::exchange(hook, nullptr)) h(this);
  }
  std::map<std::string, int>* m_calls = nullptr;
  std::string m_name;
  std::string m_step;
};

// While a parent enters, exits or is cleaned up, a child's step may change its siblings in any
// way; every child still there at the end took the step exactly once, and none took it twice.
TEST_F(CoreTest, LifecycleStepsReachEveryRemainingChildOnceWhateverTheCallbacksDo) {
  enum class Change { RemoveLater, RemoveEarlierAndTidy, AddBelow, MoveLaterBelow, MoveSelfAbove };
  const struct {
    const char* what;
    Change change;
  } changes[] = {
      {"removes a later sibling", Change::RemoveLater},
      {"removes earlier siblings, then the list is asked for", Change::RemoveEarlierAndTidy},
      {"adds a sibling drawn below all", Change::AddBelow},
      {"moves a later sibling below all", Change::MoveLaterBelow},
      {"moves itself above all", Change::MoveSelfAbove},
  };
  for (const std::string step : {"enter", "exit", "cleanup"}) {
    for (const auto& c : changes) {
      SCOPED_TRACE(testing::Message() << step << ": " << c.what);
      kv::Scene* scene = runScene();
      std::map<std::string, int> calls;
      kv::Node* parent = kv::Node::create();
      std::vector<Hooked*> kids;
      for (int i = 0; i < 6; ++i) {
        kids.push_back(Hooked::create(&calls, "c" + std::to_string(i), step));
        parent->addChild(kids.back());
      }
      // For exit and cleanup the parent must be in the scene first; for enter it stays outside, so
      // that adding it below sets the step off.
      if (step != "enter") scene->addChild(parent);
      // The third of six children acts, so there are siblings already passed and others still to
      // come. Removals pass false, so a removed child takes no cleanup step from them.
      kids[2]->hook = [&](Hooked* self) {
        switch (c.change) {
          case Change::RemoveLater: parent->removeChild(kids[4], false); break;
          case Change::RemoveEarlierAndTidy:
            parent->removeChild(kids[0], false);
            parent->removeChild(kids[1], false);
            // Asking for the list here tidies it while the parent is still walking its children.
            EXPECT_EQ(parent->getChildren().size(), 4u);
            break;
          // The step name "none" matches no step, so the newcomer is never counted. At z −1 it
          // sorts ahead of the children already passed.
          case Change::AddBelow: parent->addChild(Hooked::create(&calls, "new", "none"), -1); break;
          case Change::MoveLaterBelow: parent->reorderChild(kids[4], -1); break;
          case Change::MoveSelfAbove: self->setZOrder(1); break;
        }
      };
      if (step == "enter") {
        scene->addChild(parent);
      } else {
        // Only the cleanup round asks for cleanup; the exit round just takes the parent out.
        scene->removeChild(parent, step == "cleanup");
      }
      EXPECT_EQ(calls["c2"], 1);
      for (Hooked* kid : kids) {
        const bool stayed = kid->getParent() == parent;
        // A child still attached must have count 1. For one that left, comparing the count with
        // min(count, 1) accepts 0 or 1 and fails on 2, since it may have gone before or after its
        // turn.
        EXPECT_EQ(calls[kid->getName()], stayed ? 1 : std::min(calls[kid->getName()], 1))
            << kid->getName();
        if (stayed) {
          EXPECT_EQ(kid->isRunning(), step == "enter") << kid->getName();
        }
      }
      director()->reset();  // the scene leaves while `calls` is still there
      // Gives the director a view again after the reset, ready for the next round's scene.
      director()->setOpenGLView(kv::HeadlessView::create(1024, 768));
    }
  }
}

}  // namespace
