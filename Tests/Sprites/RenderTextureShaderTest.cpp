// Render textures and shader programs under the null renderer: what is recorded, and the blank
// read-backs headless runs get.

#include <filesystem>

#include "Assets/Image.h"
#include "Sprites/GLProgram.h"
#include "Sprites/RenderTexture.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace kv::test {
namespace {

// Runs render textures and shader programs against the null renderer, whose record of draws,
// textures and live targets is checked in place of pixels. Drawing into a target is bracketed by
// beginWithClear and end; the recorded draw then names the target, and read-backs give an image of
// its pixel size. Programs come from the shared cache by key, or are built from source, bound,
// linked and handed to sprites. Objects from create are left to the autorelease pool, while those
// from new and newImage are released by the tests.
class RenderTextureShaderTest : public SpritesTest {
 protected:
  kv::Sprite* whiteSprite() {
    writeSolidPng("white.png", 8, 8, {255, 255, 255, 255});
    return kv::Sprite::create("white.png");
  }
};

TEST_F(RenderTextureShaderTest, DrawsGoToTheTargetAndReadBacksAreBlankOfTheRightSize) {
  kv::RenderTexture* rt = kv::RenderTexture::create(30, 20);
  ASSERT_NE(rt, nullptr);
  kv::Sprite* s = whiteSprite();
  s->setPosition(15, 10);
  rt->beginWithClear(0, 0, 0, 0);
  s->visit(*director()->getRenderer());
  rt->end();
  const auto& draws = nullRenderer()->draws();
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_NE(draws[0].target, 0u);  // into the render target, not the screen
  // The 8-wide sprite is centred at x = 15, so its left edge is at 15 − 4 = 11.
  EXPECT_FLOAT_EQ(draws[0].quads[0].bl.x, 11);  // in the target's own space

  kv::Image* image = rt->newImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), 30);
  EXPECT_EQ(image->getHeight(), 20);
  image->release();
  ASSERT_TRUE(rt->saveToFile("screenshot.jpg"));
  EXPECT_TRUE(std::filesystem::exists(m_writable + "screenshot.jpg"));
  kv::Image back;
  ASSERT_TRUE(back.initWithImageFile(m_writable + "screenshot.jpg"));
  EXPECT_EQ(back.getWidth(), 30);

  // Its sprite shows the target's texture, upright and at its size.
  kv::Sprite* shown = rt->getSprite();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->getTexture(), rt->getTexture());
  EXPECT_EQ(shown->getContentSize(), kv::Size(30, 20));
  // Texture v runs bottom-up, so 1 at the top corner means upright; an upside-down picture would
  // have 0 there.
  EXPECT_FLOAT_EQ(shown->getQuad().tl.v, 1);
}

TEST_F(RenderTextureShaderTest, SizeIsInPointsAndTheTargetInPixels) {
  // Set before create, as the target gets its pixel size from the factor: 30 × 20 points become 60
  // × 40 pixels, while the sprite's content size stays in points.
  director()->setContentScaleFactor(2);
  kv::RenderTexture* rt = kv::RenderTexture::create(30, 20);
  ASSERT_NE(rt, nullptr);
  EXPECT_EQ(rt->getTexture()->getPixelsWide(), 60);
  EXPECT_EQ(nullRenderer()->findTexture(rt->getTexture()->getName())->height, 40);
  EXPECT_EQ(rt->getSprite()->getContentSize(), kv::Size(30, 20));
  kv::Image* image = rt->newImage();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->getWidth(), 60);
  image->release();
}

TEST_F(RenderTextureShaderTest, BadSizesAndUnbalancedCallsAreRefused) {
  LogCapture logs;
  EXPECT_EQ(kv::RenderTexture::create(0, 10), nullptr);
  EXPECT_EQ(kv::RenderTexture::create(10, -1), nullptr);
  EXPECT_EQ(kv::RenderTexture::create(100000, 10), nullptr);
  kv::RenderTexture* rt = kv::RenderTexture::create(4, 4);
  ASSERT_NE(rt, nullptr);
  rt->end();
  EXPECT_TRUE(logs.contains("end without begin"));
  EXPECT_FALSE(rt->saveToFile(""));
}

// The texture owns its render target: a sprite showing it keeps the target alive after the
// render texture is gone, and the last holder frees both.
TEST_F(RenderTextureShaderTest, TargetLivesAsLongAsItsTexture) {
  const size_t before = nullRenderer()->liveRenderTargetCount();
  kv::RefPtr<kv::Sprite> stroke;
  {
    kv::RenderTexture* rt = kv::RenderTexture::create(16, 16);
    ASSERT_NE(rt, nullptr);
    stroke = kv::Sprite::createWithTexture(rt->getTexture());
    // Frees the render texture, so rt must not be used after this. The sprite survives because
    // stroke holds it, and it in turn holds the texture and with it the target.
    kv::AutoreleasePool::getInstance().drain();
  }
  EXPECT_EQ(nullRenderer()->liveRenderTargetCount(), before + 1);
  stroke.reset();
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(nullRenderer()->liveRenderTargetCount(), before);
}

TEST_F(RenderTextureShaderTest, StandardProgramsAreCachedUnderTheirKeys) {
  kv::ShaderCache* cache = kv::ShaderCache::getInstance();
  kv::GLProgram* ptc = cache->programForKey(kv::kShaderPositionTextureColor);
  ASSERT_NE(ptc, nullptr);
  EXPECT_EQ(ptc->getProgram(), kv::programId(kv::StandardProgram::PositionTextureColor));
  EXPECT_EQ(cache->programForKey("ShaderPositionTextureColor"), ptc);
  ASSERT_NE(cache->programForKey(kv::kShaderGreyscale), nullptr);
  EXPECT_EQ(cache->programForKey("NoSuchShader"), nullptr);
  EXPECT_EQ(whiteSprite()->getShaderProgram(), ptc);
}

// Each sprite's draw carries the uniform values its program had when it drew; sprites with equal
// values share a draw call, different values split it.
TEST_F(RenderTextureShaderTest, CustomProgramUniformsTravelWithEachDraw) {
  kv::GLProgram* hsl = kv::GLProgram::createWithSources(kv::GLProgram::kVertexPositionTextureColor,
                                                        "uniform vec3 v_hsl; void main() { gl_FragColor = vec4(v_hsl, 1.0); }");
  ASSERT_NE(hsl, nullptr);
  // OpenGL applies attribute locations at link time, so the names are bound before link.
  hsl->addAttribute("a_position", 0);
  hsl->addAttribute("a_color", 1);
  hsl->addAttribute("a_texCoord", 2);
  EXPECT_TRUE(hsl->link());
  const int loc = hsl->getUniformLocationForName("v_hsl");
  ASSERT_GE(loc, 0);
  kv::ShaderCache::getInstance()->addProgram(hsl, "ShaderHSL");
  EXPECT_EQ(kv::ShaderCache::getInstance()->programForKey("ShaderHSL"), hsl);

  // A sprite that sets its own values right before drawing, as a colour-shifting sprite does.
  struct Tinted : kv::Sprite {
    float hue = 0;
    // The three sprites share one program and each call overwrites its v_hsl, so the value has to
    // be captured when Sprite::draw submits the quad. Read at the end of the frame, it would be
    // 0.75 for all three.
    void draw(kv::Renderer& r) override {
      kv::GLProgram* p = getShaderProgram();
      p->setUniformLocationWith3f(p->getUniformLocationForName("v_hsl"), hue, 1, 0.5f);
      kv::Sprite::draw(r);
    }
  };
  kv::Scene* scene = runScene();
  writeSolidPng("white.png", 8, 8, {255, 255, 255, 255});
  // One texture and one program for all three sprites leave the uniform values as the only
  // difference that can split the batch.
  kv::Texture2D* tex = kv::TextureCache::getInstance()->addImage("white.png");
  // The two neighbours with 0.25 join into one draw of two quads and 0.75 starts another, which
  // makes two draws for three sprites.
  const float hues[] = {0.25f, 0.25f, 0.75f};
  for (float hue : hues) {
    auto* t = new Tinted();
    t->init();
    t->initWithTexture(tex);
    t->hue = hue;
    t->setShaderProgram(hsl);
    scene->addChild(t);
    // Gives up the reference from new; the scene keeps its own from addChild, and without this
    // call the sprite would leak.
    t->release();
  }
  step();
  const auto& draws = nullRenderer()->draws();
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].program, hsl->getProgram());
  ASSERT_EQ(draws[0].uniforms.size(), 1u);
  EXPECT_EQ(draws[0].uniforms[0].location, loc);
  EXPECT_FLOAT_EQ(draws[0].uniforms[0].values[0], 0.25f);
  EXPECT_EQ(draws[0].quads.size(), 2u);
  EXPECT_FLOAT_EQ(draws[1].uniforms[0].values[0], 0.75f);

  LogCapture logs;
  // Slot 3 lies beyond the three bound above, and asking for it is answered with a log message.
  hsl->addAttribute("a_normal", 3);
  EXPECT_TRUE(logs.contains("fixed slots"));
  EXPECT_EQ(kv::GLProgram::createWithSources("", "x"), nullptr);
}

}  // namespace
}  // namespace kv::test
