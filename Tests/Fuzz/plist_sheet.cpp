// The plist reader and the sprite-sheet reader on arbitrary bytes: never crash, and every frame
// a sheet accepts has finite, non-negative numbers that fit the texture when its size is known.

#include <cmath>
#include <string>

#include "FuzzTestSupport.h"
#include "Sprites/Plist.h"
#include "Sprites/SpriteSheet.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kv::SpriteSheetResult r = kv::readSpriteSheet(data, size);
  KV_FUZZ_CHECK(r.ok || !r.error.empty());
  if (r.ok) {
    const kv::SpriteSheet& s = r.sheet;
    KV_FUZZ_CHECK(s.format >= 0 && s.format <= 3);
    for (const kv::SheetFrame& f : s.frames) {
      KV_FUZZ_CHECK(!f.name.empty());
      for (float v : {f.rect.origin.x, f.rect.origin.y, f.rect.size.width, f.rect.size.height,
                      f.originalSize.width, f.originalSize.height}) {
        KV_FUZZ_CHECK(std::isfinite(v) && v >= 0);
      }
      KV_FUZZ_CHECK(std::isfinite(f.offset.x) && std::isfinite(f.offset.y));
      if (s.textureSize.width > 0 && s.textureSize.height > 0) {
        const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
        KV_FUZZ_CHECK(f.rect.origin.x + w <= s.textureSize.width + 0.5f);
      }
    }
  }
  // The "{x,y}" / "{{x,y},{w,h}}" readers on the raw text.
  const std::string text(reinterpret_cast<const char*>(data), size);
  kv::Rect rect;
  if (kv::parsePlistRect(text, &rect)) {
    KV_FUZZ_CHECK(std::isfinite(rect.origin.x) && std::isfinite(rect.size.height));
  }
  kv::Vec2 point;
  if (kv::parsePlistPoint(text, &point)) KV_FUZZ_CHECK(std::isfinite(point.x) && std::isfinite(point.y));
  return 0;
}
