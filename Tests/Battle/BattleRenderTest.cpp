// The battle drawn through a real OpenGL ES context: each sample stage after 300 frames (five
// seconds) shows the sea across the whole screen with its islands and clouds, as its reference
// picture (Tests/Battle/reference/battle_stage<N>.png) shows it.
// (The camera stays at the map's corner until the battle's start centres it on the base.)
//
// KV_BATTLE_SHOTS=<folder> keeps each frame as <folder>/stage<N>.png for a look:
//   KV_BATTLE_SHOTS=/tmp/shots ./Tests/Battle/test_battle_render

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "App/ContentLoading.h"
#include "Assets/Image.h"
#include "Battle/MapLayerHelper.h"
#include "BattleSceneSupport.h"
#include "GLContext.h"
#include "Platform/GLES2Renderer.h"
#include "ReferenceImage.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"

namespace kv::test {
namespace {

class BattleRenderTest : public BattleTest {
 protected:
  void SetUp() override {
    BattleTest::SetUp();
    std::string whyNot;
    m_gl = openBattleGLContext(1280, 720, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
    m_gl->renderer()->setClearColor(kv::Color4F(0, 1, 0, 1));  // a green no map shows
  }
  void TearDown() override {
    BattleTest::TearDown();
    m_gl.reset();
  }

  std::unique_ptr<GLContext> m_gl;
};

TEST_F(BattleRenderTest, EachStageShowsItsSeaIslandsAndCloudsAfterFiveSeconds) {
  for (int stage : {1, 2, 3}) {
    SCOPED_TRACE(stage);
    ASSERT_NE(enterBattle(stage), nullptr);
    step(300);
    kv::RefPtr<kv::Image> shot = m_gl->screenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->getWidth(), 1280);
    ASSERT_EQ(shot->getHeight(), 720);
    if (const char* folder = std::getenv("KV_BATTLE_SHOTS")) {
      std::filesystem::create_directories(folder);
      shot->saveToFile(std::string(folder) + "/stage" + std::to_string(stage) + ".png");
    }
    // The sea fills the screen: no pixel keeps the clear colour; islands, clouds and their
    // shadows over the moving sea give many shades.
    const std::vector<uint8_t>& rgba = shot->getData();
    size_t cleared = 0;
    std::set<uint32_t> shades;
    for (size_t i = 0; i + 3 < rgba.size(); i += 4) {
      const uint8_t r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
      cleared += r == 0 && g == 255 && b == 0;
      shades.insert(uint32_t(r) << 16 | uint32_t(g) << 8 | b);
    }
    EXPECT_EQ(cleared, 0u);
    EXPECT_GT(shades.size(), 200u);
    // The whole picture as a person has looked at it (camera on the base, info board, wave
    // button, entrance markers, the build bar); the map's smoke particles move by the engine's own
    // draws, so a small share of pixels may differ.
    expectMatchesReference(KV_FIXTURE_DIR, "battle_stage" + std::to_string(stage), *shot,
                           ImageTolerance{12, 0.01});
  }
}

}  // namespace
}  // namespace kv::test
