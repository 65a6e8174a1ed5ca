/*
 * Reads a file in binary mode, so bytes arrive unchanged; a missing file and an empty one give the
 * same empty result.
 */
#include "FileContents.h"

#include <fstream>
#include <iterator>

namespace kv::test {

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {};
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<uint8_t> readFileBytes(const std::string& path) {
  const std::string text = readFile(path);
  return std::vector<uint8_t>(text.begin(), text.end());
}

}  // namespace kv::test
