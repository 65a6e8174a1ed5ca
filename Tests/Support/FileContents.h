#pragma once
// Whole files read for checks (test material, files a program wrote).

#include <cstdint>
#include <string>
#include <vector>

namespace kv::test {

// The whole file; empty when it is missing or cannot be read.
std::string readFile(const std::string& path);
std::vector<uint8_t> readFileBytes(const std::string& path);

}  // namespace kv::test
