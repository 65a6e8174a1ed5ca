#pragma once
// Shared set-up of the text suites: a fresh director with a headless view and the null renderer,
// the packaged content (Content/iphone: the bundled fonts and the console font) on the search
// path, a scratch folder of this process's own searched before it, and captured log lines.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "AssetsTestSupport.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Render/NullRenderer.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/BMFontCache.h"
#include "Text/FontCache.h"

namespace kv::test {

class TextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::Director::getInstance()->reset();
    kv::Director::getInstance()->setOpenGLView(kv::HeadlessView::create(1024, 768));
    kv::FileUtils* files = kv::FileUtils::getInstance();
    m_savedRoot = files->getResourceRoot();
    m_savedPaths = files->getSearchPaths();
    files->setWritablePath(m_dir / "writable/");
    files->setResourceRoot(KV_SOURCE_DIR "/Content");
    files->setSearchPaths({m_dir.path(), "iphone"});
    kv::FontCache::getInstance()->purge();
  }
  void TearDown() override {
    kv::BMFontCache::getInstance()->removeAll();
    kv::TextureCache::getInstance()->removeAllTextures();
    kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    kv::FontCache::getInstance()->purge();
    kv::FileUtils::getInstance()->setResourceRoot(m_savedRoot);
    kv::FileUtils::getInstance()->setSearchPaths(m_savedPaths);
    kv::Director::getInstance()->reset();
  }

  // A file in the scratch folder, found by name through the search path.
  void writeScratch(const std::string& name, const std::string& content) { kv::test::writeFile(m_dir / name, content); }
  // An RGBA image of w × h in the scratch folder, every pixel `value`.
  void writeImage(const std::string& name, int w, int h) {
    std::vector<uint8_t> pixels(size_t(w) * h * 4, 255);
    kv::Image image;
    ASSERT_TRUE(image.initWithRawData(pixels.data(), w, h));
    ASSERT_TRUE(image.saveToFile(m_dir / name));
  }
  static kv::NullRenderer* renderer() {
    return static_cast<kv::NullRenderer*>(kv::Director::getInstance()->getRenderer());
  }

  kv::test::TempDir m_dir;
  kv::test::LogCapture m_log;

 private:
  std::string m_savedRoot;
  std::vector<std::string> m_savedPaths;
};

}  // namespace kv::test
