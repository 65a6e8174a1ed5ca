#pragma once
// Apple XML property lists, as texture packers write them: a tree of dictionaries, arrays,
// strings, numbers and booleans. Parsed with pugixml; never throws. Nesting deeper than
// kMaxDepth, unknown element kinds, numbers that do not parse and duplicate dictionary keys are
// errors (the whole parse fails with a message), so a damaged file cannot produce half a sheet.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kv {

struct PlistValue {
  enum class Kind { String, Integer, Real, Bool, Dict, Array, Date, Data };
  Kind kind = Kind::String;
  std::string text;  // String, Date, Data (as written)
  int64_t integer = 0;
  double real = 0;
  bool boolean = false;
  std::map<std::string, PlistValue> dict;
  std::vector<PlistValue> array;

  // Dictionary lookup; nullptr when this is not a dictionary or has no such key.
  const PlistValue* find(const std::string& key) const;
  // The string of a String value, else "".
  const std::string& asString() const;
  // Integer, Real (truncated toward zero when finite and in range) or a String holding an
  // integer; `fallback` otherwise.
  int64_t asInteger(int64_t fallback) const;
  // Bool true/false, or an Integer; `fallback` otherwise.
  bool asBool(bool fallback) const;
};

struct PlistResult {
  bool ok = false;
  std::string error;  // set when !ok
  PlistValue root;
};

constexpr int kPlistMaxDepth = 32;

PlistResult parsePlist(const uint8_t* data, size_t size);

}  // namespace kv
