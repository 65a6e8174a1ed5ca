// The scripts' widgets drawn through a real OpenGL ES context on the phone's 1280 × 720, compared
// with reference pictures that were looked at (Tests/Script/reference/script_*.png): the opening's
// dialogue board with its message half typed, a caption between the letterbox bars, the
// tutorial's arrow box with the pointing hand, and the assistant box. Skips, saying why, without a
// GL context.

#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "Assets/Image.h"
#include "GLContext.h"
#include "ReferenceImage.h"
#include "ScriptEngineTestSupport.h"
#include "Sprites/SpriteFrameCache.h"

namespace kv::test {
namespace {

class ScriptRenderTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    std::string whyNot;
    m_gl = openBattleGLContext(1280, 720, &whyNot);
    if (!m_gl) GTEST_SKIP() << whyNot;
    // The battle and cinema scenes load the portrait atlas on entering.
    kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("head.plist");
  }
  void TearDown() override {
    ScriptTest::TearDown();
    m_gl.reset();
  }
  void expectPicture(const std::string& name) {
    kv::RefPtr<kv::Image> shot = m_gl->screenshot();
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->getWidth(), 1280);
    ASSERT_EQ(shot->getHeight(), 720);
    expectMatchesReference(KV_FIXTURE_DIR, name, *shot, ImageTolerance{12, 0.01});
  }

  std::unique_ptr<GLContext> m_gl;
};

TEST_F(ScriptRenderTest, TheDialogueBoardWithItsMessageHalfTyped) {
  ASSERT_NE(play("camera_jump x=20 y=18\n"
                 "dialogue speaker=5001 message=5002 unit=-1 portrait=0 wait=1\n"),
            nullptr);
  step(12 + 60);  // the 0.2 s fade, then about half the message
  expectPicture("script_dialogue");
}

TEST_F(ScriptRenderTest, ACaptionBetweenTheLetterboxBars) {
  ASSERT_NE(play("camera_jump x=20 y=18\ntext text=5005 wait=1\n"), nullptr);
  step(60 + 120);  // the bars' fade, then the whole line
  expectPicture("script_caption");
}

TEST_F(ScriptRenderTest, TheTutorialsArrowBoxWithThePointingHand) {
  ASSERT_NE(play("no_letterbox\ncamera_jump x=20 y=18\n"
                 "arrow_text tag=1 text=5017 x=-200 y=-120 direction=180 screen=1\n"
                 "touch_hand tag=2 x=-200 y=-120 screen=1\n"),
            nullptr);
  step(30);
  expectPicture("script_arrow_box");
}

TEST_F(ScriptRenderTest, TheAssistantBox) {
  ASSERT_NE(play("no_letterbox\ncamera_jump x=20 y=18\nassistant tag=3 text=5012 wait=0\n"),
            nullptr);
  step(120);
  expectPicture("script_assistant");
}

}  // namespace
}  // namespace kv::test
