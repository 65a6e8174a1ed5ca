/*
 * Supplies maps to the node tests in two ways: by copying the third-party files into the resource
 * folder, or by composing map XML in memory. In the second way mapXml wraps the text from
 * csvLayer, and mapFromXml parses the result and builds the node, with referenced files still read
 * through FileUtils.
 */
#include "TmxNodeTestSupport.h"

#include <filesystem>

#include "Assets/FileUtils.h"
#include "Tmx/TmxParser.h"

namespace kv::test {

std::string tmxTestdataDir() {
  const std::string dir = std::string(KV_TESTDATA_DIR) + "/tmx";
  return std::filesystem::is_directory(dir) ? dir : std::string();
}

// Passing an error_code makes a failed copy return false instead of throwing. Files already in
// place count as a failure, so call it once per scratch folder.
bool TmxNodeTest::copyTestdataMaps() const {
  const std::string from = tmxTestdataDir();
  if (from.empty()) return false;
  std::error_code error;
  std::filesystem::copy(from, m_resources, std::filesystem::copy_options::recursive, error);
  return !error;
}

// The image measures 4 x 4 tiles: 128 x 128 px for 32 px tiles. Gids 1 to 16 are taken, so extra
// tilesets start at 17 or later.
std::string TmxNodeTest::mapXml(int columns, int rows, int tile, const std::string& layers,
                                const std::string& extraTilesets) {
  const std::string t = std::to_string(tile);
  return "<?xml version=\"1.0\"?>\n<map version=\"1.8\" orientation=\"orthogonal\" "
         "renderorder=\"right-down\" width=\"" +
         std::to_string(columns) + "\" height=\"" + std::to_string(rows) + "\" tilewidth=\"" + t +
         "\" tileheight=\"" + t +
         "\" infinite=\"0\">\n <tileset firstgid=\"1\" name=\"tiles\" tilewidth=\"" + t +
         "\" tileheight=\"" + t +
         "\" tilecount=\"16\" columns=\"4\">\n  <image source=\"tiles.png\" width=\"" +
         std::to_string(4 * tile) + "\" height=\"" + std::to_string(4 * tile) +
         "\"/>\n </tileset>\n" + extraTilesets + layers + "</map>\n";
}

// The arguments go in unescaped.
std::string TmxNodeTest::csvLayer(const std::string& name, const std::string& csv,
                                  const std::string& attributes) {
  return " <layer name=\"" + name + "\" " + attributes + ">\n  <data encoding=\"csv\">" + csv +
         "</data>\n </layer>\n";
}

kv::TMXTiledMap* TmxNodeTest::mapFromXml(const std::string& xml) const {
  kv::TmxFiles files;
  files.read = [](const std::string& n) { return kv::FileUtils::getInstance()->getFileData(n); };
  files.exists = [](const std::string& n) { return kv::FileUtils::getInstance()->isFileExist(n); };
  std::string error;
  std::optional<kv::TmxMap> map = kv::parseTmxMap(xml, "maps/test.tmx", files, &error);
  // EXPECT, since ASSERT cannot be used in a function that returns a value; callers check for
  // null.
  EXPECT_TRUE(map) << error;
  return map ? kv::TMXTiledMap::createWithMap(std::move(*map)) : nullptr;
}

}  // namespace kv::test
