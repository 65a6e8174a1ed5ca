// libFuzzer target for the TMX parser: any bytes as a map, with an external tileset on hand so
// the .tsx path is reached too, and the properties-only entry point on the same bytes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "Base/Log.h"
#include "Tmx/TmxParser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    kv::setLogSink([](kv::LogLevel, const std::string&) {});
    return true;
  }();
  (void)quiet;
  static const std::string tileset =
      R"(<tileset name="t" tilewidth="8" tileheight="8" tilecount="16" columns="4">)"
      R"(<image source="t.png" width="32" height="32"/>)"
      R"(<tile id="1"><properties><property name="block" value="1"/></properties></tile></tileset>)";
  kv::TmxFiles files;
  files.read = [](const std::string& name) {
    return name.size() > 4 && name.compare(name.size() - 4, 4, ".tsx") == 0
               ? std::vector<uint8_t>(tileset.begin(), tileset.end())
               : std::vector<uint8_t>{};
  };
  files.exists = [](const std::string&) { return true; };
  std::string_view xml(reinterpret_cast<const char*>(data), size);
  if (std::optional<kv::TmxMap> map = kv::parseTmxMap(xml, "map/fuzz.tmx", files)) {
    // Walk what was built the way the game does.
    for (const kv::TmxTileLayer& layer : map->layers) {
      for (int row = 0; row < layer.height; ++row) {
        for (int col = 0; col < layer.width; ++col) {
          if (const kv::TmxProperties* p = map->propertiesForGid(layer.gidAt(col, row))) (void)p->intValue("block");
        }
      }
    }
    for (const kv::TmxObjectGroup& group : map->objectGroups) {
      for (const kv::TmxObject& o : group.objects) (void)o.dictionary().intValue("x");
    }
  }
  (void)kv::parseTmxMapProperties(xml, "map/fuzz.tmx");
  return 0;
}
