#pragma once
// How alike a typed text and a registered name are: the length of their longest common
// subsequence (bytes compared exactly, after lower-casing A-Z only), weighted three to one
// towards the typed text, so that a prefix of a name scores at least 0.75.
//
// One process-wide helper (GetSingleton creates it on first use, Release destroys it) owns a
// 65 x 65 work table, so comparing names allocates nothing beyond the two lower-cased copies.
// Longer inputs are cut to their first 64 bytes before the table is touched.

#include <string>

namespace ConsoleLib {

class StringSimilarHelper {
 public:
  static constexpr size_t kMaxLength = 64;

  static StringSimilarHelper* GetSingleton();
  static void Release();

  bool Init() { return true; }
  // A copy with only 'A'..'Z' changed to 'a'..'z' (bytes from 0x80 pass unchanged).
  static std::string lowerString(const std::string& text);
  // The longest common subsequence of the first 64 bytes of each.
  unsigned getLCSCount(const std::string& a, const std::string& b);
  // L / len(a) x 0.75 + L / len(b) x 0.25 over the lower-cased texts (each cut to 64 bytes);
  // 0 when either is empty.
  float GetSimilarity(const std::string& typed, const std::string& name);

 private:
  StringSimilarHelper() = default;
  unsigned m_table[kMaxLength + 1][kMaxLength + 1] = {};
};

}  // namespace ConsoleLib
