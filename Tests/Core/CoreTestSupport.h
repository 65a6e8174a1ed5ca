#pragma once
// Shared set-up of the core suites: a fresh director with a headless 1024 × 768 view (no design
// resolution), a null renderer, and helpers to step frames at 60 fps.

#include <gtest/gtest.h>

#include "Base/Ref.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Core/Scheduler.h"
#include "Render/NullRenderer.h"

namespace kvtest {

constexpr float kFrame = 1.0f / 60.0f;

class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    director()->reset();
    director()->setOpenGLView(kv::HeadlessView::create(1024, 768));
  }
  void TearDown() override { director()->reset(); }

  static kv::Director* director() { return kv::Director::getInstance(); }
  static kv::Scheduler* scheduler() { return director()->getScheduler(); }
  static kv::NullRenderer* renderer() {
    return static_cast<kv::NullRenderer*>(director()->getRenderer());
  }
  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) director()->stepFrame(kFrame);
  }
  // Runs a new scene and steps one frame so it has entered.
  kv::Scene* runScene() {
    kv::Scene* scene = kv::Scene::create();
    director()->runWithScene(scene);
    step();
    return scene;
  }
};

}  // namespace kvtest
