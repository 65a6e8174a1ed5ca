/*
 * Checks the MD5 class against known digests and against OpenSSL. Fixed vectors, built in or read
 * from an optional file, go through expectVectors, which hashes each input whole and then one byte
 * at a time. Random buffers cut into random pieces are compared with OpenSSL's one-shot result, so
 * the digest must not depend on how the input is split. The last test pins down repeated
 * toString() calls and the hex format.
 */
#include "Data/MD5.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <fstream>
#include <random>
#include <sstream>

namespace {

// The reference digest is turned into hex by the project's own bytesToHexString, which is why that
// function is also tested against literal strings below.
std::string opensslMd5(const std::vector<uint8_t>& data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), out, &length, EVP_md5(), nullptr);
  return bytesToHexString(out, length);
}

struct Vector {
  std::string input;
  std::string digest;
};

// RFC 1321 appendix A.5, and the padding boundaries around 55, 56 and 64 bytes.
std::vector<Vector> builtInVectors() {
  return {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
  };
}

// The same vectors from the third-party test material, when it is there.
std::vector<Vector> fileVectors() {
  std::vector<Vector> out;
  std::ifstream in(std::string(KV_TESTDATA_DIR) + "/misc/md5/md5-vectors.tsv");
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    Vector v;
    std::string length;
    std::getline(fields, v.input, '\t');
    std::getline(fields, length, '\t');
    std::getline(fields, v.digest, '\t');
    // The length column guards against an input that was cut or altered: "abc" with length 3 is
    // kept, with length 4 it is dropped. An input containing a tab would be split and dropped this
    // way.
    if (v.input.size() == std::stoul(length)) out.push_back(v);
  }
  return out;
}

void expectVectors(const std::vector<Vector>& vectors) {
  for (const Vector& v : vectors) {
    EXPECT_EQ(MD5(v.input).toString(), v.digest) << "whole: \"" << v.input << "\"";
    MD5 bytewise;
    for (char c : v.input) bytewise.update(&c, 1);
    EXPECT_EQ(bytewise.toString(), v.digest) << "byte by byte: \"" << v.input << "\"";
  }
}

TEST(MD5, PublishedVectorsWholeAndByteByByte) { expectVectors(builtInVectors()); }

TEST(MD5, VectorsFromTestMaterial) {
  std::vector<Vector> vectors = fileVectors();
  if (vectors.empty()) GTEST_SKIP() << "no md5-vectors.tsv under " << KV_TESTDATA_DIR;
  expectVectors(vectors);
}

TEST(MD5, RandomBuffersMatchOpenSSLInRandomPieces) {
  std::mt19937 rng(1321);
  for (int i = 0; i < 1000; ++i) {
    // Sizes run from 0 to 299 bytes, and every tenth buffer gets 5000 more.
    std::vector<uint8_t> data(rng() % 300 + (i % 10 == 0 ? 5000 : 0));
    for (auto& b : data) b = static_cast<uint8_t>(rng());
    MD5 md5;
    for (size_t pos = 0; pos < data.size();) {
      // Pieces are 0 to 129 bytes, capped at what is left, so updates may be empty, end inside a
      // 64-byte block or cross two block boundaries.
      size_t piece = std::min<size_t>(rng() % 130, data.size() - pos);
      md5.update(data.data() + pos, piece);
      pos += piece;
    }
    ASSERT_EQ(md5.toString(), opensslMd5(data)) << "buffer " << i << " of " << data.size() << " bytes";
  }
}

TEST(MD5, DigestIsFinalAndHexIsLowercaseMostSignificantNibbleFirst) {
  MD5 md5("abc");
  std::string first = md5.toString();
  // Input given after the first toString() must not change the digest.
  md5.update("more");
  EXPECT_EQ(md5.toString(), first);
  const uint8_t bytes[] = {0x00, 0x0f, 0xa0, 0xff};
  EXPECT_EQ(bytesToHexString(bytes, 4), "000fa0ff");
  EXPECT_EQ(bytesToHexString(bytes, 0), "");
}

}  // namespace
