// The TMX parser on arbitrary bytes, with an external tileset on hand so the .tsx path is reached
// too, and the properties-only entry point on the same bytes. Never crashes, and a map it accepts
// keeps the model's promises: every layer holds exactly its cells, gids carry no flip bits, every
// non-zero gid finds its tileset, and every referenced name passes the path rule.

#include <string>
#include <string_view>
#include <vector>

#include "Assets/FileUtils.h"
#include "FuzzTestSupport.h"
#include "Tmx/TmxParser.h"

namespace {

const std::string kTileset =
    R"(<tileset name="t" tilewidth="8" tileheight="8" tilecount="16" columns="4">)"
    R"(<image source="t.png" width="32" height="32"/>)"
    R"(<tile id="1"><properties><property name="block" value="1"/></properties></tile></tileset>)";

void checkName(const std::string& name) { KV_FUZZ_CHECK(name.empty() || kv::FileUtils::isSafeRelativeName(name)); }

void checkMap(const kv::TmxMap& map) {
  KV_FUZZ_CHECK(map.width >= 1 && map.width <= kv::kTmxMaxSide && map.height >= 1 && map.height <= kv::kTmxMaxSide);
  KV_FUZZ_CHECK(map.width * map.height <= kv::kTmxMaxCells);
  for (const kv::TmxTileset& t : map.tilesets) {
    checkName(t.source);
    checkName(t.imageSource);
  }
  for (const kv::TmxTileLayer& layer : map.layers) {
    KV_FUZZ_CHECK(layer.width == map.width && layer.height == map.height);
    KV_FUZZ_CHECK(layer.gids.size() == size_t(map.width) * size_t(map.height) && layer.flips.size() == layer.gids.size());
    for (int row = 0; row < layer.height; ++row) {
      for (int col = 0; col < layer.width; ++col) {
        uint32_t gid = layer.gidAt(col, row);
        KV_FUZZ_CHECK((gid & kv::kTmxFlipMask) == 0);
        KV_FUZZ_CHECK(gid == 0 || map.tilesetForGid(gid) != nullptr);
        if (const kv::TmxProperties* p = map.propertiesForGid(gid)) (void)p->intValue("block");
      }
    }
  }
  for (const kv::TmxObjectGroup& group : map.objectGroups) {
    for (const kv::TmxObject& o : group.objects) {
      KV_FUZZ_CHECK(o.width >= 0 && o.height >= 0);
      (void)o.dictionary().intValue("x");
    }
  }
  for (const kv::TmxImageLayer& image : map.imageLayers) checkName(image.imageSource);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const kv::TmxFiles files = kv::fuzz::tilesetOnlyFiles(kTileset);
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  if (std::optional<kv::TmxMap> map = kv::parseTmxMap(xml, "map/fuzz.tmx", files)) checkMap(*map);
  (void)kv::parseTmxMapProperties(xml, "map/fuzz.tmx");
  return 0;
}
