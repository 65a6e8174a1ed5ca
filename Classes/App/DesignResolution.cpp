/*
 * Picks the design size by platform first, and by the screen's shape only for platforms other than
 * iPad and iPhone.
 */
#include "App/DesignResolution.h"

#include <cmath>
#include <cstdint>

namespace {

// The upper limit keeps the products below far within 64 bits.
int64_t wholePixels(float v) {
  if (!std::isfinite(v) || v <= 0.0f || v > 1.0e9f) return 0;
  return static_cast<int64_t>(std::llround(v));
}

}  // namespace

std::optional<kv::Size> ChooseDesignResolution(kv::TargetPlatform platform, const kv::Size& visibleSize) {
  const int64_t w = wholePixels(visibleSize.width);
  const int64_t h = wholePixels(visibleSize.height);
  switch (platform) {
    case kv::TargetPlatform::iPad:
      return kv::Size(1024, 768);
    case kv::TargetPlatform::iPhone:
      if (w == 1136) return std::nullopt;
      return kv::Size(960, 640);
    default:
      break;
  }
  if (w <= 0 || h <= 0) return kv::Size(1024, 768);
  // A 1280 x 800 screen gives 64000 against 63200 and passes.
  if (w * 50 >= h * 79) return kv::Size(1136, 640);
  if (w * 25 >= h * 37) return kv::Size(960, 640);
  return kv::Size(1024, 768);
}
