// The nuclear explosion's shock wave: when it starts, how far it reaches, whom it hurts (each unit
// once, never the player's bases, never the Dead or those outside the map), and that it plays out
// harmlessly with no battle.
//
// The damage cases run on a bare battle layer: its map loaded and its force lists filled with
// units that record their blows, but not entered, so no director or other unit logic runs beside
// the explosion.

#include "Units/NuclearExplodeEffectNode.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Battle/MapLayerHelper.h"
#include "BattleSceneSupport.h"
#include "Common/SoundArchive.h"
#include "Core/LayerColor.h"
#include "Core/Scene.h"
#include "Sprites/SpriteBatchNode.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Vehicle.h"

namespace kv::test {
namespace {

constexpr int kDamage = 7;

// A unit that records the blows it takes and the frame each came on.
class TargetUnit : public Vehicle {
 public:
  struct Blow {
    int amount;
    kv::Node* attacker;
    bool showHit;
    int frame;
  };

  static TargetUnit* create() { return kv::createAutoreleased<TargetUnit>(); }

  bool MoveTo(const kv::Vec2&, bool) override { return false; }
  void MoveTo(const std::vector<kv::Vec2>&, bool) override {}
  void Selected() override {}
  void UnSelected() override {}
  void Damage(int amount, kv::Node* attacker, bool showHit) override {
    blows.push_back({amount, attacker, showHit, *frameNow});
  }
  kv::Rect Rect() const override { return kv::Rect(getPosition(), kv::Size()); }
  kv::Rect TouchRect() const override { return Rect(); }
  int GetRoleType() const override { return 0; }
  bool IsBase() const override { return base; }
  bool IsOilShip() const override { return false; }
  int GetSubType() const override { return 0; }
  float GetSpeed() const override { return 0; }
  void ChangeSpeedTo(float, float) override {}
  void AddAcePoint(int) override {}
  int GetAceLevel() const override { return 0; }
  void ShowHighlight(bool) override {}
  void ShowStateIcon(bool) override {}
  float GetHpPercent() const override { return 1; }

  bool base = false;
  std::vector<Blow> blows;
  const int* frameNow = nullptr;
};

class NuclearExplodeEffectNodeTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    m_scene = runScene();
  }
  void TearDown() override {
    m_node.reset();
    m_layer.reset();
    m_units.clear();
    BattleTest::TearDown();
  }

  // A battle layer with stage 1's map, outside the scene.
  void makeBareLayer() {
    m_layer = MapLayerHelper::GetInstance();
    ASSERT_TRUE(m_layer->SetMapData(1, false, ""));
  }

  TargetUnit* addUnit(const kv::Vec2& position, bool mine, bool base = false) {
    TargetUnit* unit = TargetUnit::create();
    unit->setPosition(position);
    unit->base = base;
    unit->frameNow = &m_frame;
    m_units.push_back(unit);
    MapLayerHelperTestAccess::Enlist(*m_layer, unit, mine);
    return unit;
  }

  NuclearExplodeEffectNode* explode(const kv::Vec2& at, bool hitsBoth, int side) {
    NuclearExplodeEffectNode* node = NuclearExplodeEffectNode::create(at, kDamage, hitsBoth, side);
    m_node = node;
    m_scene->addChild(node);
    return node;
  }

  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
      ++m_frame;
      step();
    }
  }

  kv::Scene* m_scene = nullptr;
  kv::RefPtr<MapLayerHelper> m_layer;
  std::vector<kv::RefPtr<TargetUnit>> m_units;
  kv::RefPtr<NuclearExplodeEffectNode> m_node;
  int m_frame = 0;
};

// Inside stage 1's map (x 160 to W + 320, y 80 to H - 160 are in), with 1201 points of map to its
// right.
const kv::Vec2 kCentre(200, 100);

TEST_F(NuclearExplodeEffectNodeTest, NoBlowBeforeTheWaveStartsAt08SecondsThenItReaches1200Points) {
  makeBareLayer();
  const struct {
    float distance;
    int hurtOnFrame;  // -1: never
  } cases[] = {
      {0, 49},      // the first frame of the wave (0.8 s is frame 48)
      {600, 100},   // 700 points a second: 52 frames into the wave
      {1199, 151},  // the last check, at the full radius (0.8 + 1.7142857 s)
      {1201, -1},
  };
  std::vector<TargetUnit*> units;
  for (const auto& c : cases) units.push_back(addUnit(kCentre + kv::Vec2(c.distance, 0), false));
  NuclearExplodeEffectNode* node = explode(kCentre, false, 2);
  stepFrames(48);
  for (TargetUnit* unit : units) EXPECT_TRUE(unit->blows.empty());
  EXPECT_TRUE(node->IsWaveGrowing());
  stepFrames(151 - 48);
  EXPECT_FALSE(node->IsWaveGrowing());
  EXPECT_FLOAT_EQ(node->GetWaveRadius(), 1200);
  stepFrames(60);
  std::vector<uint32_t> hurt;
  for (size_t i = 0; i < units.size(); ++i) {
    SCOPED_TRACE(cases[i].distance);
    if (cases[i].hurtOnFrame < 0) {
      EXPECT_TRUE(units[i]->blows.empty());
      continue;
    }
    // Once, though the ring covered it on every later frame.
    ASSERT_EQ(units[i]->blows.size(), 1u);
    EXPECT_EQ(units[i]->blows[0].frame, cases[i].hurtOnFrame);
    EXPECT_EQ(units[i]->blows[0].amount, kDamage);
    EXPECT_EQ(units[i]->blows[0].attacker, nullptr);
    EXPECT_TRUE(units[i]->blows[0].showHit);
    hurt.push_back(units[i]->GetBattleSerial());
  }
  EXPECT_EQ(node->GetHurtUnits(), hurt);
}

TEST_F(NuclearExplodeEffectNodeTest, EachSideHurtsItsOpponentsAndNoExplosionHurtsThePlayersBases) {
  const struct {
    const char* what;
    int side;
    bool hitsBoth;
    bool myShip, myBase, enemyShip, enemyBase;  // hurt?
  } cases[] = {
      {"the player's", 2, false, false, false, true, true},
      {"the enemy's", 1, false, true, false, false, false},
      {"the player's, both sides", 2, true, true, false, true, true},
      {"the enemy's, both sides", 1, true, true, false, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_layer.reset();
    m_units.clear();
    MapLayerHelper::PurgeInstance();
    makeBareLayer();
    TargetUnit* myShip = addUnit(kCentre + kv::Vec2(10, 0), true);
    TargetUnit* myBase = addUnit(kCentre + kv::Vec2(0, 10), true, true);
    TargetUnit* enemyShip = addUnit(kCentre + kv::Vec2(20, 0), false);
    TargetUnit* enemyBase = addUnit(kCentre + kv::Vec2(0, 20), false, true);
    explode(kCentre, c.hitsBoth, c.side);
    stepFrames(200);
    EXPECT_EQ(myShip->blows.size(), c.myShip ? 1u : 0u);
    EXPECT_EQ(myBase->blows.size(), c.myBase ? 1u : 0u);
    EXPECT_EQ(enemyShip->blows.size(), c.enemyShip ? 1u : 0u);
    EXPECT_EQ(enemyBase->blows.size(), c.enemyBase ? 1u : 0u);
  }
}

TEST_F(NuclearExplodeEffectNodeTest, UnitsOutsideTheMapOrDeadAreSkipped) {
  makeBareLayer();
  TargetUnit* outside = addUnit(kv::Vec2(150, 100), false);  // x below 160: out
  TargetUnit* below = addUnit(kv::Vec2(300, 79), false);     // y below 80: out
  TargetUnit* dead = addUnit(kv::Vec2(250, 100), false);
  dead->SetDead();
  TargetUnit* dyingLater = addUnit(kv::Vec2(800, 100), false);
  TargetUnit* alive = addUnit(kv::Vec2(300, 100), false);
  explode(kCentre, false, 2);
  stepFrames(60);
  dyingLater->SetDead();  // before the ring, 600 points out, reaches it
  stepFrames(150);
  EXPECT_TRUE(outside->blows.empty());
  EXPECT_TRUE(below->blows.empty());
  EXPECT_TRUE(dead->blows.empty());
  EXPECT_TRUE(dyingLater->blows.empty());
  EXPECT_EQ(alive->blows.size(), 1u);
}

TEST_F(NuclearExplodeEffectNodeTest, WithoutABattleItPlaysOutAndLeavesAfter0817142857And08Seconds) {
  ASSERT_EQ(MapLayerHelper::Peek(), nullptr);
  kv::AudioEngine::getInstance()->getNullBackend()->clearCalls();
  NuclearExplodeEffectNode* node = explode(kCentre, true, 1);
  const std::vector<kv::AudioCall> played =
      kv::AudioEngine::getInstance()->getNullBackend()->callsOf(kv::AudioOp::PlayEffect);
  ASSERT_EQ(played.size(), 1u);
  EXPECT_EQ(played[0].name, SoundArchive::kSoundFiles[13]);
  EXPECT_EQ(node->getOpacity(), 0);
  stepFrames(198);
  EXPECT_EQ(node->getParent(), m_scene);
  stepFrames(1);
  EXPECT_EQ(node->getParent(), nullptr);
  EXPECT_TRUE(node->GetHurtUnits().empty());
}

TEST_F(NuclearExplodeEffectNodeTest, InTheBattleItDrawsInTheEffectBatchAndFlashesOverTheMap) {
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_NE(layer, nullptr);
  step();
  kv::TMXTiledMap* map = layer->GetMapNode();
  const size_t mapChildren = map->getChildrenCount();
  const kv::Vec2 at =
      kv::Vec2(layer->GetMapSizeInPoints().width / 2, layer->GetMapSizeInPoints().height / 2);
  NuclearExplodeEffectNode* node = NuclearExplodeEffectNode::create(at, kDamage, false, 2);
  m_node = node;
  layer->AddEffect(node, 1);
  EXPECT_TRUE(node->isBatched());
  ASSERT_EQ(map->getChildrenCount(), mapChildren + 1);
  kv::LayerColor* flash = nullptr;
  for (kv::Node* child : map->getChildren())
    if (child->getZOrder() == 14) flash = dynamic_cast<kv::LayerColor*>(child);
  ASSERT_NE(flash, nullptr);
  EXPECT_EQ(flash->getContentSize(), layer->GetMapSizeInPoints() * 1.5f);
  EXPECT_EQ(flash->getOpacity(), 0);
  // Dark 0.1 s, white after 0.05 s more; again once the wave starts at 0.8 s.
  stepFrames(6);
  EXPECT_EQ(flash->getOpacity(), 0);
  stepFrames(3);
  EXPECT_EQ(flash->getOpacity(), 255);
  stepFrames(57 - 9);
  EXPECT_EQ(flash->getOpacity(), 255);
  // The flash goes when the wave stops growing, the explosion when the ring has faded.
  stepFrames(150 - 57);
  EXPECT_EQ(map->getChildrenCount(), mapChildren + 1);
  stepFrames(1);
  EXPECT_EQ(map->getChildrenCount(), mapChildren);
  stepFrames(48);
  EXPECT_EQ(node->getParent(), nullptr);
}

TEST_F(NuclearExplodeEffectNodeTest, AnExplosionTakenOffEarlyTakesItsFlashWithIt) {
  MapLayerHelper* layer = enterBattle(1);
  ASSERT_NE(layer, nullptr);
  step();
  const size_t mapChildren = layer->GetMapNode()->getChildrenCount();
  NuclearExplodeEffectNode* node = NuclearExplodeEffectNode::create(kCentre, kDamage, false, 2);
  m_node = node;
  layer->AddEffect(node, 1);
  stepFrames(60);
  ASSERT_EQ(layer->GetMapNode()->getChildrenCount(), mapChildren + 1);
  node->removeFromParentAndCleanup(true);
  EXPECT_EQ(layer->GetMapNode()->getChildrenCount(), mapChildren);
  stepFrames(200);
  EXPECT_EQ(layer->GetMapNode()->getChildrenCount(), mapChildren);
}

}  // namespace
}  // namespace kv::test
