#pragma once
// Shared set-up of the map node tests: the sprite suites' fixture (scratch folder, director with
// the null renderer, empty caches) plus the third-party maps copied into the resource folder, so
// they load through FileUtils like the game's own maps.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../Sprites/SpritesTestSupport.h"
#include "Tmx/TMXTiledMap.h"

namespace kv::test {

// KV_TESTDATA_DIR + "/tmx"; empty when the material is absent.
std::string tmxTestdataDir();

class TmxNodeTest : public SpritesTest {
 protected:
  // Copies the third-party maps into the resource folder; false when they are absent.
  bool copyTestdataMaps() const;
  // A map of one embedded tileset ("tiles", firstgid 1, `tile` px square tiles, image "tiles.png")
  // around `layers`, parsed from memory. `columns` × `rows` cells of `tile` px.
  static std::string mapXml(int columns, int rows, int tile, const std::string& layers,
                            const std::string& extraTilesets = "");
  // A csv tile layer.
  static std::string csvLayer(const std::string& name, const std::string& csv,
                              const std::string& attributes = "");
  // Parses `xml` as "maps/test.tmx" (references resolve against "maps/") and builds the node.
  kv::TMXTiledMap* mapFromXml(const std::string& xml) const;
};

// The packaged resources of the build, as the game finds them.
inline const std::filesystem::path kPackaged =
    std::filesystem::path(KV_BINARY_DIR) / "Resources/iphone";

// The game's battle maps in the packaged tree, as the game names them ("map/map1.tmx"), sorted:
// the maps there with a collision layer "layer1" (the menus' maps, help pages and the like, sit
// beside them without one).
inline std::vector<std::string> packagedBattleMaps() {
  std::vector<std::string> maps;
  for (const auto& entry : std::filesystem::directory_iterator(kPackaged / "map")) {
    if (entry.path().extension() != ".tmx") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (text.find("name=\"layer1\"") != std::string::npos)
      maps.push_back("map/" + entry.path().filename().string());
  }
  std::sort(maps.begin(), maps.end());
  return maps;
}

}  // namespace kv::test
