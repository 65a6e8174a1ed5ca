// Images, textures and the texture cache, headless.

#include <fstream>
#include <memory>
#include <new>
#include <vector>

#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "Sprites/GLProgram.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "SpritesTestSupport.h"

namespace kv::test {
namespace {

using kv::Color4B;

class ImageTextureTest : public SpritesTest {};

TEST_F(ImageTextureTest, PngAndJpegRoundTripKeepPixels) {
  const std::string png = writePng("grad.png", 7, 5, [](int x, int y) {
    return Color4B(static_cast<uint8_t>(x * 30), static_cast<uint8_t>(y * 50), 200, static_cast<uint8_t>(255 - x * 10));
  });
  kv::Image image;
  ASSERT_TRUE(image.initWithImageFile("grad.png"));
  ASSERT_EQ(image.getWidth(), 7);
  ASSERT_EQ(image.getHeight(), 5);
  // Row 0 is the top row of the file, exactly as written.
  const uint8_t* p = &image.getData()[(4 * 7 + 3) * 4];  // x 3, y 4
  EXPECT_EQ(p[0], 90);
  EXPECT_EQ(p[1], 200);
  EXPECT_EQ(p[2], 200);
  EXPECT_EQ(p[3], 225);

  // JPEG is lossy and opaque: colours come back close, alpha 255.
  const std::string jpg = m_writable + "shot.JPG";
  ASSERT_TRUE(image.saveToFile(jpg));
  std::ifstream in(jpg, std::ios::binary);
  char magic[3] = {0};
  in.read(magic, 3);
  EXPECT_EQ(static_cast<uint8_t>(magic[0]), 0xFF);  // a JPEG, chosen by the extension in any case
  EXPECT_EQ(static_cast<uint8_t>(magic[1]), 0xD8);
  kv::Image back;
  ASSERT_TRUE(back.initWithImageFile(jpg));
  EXPECT_EQ(back.getWidth(), 7);
  EXPECT_EQ(back.getData()[3], 255);
}

TEST_F(ImageTextureTest, BadImageInputFailsCleanly) {
  writeResource("empty.png", "");
  writeResource("junk.png", "\x89PNG\r\n\x1a\n this is not the rest of a png");
  std::string truncated;
  {
    writeSolidPng("good.png", 64, 64, {1, 2, 3, 255});
    std::ifstream in(m_resources + "good.png", std::ios::binary);
    truncated.assign(std::istreambuf_iterator<char>(in), {});
    truncated.resize(truncated.size() / 2);
  }
  writeResource("truncated.png", truncated);
  // A valid-looking header that claims 100000 × 100000 pixels: refused before decoding.
  std::string huge = truncated.substr(0, 33);
  huge[16] = 0, huge[17] = 1, huge[18] = 0x86, huge[19] = static_cast<char>(0xA0);
  huge[20] = 0, huge[21] = 1, huge[22] = 0x86, huge[23] = static_cast<char>(0xA0);
  writeResource("huge.png", huge);
  for (const char* name : {"missing.png", "empty.png", "junk.png", "truncated.png", "huge.png"}) {
    SCOPED_TRACE(name);
    LogCapture logs;
    kv::Image image;
    EXPECT_FALSE(image.initWithImageFile(name));
    EXPECT_TRUE(image.isEmpty());
    EXPECT_TRUE(logs.contains(name));
    EXPECT_EQ(kv::TextureCache::getInstance()->addImage(name), nullptr);
    EXPECT_EQ(kv::Sprite::create(name), nullptr);
  }
  EXPECT_EQ(kv::TextureCache::getInstance()->size(), 0u);
  {
    LogCapture logs;
    kv::Image image;
    EXPECT_FALSE(image.initWithImageFile("huge.png"));
    EXPECT_TRUE(logs.contains("claims 100000x100000"));
  }

  LogCapture logs;
  kv::Image raw;
  const uint8_t px[4] = {0, 0, 0, 0};
  EXPECT_FALSE(raw.initWithRawData(px, 0, 1));
  EXPECT_FALSE(raw.initWithRawData(px, kv::Image::kMaxSide + 1, 1));
  EXPECT_FALSE(raw.initWithRawData(nullptr, 1, 1));
  EXPECT_EQ(logs.count("bad raw data"), 3u);
  EXPECT_FALSE(raw.saveToFile(m_writable + "nothing.png"));
  EXPECT_TRUE(logs.containsAt(kv::LogLevel::Error, "nothing to save"));
}

TEST_F(ImageTextureTest, TextureWorksHeadlessWithSizesInPointsAndPixels) {
  writeSolidPng("a.png", 40, 20, {255, 0, 0, 255});
  kv::Texture2D* tex = kv::TextureCache::getInstance()->addImage("a.png");
  ASSERT_NE(tex, nullptr);
  EXPECT_NE(tex->getName(), 0u);
  const auto* info = nullRenderer()->findTexture(tex->getName());
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->width, 40);
  EXPECT_EQ(info->height, 20);
  EXPECT_EQ(tex->getContentSize(), kv::Size(40, 20));
  director()->setContentScaleFactor(2);
  EXPECT_EQ(tex->getContentSize(), kv::Size(20, 10));
  EXPECT_EQ(tex->getPixelsWide(), 40);
}

TEST_F(ImageTextureTest, TexParametersReachTheRendererAndBadValuesAreRefused) {
  writeSolidPng("sea.png", 30, 30, {0, 0, 255, 255});
  kv::Texture2D* tex = kv::TextureCache::getInstance()->addImage("sea.png");
  ASSERT_NE(tex, nullptr);
  tex->setTexParameters(kv::TexParam::LINEAR, kv::TexParam::LINEAR, kv::TexParam::REPEAT, kv::TexParam::REPEAT);
  EXPECT_TRUE(nullRenderer()->findTexture(tex->getName())->params.repeat);
  tex->setAliasTexParameters();
  EXPECT_FALSE(nullRenderer()->findTexture(tex->getName())->params.linearFilter);
  EXPECT_TRUE(nullRenderer()->findTexture(tex->getName())->params.repeat);  // wrap unchanged
  tex->setAntiAliasTexParameters();
  EXPECT_TRUE(nullRenderer()->findTexture(tex->getName())->params.linearFilter);

  LogCapture logs;
  tex->setTexParameters(0x1234, kv::TexParam::LINEAR, kv::TexParam::CLAMP_TO_EDGE, kv::TexParam::CLAMP_TO_EDGE);
  EXPECT_TRUE(logs.contains("unknown value"));
  EXPECT_TRUE(nullRenderer()->findTexture(tex->getName())->params.repeat);  // unchanged
}

// A null renderer built in one of two fixed places: each new one takes the place of the one
// before last, as a general-purpose allocator often does.
struct RendererSlot {
  alignas(kv::NullRenderer) unsigned char bytes[sizeof(kv::NullRenderer)];
  bool used = false;
};

class RecycledRenderer : public kv::NullRenderer {
 public:
  static void* operator new(size_t size) {
    for (RendererSlot& slot : s_slots) {
      if (!slot.used && size <= sizeof slot.bytes) {
        slot.used = true;
        return slot.bytes;
      }
    }
    throw std::bad_alloc();
  }
  static void operator delete(void* p) {
    for (RendererSlot& slot : s_slots) slot.used = slot.used && slot.bytes != p;
  }

 private:
  static inline RendererSlot s_slots[2];
};

// Textures and programs held across a change of renderer (a new launch, a new view) carry ids
// of the old one. Those ids mean nothing to a later renderer, or name things of its own, also
// when that renderer was built at the old one's address.
TEST_F(ImageTextureTest, ResourcesOfAGoneRendererLeaveALaterOnesAlone) {
  const uint8_t white[4] = {255, 255, 255, 255};
  director()->setRenderer(std::make_unique<RecycledRenderer>());
  const kv::Renderer* first = director()->getRenderer();
  kv::RefPtr<kv::Texture2D> staleTexture(kv::Texture2D::createWithData(white, 1, 1));
  kv::RefPtr<kv::GLProgram> staleProgram(kv::GLProgram::createWithSources("vs", "fs"));
  ASSERT_TRUE(staleTexture && staleProgram);
  director()->setRenderer(std::make_unique<RecycledRenderer>());
  director()->setRenderer(std::make_unique<RecycledRenderer>());
  ASSERT_EQ(director()->getRenderer(), first) << "built where the first one was";
  kv::RefPtr<kv::Texture2D> texture(kv::Texture2D::createWithData(white, 1, 1));
  kv::RefPtr<kv::GLProgram> program(kv::GLProgram::createWithSources("vs", "fs"));
  ASSERT_TRUE(texture && program);
  ASSERT_EQ(texture->getName(), staleTexture->getName()) << "the same number in each renderer";
  ASSERT_EQ(program->getProgram(), staleProgram->getProgram());
  kv::AutoreleasePool::getInstance().drain();  // only our references are left

  staleTexture->setAliasTexParameters();
  EXPECT_TRUE(nullRenderer()->findTexture(texture->getName())->params.linearFilter);
  staleTexture.reset();
  staleProgram.reset();
  EXPECT_NE(nullRenderer()->findTexture(texture->getName()), nullptr);
  EXPECT_TRUE(nullRenderer()->hasProgram(program->getProgram()));
  texture.reset();
  program.reset();
  director()->setRenderer(nullptr);  // a plain null renderer again
}

// Keys are resolved full paths; the short name and the full path are one entry and either one
// removes it; removal only drops the cache's reference.
TEST_F(ImageTextureTest, CacheKeysAreResolvedPathsAndRemovalKeepsLiveTextures) {
  const std::string full = writeSolidPng("ui/logo.png", 8, 8, {0, 255, 0, 255});
  kv::TextureCache* cache = kv::TextureCache::getInstance();
  kv::Texture2D* a = cache->addImage("ui/logo.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(cache->addImage(full), a);
  EXPECT_EQ(cache->cachedKeys(), std::vector<std::string>{full});
  EXPECT_EQ(cache->textureForKey("ui/logo.png"), a);

  kv::RefPtr<kv::Sprite> sprite(kv::Sprite::createWithTexture(a));
  const kv::TextureId id = a->getName();
  cache->removeTextureForKey("ui/logo.png");
  EXPECT_EQ(cache->size(), 0u);
  EXPECT_EQ(cache->textureForKey(full), nullptr);
  kv::AutoreleasePool::getInstance().drain();
  // The sprite still holds it: the renderer's texture is alive.
  EXPECT_EQ(sprite->getTexture(), a);
  EXPECT_NE(nullRenderer()->findTexture(id), nullptr);
  sprite.reset();
  kv::AutoreleasePool::getInstance().drain();
  EXPECT_EQ(nullRenderer()->findTexture(id), nullptr);

  // Full path removes what the short name added, and removeTexture finds it by object.
  kv::Texture2D* b = cache->addImage("ui/logo.png");
  cache->removeTextureForKey(full);
  EXPECT_EQ(cache->size(), 0u);
  b = cache->addImage("ui/logo.png");
  cache->removeTexture(b);
  EXPECT_EQ(cache->size(), 0u);
}

TEST_F(ImageTextureTest, ReloadKeepsTheIdAndTakesTheNewFile) {
  writeSolidPng("pic.png", 4, 4, {0, 0, 0, 255});
  kv::TextureCache* cache = kv::TextureCache::getInstance();
  kv::Texture2D* tex = cache->addImage("pic.png");
  ASSERT_NE(tex, nullptr);
  const kv::TextureId id = tex->getName();
  // Rewrite the same file with another size; a reload keeps the id and takes the new pixels.
  writeSolidPng("pic.png", 16, 8, {0, 0, 0, 255});
  cache->reloadAllTextures();
  EXPECT_EQ(tex->getName(), id);
  EXPECT_EQ(tex->getPixelsWide(), 16);
  EXPECT_EQ(nullRenderer()->findTexture(id)->width, 16);
  // A file that went bad leaves the texture as it was.
  writeResource("pic.png", "broken");
  LogCapture logs;
  cache->reloadAllTextures();
  EXPECT_EQ(tex->getPixelsWide(), 16);
  EXPECT_TRUE(logs.contains("cannot reload"));
}

// Only PNG and JPEG decode, and each header's claimed size is checked before the decoder
// allocates for it (a JPEG of a few hundred bytes can claim 65535 × 65535 pixels).
TEST_F(ImageTextureTest, OnlyPngAndJpegDecodeAndOversizedJpegHeadersAreRefusedUnread) {
  kv::Image small;
  const std::vector<uint8_t> grey(16 * 16 * 4, 128);
  ASSERT_TRUE(small.initWithRawData(grey.data(), 16, 16));
  ASSERT_TRUE(small.saveToFile(m_writable + "small.jpg"));
  std::ifstream in(m_writable + "small.jpg", std::ios::binary);
  std::string jpeg((std::istreambuf_iterator<char>(in)), {});
  const size_t sof = jpeg.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  std::string tall = jpeg;
  tall[sof + 5] = 0x20, tall[sof + 6] = 0x01;  // height 8193
  writeResource("tall.jpg", tall);
  writeResource("renamed.png", jpeg);  // a JPEG under a .png name still decodes by its content

  // A 1 × 1 24-bit BMP: a format the game never ships.
  const char bmp[] = "BM\x3a\0\0\0\0\0\0\0\x36\0\0\0"
                     "\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0"
                     "\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0"
                     "\0\0\xff\0";
  writeResource("picture.png", std::string(bmp, sizeof(bmp) - 1));

  struct Case {
    const char* name;
    bool decodes;
    const char* logged;
  } cases[] = {
      {"renamed.png", true, nullptr},
      {"tall.jpg", false, "JPEG claims 16x8193"},
      {"picture.png", false, "not a PNG or JPEG"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture logs;
    kv::Image image;
    EXPECT_EQ(image.initWithImageFile(c.name), c.decodes);
    if (c.decodes) {
      EXPECT_EQ(image.getWidth(), 16);
    }
    if (c.logged) {
      EXPECT_TRUE(logs.contains(c.logged));
    }
  }
}

}  // namespace
}  // namespace kv::test
