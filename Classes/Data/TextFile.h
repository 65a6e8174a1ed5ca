#pragma once
// The text table "data/text.bin" and the downloaded notice: a leading int, a count, then records
// of (id, width, text of that width). No trailer.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct TextFile {
  int marker = 0;  // must be 0 in text.bin; read and ignored in a notice
  std::map<int, std::string> texts;  // a later record with the same id replaces the earlier one
  size_t end = 0;  // bytes taken by the marker, the count and the records read
};

// Parses the whole buffer. On a damaged record (bad count, width or truncation) it returns false
// with a reason, and texts holds the complete records read before it (texts are independent, so
// the text table keeps them; the notice and the tools do not).
bool parseTextFile(const uint8_t* data, size_t size, TextFile& file, std::string& error);
// Records in ascending id order, each field exactly as wide as its text and a NUL.
std::vector<uint8_t> writeTextFile(const TextFile& file);
