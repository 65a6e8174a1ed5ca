// The outline helper draws 24 tinted, additive copies of a sprite on a circle and leaves the
// sprite as it found it. Headless: the null renderer records what went into the render texture.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "Base/Ref.h"
#include "Common/CommonHelper.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "LogCapture.h"
#include "Render/NullRenderer.h"
#include "Sprites/RenderTexture.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"

namespace {

class StrokeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::Director::getInstance()->reset();
    kv::Director::getInstance()->setOpenGLView(kv::HeadlessView::create(480, 320));
    const std::vector<uint8_t> pixels(20 * 10 * 4, 255);
    kv::Texture2D* texture = kv::Texture2D::createWithData(pixels.data(), 20, 10);
    ASSERT_NE(texture, nullptr);
    m_sprite = kv::Sprite::createWithTexture(texture);
    ASSERT_NE(m_sprite.get(), nullptr);
    m_sprite->setPosition(100, 50);
    m_sprite->setColor({10, 20, 30});
    m_sprite->setOpacity(77);
  }
  void TearDown() override {
    m_sprite.reset();
    kv::Director::getInstance()->reset();
    kv::AutoreleasePool::getInstance().drain();
  }
  static kv::NullRenderer* renderer() {
    return static_cast<kv::NullRenderer*>(kv::Director::getInstance()->getRenderer());
  }

  kv::RefPtr<kv::Sprite> m_sprite;
};

TEST_F(StrokeTest, DrawsTwentyFourAdditiveTintedCopiesOnTheCircle) {
  kv::RenderTexture* stroke = CommonHelper::createStroke(m_sprite.get(), 2, {128, 128, 128}, 200);
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(stroke->getPosition(), kv::Vec2(100, 50));

  // Gather every quad drawn into the stroke's target.
  std::vector<kv::Quad> quads;
  for (const auto& draw : renderer()->draws()) {
    if (draw.target == 0) continue;
    EXPECT_EQ(draw.blend, (kv::BlendFunc{kv::BlendFactor::SRC_ALPHA, kv::BlendFactor::ONE}));
    quads.insert(quads.end(), draw.quads.begin(), draw.quads.end());
  }
  ASSERT_EQ(quads.size(), 24u);
  for (size_t i = 0; i < quads.size(); ++i) {
    const kv::Quad& q = quads[i];
    // The tint at the stroke's opacity (the sprite may premultiply the colour by it).
    EXPECT_EQ(q.bl.color.a, 200) << "copy " << i;
    EXPECT_TRUE(q.bl.color.r == q.bl.color.g && q.bl.color.g == q.bl.color.b && q.bl.color.r >= 100)
        << "copy " << i;
    // Copy i sits at angle 15 i degrees (clockwise from straight up) around the centre (12, 7).
    const float radians = kv::degreesToRadians(15.0f * static_cast<float>(i));
    const float cx = (q.bl.x + q.tr.x) * 0.5f, cy = (q.bl.y + q.tr.y) * 0.5f;
    EXPECT_NEAR(cx, 12 + std::sin(radians) * 2, 1e-3) << "copy " << i;
    EXPECT_NEAR(cy, 7 + std::cos(radians) * 2, 1e-3) << "copy " << i;
  }
}

TEST_F(StrokeTest, LeavesTheSpriteAsItWas) {
  const kv::BlendFunc blend = m_sprite->getBlendFunc();
  ASSERT_NE(CommonHelper::createStroke(m_sprite.get(), 3, {1, 2, 3}, 9), nullptr);
  EXPECT_EQ(m_sprite->getPosition(), kv::Vec2(100, 50));
  EXPECT_EQ(m_sprite->getColor(), (kv::Color3B{10, 20, 30}));
  EXPECT_EQ(m_sprite->getOpacity(), 77);
  EXPECT_EQ(m_sprite->getBlendFunc(), blend);
}

TEST_F(StrokeTest, RefusesWhatCannotBeOutlined) {
  kv::test::LogCapture refusals;
  EXPECT_EQ(CommonHelper::createStroke(nullptr, 2, {}, 255), nullptr);
  EXPECT_EQ(CommonHelper::createStroke(m_sprite.get(), -1, {}, 255), nullptr);
  EXPECT_EQ(
      CommonHelper::createStroke(m_sprite.get(), std::numeric_limits<float>::quiet_NaN(), {}, 255),
      nullptr);
  kv::Sprite* empty = kv::Sprite::create();
  EXPECT_EQ(CommonHelper::createStroke(empty, 2, {}, 255), nullptr);
  // An outline wider than any texture (and than an int holds) is refused before it is sized.
  EXPECT_EQ(CommonHelper::createStroke(m_sprite.get(), 3.0e9f, {}, 255), nullptr);
  EXPECT_EQ(CommonHelper::createStroke(m_sprite.get(), std::numeric_limits<float>::max(), {}, 255),
            nullptr);
  EXPECT_EQ(refusals.count("needs a sprite and a finite, non-negative width"), 3u);
  EXPECT_EQ(refusals.count("larger than a texture can be"), 2u);
}

}  // namespace
