#pragma once
// Headless scenes for the tests: a fresh director with a headless view of a given size, a scene
// run and entered, frames stepped at the game's rate, and what the null renderer recorded.
//
//   class HarbourTest : public kv::test::SceneTest {};      // 1024 × 768, reset around each test
//   TEST_F(HarbourTest, ShipsSail) {
//     kv::Scene* scene = runScene();                         // entered after one frame
//     scene->addChild(...);
//     step(60);                                              // one second
//     renderer()->draws();                                   // what the last frame drew
//   }
//
// Fixtures with a base of their own use the free functions.

#include <gtest/gtest.h>

namespace kv {
class Director;
class NullRenderer;
class Scene;
}  // namespace kv

namespace kv::test {

// One frame at 60 fps: the dt every test steps with.
inline constexpr float kFrame = 1.0f / 60.0f;

// Resets the director: every scene exits and is cleaned up, timers and actions are cleared, the
// null renderer and the defaults return, and there is no view.
void resetDirector();
// The same, then a headless view of width × height frame pixels (no design resolution).
void resetDirector(int width, int height);
// Steps `frames` frames of kFrame.
void stepFrames(int frames = 1);
// Runs the scene (a new one when none is given) and steps one frame, so it has entered.
kv::Scene* runScene(kv::Scene* scene = nullptr);
// The director's null renderer; adds a test failure and returns nullptr when another one is set.
kv::NullRenderer* nullRenderer();

// The director reset with a headless view before each test, and reset again after it.
class SceneTest : public ::testing::Test {
 protected:
  explicit SceneTest(int viewWidth = 1024, int viewHeight = 768)
      : m_viewWidth(viewWidth), m_viewHeight(viewHeight) {}
  void SetUp() override { resetDirector(m_viewWidth, m_viewHeight); }
  void TearDown() override { resetDirector(); }

  static kv::Director* director();
  static kv::NullRenderer* renderer() { return nullRenderer(); }
  static void step(int frames = 1) { stepFrames(frames); }
  static kv::Scene* runScene(kv::Scene* scene = nullptr) { return kv::test::runScene(scene); }

 private:
  int m_viewWidth;
  int m_viewHeight;
};

}  // namespace kv::test
