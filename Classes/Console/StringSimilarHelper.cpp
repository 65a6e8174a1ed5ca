/*
 * Scores how well a typed text fits a name by filling a table of common-subsequence lengths and
 * weighing the result against both lengths. The one shared helper is created without locking and
 * its table is overwritten by each comparison, so calls must not overlap.
 */
#include "Console/StringSimilarHelper.h"

#include <algorithm>

namespace ConsoleLib {

namespace {
StringSimilarHelper* g_helper = nullptr;
}  // namespace

StringSimilarHelper* StringSimilarHelper::GetSingleton() {
  if (!g_helper) {
    g_helper = new StringSimilarHelper();
    g_helper->Init();
  }
  return g_helper;
}

// Pointers obtained earlier dangle after this; the next GetSingleton() builds a new helper.
void StringSimilarHelper::Release() {
  delete g_helper;
  g_helper = nullptr;
}

std::string StringSimilarHelper::lowerString(const std::string& text) {
  std::string lower = text;
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

unsigned StringSimilarHelper::getLCSCount(const std::string& a, const std::string& b) {
  // The table holds 64 characters a side: longer texts are compared by their first 64.
  const size_t n = std::min(a.size(), kMaxLength);
  const size_t m = std::min(b.size(), kMaxLength);
  for (size_t i = 0; i <= n; ++i) m_table[i][0] = 0;
  for (size_t j = 0; j <= m; ++j) m_table[0][j] = 0;
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      // "hlp" against "help": h matches, e is skipped by taking the larger neighbour, l and p
      // match, giving 3.
      m_table[i][j] = a[i - 1] == b[j - 1] ? m_table[i - 1][j - 1] + 1
                                           : std::max(m_table[i - 1][j], m_table[i][j - 1]);
    }
  }
  return m_table[n][m];
}

float StringSimilarHelper::GetSimilarity(const std::string& typed, const std::string& name) {
  if (typed.empty() || name.empty()) return 0.0f;
  const float common = static_cast<float>(getLCSCount(lowerString(typed), lowerString(name)));
  const float typedLength = static_cast<float>(std::min(typed.size(), kMaxLength));
  const float nameLength = static_cast<float>(std::min(name.size(), kMaxLength));
  // Typed "hel" for "help": 3 / 3 x 0.75 + 3 / 4 x 0.25 = 0.9375.
  return common / typedLength * 0.75f + common / nameLength * 0.25f;
}

}  // namespace ConsoleLib
