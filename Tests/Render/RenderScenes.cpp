// Scenes compared with their reference screenshots. Each KV_RENDER_SCENE is one case of
// RenderSceneTest; other drawable kinds add theirs in files of their own.

#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "LogCapture.h"
#include "RenderTestSupport.h"
#include "Sprites/RenderTexture.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv::test {
namespace {

// The position is relative to the parent, which may be the scene, a batch, a clip node or another
// sprite. The sprite is returned so that further settings can be chained.
kv::Sprite* place(kv::Node* parent, kv::Sprite* s, float x, float y, int z = 0) {
  s->setPosition(x, y);
  parent->addChild(s, z);
  return s;
}

}  // namespace

KV_RENDER_SCENE(sprites, 1) {
  scene->addChild(kv::LayerColor::create({40, 60, 90, 255}));
  place(scene, kv::Sprite::create(art.quadrants), 60, 260)->setRotation(30);
  kv::Sprite* scaled = place(scene, kv::Sprite::create(art.quadrants), 170, 260);
  scaled->setScaleX(1.5f);
  scaled->setScaleY(0.6f);
  place(scene, kv::Sprite::create(art.quadrants), 280, 260)->setColor({255, 160, 60});
  kv::Sprite* half = place(scene, kv::Sprite::create(art.quadrants), 390, 260);
  half->setOpacity(128);
  half->setFlipX(true);
  // The discs step through opacity, tint and scale together. The last one, i = 4, has opacity 255
  // - 200 = 55, green 240 and scale 2, so the values stay within a byte; more discs would run past
  // it.
  for (int i = 0; i < 5; ++i) {
    kv::Sprite* disc = place(scene, kv::Sprite::create(art.disc), 60.f + i * 80, 120);
    disc->setOpacity(static_cast<uint8_t>(255 - i * 50));
    disc->setColor({255, static_cast<uint8_t>(i * 60), 0});
    disc->setScale(1 + i * 0.25f);
  }
  kv::Sprite* additive = place(scene, kv::Sprite::create(art.disc), 240, 40);
  additive->setBlendFunc(kv::BlendFactor::SRC_ALPHA, kv::BlendFactor::ONE);
  additive->setScale(2);
}

KV_RENDER_SCENE(atlas_batch, 1) {
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(art.atlasPlist);
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::create("atlas.png", 29);
  scene->addChild(batch);
  const char* names[] = {"a.png", "b.png", "c.png"};
  // Three rows of ten: i = 29 goes to x = 30 + 9 × 45 = 435 and y = 60 + 2 × 90 = 240. The names
  // repeat every three sprites and the flips every four, so each frame is seen both flipped and
  // not.
  for (int i = 0; i < 30; ++i) {
    kv::Sprite* s = place(batch, kv::Sprite::createWithSpriteFrameName(names[i % 3]), 30.f + (i % 10) * 45,
                          60.f + (i / 10) * 90);
    s->setRotation(static_cast<float>(i * 12));
    s->setFlipY(i % 4 == 1);
    // Children alternate between negative and positive z, to cover both sides of the order against
    // their parent inside one batch.
    kv::Sprite* child = place(s, kv::Sprite::createWithSpriteFrameName("c.png"), 0, 0, i % 2 ? -1 : 1);
    child->setColor({100, 100, 100});
  }
  // Has to exist before the lookup below, or the error would not be captured. An unknown frame
  // name still gives a sprite that can be placed and drawn.
  kv::test::LogCapture missing;
  place(scene, kv::Sprite::createWithSpriteFrameName("no_such_frame.png"), 440, 290);  // the placeholder
  EXPECT_TRUE(missing.containsAt(kv::LogLevel::Error, "missing frame no_such_frame.png"));
}

KV_RENDER_SCENE(clipping_and_render_texture, 1) {
  scene->addChild(kv::LayerColor::create({20, 20, 20, 255}));
  kv::Node* outer = createClipNode(kv::Rect(20, 20, 260, 200));
  // Together the clips leave 120..280 by 60..180: the inner one reaches to x = 420, but the outer
  // one ends at 280.
  kv::Node* inner = createClipNode(kv::Rect(120, 60, 300, 120));
  scene->addChild(outer);
  outer->addChild(kv::LayerColor::create({0, 90, 0, 255}));
  outer->addChild(inner);
  inner->addChild(kv::LayerColor::create({200, 200, 0, 255}));
  place(inner, kv::Sprite::create(art.quadrants), 200, 120)->setRotation(45);

  kv::Texture2D* stripes = kv::TextureCache::getInstance()->addImage(art.stripes);
  stripes->setTexParameters(kv::TexParam::LINEAR, kv::TexParam::LINEAR, kv::TexParam::REPEAT, kv::TexParam::REPEAT);
  kv::Sprite* sea = kv::Sprite::createWithTexture(stripes, kv::Rect(0, 0, 150, 45));
  sea->setAnchorPoint({0, 0});
  place(scene, sea, 310, 250);

  kv::RenderTexture* rt = kv::RenderTexture::create(96, 96);
  kv::Sprite* disc = kv::Sprite::create(art.disc);
  // The clear is itself half transparent, so the background must show through the texture between
  // the discs.
  rt->beginWithClear(0, 0, 0.5f, 0.5f);
  // One disc is moved, tinted and visited four times, so each visit has to take the sprite's state
  // as it is at that moment. The last goes to (72, 72) with the colour (255, 240, 15).
  for (int i = 0; i < 4; ++i) {
    disc->setPosition(24.f + (i % 2) * 48, 24.f + (i / 2) * 48);
    disc->setColor({255, static_cast<uint8_t>(i * 80), static_cast<uint8_t>(255 - i * 80)});
    disc->visit(*kv::Director::getInstance()->getRenderer());
  }
  rt->end();
  rt->setPosition(390, 120);
  scene->addChild(rt);
}

// What the game's battle screen mixes in one frame.
KV_RENDER_SCENE(composite, 1) {
  scene->addChild(kv::LayerColor::create({30, 50, 80, 255}));
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(art.atlasPlist);
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::create("atlas.png", 29);
  // The explicit z values fix the order whatever the order of adding: background 0, batch 1, clips
  // 2, ghost 3, render texture 4.
  scene->addChild(batch, 1);
  for (int i = 0; i < 12; ++i) {
    place(batch, kv::Sprite::createWithSpriteFrameName(i % 2 ? "a.png" : "b.png"), 40.f + i * 35, 40)
        ->setRotation(static_cast<float>(i * 30));
  }
  kv::Node* clip = createClipNode(kv::Rect(240, 100, 220, 200));
  scene->addChild(clip, 2);
  // What remains visible is 240..400 by 150..250.
  kv::Node* clipInner = createClipNode(kv::Rect(200, 150, 200, 100));
  clip->addChild(clipInner);
  clipInner->addChild(kv::LayerColor::create({120, 0, 120, 160}));
  // Scaled by 2.5, the 64-point sprite covers 250..410 by 120..280 and so gets cut at the top, the
  // bottom and the right.
  place(clipInner, kv::Sprite::create(art.quadrants), 330, 200)->setScale(2.5f);
  kv::Sprite* ghost = place(scene, kv::Sprite::create(art.quadrants), 120, 200, 3);
  ghost->setRotation(-20);
  ghost->setScale(1.8f);
  ghost->setOpacity(128);
  ghost->setColor({200, 255, 200});
  kv::RenderTexture* rt = kv::RenderTexture::create(64, 64);
  kv::Sprite* disc = kv::Sprite::create(art.disc);
  disc->setPosition(32, 32);
  disc->setColor({255, 220, 0});
  rt->beginWithClear(0, 0, 0, 0);
  disc->visit(*kv::Director::getInstance()->getRenderer());
  rt->end();
  rt->setPosition(420, 280);
  scene->addChild(rt, 4);
}

// googletest finds this by overload and prints the scene's name in failure messages in place of
// the raw bytes of the case.
void PrintTo(const RenderSceneCase& c, std::ostream* os) { *os << c.name; }

class RenderSceneTest : public GLTest, public ::testing::WithParamInterface<RenderSceneCase> {};

TEST_P(RenderSceneTest, MatchesItsReference) {
  const RenderSceneCase& c = GetParam();
  SceneArt art;
  // The art files must exist before build runs, since the scenes load them by name.
  writeSceneArt(art);
  kv::Scene* scene = runScene();
  c.build(scene, art);
  // Steps through all but the last frame, which frame() draws and captures. With frames = 1 the
  // loop does nothing.
  for (int i = 1; i < c.frames; ++i) step();
  const auto shot = frame();
  ASSERT_TRUE(shot);
  expectMatchesReference(c.name, *shot, c.tolerance);
  EXPECT_EQ(gl()->takeLastGLError(), 0u);
}

// The scene's name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Scenes, RenderSceneTest, ::testing::ValuesIn(renderSceneCases()),
                         [](const ::testing::TestParamInfo<RenderSceneCase>& info) { return info.param.name; });

}  // namespace kv::test
