// The battle map layer on a fixture map (maps/battle.tmx, 60 × 40 tiles of 32 points, in place of
// stage 1's map) and on the sample stages: the coordinate helpers, what entering builds (hidden
// layers, batches, the sea and its swing, clouds and smoke, the camera's scroll window), the
// layer's lifetime and pause, and maps that break the conventions.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "Actions/Actions.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "LogCapture.h"
#include "MapLayerTestSupport.h"
#include "Menu/FreeModeScene.h"
#include "Menu/GameMainMenu.h"
#include "Menu/RoundScene.h"
#include "Platform/MessageBox.h"
#include "Render/NullRenderer.h"
#include "Script/CinemaScene.h"
#include "Sprites/ParticleSystem.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXLayer.h"
#include "Tmx/TMXTiledMap.h"

namespace kv::test {
namespace {

// maps/battle.tmx in points.
constexpr float kW = 1920;
// Points count y from the bottom, while tile rows and the map file's own y count from the top, so
// expected heights below are written as kH minus something.
constexpr float kH = 1280;
// The sample game's phone screen (BattleTest).
constexpr float kVisibleW = 1280;
constexpr float kVisibleH = 720;

// The length check comes first, as the subtraction would wrap round for a tail longer than the
// text.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Compares only the ends of the keys, so a test need not know which folder a picture was loaded
// from.
bool cached(const std::string& tail) {
  for (const std::string& key : kv::TextureCache::getInstance()->cachedKeys())
    if (endsWith(key, tail)) return true;
  return false;
}

// The clouds of the effects batch (z 100), in map order.
std::vector<kv::Sprite*> clouds(const MapLayerHelper& layer) {
  // The cast relies on z 100 in this batch being used by cloud sprites alone. The batch keeps
  // owning them, so the pointers are good only while the layer lives.
  std::vector<kv::Sprite*> out;
  for (kv::Node* child : layer.GetEffectBatch()->getChildren())
    if (child->getZOrder() == 100) out.push_back(static_cast<kv::Sprite*>(child));
  return out;
}

// Adds the usual map to the battle set-up of BattleMapTest. Tests that enter several battles take
// the new layer pointer each time.
class MapLayerTest : public BattleMapTest {
 protected:
  MapLayerHelper* enterFixture() { return enterWithMap(fixtureMap("battle.tmx")); }
};

TEST_F(MapLayerTest, TilesAndPositionsAgreeAtTheMapsCorners) {
  MapLayerHelper* layer = enterFixture();
  ASSERT_NE(layer->GetMapNode(), nullptr);
  EXPECT_EQ(layer->GetTileSize(), kv::Size(32, 32));
  EXPECT_EQ(layer->GetMapSizeInPoints(), kv::Size(kW, kH));
  struct Corner {
    // The inside point lies half a point from the map's outer corner and must still give the
    // corner tile. For tile (59, 39) the centre is x 59 × 32 + 16 = 1904, which is kW − 16, and y
    // 16.
    kv::Vec2 tile, centre, inside;
  };
  // Row 0 is the top: its centre is half a tile below the map's top edge.
  const Corner corners[] = {
      {{0, 0}, {16, kH - 16}, {0.5f, kH - 0.5f}},
      {{59, 0}, {kW - 16, kH - 16}, {kW - 0.5f, kH - 0.5f}},
      {{0, 39}, {16, 16}, {0.5f, 0.5f}},
      {{59, 39}, {kW - 16, 16}, {kW - 0.5f, 0.5f}},
  };
  for (const Corner& c : corners) {
    SCOPED_TRACE(testing::Message() << "tile " << c.tile.x << "," << c.tile.y);
    EXPECT_EQ(layer->TilePositionFromCood(c.tile), c.centre);
    EXPECT_EQ(layer->TileCoordFromPosition(c.centre), c.tile);
    EXPECT_EQ(layer->TileCoordFromPosition(c.inside), c.tile);
  }
}

TEST_F(MapLayerTest, GetTileIsBlockedOnTheFirstColumnAndRowAndPastTheMap) {
  MapLayerHelper* layer = enterFixture();
  // NaN makes every ordered comparison false, so a bounds check that asks only for too small or
  // too large would let it through. It has to come out blocked.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    kv::Vec2 tile;
    // 0 is open water and 1 is blocked. The last tile (59, 39) is open, so only the first column
    // and row are closed off inside the map.
    int expected;
  };
  // (5, 5) is water, (20, 10) land; the first row and column are water in the map too.
  const Case cases[] = {{{5, 5}, 0},   {{20, 10}, 1}, {{0, 5}, 1},  {{5, 0}, 1},
                        {{59, 39}, 0}, {{60, 5}, 1},  {{5, 40}, 1}, {{-1, 5}, 1},
                        {{5, -1}, 1},  {{nan, 5}, 1}, {{5, nan}, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(layer->GetTile(c.tile), c.expected) << c.tile.x << "," << c.tile.y;
  // Index 5 is column 5 of row 0, the same tile for which GetTile gives 1. The border rule
  // therefore sits in GetTile, and code that reads the grid directly does not get it.
  EXPECT_EQ(layer->GetWalkGrid()[5], 0) << "the walk grid itself keeps the first row's water";
}

TEST_F(MapLayerTest, OutOfMapAndTouchableAreaHaveTheirOwnEdges) {
  MapLayerHelper* layer = enterFixture();
  // The cases put the inside at x from 160 to kW + 320 and y from 80 to kH − 160, with the bounds
  // themselves still inside.
  struct Case {
    kv::Vec2 p;
    bool out;
  };
  // Not symmetric: 80 points of margin past the right edge, 160 inside the left one.
  const Case cases[] = {
      {{150, 80}, true},
      {{160, 80}, false},
      {{kW + 320, 80}, false},
      {{kW + 321, 80}, true},
      {{150, kH - 160}, true},
      {{160, kH - 160}, false},
      {{kW + 320, kH - 160}, false},
      {{kW + 321, kH - 160}, true},
      {{500, 79.5f}, true},
      {{500, kH - 159.5f}, true},
  };
  for (const Case& c : cases) EXPECT_EQ(layer->IsOutOfMap(c.p), c.out) << c.p.x << "," << c.p.y;

  // Here the out field holds the expected answer itself, true for touchable. The border is 240
  // points on each side and its edge does not count: x 240 is refused and 240.5 accepted.
  const Case touchable[] = {
      {{240, 500}, false},        {{240.5f, 500}, true},      {{kW - 240, 500}, false},
      {{kW - 240.5f, 500}, true}, {{500, 240}, false},        {{500, 240.5f}, true},
      {{500, kH - 240}, false},   {{500, kH - 240.5f}, true},
  };
  for (const Case& c : touchable)
    EXPECT_EQ(layer->IsInTouchableArea(c.p), c.out) << c.p.x << "," << c.p.y;
}

TEST_F(MapLayerTest, RouteLookupFindsLayerNumbersAndFallsBackToTheFirstRoute) {
  MapLayerHelper* layer = enterFixture();
  // The numbering is followed until the first gap, so only line1 and line2 become routes. Asking
  // for 4 or −1 then gives route 1.
  ASSERT_EQ(layer->GetEvilPaths().size(), 2u) << "line4 follows a missing line3";
  for (auto [id, expected] : {std::pair{1, 1}, {2, 2}, {4, 1}, {-1, 1}}) {
    const EvilPath* route = layer->GetEvilPathByID(id);
    ASSERT_NE(route, nullptr) << id;
    EXPECT_EQ(route->id, expected) << id;
  }
  EXPECT_EQ(layer->GetEvilPathByID(1)->path.front(), kv::Vec2(59, 25));
  EXPECT_EQ(layer->GetFirePointGroup(0), nullptr);
}

TEST_F(MapLayerTest, EnteringHidesTheCollisionAndRouteLayersAndStacksTheIslands) {
  MapLayerHelper* layer = enterFixture();
  kv::TMXTiledMap* map = layer->GetMapNode();
  ASSERT_NE(map, nullptr);
  EXPECT_EQ(map->getParent(), layer);
  EXPECT_EQ(map->getZOrder(), -1);
  EXPECT_EQ(map->getScale(), 1.2f) << "the phone starts zoomed in";
  // The collision and route layers are gone from the map once it is entered, so later code has to
  // use the walk grid and the routes read from them instead of looking the layers up.
  EXPECT_EQ(map->layerNamed("layer1"), nullptr);
  EXPECT_EQ(map->layerNamed("line1"), nullptr);
  EXPECT_EQ(map->layerNamed("line2"), nullptr);
  ASSERT_NE(map->layerNamed("line4"), nullptr) << "not a route, so still drawn";
  ASSERT_NE(map->layerNamed("island1"), nullptr);
  ASSERT_NE(map->layerNamed("island2"), nullptr);
  EXPECT_EQ(map->layerNamed("island1")->getZOrder(), -1) << "under the ships";
  EXPECT_EQ(map->layerNamed("island2")->getZOrder(), 1) << "\"top\": over the ships";

  // With the sea, whose values another test checks, the map's children stack from the bottom as
  // bed −10, underwater effects −4, wave −3, water effects −2, low islands −1, high islands 1 and
  // effects 7.
  EXPECT_EQ(layer->GetEffectBatch()->getParent(), map);
  EXPECT_EQ(layer->GetEffectBatch()->getZOrder(), 7);
  EXPECT_EQ(layer->GetWaterEffectBatch()->getParent(), map);
  EXPECT_EQ(layer->GetWaterEffectBatch()->getZOrder(), -2);
  EXPECT_EQ(layer->GetUnderWaterEffectBatch()->getParent(), map);
  EXPECT_EQ(layer->GetUnderWaterEffectBatch()->getZOrder(), -4);
  EXPECT_EQ(layer->GetUIBatch()->getParent(), layer);
  ASSERT_NE(layer->GetUIRoot(), nullptr);
  EXPECT_EQ(layer->GetUIRoot()->getZOrder(), 50);
}

TEST_F(MapLayerTest, EachBatchDrawsItsSpritesInOneCall) {
  MapLayerHelper* layer = enterFixture();
  // Each batch gets sprites of its own colour; every sprite of a colour must be in one draw.
  using Adder = void (*)(MapLayerHelper*, kv::Node*);
  // The position in this array is also the colour mark: sprites of batch b get red 10 + b, which
  // the loops below look for in the recorded quads.
  const Adder adders[] = {
      [](MapLayerHelper* l, kv::Node* n) { l->AddEffect(n); },
      [](MapLayerHelper* l, kv::Node* n) { l->AddUIElement(n); },
      [](MapLayerHelper* l, kv::Node* n) { l->AddWaterEffect(n); },
      [](MapLayerHelper* l, kv::Node* n) { l->AddUnderWaterEffect(n); },
  };
  for (size_t b = 0; b < std::size(adders); ++b) {
    // Batch b gets 3 + b sprites, so the four counts 3, 4, 5 and 6 differ and sprites that land in
    // the wrong batch show up.
    for (int i = 0; i < 3 + int(b); ++i) {
      kv::Sprite* sprite = kv::Sprite::createWithSpriteFrameName("fire.png");
      sprite->setColor(kv::Color3B(uint8_t(10 + b), 200, 200));
      sprite->setPosition(600 + 40 * float(i), 500 + 40 * float(b));
      adders[b](layer, sprite);
    }
  }
  // The draws are recorded while a frame is rendered, so one has to pass before they are read.
  step();
  for (size_t b = 0; b < std::size(adders); ++b) {
    SCOPED_TRACE(b);
    int draws = 0;
    size_t quads = 0;
    for (const kv::NullRenderer::RecordedDraw& draw : renderer()->draws()) {
      size_t mine = 0;
      for (const kv::Quad& quad : draw.quads) mine += quad.tl.color.r == 10 + b;
      // A draw counts once however many of the batch's quads it holds. A batch split in two would
      // give draws 2 with the same number of quads.
      if (mine) ++draws, quads += mine;
    }
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(quads, 3 + b);
  }
  // The clouds (opacity 140) and their shadows (60) share the effects batch's call; batches
  // next to each other in drawing order may share one too.
  for (const kv::NullRenderer::RecordedDraw& draw : renderer()->draws()) {
    size_t effects = 0, clouded = 0;
    for (const kv::Quad& quad : draw.quads) {
      effects += quad.tl.color.r == 10;
      clouded += quad.tl.color.a == 140 || quad.tl.color.a == 60;
    }
    if (effects) {
      // Two quads for each cloud, its own and its shadow's, have to be in the very draw that holds
      // the effects.
      EXPECT_EQ(clouded, 2 * clouds(*layer).size());
    }
  }
}

TEST_F(MapLayerTest, TheWaveOpacitySwingsOneStepEveryEighthFrame) {
  MapLayerHelper* layer = enterFixture();
  kv::Sprite* wave = MapLayerHelperTestAccess::WaveOverlay(*layer);
  ASSERT_NE(wave, nullptr);
  // 0.1171875 s is just over 7 frames, so the timer fires on every 8th: 100, 101 … 150, 149 …
  // 100, 101. The opacity holds between steps.
  std::vector<int> expected = {100};
  // The first firing leaves the opacity at 100, so that value stands twice at the front: once for
  // the start and once for this step.
  for (int v = 100; v <= 150; ++v) expected.push_back(v);
  for (int v = 149; v >= 100; --v) expected.push_back(v);
  expected.push_back(101);
  // frame / 8 is the number of firings so far: frames 1 to 7 read index 0, frame 8 reads index 1.
  // The 103 entries cover 823 frames, one whole swing up and down and the first step of the next.
  for (size_t frame = 1; frame < 8 * expected.size(); ++frame) {
    step();
    ASSERT_EQ(wave->getOpacity(), expected[frame / 8]) << "frame " << frame;
  }
}

TEST_F(MapLayerTest, TheSeaCoversTheMapAndMovesAsItsSeaMapSays) {
  // sea_day: its own pictures, a 40 s drift, a 2.5 s swell of −24 points to scale 1.05, opacity
  // from 90 to 160.
  MapLayerHelper* layer =
      enterWithMap(withMapProperty(fixtureMap("battle.tmx"), "background", "sea_day"));
  kv::Sprite* bed = MapLayerHelperTestAccess::SeaBed(*layer);
  kv::Sprite* wave = MapLayerHelperTestAccess::WaveOverlay(*layer);
  ASSERT_NE(bed, nullptr);
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(bed->getParent(), layer->GetMapNode());
  EXPECT_EQ(bed->getZOrder(), -10);
  EXPECT_EQ(wave->getZOrder(), -3);
  EXPECT_TRUE(endsWith(bed->getTexture()->getPath(), "sea/day_bed.png"));
  EXPECT_TRUE(endsWith(wave->getTexture()->getPath(), "sea/day_wave.png"));
  // One picture width (512 and 256 points) to the left of the map, to the map's right edge.
  EXPECT_EQ(bed->getPosition(), kv::Vec2(-512, 0));
  // The rectangle is wider than the 512-point picture and is filled by repeating it, which is why
  // the wrap mode is checked below. The extra width lets the bed drift 512 points to the right
  // without baring the map's left edge.
  EXPECT_EQ(bed->getTextureRect(), kv::Rect(0, 0, kW + 512, kH));
  EXPECT_EQ(bed->getAnchorPoint(), kv::Vec2(0, 0));
  EXPECT_EQ(wave->getPosition(), kv::Vec2(-256, 0));
  EXPECT_EQ(wave->getTextureRect(), kv::Rect(0, 0, kW + 256, kH));
  EXPECT_EQ(bed->getTexture()->getTexParameters().wrapS, kv::TexParam::REPEAT);
  EXPECT_EQ(wave->getTexture()->getTexParameters().wrapT, kv::TexParam::REPEAT);
  // The opacity range comes from the sea map too, in place of the default 100 to 150.
  EXPECT_EQ(MapLayerHelperTestAccess::WaveOpacityMax(*layer), 160);
  EXPECT_EQ(MapLayerHelperTestAccess::WaveOpacityMin(*layer), 90);
  // The cache lets both pictures go: they live as long as their sprites.
  for (const std::string& key : kv::TextureCache::getInstance()->cachedKeys())
    EXPECT_FALSE(endsWith(key, "day_bed.png") || endsWith(key, "day_wave.png")) << key;

  // Steps are sixtieths of a second, so 150 of them make 2.5 s.
  step(150);  // 2.5 s: the swell's top
  EXPECT_NEAR(wave->getPosition().x, -256 - 24, 1e-3);
  EXPECT_NEAR(wave->getScale(), 1.05f, 1e-5);
  step(150);  // and back
  EXPECT_NEAR(wave->getPosition().x, -256, 1e-3);
  EXPECT_NEAR(wave->getScale(), 1, 1e-5);
  // The steps add up: 150 + 150 + 900 = 1200 frames are 20 s, and −512 + 512 × 20 ÷ 40 = −256.
  step(900);  // 20 s: half-way across one picture width
  EXPECT_NEAR(bed->getPosition().x, -256, 1e-2);
  // Frame 2400 is 40 s. The jump back by one whole picture width cannot be seen, because the
  // repeated picture looks the same there.
  step(1200);  // 40 s: back at the start
  EXPECT_NEAR(bed->getPosition().x, -512, 1e-2);
}

TEST_F(MapLayerTest, CloudsKeepTheTimeOfTheirFirstPassAndStillCloudsStay) {
  MapLayerHelper* layer = enterFixture();
  const std::vector<kv::Sprite*> found = clouds(*layer);
  ASSERT_EQ(found.size(), 3u);
  // The order of the clouds in the map decides which is which: the first moves and the other two
  // stand still.
  kv::Sprite* moving = found[0];  // 100 points a second leftward from x 500
  EXPECT_EQ(moving->getPosition(), kv::Vec2(500, kH - 520));
  EXPECT_EQ(moving->getOpacity(), 140);
  ASSERT_EQ(moving->getChildrenCount(), 1u);
  auto* shadow = static_cast<kv::Sprite*>(moving->getChildren()[0]);
  EXPECT_EQ(shadow->getZOrder(), -2);
  EXPECT_EQ(shadow->getOpacity(), 60);
  EXPECT_EQ(shadow->getColor(), kv::Color3B(0, 0, 0));
  EXPECT_EQ(shadow->getScale(), 0.5f);
  const kv::Size size = moving->getContentSize();
  // The shadow is a child of the cloud, so its place is given in the cloud's own space and it
  // moves along without an action of its own.
  EXPECT_EQ(shadow->getPosition(), kv::Vec2(size.width * 0.7f, -size.height * 0.3f));

  // The first pass: 800 points to x −300 in 8 s. Every later pass from x W + 300 takes the same
  // 8 s over 2520 points.
  const float y = kH - 520;
  struct Sample {
    int frame;
    float x;
  };
  // Frame 240 is 4 s, 500 − 400 = 100. Frame 479 is the last before the first pass ends. Frames
  // 720 and 1200 are both half-way through a later pass, 2220 − 1260 = 960, which shows that the
  // second and third passes take the same time.
  const Sample samples[] = {
      {240, 100}, {479, -300 + 800.0f / 480}, {720, kW + 300 - 1260}, {1200, kW + 300 - 1260}};
  int now = 0;
  for (const Sample& s : samples) {
    // The sample frames count from the start of the battle, so only the difference to the last one
    // is stepped.
    step(s.frame - now);
    now = s.frame;
    EXPECT_NEAR(moving->getPosition().x, s.x, 0.05) << "frame " << s.frame;
    EXPECT_EQ(moving->getPosition().y, y);
  }
  // Speed 0 and speed −5: where the map put them.
  EXPECT_EQ(found[1]->getPosition(), kv::Vec2(800, kH - 820));
  EXPECT_EQ(found[2]->getPosition(), kv::Vec2(900, kH - 720));
  // Standing still means having no action at all, not one that moves by nothing.
  EXPECT_EQ(found[1]->numberOfRunningActions(), 0u);
  EXPECT_EQ(found[2]->numberOfRunningActions(), 0u);
}

TEST_F(MapLayerTest, SmokeRisesFromItsMarkerTurnedByItsDirection) {
  MapLayerHelper* layer = enterFixture();
  kv::ParticleSmoke* smoke = nullptr;
  // The smoke is found by its type among the map's children. If there were several, the last one
  // would be kept.
  for (kv::Node* child : layer->GetMapNode()->getChildren())
    if (auto* s = dynamic_cast<kv::ParticleSmoke*>(child)) smoke = s;
  ASSERT_NE(smoke, nullptr);
  EXPECT_EQ(smoke->getZOrder(), 1);
  EXPECT_EQ(smoke->getPosition(), kv::Vec2(700, kH - 420));
  EXPECT_EQ(smoke->getRotation(), 45);
  EXPECT_EQ(smoke->getScale(), 0.25f);
  ASSERT_NE(smoke->getTexture(), nullptr);
  EXPECT_TRUE(endsWith(smoke->getTexture()->getPath(), "fire.png"));
}

// The scroll window: map x from 160 to W − 160 and y from 80 to H − 160 on the screen.
TEST_F(MapLayerTest, TheClampHoldsTheScrollWindowAtEachBoundAndScale) {
  struct Case {
    const char* map;
    float w, h, scale;
  };
  const Case maps[] = {{"battle.tmx", kW, kH, 1.0f}, {"battle.tmx", kW, kH, 1.2f}};
  for (const Case& m : maps) {
    SCOPED_TRACE(m.scale);
    MapLayerHelper* layer = enterWithMap(fixtureMap(m.map));
    layer->GetMapNode()->setScale(m.scale);
    const float s = m.scale;
    // The largest position allowed, where the left and bottom bounds of the window meet the
    // screen's edges. Positions are in screen points, so map distances are multiplied by the
    // scale.
    const kv::Vec2 high(-160 * s, -80 * s);
    // The smallest position allowed, for the right and top bounds. At scale 1 this is 1280 − 1760
    // = −480 and 720 − 1120 = −400; at 1.2 it is −832 and −624.
    const kv::Vec2 low(kVisibleW - (m.w - 160) * s, kVisibleH - (m.h - 160) * s);
    struct Bound {
      kv::Vec2 candidate, clamped;
      // The return value speaks for y alone: the last case has its x moved and still expects
      // false.
      bool yClamped;
      kv::Rect visible;
    };
    // The screen's size in map points, which shrinks as the map grows: at scale 1.2 it is about
    // 1067 × 600.
    const kv::Size view(kVisibleW / s, kVisibleH / s);
    const Bound bounds[] = {
        {{100, 100}, high, true, {{160, 80}, view}},
        {{-1e5f, -1e5f}, low, true, {{m.w - 160 - view.width, m.h - 160 - view.height}, view}},
        {{100, -1e5f}, {high.x, low.y}, true, {{160, m.h - 160 - view.height}, view}},
        {{-1e5f, 100}, {low.x, high.y}, true, {{m.w - 160 - view.width, 80}, view}},
        {{(high.x + low.x) / 2, (high.y + low.y) / 2},
         {(high.x + low.x) / 2, (high.y + low.y) / 2},
         false,
         {{-(high.x + low.x) / 2 / s, -(high.y + low.y) / 2 / s}, view}},
        {{-1e5f, (high.y + low.y) / 2},
         {low.x, (high.y + low.y) / 2},
         false,
         {{m.w - 160 - view.width, -(high.y + low.y) / 2 / s}, view}},
    };
    for (const Bound& b : bounds) {
      SCOPED_TRACE(testing::Message() << b.candidate.x << "," << b.candidate.y);
      // CheckMapPosValid corrects its argument in place, so it works on a copy of the candidate.
      kv::Vec2 p = b.candidate;
      EXPECT_EQ(layer->CheckMapPosValid(p), b.yClamped);
      EXPECT_NEAR(p.x, b.clamped.x, 1e-3);
      EXPECT_NEAR(p.y, b.clamped.y, 1e-3);
      // GetVisibleRect reads the map node, so the clamped position has to be applied before the
      // rectangle is asked for.
      layer->GetMapNode()->setPosition(p);
      const kv::Rect visible = layer->GetVisibleRect();
      EXPECT_NEAR(visible.origin.x, b.visible.origin.x, 1e-3);
      EXPECT_NEAR(visible.origin.y, b.visible.origin.y, 1e-3);
      EXPECT_NEAR(visible.size.width, b.visible.size.width, 1e-3);
      EXPECT_NEAR(visible.size.height, b.visible.size.height, 1e-3);
    }
  }
}

TEST_F(MapLayerTest, OnAMapSmallerThanTheScreenTheFirstBoundWins) {
  // 640 × 384 points: the left and bottom bounds lie left of and below the others.
  MapLayerHelper* layer = enterWithMap(fixtureMap("small.tmx"));
  for (float s : {1.0f, 1.2f}) {
    SCOPED_TRACE(s);
    layer->GetMapNode()->setScale(s);
    // The third candidate lies only 10 points short of the bounds at scale 1, so a small
    // correction is tried as well as large ones.
    for (kv::Vec2 candidate : {kv::Vec2(0, 0), kv::Vec2(100, 100), kv::Vec2(-150 * s, -70 * s)}) {
      kv::Vec2 p = candidate;
      EXPECT_TRUE(layer->CheckMapPosValid(p));
      // At scale 1 the left bound wants x at most −160 and the right one at least 1280 − 480 =
      // 800. Both cannot hold, and the left one is kept; likewise the bottom one for y, −80
      // against 496.
      EXPECT_EQ(p, kv::Vec2(-160 * s, -80 * s));
      layer->GetMapNode()->setPosition(p);
      EXPECT_EQ(layer->GetVisibleRect().origin, kv::Vec2(160, 80));
    }
  }
}

TEST_F(MapLayerTest, CentringPutsTheMapPointMidScreenWithinTheScrollWindow) {
  MapLayerHelper* layer = enterFixture();
  const float s = layer->GetMapScale();
  struct Case {
    kv::Vec2 point, centre;  // the map point asked for, the one mid-screen
  };
  // Half a screen in map points, about 533 × 300 at the starting scale of 1.2. Asked for the
  // corner (0, 0), the camera therefore stops with about (693, 380) in the middle.
  const float halfW = kVisibleW / 2 / s, halfH = kVisibleH / 2 / s;
  const Case cases[] = {
      {{kW / 2, kH / 2}, {kW / 2, kH / 2}},
      {{0, 0}, {160 + halfW, 80 + halfH}},
      {{kW, kH}, {kW - 160 - halfW, kH - 160 - halfH}},
  };
  for (const Case& c : cases) {
    layer->CenterMapOn(c.point);
    const kv::Rect visible = layer->GetVisibleRect();
    EXPECT_NEAR(visible.getMidX(), c.centre.x, 1e-3) << c.point.x;
    EXPECT_NEAR(visible.getMidY(), c.centre.y, 1e-3) << c.point.y;
  }
}

TEST_F(MapLayerTest, TheBattleStartsWithTheCameraOnTheBaseOrOnTheMapsCentreWithoutOne) {
  std::string noBaseTile = fixtureMap("battle.tmx");
  // The base tile (6, 17) of layer1 becomes water.
  const size_t layer1 = noBaseTile.find("name=\"layer1\"");
  ASSERT_NE(noBaseTile.find(",4,", layer1), std::string::npos);
  noBaseTile.replace(noBaseTile.find(",4,", layer1), 3, ",1,");
  struct Case {
    const char* what;
    std::string tmx;
    bool baseSelected;
    kv::Vec2 centre;  // the map point the camera wants mid-screen
  };
  // Tile (6, 17) has its centre at x 208 and, counted from the bottom, y 1280 − 560 = 720. The
  // other two cases lack either the tile or the ship, and both fall back to the centre.
  const Case cases[] = {
      {"on the base", fixtureMap("battle.tmx"), true, {6 * 32 + 16, kH - (17 * 32 + 16)}},
      {"no base tile", noBaseTile, true, {kW / 2, kH / 2}},
      {"no base selected", fixtureMap("battle.tmx"), false, {kW / 2, kH / 2}},
  };
  // GameData is shared between tests, so the selection is kept here and put back at the end. The
  // loop uses no ASSERT, since one that failed would return early and skip that.
  const std::vector<int> selection = GameData::GetInstance()->GetVecSelectShipID();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<int> ships;
    for (int id : selection)
      if (c.baseSelected || !StageData::GetInstance()->GetShipData(id)->IsBase())
        ships.push_back(id);
    GameData::GetInstance()->SetVecSelectShipID(ships);
    MapLayerHelper* layer = enterWithMap(c.tmx);
    // −(p × 1.2 − screen ÷ 2), held inside the scroll window.
    kv::Vec2 expected(-(c.centre.x * 1.2f - kVisibleW / 2), -(c.centre.y * 1.2f - kVisibleH / 2));
    // For the base at (208, 720) x would be 390.4 and is held at −192, while y is −504 and fits
    // between −624 and −96. The base case thus shows both a held and a free axis.
    expected.x = std::clamp(expected.x, kVisibleW - (kW - 160) * 1.2f, -160 * 1.2f);
    expected.y = std::clamp(expected.y, kVisibleH - (kH - 160) * 1.2f, -80 * 1.2f);
    EXPECT_NEAR(layer->GetMapNode()->getPosition().x, expected.x, 1e-3);
    EXPECT_NEAR(layer->GetMapNode()->getPosition().y, expected.y, 1e-3);
  }
  GameData::GetInstance()->SetVecSelectShipID(selection);
}

TEST_F(MapLayerTest, AfterTheLayerLeftACallbackFindsNoLayerAndMakesNone) {
  MapLayerHelper* layer = enterFixture();
  step();
  // The probe needs a parent that stays when the layer goes, so it hangs on the scene and not on
  // the layer.
  kv::Scene* scene = director()->getRunningScene();
  // A node that outlives the battle and asks for the layer a second after it left.
  struct Probe : kv::Node {
    static Probe* create() { return kv::createAutoreleased<Probe>(); }
    void ask() {
      asked = true;
      found = MapLayerHelper::Peek();
    }
    bool asked = false;
    // A marker that is not followed, only compared. It differs from null, so a null afterwards can
    // only have come from Peek.
    MapLayerHelper* found = reinterpret_cast<MapLayerHelper*>(1);
  };
  Probe* probe = Probe::create();
  scene->addChild(probe);
  probe->runAction(kv::Sequence::create(
      kv::DelayTime::create(1.0f), kv::CallFunc::create(probe, callfunc_selector(Probe::ask))));
  ASSERT_TRUE(cached("map/map_islands.png"));
  // The layer is taken out while the scene keeps running, so the probe's timer goes on and fires
  // with no battle there.
  layer->removeFromParentAndCleanup(true);
  EXPECT_FALSE(cached("map/map_islands.png")) << "the islands' picture goes with the battle";
  // Sixty frames make the one-second delay, and one more makes sure that the callback has run.
  step(61);
  ASSERT_TRUE(probe->asked);
  // Peek must answer with null here. GetInstance would make a new layer, and a late callback would
  // bring a battle back to life.
  EXPECT_EQ(probe->found, nullptr);
  EXPECT_FALSE(MapLayerHelper::IsInGameScene());
  EXPECT_EQ(MapLayerHelper::Peek(), nullptr);
}

TEST_F(MapLayerTest, AnOldLayerLeavingAfterItsSuccessorCameKeepsTheSuccessorRegistered) {
  MapLayerHelper* old = enterFixture();
  step();
  // The successor is made before the old layer leaves, as an overlapping scene change would.
  MapLayerHelper::PurgeInstance();
  MapLayerHelper* successor = MapLayerHelper::GetInstance();
  ASSERT_NE(successor, old);
  // The stage has to be known before the layer joins the scene, because entering is what builds
  // the map.
  successor->SetStageID(1);
  // A layer that cleared the registration on leaving without checking that it is the registered
  // one would wipe out its successor here.
  old->removeFromParentAndCleanup(true);
  EXPECT_EQ(MapLayerHelper::Peek(), successor);
  EXPECT_TRUE(MapLayerHelper::IsInGameScene());
  director()->getRunningScene()->addChild(successor);
  step();
  EXPECT_EQ(MapLayerHelper::Peek(), successor);
}

// Positions and states that move in a running battle without orders.
struct Motion {
  // Compared exactly and without a tolerance: the same steps from the same start have to give the
  // very same floats.
  std::vector<float> values;
  bool operator==(const Motion& o) const { return values == o.values; }
};

// The values are gathered in a fixed order, so two snapshots of the same map line up entry by
// entry. The particle count stands in for the smoke, and the state counter and battle state show
// whether the battle's own clock runs.
Motion motionOf(MapLayerHelper& layer) {
  Motion m;
  kv::Sprite* bed = MapLayerHelperTestAccess::SeaBed(layer);
  kv::Sprite* wave = MapLayerHelperTestAccess::WaveOverlay(layer);
  m.values = {bed->getPosition().x, wave->getPosition().x, wave->getScale(),
              float(wave->getOpacity())};
  for (kv::Sprite* cloud : clouds(layer)) m.values.push_back(cloud->getPosition().x);
  for (kv::Node* child : layer.GetMapNode()->getChildren())
    if (auto* smoke = dynamic_cast<kv::ParticleSmoke*>(child))
      m.values.push_back(float(smoke->getParticleCount()));
  m.values.push_back(float(layer.GetStateCounter()));
  m.values.push_back(float(layer.GetBattleState()));
  return m;
}

TEST_F(MapLayerTest, APausedMapHoldsStillAndGoesOnWhereItStoppedAfterResuming) {
  MapLayerHelper* layer = enterFixture();
  // This first battle runs without a pause and supplies the snapshots for frames 100 and 150 that
  // the second one is measured against.
  step(100);
  const Motion at100 = motionOf(*layer);
  step(50);
  const Motion at150 = motionOf(*layer);

  // The first battle has drawn from the shared generator, so it is seeded afresh for the second to
  // take the same course.
  kv::seedRandom(1);
  layer = enterFixture();
  step(100);
  ASSERT_EQ(motionOf(*layer), at100) << "two fresh battles run the same";
  // Forgets the calls made while entering, so that only those caused by the pause are looked at.
  kv::AudioEngine::getInstance()->getNullBackend()->clearCalls();
  layer->MapPause();
  EXPECT_TRUE(layer->IsMapPaused());
  // Five seconds pass in the paused state, long enough for the sea, the clouds and the smoke to
  // have moved visibly.
  step(300);
  EXPECT_EQ(motionOf(*layer), at100);
  // Sound effects keep playing under a paused map.
  EXPECT_TRUE(kv::AudioEngine::getInstance()
                  ->getNullBackend()
                  ->callsOf(kv::AudioOp::PauseAllEffects)
                  .empty());
  layer->MapResume();
  EXPECT_FALSE(layer->IsMapPaused());
  // 100 frames before the pause and 50 after it must equal 150 without one: the 300 paused frames
  // are neither counted nor caught up.
  step(50);
  EXPECT_EQ(motionOf(*layer), at150);
}

TEST_F(MapLayerTest, TheStagesMusicPlaysInALoopAndARefusedNameNone) {
  auto* audio = kv::AudioEngine::getInstance()->getNullBackend();
  // Cleared before entering, so that music started earlier cannot be taken for the stage's.
  audio->clearCalls();
  enterFixture();
  std::vector<kv::AudioCall> plays = audio->callsOf(kv::AudioOp::PlayMusic);
  ASSERT_EQ(plays.size(), 1u);
  EXPECT_EQ(plays[0].name, "sound/bgm_battle1.mp3");
  EXPECT_TRUE(plays[0].flag) << "looped";

  LogCapture log;  // the refused name is logged where the catalogue is built and where it plays
  std::string catalogue = sampleCatalogueSource();
  const std::string good = "\"bgm\": \"bgm_battle1\"";
  // Makes sure there is something to replace; otherwise the loop would do nothing and the
  // catalogue would stay as it was.
  ASSERT_NE(catalogue.find(good), std::string::npos);
  // Each search goes on from the place just changed. The new text does not contain the old one, so
  // the loop comes to an end after every entry has been replaced.
  for (size_t at = catalogue.find(good); at != std::string::npos; at = catalogue.find(good, at))
    catalogue.replace(at, good.size(), "\"bgm\": \"../bgm_battle1\"");
  loadCatalogue(catalogue);
  audio->clearCalls();
  enterFixture();
  EXPECT_TRUE(audio->callsOf(kv::AudioOp::PlayMusic).empty());
}

TEST_F(MapLayerTest, AMapWithoutACollisionLayerTellsThePlayerAndLeavesTheWayItCame) {
  std::string tmx = fixtureMap("battle.tmx");
  // 13 is the length of name="layer1" with its quotes, and the new name is equally long. The layer
  // stays in the map but is no longer found as the collision layer.
  tmx.replace(tmx.find("name=\"layer1\""), 13, "name=\"layerX\"");
  enum Screen { kRoundMap, kFreeMode, kMainMenu };
  struct Case {
    int stage;
    bool freeMode;
    const char* exit;
    Screen screen;
  };
  // The exit depends on how the battle was entered: the round map for a normal stage, the
  // free-mode screen when that flag is set, and the main menu for stage −1.
  const Case cases[] = {
      {1, false, "exit: round-map 1", kRoundMap},
      {1, true, "exit: free-mode", kFreeMode},
      {-1, false, "exit: main-menu", kMainMenu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exit);
    // The trace and the recorded boxes grow from case to case, so both are emptied for the counts
    // and the last entry to belong to this case.
    m_trace.clear();
    kv::clearRecordedMessageBoxes();
    LogCapture log;
    // The layer is only checked for null. The step below replaces its scene, so the pointer must
    // not be used after that.
    MapLayerHelper* layer = enterWithMap(tmx, c.stage, c.freeMode);
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(log.containsAt(kv::LogLevel::Error, "layer1"));
    ASSERT_EQ(kv::recordedMessageBoxes().size(), 1u);
    EXPECT_EQ(kv::recordedMessageBoxes()[0].text, "map error!");
    EXPECT_EQ(kv::recordedMessageBoxes()[0].title, "Error");
    ASSERT_FALSE(m_trace.empty());
    EXPECT_EQ(m_trace.back(), c.exit);
    // The change of scene takes effect with the next frame, so the running scene is looked at only
    // after one step.
    step();
    const kv::Scene* running = director()->getRunningScene();
    EXPECT_EQ(RunsFreeMode(running), c.screen == kFreeMode);
    EXPECT_EQ(ScreenOf<RoundScene>(running) != nullptr, c.screen == kRoundMap);
    EXPECT_EQ(ScreenOf<GameMainMenu>(running) != nullptr, c.screen == kMainMenu);
    // The battle left with its scene; the main menu's background plays on a battle layer of its
    // own.
    if (const GameMainMenu* menu = ScreenOf<GameMainMenu>(running))
      EXPECT_EQ(MapLayerHelper::Peek()->getParent(), static_cast<kv::Node*>(menu->GetBackground()));
    else
      EXPECT_EQ(MapLayerHelper::Peek(), nullptr);
    freshScene();  // the next case enters a battle scene of its own
  }
}

TEST_F(MapLayerTest, RefusedAndMissingSeaNamesFallBackToTheDefaultSea) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> properties;
    const char* bed;
    const char* wave;
    int max, min;
    bool logs;
  };
  // A sea map that cannot be used falls back as a whole, to both default pictures and opacity 100
  // to 150. A foreground that cannot be used costs only itself: the wave returns to the sea map's
  // own picture and its 90 to 160 stay.
  const Case cases[] = {
      {"a sea map name the path rule refuses",
       {{"background", "../sea_day"}},
       "sea/sea_bed.png",
       "sea/sea_wave.png",
       150,
       100,
       true},
      {"a sea map that is missing",
       {{"background", "sea_none"}},
       "sea/sea_bed.png",
       "sea/sea_wave.png",
       150,
       100,
       true},
      {"a refused foreground",
       {{"background", "sea_day"}, {"foreground", "../sea/storm_fog"}},
       "sea/day_bed.png",
       "sea/day_wave.png",
       160,
       90,
       true},
      {"a missing foreground",
       {{"background", "sea_day"}, {"foreground", "sea/no_fog"}},
       "sea/day_bed.png",
       "sea/day_wave.png",
       160,
       90,
       true},
      {"a foreground",
       {{"background", "sea_day"}, {"foreground", "sea/storm_fog"}},
       "sea/day_bed.png",
       "sea/storm_fog.png",
       160,
       90,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string tmx = fixtureMap("battle.tmx");
    // The properties are added one after another to the same text, so a case can set the
    // background and the foreground together.
    for (const auto& [name, value] : c.properties) tmx = withMapProperty(tmx, name, value);
    // The capture starts just before entering, so each line in it comes from this case's map.
    LogCapture log;
    MapLayerHelper* layer = enterWithMap(tmx);
    ASSERT_NE(layer->GetMapNode(), nullptr);
    // Checked both ways: a fallback has to leave a message, and a usable foreground must leave
    // none.
    EXPECT_EQ(log.lines().empty(), !c.logs);
    kv::Sprite* bed = MapLayerHelperTestAccess::SeaBed(*layer);
    kv::Sprite* wave = MapLayerHelperTestAccess::WaveOverlay(*layer);
    ASSERT_NE(bed, nullptr);
    ASSERT_NE(wave, nullptr);
    EXPECT_TRUE(endsWith(bed->getTexture()->getPath(), c.bed)) << bed->getTexture()->getPath();
    EXPECT_TRUE(endsWith(wave->getTexture()->getPath(), c.wave)) << wave->getTexture()->getPath();
    EXPECT_EQ(MapLayerHelperTestAccess::WaveOpacityMax(*layer), c.max);
    EXPECT_EQ(MapLayerHelperTestAccess::WaveOpacityMin(*layer), c.min);
  }
}

TEST_F(MapLayerTest, EverySampleStageEntersWithoutALogLine) {
  // Negative numbers are stages too, so they are entered along with 1 to 3.
  for (int stage : {1, 2, 3, -1, -2}) {
    SCOPED_TRACE(stage);
    LogCapture log;
    MapLayerHelper* layer = enterBattle(stage);
    ASSERT_NE(layer, nullptr);
    // Two frames are run as well, so messages from the first updates count and not just those from
    // building the map.
    step(2);
    ASSERT_NE(layer->GetMapNode(), nullptr);
    // (−1, −1) stands for a map without a base tile, so each sample map has to have one.
    EXPECT_NE(layer->GetBaseTile(), kv::Vec2(-1, -1));
    ASSERT_NE(MapLayerHelperTestAccess::SeaBed(*layer), nullptr);
    ASSERT_NE(MapLayerHelperTestAccess::WaveOverlay(*layer), nullptr);
    EXPECT_FALSE(clouds(*layer).empty());
    // Each captured line becomes a failure of its own that shows its text, where a check for an
    // empty list would only say that something was logged.
    for (const std::string& line : log.lines()) ADD_FAILURE() << line;
  }
}

}  // namespace
}  // namespace kv::test
