// Layer data forms at the byte level: each must give exactly the layer's cell count, and
// damaged data is refused with a reason instead of being read past its end.

#include <gtest/gtest.h>

#include "Base/Base64.h"
#include "TmxTestSupport.h"
#include "Tmx/TmxTileData.h"

namespace kv {
namespace {

std::string base64(const std::vector<uint8_t>& bytes) { return encodeBase64(bytes.data(), bytes.size()); }

// Runs each csv text against an expected count of six cells. Whitespace and line ends around
// numbers are accepted, and so is one comma after the last value, but a second comma leaves an
// empty value and is refused. Too few and too many values give different reasons.
TEST(TmxTileDataTest, CsvForms) {
  struct Case { const char* text; size_t cells; bool ok; const char* reason; };
  const Case cases[] = {
      {"1,2,3,\n4,5,6", 6, true, ""},
      {"1,2,3,\n4,5,6,", 6, true, ""},           // one trailing comma
      {"\n  1 , 2,3,\r\n4,5,6\n", 6, true, ""},
      {"1,2,3,4,5", 6, false, "5 tiles"},
      {"1,2,3,4,5,6,7", 6, false, "more tiles"},
      {"1,,3,4,5,6", 6, false, "empty value"},
      {"1,2,3,4,5,6,,", 6, false, "empty value"},
      {"1,2,x,4,5,6", 6, false, "not a gid"},
      {"1,2,-3,4,5,6", 6, false, "not a gid"},
      {"1,2,4294967296,4,5,6", 6, false, "above 32 bits"},
      {"", 6, false, "0 tiles"},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> out;
    std::string error;
    EXPECT_EQ(decodeTmxCsv(c.text, c.cells, out, error), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(out, (std::vector<uint32_t>{1, 2, 3, 4, 5, 6}));
    }
    // Accepted cases have an empty reason, which find locates at position 0 in any string, so this
    // line only tests the refused ones.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.text << ": " << error;
  }
  std::vector<uint32_t> out;
  std::string error;
  // The largest 32-bit value must pass, one below the 4294967296 refused in the table, and comes
  // back with its high bits intact.
  ASSERT_TRUE(decodeTmxCsv("4294967295,0", 2, out, error));
  EXPECT_EQ(out[0], 0xFFFFFFFFu);
}

// Sends the same six gids through all three encodings. Some have bit 31 or bit 30 set, so
// comparing the output with the input also shows that the decoder returns whole 32-bit values and
// leaves the flag bits in place.
TEST(TmxTileDataTest, Base64WithEachCompression) {
  const std::vector<uint32_t> gids = {1, 0x80000002u, 0, 77, 0x40000000u | 5, 6};
  const std::vector<uint8_t> bytes = test::littleEndian(gids);
  struct Form { TmxCompression compression; std::string text; };
  const Form forms[] = {
      {TmxCompression::None, base64(bytes)},
      {TmxCompression::Zlib, base64(test::zlibCompress(bytes))},
      {TmxCompression::Gzip, base64(test::gzipCompress(bytes))},
  };
  for (const Form& f : forms) {
    std::vector<uint32_t> out;
    std::string error;
    ASSERT_TRUE(decodeTmxBase64(f.text, f.compression, gids.size(), out, error)) << error;
    EXPECT_EQ(out, gids);
  }
}

// Twelve gids make 48 bytes, and every case asks for twelve cells. Each input breaks one stage:
// the base64 text, the compressed stream, or the number of bytes that come out.
TEST(TmxTileDataTest, DamagedBase64AndCompressedDataAreRefused) {
  const std::vector<uint32_t> gids(12, 7);
  const std::vector<uint8_t> bytes = test::littleEndian(gids);
  std::vector<uint8_t> zlib = test::zlibCompress(bytes);
  std::vector<uint8_t> corrupt = zlib;
  corrupt[corrupt.size() / 2] ^= 0x5A;
  // Byte 2 is the first after the two-byte zlib header, so this flips the bits that open the
  // deflate data while the header itself stays valid.
  corrupt[2] ^= 0xFF;
  // A zlib stream ends in a four-byte checksum; dropping six bytes also cuts into the deflate data
  // before it.
  std::vector<uint8_t> truncated(zlib.begin(), zlib.end() - 6);
  std::vector<uint8_t> badHeader = zlib;
  // The low four bits of the first byte name the compression method, and zlib accepts only 8; here
  // they say 2.
  badHeader[0] = 0x12;
  // This stream and the next are intact, so only the tile count, 13 or 11 against 12, can get them
  // refused.
  const std::vector<uint8_t> longer = test::zlibCompress(test::littleEndian(std::vector<uint32_t>(13, 7)));
  const std::vector<uint8_t> shorter = test::zlibCompress(test::littleEndian(std::vector<uint32_t>(11, 7)));
  // 48 bytes encode to 64 characters. Cutting three leaves 61, and the lone last character carries
  // six bits, too few for a byte.
  std::string text = base64(bytes);

  struct Case { const char* what; TmxCompression c; std::string text; const char* reason; };
  const Case cases[] = {
      {"truncated base64", TmxCompression::None, text.substr(0, text.size() - 3), "not valid base64"},
      {"base64 of too few bytes", TmxCompression::None, base64(std::vector<uint8_t>(bytes.begin(), bytes.end() - 4)), "44 bytes"},
      {"base64 of too many bytes", TmxCompression::None, base64(test::littleEndian(std::vector<uint32_t>(13, 7))), "52 bytes"},
      {"not base64 at all", TmxCompression::Zlib, "$$$$", "not valid base64"},
      {"corrupt zlib", TmxCompression::Zlib, base64(corrupt), "damaged"},
      {"bad zlib header", TmxCompression::Zlib, base64(badHeader), "damaged"},
      {"zlib cut short", TmxCompression::Zlib, base64(truncated), "truncated"},
      {"zlib of more tiles", TmxCompression::Zlib, base64(longer), "more tiles"},
      {"zlib of fewer tiles", TmxCompression::Zlib, base64(shorter), "fewer tiles"},
      {"zlib data read as gzip", TmxCompression::Gzip, base64(zlib), "damaged"},
      {"plain bytes read as zlib", TmxCompression::Zlib, text, "damaged"},
      {"empty compressed data", TmxCompression::Gzip, "", "truncated"},
  };
  for (const Case& c : cases) {
    std::vector<uint32_t> out;
    std::string error;
    EXPECT_FALSE(decodeTmxBase64(c.text, c.c, gids.size(), out, error)) << c.what;
    // The reason is matched as part of the message, so wording around it may change but the kind
    // of failure must stay recognisable.
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
  }
}

}  // namespace
}  // namespace kv
