#include <gtest/gtest.h>

#include <fstream>
#include <regex>

#include "Base/Base64.h"

namespace kv {
namespace {

std::string decodedText(std::string_view in) {
  auto out = decodeBase64(in);
  return out ? std::string(out->begin(), out->end()) : std::string("<refused>");
}

// The RFC 4648 section 10 vectors, read from the third-party copy of the RFC text.
TEST(Base64Test, RfcVectorsBothWays) {
  std::ifstream in(std::string(KV_TESTDATA_DIR) + "/misc/base64/rfc4648-section10-test-vectors.txt");
  if (!in) GTEST_SKIP() << "RFC 4648 vectors not found under " KV_TESTDATA_DIR;
  std::regex vector(R"re(BASE64\("([^"]*)"\) = "([^"]*)")re");
  std::string line;
  int seen = 0;
  while (std::getline(in, line)) {
    std::smatch m;
    if (!std::regex_search(line, m, vector)) continue;
    std::string plain = m[1], encoded = m[2];
    EXPECT_EQ(encodeBase64(reinterpret_cast<const uint8_t*>(plain.data()), plain.size()), encoded);
    EXPECT_EQ(decodedText(encoded), plain) << encoded;
    ++seen;
  }
  EXPECT_EQ(seen, 7);
}

TEST(Base64Test, WhiteSpaceIsSkippedAndMalformedTextRefused) {
  struct Case { const char* in; const char* out; };
  const Case cases[] = {
      {"\n   Zm9v\n   YmFy\n  ", "foobar"},  // wrapped and indented as in map files
      {"Zm9v\tYg ==", "foob"},
      {"Zm9", "<refused>"},        // truncated group
      {"Zg=", "<refused>"},
      {"Z===", "<refused>"},       // padding too early in the group
      {"=Zg=", "<refused>"},
      {"Zg==Zg==", "<refused>"},   // data after padding
      {"Zg==\n=", "<refused>"},
      {"Zm9v!A==", "<refused>"},   // outside the alphabet
      {"Zm9v-_==", "<refused>"},   // URL-safe alphabet is not TMX's
      {"Zm9v\xc3\xa9", "<refused>"},
  };
  for (const Case& c : cases) EXPECT_EQ(decodedText(c.in), c.out) << c.in;
}

TEST(Base64Test, EveryByteValueRoundTrips) {
  std::vector<uint8_t> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<uint8_t>(i));
  for (size_t n = 0; n <= all.size(); n += 37) {
    std::string text = encodeBase64(all.data(), n);
    auto back = decodeBase64(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, std::vector<uint8_t>(all.begin(), all.begin() + n));
  }
}

}  // namespace
}  // namespace kv
