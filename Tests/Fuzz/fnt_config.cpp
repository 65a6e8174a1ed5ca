// The bitmap-font reader on arbitrary bytes. Never crashes, and a font it accepts keeps its
// promises: a positive line height, every glyph inside the declared page and within the metric
// limits, at most kMaxCharacters glyphs, and a page name that passes the path rule.

#include <string>

#include "Assets/FileUtils.h"
#include "FuzzTestSupport.h"
#include "Text/BMFontConfiguration.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::BMFontConfiguration config;
  if (!config.initWithData(data, size, "fonts/fuzz.fnt")) {
    KV_FUZZ_CHECK(config.getCharacterCount() == 0);
    return 0;
  }
  constexpr int kLimit = kv::BMFontConfiguration::kMaxMetric;
  KV_FUZZ_CHECK(config.getLineHeight() >= 1 && config.getLineHeight() <= kLimit);
  KV_FUZZ_CHECK(config.getCharacterCount() <= kv::BMFontConfiguration::kMaxCharacters);
  KV_FUZZ_CHECK(kv::FileUtils::isSafeRelativeName(config.getAtlasName()));
  const float pageW = float(config.getPageWidth() > 0 ? config.getPageWidth() : kLimit);
  const float pageH = float(config.getPageHeight() > 0 ? config.getPageHeight() : kLimit);
  for (uint32_t code = 0; code < 0x3000; ++code) {
    const kv::BMFontDef* def = config.getCharacterDefinition(code);
    if (!def) continue;
    KV_FUZZ_CHECK(def->id == code);
    KV_FUZZ_CHECK(def->rect.origin.x >= 0 && def->rect.origin.y >= 0);
    KV_FUZZ_CHECK(def->rect.getMaxX() <= pageW && def->rect.getMaxY() <= pageH);
    KV_FUZZ_CHECK(def->xAdvance >= -kLimit && def->xAdvance <= kLimit);
    (void)config.getKerning(code, 'A');
  }
  return 0;
}
