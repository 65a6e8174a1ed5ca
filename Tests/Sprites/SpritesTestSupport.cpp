/*
 * Gives each sprite test a scratch folder, emptied caches and a freshly reset director, and writes
 * the images and raw files a test loads. SetUp points the shared FileUtils at the folder, and the
 * write helpers put their output under the same resource root, so they are usable only once SetUp
 * has run.
 */
#include "SpritesTestSupport.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "Sprites/AnimationCache.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"

namespace kv::test {

void SpritesTest::clearCaches() {
  kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
  kv::AnimationCache::getInstance()->removeAllAnimations();
  kv::TextureCache::getInstance()->removeAllTextures();
  kv::ShaderCache::getInstance()->purge();
}

void SpritesTest::SetUp() {
  // mkdtemp replaces the X's in place, so this has to be a writable array and not a pointer to a
  // literal.
  char pattern[] = "/tmp/kv_sprites_XXXXXX";
  ASSERT_NE(mkdtemp(pattern), nullptr);
  m_dir = std::string(pattern) + "/";
  m_resources = m_dir + "res/";
  m_writable = m_dir + "writable/";
  std::filesystem::create_directories(m_resources);
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setResourceRoot(m_resources);
  files->setSearchPaths({});
  files->setWritablePath(m_writable);
  files->getWritablePath();  // creates it
  clearCaches();
  kv::test::resetDirector(480, 320);
}

void SpritesTest::TearDown() {
  // The director goes first so that its scenes have exited before the caches drop what they drew;
  // draining the pool then releases what was autoreleased.
  kv::test::resetDirector();
  clearCaches();
  kv::AutoreleasePool::getInstance().drain();
  std::error_code ignored;
  std::filesystem::remove_all(m_dir, ignored);
}

std::string SpritesTest::writePng(const std::string& name, int width, int height, const PixelFn& pixel) const {
  std::vector<uint8_t> px(static_cast<size_t>(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const kv::Color4B c = pixel(x, y);
      // Rows are packed with no padding, four bytes a pixel: at width 10, pixel (3, 2) starts at
      // byte (2 × 10 + 3) × 4 = 92.
      uint8_t* p = &px[(static_cast<size_t>(y) * width + x) * 4];
      p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
    }
  }
  kv::Image image;
  EXPECT_TRUE(image.initWithRawData(px.data(), width, height));
  const std::string path = m_resources + name;
  // The name may hold subfolders: "ui/a.png" needs res/ui/ to exist before the save.
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  EXPECT_TRUE(image.saveToFile(path)) << path;
  return path;
}

std::string SpritesTest::writeSolidPng(const std::string& name, int width, int height, kv::Color4B color) const {
  return writePng(name, width, height, [color](int, int) { return color; });
}

std::string SpritesTest::writeResource(const std::string& name, const std::string& bytes) const {
  const std::string path = m_resources + name;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the bytes are written out before
  // the path is returned.
  std::ofstream(path, std::ios::binary) << bytes;
  return path;
}

}  // namespace kv::test
