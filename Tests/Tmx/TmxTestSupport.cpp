/*
 * Builds the inputs the TMX tests feed to the parser and the tile decoders, and fingerprints bytes
 * for comparison. A grid of gids becomes bytes in littleEndian, which zlibCompress or gzipCompress
 * can then pack through the shared deflateWith, while mapXml wraps layer markup in a complete map
 * document. Nothing here keeps state between calls.
 */
#include "TmxTestSupport.h"

#include <openssl/evp.h>
#include <zlib.h>

#include <filesystem>

namespace kv::test {

std::string testdataDir() {
  std::string dir = std::string(KV_TESTDATA_DIR) + "/tmx";
  return std::filesystem::is_directory(dir) ? dir : std::string();
}

TmxFiles filesUnder(const std::string& root) {
  TmxFiles files;
  // Both lambdas hold their own copy of root, so the returned TmxFiles stays usable after the
  // caller's string is gone.
  files.read = [root](const std::string& name) { return readFileBytes(root + "/" + name); };
  files.exists = [root](const std::string& name) { return std::filesystem::is_regular_file(root + "/" + name); };
  return files;
}

std::string md5Hex(const void* data, size_t size) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data, size, digest, &length, EVP_md5(), nullptr);
  static const char kHex[] = "0123456789abcdef";
  std::string out;
  for (unsigned int i = 0; i < length; ++i) {
    // High nibble first, so byte 0xA7 becomes "a7" and a 16-byte MD5 gives 32 characters.
    out += kHex[digest[i] >> 4];
    out += kHex[digest[i] & 15];
  }
  return out;
}

// windowBits picks the wrapper as well as the window: MAX_WBITS gives a zlib stream, and adding 16
// gives a gzip one.
static std::vector<uint8_t> deflateWith(const std::vector<uint8_t>& data, int windowBits) {
  z_stream s{};
  deflateInit2(&s, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
  // Room for the worst case lets a single deflate call with Z_FINISH write the whole stream;
  // total_out then trims the unused tail.
  std::vector<uint8_t> out(deflateBound(&s, data.size()) + 32);
  s.next_in = const_cast<Bytef*>(data.data());
  s.avail_in = static_cast<uInt>(data.size());
  s.next_out = out.data();
  s.avail_out = static_cast<uInt>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

std::vector<uint8_t> zlibCompress(const std::vector<uint8_t>& data) { return deflateWith(data, MAX_WBITS); }
std::vector<uint8_t> gzipCompress(const std::vector<uint8_t>& data) { return deflateWith(data, 16 + MAX_WBITS); }

std::vector<uint8_t> littleEndian(const std::vector<uint32_t>& gids) {
  std::vector<uint8_t> out;
  for (uint32_t g : gids) {
    // Lowest byte first: 0x80000002 becomes 02 00 00 80.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(g >> (8 * i)));
  }
  return out;
}

std::string mapXml(const std::string& body, const std::string& size, const std::string& header) {
  return R"(<?xml version="1.0" encoding="UTF-8"?>
<map version="1.8" renderorder="right-down" )" +
         header + " " + size + R"(>
 <tileset firstgid="1" name="sea" tilewidth="32" tileheight="16" tilecount="100" columns="10">
  <image source="sea.png" width="320" height="160"/>
 </tileset>
)" + body + "\n</map>\n";
}

}  // namespace kv::test
