#pragma once
// "data/config.bin": named tuning values (int, float or int array) in a file of the scrambled
// kind. Parsing and writing live here so the game and kvdata share one definition.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct Config_Value {
  int type = -1;  // 0 int, 1 float, 2 int array, anything else: no value
  int intValue = 0;
  float floatValue = 0.0f;
  std::vector<int> array;
};

using ConfigRecord = std::pair<std::string, Config_Value>;

// Every record in file order, names unscrambled, empty names kept (the caller drops them).
// False with a reason in error on a bad trailer, a bad count or width, or truncation.
bool parseConfigFile(const std::vector<uint8_t>& file, std::vector<ConfigRecord>& records, std::string& error);

// A complete file (body and trailer) holding the records in the order given.
std::vector<uint8_t> writeConfigFile(const std::vector<ConfigRecord>& records);
