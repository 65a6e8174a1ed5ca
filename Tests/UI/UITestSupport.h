#pragma once
// Shared set-up of the widget suites: the shared headless scene fixture (1024 × 768) with a
// running scene, touch injection stepped through real frames, small generated textures and a
// log capture.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Log.h"
#include "Base/Ref.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Input/TouchDispatcher.h"
#include "LogCapture.h"
#include "Render/NullRenderer.h"
#include "SceneFixture.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv::test {

using kv::test::kFrame;
using kv::test::LogCapture;

class UITest : public kv::test::SceneTest {
 protected:
  void SetUp() override {
    clearCaches();
    SceneTest::SetUp();
    scene = runScene();
  }
  void TearDown() override {
    SceneTest::TearDown();
    clearCaches();
  }
  static void clearCaches() {
    kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    kv::TextureCache::getInstance()->removeAllTextures();
  }

  // Each touch event is delivered in a frame of its own, as a finger would.
  static void touch(kv::TouchPhase phase, kv::Vec2 p, int id = 1) {
    director()->getTouchDispatcher()->queueTouchEvent(phase, id, p);
    step();
  }
  static void down(kv::Vec2 p, int id = 1) { touch(kv::TouchPhase::Began, p, id); }
  static void move(kv::Vec2 p, int id = 1) { touch(kv::TouchPhase::Moved, p, id); }
  static void up(kv::Vec2 p, int id = 1) { touch(kv::TouchPhase::Ended, p, id); }
  static void cancel(kv::Vec2 p, int id = 1) { touch(kv::TouchPhase::Cancelled, p, id); }
  static void tap(kv::Vec2 p) {
    down(p);
    up(p);
  }

  // A w × h texture, opaque white unless a colour is given (straight alpha, top-down rows).
  static kv::Texture2D* texture(int w, int h, kv::Color4B color = {255, 255, 255, 255}) {
    std::vector<uint8_t> px(static_cast<size_t>(w) * h * 4);
    for (size_t i = 0; i < px.size(); i += 4) {
      px[i] = color.r, px[i + 1] = color.g, px[i + 2] = color.b, px[i + 3] = color.a;
    }
    auto* t = new kv::Texture2D();
    EXPECT_TRUE(t->initWithData(px.data(), w, h));
    t->autorelease();
    return t;
  }

  kv::Scene* scene = nullptr;
};

// A targeted handler next to the widgets that claims every touch and counts what it sees.
class Witness : public kv::Ref, public kv::TargetedTouchDelegate {
 public:
  explicit Witness(int priority, bool swallows = false) {
    kv::Director::getInstance()->getTouchDispatcher()->addTargetedDelegate(this, priority, swallows);
  }
  ~Witness() override { kv::Director::getInstance()->getTouchDispatcher()->removeDelegate(this); }
  bool onTouchBegan(kv::Touch*) override {
    ++began;
    return true;
  }
  void onTouchEnded(kv::Touch*) override { ++ended; }
  int began = 0;
  int ended = 0;
};

}  // namespace kv::test
