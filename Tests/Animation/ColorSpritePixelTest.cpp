// ColorSprite on the GLES2 renderer: greyscale of pure red, with and without alpha, and normal
// colours back when asked.

#include <gtest/gtest.h>

#include <cstdlib>

#include "Animation/ColorSprite.h"
#include "RenderTestSupport.h"

namespace {

// Draws an opaque, a half-transparent and a normal-colour sprite in one frame, then reads one
// pixel from the middle of each. The GLTest base supplies the scene, the rendered frame and the
// pixel access. expectNear compares each channel within a tolerance, because shader arithmetic and
// blending round.
class ColorSpritePixelTest : public kv::test::GLTest {};

void expectNear(kv::Color4B actual, kv::Color4B expected, int tolerance, const char* what) {
  SCOPED_TRACE(what);
  // The cast makes a failure print a number; a byte-sized channel would be streamed as a
  // character.
  EXPECT_LE(std::abs(actual.r - expected.r), tolerance) << int(actual.r);
  EXPECT_LE(std::abs(actual.g - expected.g), tolerance) << int(actual.g);
  EXPECT_LE(std::abs(actual.b - expected.b), tolerance) << int(actual.b);
  EXPECT_LE(std::abs(actual.a - expected.a), tolerance) << int(actual.a);
}

TEST_F(ColorSpritePixelTest, RedTurnsGreyWithItsAlpha) {
  writeSolidPng("red.png", 16, 16, {255, 0, 0, 255});
  writeSolidPng("half_red.png", 16, 16, {255, 0, 0, 128});
  kv::Scene* scene = runScene();
  ColorSprite* opaque = ColorSprite::create("red.png");
  ColorSprite* half = ColorSprite::create("half_red.png");
  ColorSprite* normal = ColorSprite::create("red.png");
  ASSERT_TRUE(opaque && half && normal);
  normal->normalColor = true;
  opaque->setPosition(40, 40);
  half->setPosition(80, 40);
  normal->setPosition(120, 40);
  scene->addChild(opaque);
  scene->addChild(half);
  scene->addChild(normal);
  auto shot = frame();
  ASSERT_TRUE(shot);
  // Node positions count up from the bottom while image rows count down from the top, so y = 40 is
  // found 40 rows above the lower edge.
  const int row = kv::test::kScreenH - 40;
  // 0.299 × 255 ≈ 76; at alpha 128/255 over black, half of that.
  expectNear(pixelAt(*shot, 40, row), {76, 76, 76, 255}, 2, "opaque red");
  expectNear(pixelAt(*shot, 80, row), {38, 38, 38, 255}, 3, "half-transparent red");
  expectNear(pixelAt(*shot, 120, row), {255, 0, 0, 255}, 2, "normal colour");
  EXPECT_EQ(gl()->takeLastGLError(), 0u);
}

}  // namespace
