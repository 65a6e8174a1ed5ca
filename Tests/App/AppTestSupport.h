#pragma once
// Headless launches of the game for the shell's scene tests: a fresh director, a headless view of
// a chosen size, null audio, the built resource tree, and a writable folder of this process's own.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "App/AppDelegate.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Platform/MessageBox.h"
#include "SceneFixture.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"

namespace kv::test {

inline std::string builtResources() { return std::string(KV_BINARY_DIR) + "/Resources"; }

class ShellTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // ctest runs every case as its own process, in parallel: each needs a folder of its own.
    std::string pattern = ::testing::TempDir() + "kv_shell_XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    writable() = pattern + "/";
    kv::FileUtils::getInstance()->setWritablePath(writable());
  }

  void SetUp() override {
    director()->reset();
    kv::clearRecordedMessageBoxes();
    kv::AudioEngine::getInstance()->useNullBackend();
    kv::FileUtils::getInstance()->setResourceRoot(builtResources());
    std::filesystem::remove(writable() + "savedata.bin");
    std::filesystem::remove_all(writable() + "update_dlc");
    kv::Application::setTargetPlatformOverride(kv::TargetPlatform::Android);
  }

  void TearDown() override {
    director()->reset();
    m_app.reset();
    kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    kv::TextureCache::getInstance()->removeAllTextures();
    kv::Application::setTargetPlatformOverride(std::nullopt);
  }

  static std::string& writable() {
    static std::string path;
    return path;
  }
  static kv::Director* director() { return kv::Director::getInstance(); }

  // A headless view of width x height pixels, then the application's launch.
  void launch(float width = 1136, float height = 640) {
    director()->reset();
    m_app.reset();
    director()->setOpenGLView(kv::HeadlessView::create(width, height));
    m_app = std::make_unique<AppDelegate>();
    ASSERT_TRUE(m_app->applicationDidFinishLaunching());
  }

  static void step(int frames = 1) { kv::test::stepFrames(frames); }

  // Frames stepped until `done` holds (checked after each frame), or -1 after `limit` frames.
  static int stepUntil(const std::function<bool()>& done, int limit) {
    for (int frame = 1; frame <= limit; ++frame) {
      step();
      if (done()) return frame;
    }
    return -1;
  }

  // The running scene as a T, or the T layer a plain scene holds (the main menu, the round map).
  template <class T>
  static T* running() {
    kv::Scene* scene = director()->getRunningScene();
    if (auto* found = dynamic_cast<T*>(scene)) return found;
    if (!scene) return nullptr;
    for (kv::Node* child : scene->getChildren()) {
      if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
  }

  std::unique_ptr<AppDelegate> m_app;
};

}  // namespace kv::test
