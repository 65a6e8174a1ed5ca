/*
 * Checks the 64-byte trailer that closes a data file: 32 digest characters, a NUL, then padding.
 * The plain kind stores the digest as lowercase hex and the scrambled kind masks each character,
 * so a file verifies only as the kind it was written with. Files are built with appendTrailer, or
 * writeSaveFile for the save case, then damaged and passed to verifyTrailer.
 */
#include <gtest/gtest.h>

#include <cctype>

#include "Data/DataFile.h"
#include "Data/DataFormat.h"
#include "Data/SaveFile.h"
#include "DataTestSupport.h"

namespace {

std::vector<uint8_t> fileWithBody(const std::string& body, DigestKind kind) {
  std::vector<uint8_t> bytes(body.begin(), body.end());
  appendTrailer(bytes, kind);
  return bytes;
}

TEST(Trailer, MasksCannotTurnADigestCharacterIntoNul) {
  // XOR gives 0 only for equal values. Hex characters lie below 0x80, so a mask of at least 0x80
  // leaves the top bit set and the NUL after the digest stays the first one.
  for (char c : std::string("0123456789abcdef")) EXPECT_NE(static_cast<uint8_t>(c) ^ kDigestMask, 0);
  EXPECT_GE(kDigestMask, 0x80);
  EXPECT_GE(kIdentityMask, 0x80);
}

TEST(Trailer, Verification) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    DigestKind kind;
    bool ok;
  };
  std::vector<Case> cases;
  for (DigestKind kind : {DigestKind::Plain, DigestKind::Scrambled}) {
    DigestKind other = kind == DigestKind::Plain ? DigestKind::Scrambled : DigestKind::Plain;
    cases.push_back({"empty body", fileWithBody("", kind), kind, true});
    cases.push_back({"body with records", fileWithBody("records\x01\x02", kind), kind, true});
    cases.push_back({"the other kind", fileWithBody("records", kind), other, false});
    std::vector<uint8_t> short63(63, 0);
    cases.push_back({"63 bytes", short63, kind, false});
    std::vector<uint8_t> flipped = fileWithBody("records", kind);
    flipped[2] ^= 1;
    cases.push_back({"flipped body byte", flipped, kind, false});
    std::vector<uint8_t> padding = fileWithBody("records", kind);
    // Five bytes from the end is offset 59 of the trailer, beyond the digest (0 to 31) and its NUL
    // (32), so verification must ignore it.
    padding[padding.size() - 5] = 'x';
    cases.push_back({"padding after the NUL changed", padding, kind, true});
  }
  // Uppercase digest (plain kind): the comparison is exact and lowercase.
  std::vector<uint8_t> upper = fileWithBody("abc", DigestKind::Plain);
  // These 32 bytes are the digest; toupper leaves its digits alone and changes just the letters.
  for (size_t i = upper.size() - 64; i < upper.size() - 32; ++i) upper[i] = static_cast<uint8_t>(std::toupper(upper[i]));
  cases.push_back({"uppercase digest", upper, DigestKind::Plain, false});

  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(verifyTrailer(c.bytes, c.kind, &error), c.ok) << c.name << (c.kind == DigestKind::Plain ? " (plain)" : " (scrambled)") << ": " << error;
  }
}

TEST(Trailer, EmptyBodyHoldsTheDigestOfZeroBytes) {
  std::vector<uint8_t> plain = fileWithBody("", DigestKind::Plain);
  ASSERT_EQ(plain.size(), 64u);
  EXPECT_EQ(std::string(plain.begin(), plain.begin() + 32), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(plain[32], 0);
  std::vector<uint8_t> scrambled = fileWithBody("", DigestKind::Scrambled);
  EXPECT_EQ(scrambled[0], static_cast<uint8_t>('d' ^ kDigestMask));
  // The terminator is stored unmasked in the scrambled kind too.
  EXPECT_EQ(scrambled[32], 0);
}

TEST(Trailer, SaveIdentityBytesAreCoveredByTheDigest) {
  SaveImage image;
  image.identity[0] = "chain-id";
  std::vector<uint8_t> file;
  ASSERT_TRUE(writeSaveFile(image, file));
  ASSERT_TRUE(verifyTrailer(file, DigestKind::Scrambled));
  // Going back over the 64-byte trailer and three 64-byte identity fields reaches the start of the
  // first field, and the 1 added picks its second byte.
  file[file.size() - 64 - 3 * 64 + 1] ^= 0x20;  // inside the first identity field
  EXPECT_FALSE(verifyTrailer(file, DigestKind::Scrambled));
}

}  // namespace
