#pragma once
// Decoding of a tile layer's <data> text into raw gids (flip bits still set). Every form must
// yield exactly the layer's cell count: fewer or more is an error, and compressed data is
// never inflated past that size.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

enum class TmxCompression { None, Zlib, Gzip };

// Comma-separated gids; white space around each is ignored, one trailing comma is allowed.
bool decodeTmxCsv(std::string_view text, size_t cellCount, std::vector<uint32_t>& out, std::string& error);

// Base64 of little-endian 32-bit gids, optionally zlib- or gzip-compressed.
bool decodeTmxBase64(std::string_view text, TmxCompression compression, size_t cellCount,
                     std::vector<uint32_t>& out, std::string& error);

}  // namespace kv
