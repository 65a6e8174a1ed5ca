// What the GLES2 renderer puts on screen, checked pixel by pixel (independent of the reference
// images): orientation, blending, tint, clipping, render targets, repeat wrap, shaders, batching
// and context loss.

#include <cstdlib>
#include <limits>

#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/LayerColor.h"
#include "Core/NotificationCenter.h"
#include "LogCapture.h"
#include "Render/Screenshot.h"
#include "RenderTestSupport.h"
#include "Sprites/GLProgram.h"
#include "Sprites/RenderTexture.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv::test {
namespace {

using kv::Color4B;

// y counts from the top of the screen in images; design points count from the bottom.
int top(float designY) { return kScreenH - 1 - static_cast<int>(designY); }

// Alpha is not compared, whatever the expected colour says. A test that cares about alpha has to
// check it separately. A tolerance of 0 asks for an exact match of the three colours.
void expectNear(Color4B actual, Color4B expected, int tolerance, const char* what) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << what;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << what;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << what;
}

class PixelTest : public GLTest {
 protected:
  void SetUp() override {
    GLTest::SetUp();
    // A skip inside the base SetUp only returns from that function, so without this check the art
    // and the scene would be set up in a test that is not going to run.
    if (IsSkipped()) return;
    writeSceneArt(m_art);
    m_scene = runScene();
  }
  // Returns the sprite so that a call can be chained on it. The position is that of the anchor
  // point, by default the middle of the sprite.
  kv::Sprite* add(kv::Sprite* s, float x, float y) {
    s->setPosition(x, y);
    m_scene->addChild(s);
    return s;
  }
  SceneArt m_art;
  kv::Scene* m_scene = nullptr;
};

TEST_F(PixelTest, ImagesShowUprightWithTheirColours) {
  add(kv::Sprite::create(m_art.quadrants), 100, 100);  // covers 68..132 both ways
  const auto shot = frame();
  ASSERT_TRUE(shot);
  // The samples lie 20 points either side of the centre, well clear of both the outer edge and the
  // seams between the quadrants, where filtering could mix colours.
  expectNear(pixelAt(*shot, 80, top(120)), {255, 0, 0, 255}, 2, "top-left is red");
  expectNear(pixelAt(*shot, 120, top(120)), {0, 255, 0, 255}, 2, "top-right is green");
  expectNear(pixelAt(*shot, 80, top(80)), {0, 0, 255, 255}, 2, "bottom-left is blue");
  expectNear(pixelAt(*shot, 120, top(80)), {255, 255, 255, 255}, 2, "bottom-right is white");
  expectNear(pixelAt(*shot, 60, top(100)), {0, 0, 0, 255}, 0, "outside is the clear colour");
  EXPECT_EQ(gl()->takeLastGLError(), 0u);
}

// Premultiplied textures: opacity 128 over black gives half the colour; a tint multiplies.
TEST_F(PixelTest, OpacityAndTintBlendAsExpected) {
  kv::Sprite* half = add(kv::Sprite::create(m_art.quadrants), 100, 100);
  // White at opacity 128 over black gives 255 × 128 ÷ 255 = 128 in each channel.
  half->setOpacity(128);
  kv::Sprite* tinted = add(kv::Sprite::create(m_art.quadrants), 300, 100);
  tinted->setColor({255, 128, 0});
  kv::Sprite* additive = add(kv::Sprite::create(m_art.quadrants), 300, 250);
  additive->setBlendFunc(kv::BlendFactor::SRC_ALPHA, kv::BlendFactor::ONE);
  additive->setOpacity(128);
  // Covers 268..332 by 218..282, exactly behind the additive sprite centred on (300, 250). The z
  // of -1 puts it beneath the sprites although it is added after them.
  kv::LayerColor* grey = kv::LayerColor::create({100, 100, 100, 255}, 64, 64);
  grey->setPosition(268, 218);
  m_scene->addChild(grey, -1);
  const auto shot = frame();
  ASSERT_TRUE(shot);
  expectNear(pixelAt(*shot, 120, top(80)), {128, 128, 128, 255}, 2, "half-transparent white");
  expectNear(pixelAt(*shot, 320, top(80)), {255, 128, 0, 255}, 2, "white tinted orange");
  // The tint multiplies channel by channel: red keeps 255 × 1, while its green and blue are zero
  // and stay so.
  expectNear(pixelAt(*shot, 280, top(120)), {255, 0, 0, 255}, 2, "red tinted orange stays red");
  // Additive at half opacity: 100 + (255 × 128 ÷ 255) × 128 ÷ 255 ≈ 100 + 64 on the red channel.
  expectNear(pixelAt(*shot, 280, top(270)), {164, 100, 100, 255}, 3, "additive over grey");
}

// A window shows colour only: the capture of the screen is what the player sees, opaque, even
// where a translucent layer (straight alpha) lowered the frame's own alpha.
TEST_F(PixelTest, ScreenCaptureIsOpaqueWhereTranslucentLayersDrew) {
  kv::LayerColor* white = kv::LayerColor::create({255, 255, 255, 255}, 64, 64);
  white->setPosition(100, 100);
  m_scene->addChild(white);
  // White under black of alpha 150 leaves 255 × (1 - 150 ÷ 255) = 105. With the same factors
  // applied to alpha, the frame's own alpha would drop to about 150 × 150 ÷ 255 + 105 ≈ 193, which
  // the capture must not show.
  kv::LayerColor* dim = kv::LayerColor::create({0, 0, 0, 150}, 64, 64);
  dim->setPosition(100, 100);
  m_scene->addChild(dim);
  const auto shot = frame();
  ASSERT_TRUE(shot);
  const Color4B dimmed = pixelAt(*shot, 130, top(130));
  expectNear(dimmed, {105, 105, 105, 255}, 2, "white dimmed by 150/255 black");
  // Checked on its own, since expectNear leaves alpha out.
  EXPECT_EQ(dimmed.a, 255);
  EXPECT_EQ(pixelAt(*shot, 20, top(20)).a, 255) << "the clear colour too";
}

TEST_F(PixelTest, RotatedAndTrimmedFramesDrawTheSamePictureAsPlainOnes) {
  // The frames must be in the cache before sprites can be created by frame name.
  ASSERT_TRUE(kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_art.atlasPlist));
  add(kv::Sprite::createWithSpriteFrameName("a.png"), 100, 100);  // 92..108, 84..116
  add(kv::Sprite::createWithSpriteFrameName("b.png"), 200, 100);
  add(kv::Sprite::createWithSpriteFrameName("c.png"), 300, 100);  // content 288..312, 88..112
  // Flipped both ways, plain and rotated storage must still agree: the mark goes bottom-right.
  for (float x : {100.f, 200.f}) {
    // Same picture from two frames: a.png at x = 100 and b.png at x = 200. Every sample below is
    // taken at the same offset from both centres.
    kv::Sprite* flipped = add(kv::Sprite::createWithSpriteFrameName(x < 150 ? "a.png" : "b.png"), x, 250);
    flipped->setFlipX(true);
    flipped->setFlipY(true);
  }
  const auto shot = frame();
  ASSERT_TRUE(shot);
  for (int x : {100, 200}) {
    SCOPED_TRACE(x);
    // Mirroring turns the pixel column from -6 to -5 into the one from 5 to 6, so the mark sampled
    // at x - 6 in the plain sprites is looked for at x + 5 here. Likewise 14 points above the
    // centre becomes 14 below: 250 - 14 = 236.
    expectNear(pixelAt(*shot, x + 5, top(236)), {0, 0, 0, 255}, 2, "flipped: mark bottom-right");
    expectNear(pixelAt(*shot, x - 6, top(236)), {255, 255, 0, 255}, 2, "flipped: yellow bottom-left");
    expectNear(pixelAt(*shot, x - 6, top(262)), {255, 0, 255, 255}, 2, "flipped: magenta on top");
  }
  for (int x : {100, 200}) {
    SCOPED_TRACE(x);
    expectNear(pixelAt(*shot, x - 6, top(114)), {0, 0, 0, 255}, 2, "black mark top-left");
    expectNear(pixelAt(*shot, x + 5, top(114)), {255, 255, 0, 255}, 2, "yellow top-right");
    // Same column as the mark but ten points lower: the mark fills just the corner, not the whole
    // left side.
    expectNear(pixelAt(*shot, x - 6, top(104)), {255, 255, 0, 255}, 2, "yellow upper half");
    expectNear(pixelAt(*shot, x + 5, top(90)), {255, 0, 255, 255}, 2, "magenta lower half");
  }
  // The trimmed square sits in the top-right quarter of its 24 × 24 content.
  expectNear(pixelAt(*shot, 306, top(106)), {0, 255, 255, 255}, 2, "trimmed square top-right");
  // The square covers 300..312 by 100..112, so (306, 106) is its middle and this point lies in the
  // trimmed-off part. The sprite is placed by its full 24 × 24 content, not by the stored pixels.
  expectNear(pixelAt(*shot, 294, top(94)), {0, 0, 0, 255}, 2, "nothing bottom-left");
}

TEST_F(PixelTest, NestedClippingIntersectsAndRestores) {
  // The outer clip 0..200 and the inner 100..300 leave 100..200 both ways.
  kv::Node* outer = createClipNode(kv::Rect(0, 0, 200, 200));
  kv::Node* inner = createClipNode(kv::Rect(100, 100, 200, 200));
  m_scene->addChild(outer);
  outer->addChild(inner);
  // The layer is as large as the screen, so the edges seen in the picture can come only from the
  // clips.
  kv::LayerColor* white = kv::LayerColor::create({255, 255, 255, 255}, kScreenW, kScreenH);
  inner->addChild(white);
  kv::LayerColor* red = kv::LayerColor::create({255, 0, 0, 255}, 50, 50);
  red->setPosition(0, 250);  // after the clips: not clipped
  m_scene->addChild(red);
  kv::LayerColor* blue = kv::LayerColor::create({0, 0, 255, 255}, 50, 50);
  // Blue covers 0..50, outside the inner clip. Had that clip stayed in force after its node was
  // drawn, blue would vanish.
  outer->addChild(blue);  // drawn after the inner clip popped: only the outer one applies
  const auto shot = frame();
  ASSERT_TRUE(shot);
  expectNear(pixelAt(*shot, 150, top(150)), {255, 255, 255, 255}, 0, "inside both");
  expectNear(pixelAt(*shot, 250, top(150)), {0, 0, 0, 255}, 0, "outside the outer clip");
  expectNear(pixelAt(*shot, 150, top(250)), {0, 0, 0, 255}, 0, "outside the outer clip, above");
  expectNear(pixelAt(*shot, 50, top(150)), {0, 0, 0, 255}, 0, "outside the inner clip");
  // Pixel 99 is out and pixel 100 is in, so a clip rectangle that is off by one fails one of these
  // two checks.
  expectNear(pixelAt(*shot, 99, top(150)), {0, 0, 0, 255}, 0, "edge of the inner clip");
  expectNear(pixelAt(*shot, 100, top(150)), {255, 255, 255, 255}, 0, "first pixel inside");
  expectNear(pixelAt(*shot, 25, top(25)), {0, 0, 255, 255}, 0, "outer clip restored for the later child");
  expectNear(pixelAt(*shot, 25, top(275)), {255, 0, 0, 255}, 0, "no clip after both popped");
}

// Drawn into a render texture and shown by its sprite, the picture stays upright.
TEST_F(PixelTest, RenderTextureShowsItsContentUpright) {
  kv::RenderTexture* rt = kv::RenderTexture::create(64, 64);
  ASSERT_NE(rt, nullptr);
  kv::Sprite* picture = kv::Sprite::create(m_art.quadrants);
  picture->setPosition(32, 32);
  // What is visited between beginWithClear and end goes into the texture. The picture is never
  // added to the scene; its position is in the texture's own points, where (32, 32) is the middle
  // of the 64 × 64.
  rt->beginWithClear(0, 0, 0, 0);
  picture->visit(*kv::Director::getInstance()->getRenderer());
  rt->end();
  // The shown texture then covers 168..232 by 118..182.
  rt->setPosition(200, 150);  // centred there
  m_scene->addChild(rt);
  const auto shot = frame();
  ASSERT_TRUE(shot);
  expectNear(pixelAt(*shot, 180, top(170)), {255, 0, 0, 255}, 2, "red top-left");
  expectNear(pixelAt(*shot, 220, top(130)), {255, 255, 255, 255}, 2, "white bottom-right");

  // Read back as an image: rows top-down, straight alpha.
  kv::Image* image = rt->newImage();
  ASSERT_NE(image, nullptr);
  expectNear(pixelAt(*image, 5, 5), {255, 0, 0, 255}, 2, "image top-left red");
  expectNear(pixelAt(*image, 60, 60), {255, 255, 255, 255}, 2, "image bottom-right white");
  // The caller owns the image that newImage returns and has to release it.
  image->release();

  // Half-transparent content comes back with straight alpha.
  kv::RenderTexture* soft = kv::RenderTexture::create(8, 8);
  kv::Sprite* faded = kv::Sprite::create(m_art.quadrants);
  faded->setOpacity(128);
  // The sprite covers -52..12 by -4..60. Its bottom-right quadrant, -20..12 by -4..28, takes in
  // the whole 8 × 8 target, so every pixel there is half-transparent white.
  faded->setPosition(-20, 28);  // its white quadrant covers the target
  soft->beginWithClear(0, 0, 0, 0);
  faded->visit(*kv::Director::getInstance()->getRenderer());
  soft->end();
  kv::Image* softImage = soft->newImage();
  ASSERT_NE(softImage, nullptr);
  const Color4B c = pixelAt(*softImage, 4, 4);
  // Premultiplied white at this opacity is stored as about 128 in each channel. Dividing by alpha
  // on the way out brings the colour back to 255; green near 128 would mean the division was left
  // out.
  EXPECT_NEAR(c.a, 128, 2);
  EXPECT_NEAR(c.g, 255, 3);
  softImage->release();
}

// A 30 × 30 texture (not a power of two) repeats across a rectangle three times as wide.
TEST_F(PixelTest, RepeatWrapTilesTexturesOfAnySize) {
  kv::Texture2D* tex = kv::TextureCache::getInstance()->addImage(m_art.stripes);
  ASSERT_NE(tex, nullptr);
  // Core GLES2 does not sample a texture with REPEAT unless its sides are powers of two, so a 30 ×
  // 30 one needs more than the wrap mode set. NEAREST keeps the stripes from blurring into each
  // other.
  tex->setTexParameters(kv::TexParam::NEAREST, kv::TexParam::NEAREST, kv::TexParam::REPEAT, kv::TexParam::REPEAT);
  // The rectangle is larger than the texture: 90 ÷ 30 = 3 tiles across and 60 ÷ 30 = 2 up.
  kv::Sprite* sea = kv::Sprite::createWithTexture(tex, kv::Rect(0, 0, 90, 60));
  sea->setAnchorPoint({0, 0});
  add(sea, 10, 10);
  const auto shot = frame();
  ASSERT_TRUE(shot);
  for (int tile = 0; tile < 3; ++tile) {
    SCOPED_TRACE(tile);
    // The tiles start at 10, 40 and 70. Offsets 5 and 25 fall in their left and right halves,
    // while heights 20 and 55 fall in the lower row (10..40) and the upper one (40..70).
    const int x0 = 10 + tile * 30;
    expectNear(pixelAt(*shot, x0 + 5, top(20)), {255, 128, 0, 255}, 8, "orange half");
    expectNear(pixelAt(*shot, x0 + 25, top(20)), {0, 128, 128, 255}, 8, "teal half");
    expectNear(pixelAt(*shot, x0 + 5, top(55)), {255, 128, 0, 255}, 8, "second row of tiles");
  }
}

TEST_F(PixelTest, GreyscaleAndCustomProgramsShadeWithTheirUniforms) {
  kv::Sprite* grey = add(kv::Sprite::create(m_art.quadrants), 100, 100);
  grey->setShaderProgram(kv::ShaderCache::getInstance()->programForKey(kv::kShaderGreyscale));
  kv::GLProgram* tint = kv::GLProgram::createWithSources(
      kv::GLProgram::kVertexPositionTextureColor,
      "precision mediump float; varying mediump vec2 v_texCoord; uniform sampler2D u_texture; uniform vec3 u_tint;"
      "void main() { vec4 c = texture2D(u_texture, v_texCoord); gl_FragColor = vec4(c.rgb * u_tint, c.a); }");
  ASSERT_NE(tint, nullptr);
  const int loc = tint->getUniformLocationForName("u_tint");
  // GL reports -1 for a uniform that is missing or not used by the shader; u_tint is used, so it
  // must have a location.
  ASSERT_GE(loc, 0);
  // The value is set on the program, not on the sprite that draws with it.
  tint->setUniformLocationWith3f(loc, 0, 1, 0.5f);
  kv::Sprite* custom = add(kv::Sprite::create(m_art.quadrants), 300, 100);
  custom->setShaderProgram(tint);
  const auto shot = frame();
  ASSERT_TRUE(shot);
  // Red → 0.299 × 255 ≈ 76; green → 150.
  expectNear(pixelAt(*shot, 80, top(120)), {76, 76, 76, 255}, 2, "grey of red");
  expectNear(pixelAt(*shot, 120, top(120)), {150, 150, 150, 255}, 2, "grey of green");
  // Blue is 255 × 0.5 = 127.5, so 127 and 128 are both within the tolerance.
  expectNear(pixelAt(*shot, 320, top(80)), {0, 255, 128, 255}, 2, "white × (0, 1, 0.5)");
  EXPECT_EQ(gl()->takeLastGLError(), 0u);
  // A source that does not compile must give null and a logged error. The capture starts only now,
  // after the valid programs have been built and drawn.
  kv::test::LogCapture refusal;
  EXPECT_EQ(kv::GLProgram::createWithSources(kv::GLProgram::kVertexPositionTextureColor, "not glsl"), nullptr);
  EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "shader program does not build"));
}

TEST_F(PixelTest, AThousandBatchedSpritesAreOneGLDrawCall) {
  ASSERT_TRUE(kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_art.atlasPlist));
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::create("atlas.png", 29);
  ASSERT_NE(batch, nullptr);
  m_scene->addChild(batch);
  for (int i = 0; i < 1000; ++i) {
    // The two frames alternate but come from one atlas texture, so changing frames must not split
    // the batch.
    kv::Sprite* s = kv::Sprite::createWithSpriteFrameName(i % 2 ? "a.png" : "b.png");
    s->setPosition(static_cast<float>(10 + (i * 7) % 460), static_cast<float>(20 + (i * 13) % 280));
    batch->addChild(s);
  }
  const auto shot = frame();
  ASSERT_TRUE(shot);
  // The batch node is all the scene holds, so any second draw call would come from a split batch.
  EXPECT_EQ(director()->getRenderer()->getLastFrameDrawCalls(), 1u);
  EXPECT_EQ(gl()->takeLastGLError(), 0u);
}

// Batches beyond what 16-bit indices address go out in several GL draws, each one counted.
TEST_F(PixelTest, BatchesLargerThanOneIndexRangeDrawEveryQuad) {
  writeSolidPng("dot.png", 1, 1, {255, 255, 255, 255});
  kv::SpriteBatchNode* batch = kv::SpriteBatchNode::create("dot.png", 29);
  ASSERT_NE(batch, nullptr);
  m_scene->addChild(batch);
  // 100 more than one index range holds, so the second draw has the quads 16,384 to 16,483.
  const int count = 16384 + 100;
  for (int i = 0; i < count; ++i) {
    kv::Sprite* s = kv::Sprite::create("dot.png");
    // With the anchor in the corner, each 1 × 1 dot at a whole position covers exactly one pixel,
    // which allows a tolerance of 0 below.
    s->setAnchorPoint({0, 0});
    // The first 16384 fill the bottom rows; the rest sit on one row higher up.
    s->setPosition(static_cast<float>(i < 16384 ? i % kScreenW : i - 16384), i < 16384 ? static_cast<float>(i / kScreenW) : 200.f);
    batch->addChild(s);
  }
  const auto shot = frame();
  ASSERT_TRUE(shot);
  EXPECT_EQ(director()->getRenderer()->getLastFrameDrawCalls(), 2u);
  expectNear(pixelAt(*shot, 10, top(0)), {255, 255, 255, 255}, 0, "from the first range");
  // Quad 16,483 sits at x = 16,483 - 16,384 = 99. A short count in the second draw would leave
  // this pixel black.
  expectNear(pixelAt(*shot, 99, top(200)), {255, 255, 255, 255}, 0, "last quad of the second range");
  expectNear(pixelAt(*shot, 100, top(200)), {0, 0, 0, 255}, 0, "nothing after it");
  EXPECT_EQ(gl()->takeLastGLError(), 0u);
}

// After the GL context is replaced, every texture, program and render target is rebuilt under its
// id and the same scene draws the same pixels.
TEST_F(PixelTest, EverythingRebuildsAfterAContextLoss) {
  // The scene mixes the kinds of resource that have to come back: a plain texture, an atlas frame
  // with the greyscale program, a repeating texture and a render target.
  ASSERT_TRUE(kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(m_art.atlasPlist));
  add(kv::Sprite::create(m_art.quadrants), 100, 100);
  add(kv::Sprite::createWithSpriteFrameName("b.png"), 200, 100)
      ->setShaderProgram(kv::ShaderCache::getInstance()->programForKey(kv::kShaderGreyscale));
  kv::Texture2D* stripes = kv::TextureCache::getInstance()->addImage(m_art.stripes);
  // The filter and wrap settings are state of the GL texture too. If only the pixels were
  // restored, the tiled sprite would look different afterwards.
  stripes->setTexParameters(kv::TexParam::NEAREST, kv::TexParam::NEAREST, kv::TexParam::REPEAT, kv::TexParam::REPEAT);
  kv::Sprite* sea = kv::Sprite::createWithTexture(stripes, kv::Rect(0, 0, 90, 30));
  add(sea, 350, 100);
  kv::RenderTexture* rt = kv::RenderTexture::create(32, 32);
  ASSERT_NE(rt, nullptr);
  // Nothing is drawn into this target before the loss, so the comparison does not depend on
  // content that lived only on the GPU.
  rt->setPosition(300, 250);
  m_scene->addChild(rt);
  const auto before = frame();
  ASSERT_TRUE(before);

  struct Observer : kv::Ref {
    int calls = 0;
    void onForeground(kv::Ref*) { ++calls; }
  };
  kv::RefPtr<Observer> observer(new Observer());
  // The RefPtr holds a reference of its own; this drops the one that came with new.
  observer->release();
  kv::NotificationCenter::getInstance()->addObserver(observer.get(), notification_selector(Observer::onForeground),
                                                     kv::kEventComeToForeground, nullptr);
  // The order matters: the renderer is told of the loss first, then the context is replaced, and
  // only then can the resources be rebuilt in the new one.
  gl()->onContextLost();
  std::string error;
  ASSERT_TRUE(m_gl->context().recreateContext(&error)) << error;
  ASSERT_TRUE(gl()->recoverFromContextLoss());
  // The observer is a local object, so it is taken off the centre before it goes away, even if a
  // later check ends the test.
  kv::NotificationCenter::getInstance()->removeAllObservers(observer.get());
  // Recovery must announce the return to the foreground once, no more and no less.
  EXPECT_EQ(observer->calls, 1);
  const auto after = frame();
  ASSERT_TRUE(after);
  // Every byte of the two captures has to match, with no tolerance.
  EXPECT_EQ(before->getData(), after->getData());
  // The render target works again.
  rt->beginWithClear(0, 1, 0, 1);
  // No draw is needed between begin and end: the clear alone fills the target with green.
  rt->end();
  const auto green = frame();
  expectNear(pixelAt(*green, 300, top(250)), {0, 255, 0, 255}, 0, "render target redrawn");
  EXPECT_EQ(gl()->takeLastGLError(), 0u);
}

TEST_F(PixelTest, ScreenshotsWritePngAndJpeg) {
  add(kv::Sprite::create(m_art.quadrants), 100, 100);
  step();
  for (const char* name : {"shot.png", "screenshot.jpg"}) {
    SCOPED_TRACE(name);
    // The call gets only the renderer and a path, so the extension in the name has to tell PNG
    // from JPEG.
    ASSERT_TRUE(kv::saveScreenshot(*director()->getRenderer(), m_writable + name));
    kv::Image back;
    ASSERT_TRUE(back.initWithImageFile(m_writable + name));
    EXPECT_EQ(back.getWidth(), kScreenW);
    EXPECT_EQ(back.getHeight(), kScreenH);
    // The wide tolerance is for JPEG, which is lossy; both formats go through the same check.
    expectNear(pixelAt(back, 80, top(120)), {255, 0, 0, 255}, 12, "red where the sprite's red quarter is");
  }
}

// A design resolution smaller than the frame scales everything up (no-border fit).
TEST_F(PixelTest, DesignResolutionScalesTheScene) {
  // The sprite's edges 18 and 82 land on pixels 36 and 164, so the scale is 2.
  director()->getOpenGLView()->setDesignResolutionSize(240, 160, kv::ResolutionPolicy::NoBorder);
  add(kv::Sprite::create(m_art.quadrants), 50, 50);  // 18..82 points → 36..164 pixels
  const auto shot = frame();
  ASSERT_TRUE(shot);
  // top() counts one pixel to a design point, which no longer holds here, so the rows are worked
  // out from pixels counted from the bottom.
  expectNear(pixelAt(*shot, 40, kScreenH - 1 - 160), {255, 0, 0, 255}, 2, "red near the top-left, scaled");
  expectNear(pixelAt(*shot, 160, kScreenH - 1 - 40), {255, 255, 255, 255}, 2, "white near the bottom-right");
  // Pixel 170 is just past the scaled right edge at 164.
  expectNear(pixelAt(*shot, 170, kScreenH - 1 - 100), {0, 0, 0, 255}, 0, "beyond the scaled sprite");
}

// Clip rectangles come from node transforms; one far larger than the screen (a huge scale up the
// tree) clips nothing, and one that is not finite (a NaN scale) clips everything.
TEST_F(PixelTest, HugeAndNonFiniteClipRectanglesNeverReachGLAsGarbage) {
  // Comparisons with NaN are false, so plain clamping may let it through, and converting NaN or a
  // float outside the range of int to int is undefined in C++.
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* what;
    kv::Rect clip;
    // White where the clip lets the layer show, black where it hides it. The size 2e20 is still a
    // finite float and counts as huge; infinity counts as not finite and hides everything, like
    // NaN.
    kv::Color4B expected;
  } cases[] = {
      {"far larger than the screen", kv::Rect(-1e20f, -1e20f, 2e20f, 2e20f), {255, 255, 255, 255}},
      {"NaN origin", kv::Rect(nan, 0, 100, 100), {0, 0, 0, 255}},
      {"infinite size", kv::Rect(0, 0, std::numeric_limits<float>::infinity(), 100), {0, 0, 0, 255}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears away the clip of the case before, so that each frame shows one rectangle only.
    m_scene->removeAllChildren();
    kv::Node* clip = createClipNode(c.clip);
    m_scene->addChild(clip);
    clip->addChild(kv::LayerColor::create({255, 255, 255, 255}, kScreenW, kScreenH));
    const auto shot = frame();
    ASSERT_TRUE(shot);
    expectNear(pixelAt(*shot, 50, top(50)), c.expected, 0, "inside the screen");
    // glScissor raises an error for a negative width or height, so a badly converted rectangle can
    // show up here even where the pixel happens to be right.
    EXPECT_EQ(gl()->takeLastGLError(), 0u);
  }
}

}  // namespace
}  // namespace kv::test
