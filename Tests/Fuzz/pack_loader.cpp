// The animation-pack loader on arbitrary bytes, with a few frames in the frame cache: never
// crashes, and every animation it registers has at least one real frame.

#include <cmath>

#include "Animation/AnimatePacker.h"
#include "FuzzTestSupport.h"
#include "Sprites/Animate.h"
#include "Sprites/AnimationCache.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  // Frames named as the seeds name them, on one tiny texture of the headless renderer.
  static const uint8_t pixels[16] = {};
  kv::RefPtr<kv::Texture2D> texture(kv::createAutoreleased<kv::Texture2D>());
  texture->initWithData(pixels, 2, 2);
  for (const char* name : {"a.png", "b.png", "boom_1.png", "boom_2.png", "wake_1.png"})
    kv::SpriteFrameCache::getInstance()->addSpriteFrame(
        kv::SpriteFrame::createWithTexture(texture.get(), kv::Rect(0, 0, 1, 1)), name);
  kv::AutoreleasePool::getInstance().drain();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  AnimatePacker* packer = AnimatePacker::getInstance();
  AnimateSaxDelegator probe;  // only for the names the input defines
  kv::SAXParser parser;
  parser.init("UTF-8");
  parser.setDelegator(&probe);
  const bool wellFormed = parser.parse(reinterpret_cast<const char*>(data), size);
  const bool loaded = packer->loadAnimationsFromData(reinterpret_cast<const char*>(data), size, "fuzz.xml");
  KV_FUZZ_CHECK(loaded == wellFormed);
  for (const Animate& record : probe.animates) {
    kv::Animation* animation = packer->getAnimation(record.name);
    if (!animation) {
      KV_FUZZ_CHECK(packer->getAnimate(record.name) == nullptr);
      continue;
    }
    KV_FUZZ_CHECK(!animation->getFrames().empty());
    for (const kv::Animation::Frame& frame : animation->getFrames()) KV_FUZZ_CHECK(frame.frame != nullptr);
    const Animate* kept = packer->getRecord(record.name);
    KV_FUZZ_CHECK(kept != nullptr && std::isfinite(kept->delay) && kept->delay >= 0);
    KV_FUZZ_CHECK(packer->getSequence(record.name) != nullptr);
  }
  packer->clear();
  kv::AnimationCache::getInstance()->removeAllAnimations();
  kv::AutoreleasePool::getInstance().drain();
  return 0;
}
