#pragma once
// Reading the JSON sources of kvdata with errors that name the field ("ships[2].hp: expected an
// integer"). Every key a source object may hold is read through Fields; finish() rejects the rest,
// so a misspelt key is an error instead of a silent default. Texts are unescaped and floats may
// take the bits form (SourceText.h).

#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

using Json = nlohmann::ordered_json;

struct SourceError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// No source format nests deeper than 8 levels; anything far deeper is refused while it is read,
// before any error text is made from it.
inline constexpr size_t kMaxSourceDepth = 16;

// Parses text. Throws SourceError with the line and column for text that is not JSON, and with
// the field for a key given twice, nesting past kMaxSourceDepth, a number too large for a double
// and an integer beyond 64 bits (which would otherwise turn into a float).
Json parseJsonSource(const std::string& text);

// How a float field takes its value.
enum class FloatRule {
  Finite,  // a finite number
  Any,     // also the bits form, for the NaNs and infinities a file may hold
  Exact,   // as Any, and a number must be one the float holds exactly (as a dump writes it)
};
float jsonToFloat(const Json& value, const std::string& where, FloatRule rule);
int jsonToInt(const Json& value, const std::string& where);
// Unescaped (SourceText.h); throws SourceError naming where for a bad escape.
std::string unescapeSourceText(const std::string& text, const std::string& where);
// A dumped float: a number, or the bits form for NaN and the infinities.
Json floatToJson(float value);
// A value as a short text for an error message.
std::string shortDump(const Json& value);

class Fields {
 public:
  Fields(const Json& object, std::string path);

  int integer(const char* key, int fallback);
  float number(const char* key, float fallback, FloatRule rule = FloatRule::Finite);
  // The unescaped text, whatever bytes it holds.
  std::string bytes(const char* key, const std::string& fallback = "");
  // As bytes, at most width - 1 of them (so its field keeps a NUL), none of them NUL.
  std::string text(const char* key, int width, const std::string& fallback = "");
  std::vector<int> list(const char* key);
  // A required array of objects (or a missing key: empty).
  std::vector<Fields> objects(const char* key);
  Fields object(const char* key);
  bool has(const char* key) const { return m_object.contains(key); }
  const Json* raw(const char* key);
  const std::string& path() const { return m_path; }
  std::string where(const std::string& key) const {
    return m_path.empty() ? key : m_path + "." + key;
  }
  [[noreturn]] void fail(const std::string& key, const std::string& problem) const;
  void finish() const;

 private:
  const Json& m_object;
  std::string m_path;
  std::set<std::string> m_used;
};
