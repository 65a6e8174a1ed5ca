#pragma once
// Shared set-up of the sprite and render suites: a fresh director with a headless view, a scratch
// folder of its own per process (resources under res/, the writable folder under writable/),
// empty caches, generated test art, and captured log lines.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Base/Color.h"
#include "Base/Log.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "LogCapture.h"
#include "Render/NullRenderer.h"
#include "SceneFixture.h"

namespace kv::test {

using kv::test::kFrame;

// Every log line while alive (the one capture every suite shares).
using kv::test::LogCapture;

using PixelFn = std::function<kv::Color4B(int x, int y)>;  // y = 0 is the top row

class SpritesTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes a PNG under the resource root; returns its full path.
  std::string writePng(const std::string& name, int width, int height, const PixelFn& pixel) const;
  std::string writeSolidPng(const std::string& name, int width, int height, kv::Color4B color) const;
  // Writes any file under the resource root; returns its full path.
  std::string writeResource(const std::string& name, const std::string& bytes) const;

  static kv::Director* director() { return kv::Director::getInstance(); }
  // Valid while the null renderer is the director's.
  static kv::NullRenderer* nullRenderer() { return kv::test::nullRenderer(); }
  static kv::Scene* runScene() { return kv::test::runScene(); }
  static void step(int frames = 1) { kv::test::stepFrames(frames); }
  // Drops every cached texture, frame, animation and program.
  static void clearCaches();

  std::string m_dir;        // ends with '/'
  std::string m_resources;  // ends with '/'
  std::string m_writable;   // ends with '/'
};

}  // namespace kv::test
