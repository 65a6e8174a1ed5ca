// ColorSprite headless: which program draws, the HSL uniform, shader files per name, failures,
// and one draw call per draw.

#include <gtest/gtest.h>

#include "Animation/ColorSprite.h"
#include "Sprites/GLProgram.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace {

// Checks ColorSprite against a renderer that draws nothing but records each draw with its program
// and uniforms. The fixture writes one picture and two HSL shader files, add() puts a sprite into
// the running scene, and step() renders a frame. The recorded draws belong to the latest frame, so
// a flag or HSL value has to be set before the step that is meant to show it. Sprites made without
// a shader name use the greyscale program, and those made with one use the program built from that
// file.
const char* const kHslShader =
    "precision mediump float; varying mediump vec2 v_texCoord; uniform sampler2D u_texture;"
    "uniform vec3 v_hsl; void main() { gl_FragColor = texture2D(u_texture, v_texCoord) * vec4(v_hsl, 1.0); }";

class ColorSpriteTest : public kv::test::SpritesTest {
 protected:
  void SetUp() override {
    SpritesTest::SetUp();
    writeSolidPng("icon.png", 4, 4, {255, 0, 0, 255});
    // The file carries the .fsh ending, while create() is given "shaders/tint" without it.
    writeResource("shaders/tint.fsh", kHslShader);
    writeResource("shaders/other.fsh", std::string(kHslShader) + "\n// another file\n");
    m_scene = runScene();
  }
  kv::ProgramId standard() const { return kv::programId(kv::StandardProgram::PositionTextureColor); }
  ColorSprite* add(ColorSprite* sprite, float x = 50) {
    EXPECT_NE(sprite, nullptr);
    // EXPECT_NE records a failure but does not stop, so the null has to be caught before the
    // sprite is used.
    if (!sprite) return nullptr;
    sprite->setPosition(x, 50);
    m_scene->addChild(sprite);
    return sprite;
  }

  kv::Scene* m_scene = nullptr;
};

TEST_F(ColorSpriteTest, GreyscaleByDefaultAndPlainWhenNormalColor) {
  ColorSprite* sprite = add(ColorSprite::create("icon.png"));
  EXPECT_FALSE(sprite->isHSLMode());
  // A plain sprite's set-up first (centre anchor), then the shader.
  EXPECT_FLOAT_EQ(sprite->getAnchorPoint().x, 0.5f);
  EXPECT_FLOAT_EQ(sprite->getAnchorPoint().y, 0.5f);
  EXPECT_EQ(sprite->getShaderProgram(), kv::ShaderCache::getInstance()->programForKey(kv::kShaderGreyscale));
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  EXPECT_EQ(nullRenderer()->draws()[0].program, kv::programId(kv::StandardProgram::Greyscale));

  // The flag is changed after creation and takes effect at the next draw; no new sprite or shader
  // is needed.
  sprite->normalColor = true;
  step();
  ASSERT_EQ(nullRenderer()->draws().size(), 1u);
  EXPECT_EQ(nullRenderer()->draws()[0].program, standard());
  // Its own program is back after the draw.
  EXPECT_EQ(sprite->getShaderProgram(), kv::ShaderCache::getInstance()->programForKey(kv::kShaderGreyscale));
}

TEST_F(ColorSpriteTest, HslShaderCarriesEachSpritesValues) {
  ColorSprite* a = add(ColorSprite::create("icon.png", "shaders/tint"), 50);
  ColorSprite* b = add(ColorSprite::create("icon.png", "shaders/tint"), 100);
  ASSERT_TRUE(a->isHSLMode());
  // A location of 0 is valid; -1 means that there is no uniform to set.
  ASSERT_GE(a->getHSLLocation(), 0);
  EXPECT_EQ(a->getShaderProgram(), b->getShaderProgram());  // one program per shader file
  // Both sprites share one program, so their values have to travel with each draw. Uniforms stored
  // once on the program would give both draws the values set last.
  a->SetHSL(0.1f, 0.2f, 0.3f);
  b->SetHSL(0.7f, 0.8f, 0.9f);
  step();
  const auto& draws = nullRenderer()->draws();
  ASSERT_EQ(draws.size(), 2u);
  const float expected[2][3] = {{0.1f, 0.2f, 0.3f}, {0.7f, 0.8f, 0.9f}};
  for (size_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(draws[i].program, a->getShaderProgram()->getProgram());
    ASSERT_EQ(draws[i].uniforms.size(), 1u);
    EXPECT_EQ(draws[i].uniforms[0].location, a->getHSLLocation());
    EXPECT_EQ(draws[i].uniforms[0].count, 3);
    for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(draws[i].uniforms[0].values[k], expected[i][k]);
  }
}

// The compiled program is kept per file name: a second file gets its own.
TEST_F(ColorSpriteTest, ShaderFilesAreKeptPerName) {
  ColorSprite* tint = add(ColorSprite::create("icon.png", "shaders/tint"));
  ColorSprite* other = add(ColorSprite::create("icon.png", "shaders/other"));
  // Both files hold the same shader code apart from a trailing comment, so the difference comes
  // from the name and text of the file, not from what it draws.
  EXPECT_NE(tint->getShaderProgram(), other->getShaderProgram());
  EXPECT_EQ(other->getShaderName(), "shaders/other");
}

TEST_F(ColorSpriteTest, BadShaderFilesDrawWithTheStandardShader) {
  writeResource("shaders/empty.fsh", "");
  // One byte over the limit, the smallest size that is refused.
  writeResource("shaders/huge.fsh", std::string(ColorSprite::kMaxShaderBytes + 1, ' '));
  // The explicit length keeps the zero byte, which would otherwise end the string: 14 characters
  // of code, the zero and 4 of "junk" make 19.
  writeResource("shaders/binary.fsh", std::string("void main() {}\0junk", 19));
  kv::test::LogCapture logs;
  for (const char* name : {"shaders/missing", "shaders/empty", "shaders/huge", "shaders/binary"}) {
    SCOPED_TRACE(name);
    ColorSprite* sprite = add(ColorSprite::create("icon.png", name));
    EXPECT_EQ(sprite->getHSLLocation(), -1);
    // Setting HSL values without a uniform location has to have no effect; the draw below carries
    // no uniforms.
    sprite->SetHSL(1, 1, 1);
    step();
    ASSERT_EQ(nullRenderer()->draws().size(), 1u);
    EXPECT_EQ(nullRenderer()->draws()[0].program, standard());
    EXPECT_TRUE(nullRenderer()->draws()[0].uniforms.empty());
    // Without this the next case would find two draws where it expects one.
    sprite->removeFromParent();
  }
  EXPECT_EQ(logs.count("standard shader is used"), 4u);
}

// Sprites that would batch together as plain sprites still make one draw call each.
TEST_F(ColorSpriteTest, EveryDrawIsOneDrawCall) {
  // The three share a texture and a program and are added one after another, which would be ideal
  // for batching.
  for (int i = 0; i < 3; ++i) add(ColorSprite::create("icon.png"), 20.0f + 30 * i);
  kv::Sprite* plain = kv::Sprite::create("icon.png");
  m_scene->addChild(plain);
  m_scene->addChild(kv::Sprite::create("icon.png"));
  step();
  EXPECT_EQ(director()->getRenderer()->getLastFrameDrawCalls(), 4u);  // 3 + one batch of 2 plain
}

TEST_F(ColorSpriteTest, MissingPicturesAndFramesCreateNothing) {
  kv::test::LogCapture logs;
  EXPECT_EQ(ColorSprite::create("missing.png"), nullptr);
  EXPECT_EQ(ColorSprite::create("missing.png", "shaders/tint"), nullptr);
  // A null frame gives a null sprite, the same result as a missing picture or an unknown frame
  // name.
  EXPECT_EQ(ColorSprite::createWithSpriteFrame(nullptr), nullptr);
  EXPECT_EQ(ColorSprite::createWithSpriteFrameName("no_frame.png"), nullptr);

  kv::Texture2D* texture = kv::TextureCache::getInstance()->addImage("icon.png");
  kv::SpriteFrameCache::getInstance()->addSpriteFrame(kv::SpriteFrame::createWithTexture(texture, kv::Rect(0, 0, 2, 2)),
                                                      "medal.png");
  ColorSprite* medal = ColorSprite::createWithSpriteFrameName("medal.png");
  ASSERT_NE(medal, nullptr);
  EXPECT_FALSE(medal->isPlaceholder());
  // Sprites made from a frame get the same greyscale default as those made from a picture file.
  EXPECT_EQ(medal->getShaderProgram(), kv::ShaderCache::getInstance()->programForKey(kv::kShaderGreyscale));
}

}  // namespace
