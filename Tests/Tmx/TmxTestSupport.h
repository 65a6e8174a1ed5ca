#pragma once
// Helpers shared by the TMX tests: files under a folder, small map builders (the log capture is
// the shared one in Tests/Support).

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Log.h"
#include "FileContents.h"
#include "LogCapture.h"
#include "Tmx/TmxParser.h"

namespace kv::test {

std::string testdataDir();  // KV_TESTDATA_DIR + "/tmx"; empty when the material is absent

// Files named relative to `root`; missing files read as empty.
TmxFiles filesUnder(const std::string& root);

std::string md5Hex(const void* data, size_t size);
std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data);
std::vector<uint8_t> gzipCompress(const std::vector<uint8_t>& data);
std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids);

// A map with one embedded tileset (firstgid 1, 100 tiles, image "sea.png") wrapped around
// `body`; `size` holds the width and height attributes, `header` the rest of the map's.
constexpr const char* kOrthogonal = R"(orientation="orthogonal" tilewidth="32" tileheight="16")";
std::string mapXml(const std::string& body, const std::string& size = R"(width="3" height="2")",
                   const std::string& header = kOrthogonal);

}  // namespace kv::test
