// The stage preview: what it shows of a map (and when it shows nothing), its view rectangle under
// scaled and mirrored parents, and the clip it draws in, alone and inside an outer clip.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Battle/MiniMap.h"
#include "Core/Scene.h"
#include "LogCapture.h"
#include "MapLayerTestSupport.h"
#include "Render/NullRenderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXLayer.h"
#include "Tmx/TMXTiledMap.h"

namespace kv::test {
namespace {

// The size check comes first because the subtraction below is unsigned and would wrap for a text
// shorter than the tail. An empty tail matches any text.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Compares only the end of each key, so a test can name a picture without the folders that may
// stand before it.
bool cached(const std::string& tail) {
  for (const std::string& key : kv::TextureCache::getInstance()->cachedKeys())
    if (endsWith(key, tail)) return true;
  return false;
}

// Clips its children to a rectangle in world points, as a scroll view does.
class ClipNode : public kv::Node {
 public:
  // The node comes back autoreleased, so it has to be added to a parent before a frame is stepped.
  static ClipNode* create(const kv::Rect& rect) {
    ClipNode* node = kv::createAutoreleased<ClipNode>();
    node->m_rect = rect;
    return node;
  }
  // The push and the pop enclose the whole subtree, so a clip pushed by a child nests inside this
  // one, and siblings drawn later are free of it.
  void visit(kv::Renderer& renderer) override {
    renderer.pushScissor(m_rect);
    kv::Node::visit(renderer);
    renderer.popScissor();
  }

 private:
  kv::Rect m_rect;
};

// The map is loaded on entering, not in create(), so the tests look at getMap() only after the
// preview has joined a running scene. enterPreview() does both steps; the tests that need no map
// call MiniMap::create themselves with an empty or unusable name.
class MiniMapTest : public BattleMapTest {
 protected:
  // A preview of the fixture map (1920 × 1280 points) entered in the running scene.
  MiniMap* enterPreview(const std::string& tmx, kv::Node* parent = nullptr) {
    // Has to be in place before addChild below, which makes the preview enter and read the map.
    addResource("map/preview.tmx", tmx);
    // The scene first: running it steps a frame, which would drain a preview made before it.
    if (!parent) parent = freshScene();
    MiniMap* preview = MiniMap::create("map/preview.tmx", kv::Size(256, 256));
    parent->addChild(preview);
    return preview;
  }
};

// All three names must give a usable node without a map or children. An empty name is a quiet "no
// preview", while a missing file and a path with ".." must each leave something in the log.
TEST_F(MiniMapTest, AnEmptyMissingOrRefusedNameShowsNothing) {
  kv::Scene* scene = freshScene();
  for (const char* name : {"", "map/none.tmx", "../map/map1.tmx"}) {
    SCOPED_TRACE(name);
    // Made anew for each name, so lines logged for one cannot count for the next.
    LogCapture log;
    MiniMap* preview = MiniMap::create(name, kv::Size(256, 256));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->getMap(), nullptr) << "nothing before entering";
    scene->addChild(preview);
    EXPECT_EQ(preview->getMap(), nullptr);
    EXPECT_EQ(preview->getChildrenCount(), 0u);
    // Compares two truths: the log is empty exactly when the name is.
    EXPECT_EQ(log.lines().empty(), std::string(name).empty());
    step();
    preview->removeFromParentAndCleanup(true);
  }
}

TEST_F(MiniMapTest, ThePreviewShowsIslandsOverTheStillSeaWithoutTheReadOnlyLayers) {
  struct Case {
    const char* background;
    const char* bed;
    const char* wave;
  };
  // No background: the base sea map's pictures.
  const Case cases[] = {{"", "sea/sea_bed.png", "sea/sea_wave.png"},
                        {"sea_day", "sea/day_bed.png", "sea/day_wave.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.background);
    MiniMap* preview =
        enterPreview(withMapProperty(fixtureMap("battle.tmx"), "background", c.background));
    kv::TMXTiledMap* map = preview->getMap();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getParent(), preview);
    EXPECT_EQ(map->getAnchorPoint(), kv::Vec2(0.5f, 0.5f));
    EXPECT_EQ(map->getPosition(), kv::Vec2(0, 0));
    EXPECT_EQ(map->layerNamed("layer1"), nullptr);
    EXPECT_EQ(map->layerNamed("line1"), nullptr);
    EXPECT_EQ(map->layerNamed("line2"), nullptr);
    EXPECT_NE(map->layerNamed("line4"), nullptr);
    EXPECT_NE(map->layerNamed("island1"), nullptr);
    // The shorter side (1280) covers the larger target side (256).
    EXPECT_FLOAT_EQ(map->getScale(), 256.0f / 1280);

    std::vector<kv::Sprite*> sea;
    // The map's children are its tile layers and the sea sprites together; the cast keeps the
    // sprites. The checks below rely on child order, with the bed (z -10) before the wave (z -3).
    for (kv::Node* child : map->getChildren())
      if (auto* sprite = dynamic_cast<kv::Sprite*>(child)) sea.push_back(sprite);
    ASSERT_EQ(sea.size(), 2u);
    EXPECT_EQ(sea[0]->getZOrder(), -10);
    EXPECT_EQ(sea[1]->getZOrder(), -3);
    EXPECT_TRUE(endsWith(sea[0]->getTexture()->getPath(), c.bed));
    EXPECT_TRUE(endsWith(sea[1]->getTexture()->getPath(), c.wave));
    for (kv::Sprite* sprite : sea) {
      EXPECT_EQ(sprite->getPosition(), kv::Vec2(0, 0));
      EXPECT_EQ(sprite->getAnchorPoint(), kv::Vec2(0, 0));
      // One sprite spans the whole 1920 × 1280 map. With the REPEAT wrap, a rectangle larger than
      // the picture tiles it instead of stretching its edge.
      EXPECT_EQ(sprite->getTextureRect(), kv::Rect(0, 0, 1920, 1280));
      EXPECT_EQ(sprite->getTexture()->getTexParameters().wrapS, kv::TexParam::REPEAT);
      // No running action is what makes the sea still.
      EXPECT_EQ(sprite->numberOfRunningActions(), 0u);
    }
    // The sea pictures must stay out of the shared cache even while their sprites are shown,
    // unlike the islands' picture, which is cached until the preview goes.
    EXPECT_FALSE(cached(c.bed));
    EXPECT_FALSE(cached(c.wave));

    EXPECT_EQ(preview->getIslandImageKey(), "map/map_islands.png");
    step();  // drawn once, so the islands' picture is loaded
    ASSERT_TRUE(cached("map/map_islands.png"));
    // The second case loads a picture under the same key, so removal has to drop the first one
    // from the cache.
    preview->removeFromParentAndCleanup(true);
    EXPECT_FALSE(cached("map/map_islands.png"));
  }
}

// The rectangle has the preview's own point as a corner and must keep a positive size under
// mirroring. With scale -2 × 2 the point is at 100 - 2 * 10 = 80 and 50 + 2 * 20 = 90, and the
// width is 256 * 1.5 * 2 = 768. It extends to the left, so the origin's x is 80 - 768 = -688.
TEST_F(MiniMapTest, TheViewRectangleFollowsScaledAndMirroredParents) {
  struct Case {
    float parentScaleX, parentScaleY;
    kv::Rect expected;
  };
  // Parent at (100, 50); the preview at (10, 20) in it, scaled 1.5, target 256 × 128.
  const Case cases[] = {
      {1, 1, {110, 70, 384, 192}},
      {2, 2, {120, 90, 768, 384}},
      {-2, 2, {80 - 768, 90, 768, 384}},
      {2, -2, {120, 10 - 384, 768, 384}},
      {-2, -2, {80 - 768, 10 - 384, 768, 384}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.parentScaleX << " x " << c.parentScaleY);
    kv::Node* parent = kv::Node::create();
    parent->setPosition(100, 50);
    parent->setScaleX(c.parentScaleX);
    parent->setScaleY(c.parentScaleY);
    // An empty name and a parent outside any scene will do, as the rectangle depends only on the
    // target size and the transforms.
    MiniMap* preview = MiniMap::create("", kv::Size(256, 128));
    preview->setPosition(10, 20);
    preview->setScale(1.5f);
    parent->addChild(preview);
    const kv::Rect view = preview->getViewRect();
    EXPECT_FLOAT_EQ(view.origin.x, c.expected.origin.x);
    EXPECT_FLOAT_EQ(view.origin.y, c.expected.origin.y);
    EXPECT_FLOAT_EQ(view.size.width, c.expected.size.width);
    EXPECT_FLOAT_EQ(view.size.height, c.expected.size.height);
  }
}

// The preview at (300, 200), 256 × 256: its clip is (172, 72) to (428, 328). A marker sprite
// drawn after it inside the same parent, and one after that outside every clip.
TEST_F(MiniMapTest, ThePreviewClipsToItsViewWithinAnOuterClipAndRestoresIt) {
  struct Case {
    const char* what;
    bool outer;
    kv::Rect preview, after;
  };
  // The outer clip ends at (400, 300), so the preview's 428 and 328 are cut to those: 400 - 172 =
  // 228 wide and 300 - 72 = 228 high. Alone, no clip is left afterwards, so the last rectangle
  // stays empty and is not compared.
  const Case cases[] = {
      {"alone", false, {172, 72, 256, 256}, {}},
      {"inside a clip", true, {172, 72, 228, 228}, {0, 0, 400, 300}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    kv::Scene* scene = freshScene();
    kv::Node* holder = c.outer ? ClipNode::create(kv::Rect(0, 0, 400, 300)) : kv::Node::create();
    scene->addChild(holder);
    MiniMap* preview = enterPreview(fixtureMap("battle.tmx"), holder);
    preview->setPosition(300, 200);
    // The red value goes into the sprite's vertex colours and serves as a tag by which the
    // recorded draws are told apart below.
    auto marker = [](kv::Node* parent, uint8_t red) {
      kv::Sprite* sprite = kv::Sprite::createWithSpriteFrameName("fire.png");
      sprite->setColor(kv::Color3B(red, 1, 1));
      sprite->setPosition(50, 50);
      parent->addChild(sprite);
    };
    // Added after the preview, so it draws once the preview's clip is popped and shows whether the
    // holder's clip came back. The one in the scene follows the holder and must find no clip at
    // all.
    marker(holder, 21);
    marker(scene, 22);
    step();
    int previewDraws = 0;
    for (const kv::NullRenderer::RecordedDraw& draw : renderer()->draws()) {
      // A draw without quads has no colour to read; it gets 0 and so counts as one of the
      // preview's.
      const uint8_t red = draw.quads.empty() ? 0 : draw.quads[0].tl.color.r;
      if (red == 21) {
        EXPECT_EQ(draw.scissorEnabled, c.outer);
        if (c.outer) {
          EXPECT_EQ(draw.scissor, c.after);
        }
      } else if (red == 22) {
        EXPECT_FALSE(draw.scissorEnabled);
      } else {
        ++previewDraws;
        EXPECT_TRUE(draw.scissorEnabled);
        EXPECT_EQ(draw.scissor, c.preview);
      }
    }
    // Without this count the loop would also pass if the preview drew nothing.
    EXPECT_GE(previewDraws, 2) << "the sea bed and the wave overlay at least";
  }
}

}  // namespace
}  // namespace kv::test
