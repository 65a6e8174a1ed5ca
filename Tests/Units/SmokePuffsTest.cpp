// The trail puffs kept as data by one node of an effect batch: each must look, last and draw as a
// puff sprite of the same values and draws would.

#include <gtest/gtest.h>

#include "BattleSceneSupport.h"
#include "Core/Scene.h"
#include "RandomDraws.h"
#include "Render/NullRenderer.h"
#include "Sprites/SpriteBatchNode.h"
#include "Units/BattleEffects.h"
#include "Units/SmokePuffs.h"

namespace kv::test {
namespace {

const kv::Vec2 kAt(400, 300);

// The batch is held by the scene as its parent, so the plain pointer stays good for the length of
// a test. Sprites made by addSprite and the node found by puffs() hang from this one batch, which
// lets the tests compare the two side by side.
class SmokePuffsTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    kv::Scene* scene = runScene();  // steps a frame, which drains the pool: create after it
    m_batch = kv::SpriteBatchNode::create("inbattle.png");
    ASSERT_NE(m_batch, nullptr);
    scene->addChild(m_batch);
  }

  // The same three draws for whichever puff is made next.
  static void setSpinDraws(const double (&u)[3]) {
    // Index i is the i-th draw still to come, so the values must be set again before each sprite
    // and each puff. Making the first uses them up.
    for (int i = 0; i < 3; ++i) setUpcomingDraw(i, u[i]);
  }

  SmokeEffectNode* addSprite(const char* picture, float fade, float start, float end,
                             const double (&u)[3]) {
    SmokeEffectNode* sprite = SmokeEffectNode::create(kAt, picture);
    sprite->SetFadeOutTime(fade);
    sprite->SetStartScale(start);
    sprite->SetEndScale(end);
    // Set after create and right before addChild, so these three values meet the first draws the
    // sprite makes from the moment it joins the batch.
    setSpinDraws(u);
    m_batch->addChild(sprite);
    return sprite;
  }

  SmokePuffs* puffs() const { return SmokePuffs::In(m_batch); }

  kv::SpriteBatchNode* m_batch = nullptr;
};

TEST_F(SmokePuffsTest, APuffLooksAndLastsAsAPuffSpriteOfTheSameDraws) {
  const struct {
    const char* picture;
    float fade, start, end;
    double draws[3];
  } cases[] = {{"smoke.png", 1.5f, 0.2f, 0.8f, {0.5, 0.5, 0.015}},
               {"smoke3.png", 2.5f, 0.2f, 0.8f, {0.1, 0.999, 0.025}},
               {"smoke1.png", 0.5f, 1.0f, 1.4f, {0.9, 0.0, 0.5}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.picture);
    // The reference keeps the sprite readable after it takes itself off the batch, which is how
    // the loop below learns that its life is over.
    kv::RefPtr<SmokeEffectNode> sprite = addSprite(c.picture, c.fade, c.start, c.end, c.draws);
    setSpinDraws(c.draws);
    ASSERT_TRUE(puffs()->Add(kAt, c.picture, c.fade, c.start, c.end));
    int frames = 0;
    // The comparison comes before the step, so the look at birth is checked too. The cap of 600
    // ends the loop if the sprite never leaves.
    while (sprite->getParent() && frames < 600) {
      // Exactly one puff also shows that the previous case left nothing behind, and it makes
      // reading index 0 valid.
      ASSERT_EQ(puffs()->GetPuffs().size(), 1u) << frames;
      const SmokePuffs::Puff& puff = puffs()->GetPuffs()[0];
      const SmokeCurve::Look look = SmokePuffs::LookOf(puff);
      EXPECT_EQ(puff.position, sprite->getPosition());
      EXPECT_EQ(look.scaleX, sprite->getScaleX()) << frames;
      EXPECT_EQ(look.scaleY, sprite->getScaleY()) << frames;
      EXPECT_EQ(look.rotation, sprite->getRotation()) << frames;
      EXPECT_EQ(look.opacity, sprite->getOpacity()) << frames;
      EXPECT_TRUE(sprite->isFrameDisplayed(puffs()->GetPicture(puff)));
      step();
      ++frames;
    }
    // Even the case with a fade of 0.5 s, 30 frames at 60 a second, must live 90 frames or more.
    // The bound also fails if the loop never ran because the sprite had no parent.
    EXPECT_GE(frames, 90);
    // Read right after the frame in which the sprite left, so the puff has to end in that same
    // frame and not one later.
    EXPECT_TRUE(puffs()->GetPuffs().empty()) << "the puff outlived the sprite";
  }
}

TEST_F(SmokePuffsTest, PuffsDrawAsTheSpritesDidInTheBatchsOneCall) {
  // First turns of 44, 125, 215 and 305 degrees: one in each quarter.
  for (double turnDraw : {0.00125, 0.0035, 0.006, 0.0085}) {
    SCOPED_TRACE(turnDraw);
    // This takes the puff node off as well, since it is a child of the batch. The next call of
    // puffs() then makes a new one.
    m_batch->removeAllChildren();
    const double draws[3] = {turnDraw, 0.6, 0.015};
    kv::Sprite* before = kv::Sprite::createWithSpriteFrameName("fire.png");
    m_batch->addChild(before);
    kv::RefPtr<SmokeEffectNode> sprite = addSprite("smoke2.png", 1.5f, 0.2f, 0.8f, draws);
    setSpinDraws(draws);
    // The first puffs() call of the round adds the puff node here, after the sprite and before the
    // second fire picture. That order of children gives the quad order read below: 0 before, 1
    // sprite, 2 puff, 3 after.
    ASSERT_TRUE(puffs()->Add(kAt, "smoke2.png"));
    kv::Sprite* after = kv::Sprite::createWithSpriteFrameName("fire.png");
    m_batch->addChild(after);
    // At once, mid-growth and turned, and fading late in life (frames 1, 41 and 81).
    for (int frames : {1, 40, 40}) {
      SCOPED_TRACE(frames);
      step(frames);
      ASSERT_EQ(renderer()->draws().size(), 1u);
      const std::vector<kv::Quad>& quads = renderer()->draws()[0].quads;
      ASSERT_EQ(quads.size(), 4u);  // before, the sprite, the puff, after
      const kv::Quad& expected = quads[1];
      const kv::Quad& actual = quads[2];
      const kv::V3F_C4B_T2F* e[] = {&expected.tl, &expected.bl, &expected.tr, &expected.br};
      const kv::V3F_C4B_T2F* a[] = {&actual.tl, &actual.bl, &actual.tr, &actual.br};
      for (int v = 0; v < 4; ++v) {
        // Corner positions may differ by rounding, hence the tolerance; texture coordinates and
        // colour must match exactly.
        EXPECT_NEAR(a[v]->x, e[v]->x, 1e-3) << v;
        EXPECT_NEAR(a[v]->y, e[v]->y, 1e-3) << v;
        EXPECT_EQ(a[v]->u, e[v]->u) << v;
        EXPECT_EQ(a[v]->v, e[v]->v) << v;
        EXPECT_EQ(a[v]->color, e[v]->color) << v;
      }
    }
    step(60);  // both gone
  }
}

TEST_F(SmokePuffsTest, PuffsWhollyOutsideTheTargetAreLeftOutOfTheDraw) {
  const kv::Size design = renderer()->getViewport().designSize;
  ASSERT_GT(design.width, 0);
  const struct {
    kv::Vec2 at;
    bool shown;
  } cases[] = {{{100, 100}, true},
               {{-300, 100}, false},
               {{design.width + 300, 100}, false},
               {{100, -300}, false},
               {{100, design.height + 300}, false},
               {{design.width - 5, design.height - 5}, true}};
  size_t shown = 0;
  for (const auto& c : cases) {
    ASSERT_TRUE(puffs()->Add(c.at, "smoke.png", 1.5f, 0.2f, 2.0f));
    // A true adds 1, so the six cases give 2: the puff at (100, 100) and the one 5 points inside
    // the far corner, which is partly cut off by the edge but still drawn.
    shown += c.shown;
  }
  for (int frames : {1, 80}) {  // small and grown
    SCOPED_TRACE(frames);
    step(frames);
    ASSERT_EQ(renderer()->draws().size(), 1u);
    EXPECT_EQ(renderer()->draws()[0].quads.size(), shown);
  }
  // The batch moved right: the left one comes into view, the corner one leaves it.
  m_batch->setPosition(400, 0);
  // The count stays 2 after the move: the puff at x 100 goes to 500 and the one at -300 to 100,
  // while the corner one goes to the width plus 395. The two above and below the target stay
  // outside.
  step();
  ASSERT_EQ(renderer()->draws().size(), 1u);
  const std::vector<kv::Quad>& quads = renderer()->draws()[0].quads;
  ASSERT_EQ(quads.size(), shown);
  // The quads come in the order the puffs were added. The 50 points of slack allow for the corner
  // lying off the puff's centre, which is what was placed.
  EXPECT_NEAR(quads[0].bl.x, 500, 50);  // the first, at 100 + 400
  EXPECT_NEAR(quads[1].bl.x, 100, 50);  // the left one, at -300 + 400
}

TEST_F(SmokePuffsTest, OnePuffNodeABatchAndNoneForAFrameOfAnotherTexture) {
  SmokePuffs* first = puffs();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->getParent(), m_batch);
  // A second lookup must hand back the node made by the first, not add another.
  EXPECT_EQ(puffs(), first);
  // A refused picture is reported by the return value and leaves the list as it was.
  EXPECT_FALSE(first->Add(kAt, "no_such_frame.png"));
  EXPECT_TRUE(first->GetPuffs().empty());
  // Nothing but this reference holds the batch, as it has no parent.
  kv::RefPtr<kv::SpriteBatchNode> idle = kv::SpriteBatchNode::create("inbattle.png");
  EXPECT_EQ(SmokePuffs::In(idle.get()), nullptr) << "a batch out of the scene gets none";
}

}  // namespace
}  // namespace kv::test
