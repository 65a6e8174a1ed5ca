#pragma once
// Reading the JSON sources of kvdata with errors that name the field ("ships[2].hp: expected an
// integer"). Every key a source object may hold is read through Fields; finish() rejects the rest,
// so a misspelt key is an error instead of a silent default.

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Parses text; duplicate keys are an error. Throws SourceError with the line and column.
Json parseJsonSource(const std::string& text);

class Fields {
 public:
  Fields(const Json& object, std::string path);

  int integer(const char* key, int fallback);
  float number(const char* key, float fallback);
  // A text of at most width - 1 bytes (so its field keeps a NUL), without NUL bytes.
  std::string text(const char* key, int width, const std::string& fallback = "");
  // As text, and a safe relative file name (or empty).
  std::string fileName(const char* key, int width);
  std::vector<int> list(const char* key);
  // A required array of objects (or a missing key: empty).
  std::vector<Fields> objects(const char* key);
  Fields object(const char* key);
  bool has(const char* key) const { return object_.contains(key); }
  const Json* raw(const char* key);
  const std::string& path() const { return path_; }
  [[noreturn]] void fail(const std::string& key, const std::string& problem) const;
  void finish() const;

 private:
  const Json& object_;
  std::string path_;
  std::set<std::string> used_;
};

int jsonToInt(const Json& value, const std::string& where);
