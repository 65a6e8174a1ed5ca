/*
 * Turns JSON text into checked values and reports every problem it finds as a SourceError, naming
 * the field where one is known. parseJsonSource gives the tree, a Fields wraps one object of it,
 * and its getters convert values while noting which keys were asked for. finish then refuses the
 * keys nobody asked for, so it belongs after the last getter.
 */
#include "JsonSource.h"

#include <climits>
#include <cfloat>
#include <cmath>
#include <vector>

#include "Data/DataFile.h"

Json parseJsonSource(const std::string& text) {
  // One set of keys per open object, to catch a key given twice.
  std::vector<std::set<std::string>> keys;
  std::string duplicate;
  // The parser by itself accepts a repeated key and keeps one value, so keys are watched as they
  // arrive. Returning true keeps every element.
  auto callback = [&](int /*depth*/, Json::parse_event_t event, Json& parsed) {
    switch (event) {
      case Json::parse_event_t::object_start: keys.emplace_back(); break;
      case Json::parse_event_t::object_end:
        if (!keys.empty()) keys.pop_back();
        break;
      case Json::parse_event_t::key:
        // insert reports false for a key already in the innermost open object. The same key in two
        // different objects is fine, and only the first repeat is remembered.
        if (!keys.empty() && !keys.back().insert(parsed.get<std::string>()).second && duplicate.empty())
          duplicate = parsed.get<std::string>();
        break;
      default: break;
    }
    return true;
  };
  try {
    Json json = Json::parse(text, callback);
    if (!duplicate.empty()) throw SourceError("key \"" + duplicate + "\" appears twice in one object");
    return json;
  } catch (const Json::parse_error& e) {
    throw SourceError(std::string("not valid JSON: ") + e.what());
  }
}

int jsonToInt(const Json& value, const std::string& where) {
  // Unsigned is tested first because is_number_integer is true for it as well, and a value above
  // the int64_t range would change when read as signed. 4294967295 fails the limit and drops to
  // the throw; 1.0 is a float and is refused too.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() <= INT_MAX) return static_cast<int>(value.get<uint64_t>());
  } else if (value.is_number_integer()) {
    int64_t v = value.get<int64_t>();
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
  }
  throw SourceError(where + ": expected a 32-bit integer, got " + value.dump());
}

Fields::Fields(const Json& object, std::string path) : object_(object), path_(std::move(path)) {
  if (!object_.is_object()) throw SourceError((path_.empty() ? std::string("top level") : path_) + ": expected an object");
}

void Fields::fail(const std::string& key, const std::string& problem) const {
  // Joins path and key, so "hp" inside "units[2]" is reported as "units[2].hp".
  throw SourceError((path_.empty() ? key : path_ + "." + key) + ": " + problem);
}

const Json* Fields::raw(const char* key) {
  // Marked even when the key is absent; finish looks only at keys that exist.
  used_.insert(key);
  auto it = object_.find(key);
  return it == object_.end() ? nullptr : &*it;
}

// The fallback is for an absent key only. A null or a value of the wrong type is an error.
int Fields::integer(const char* key, int fallback) {
  const Json* v = raw(key);
  return v ? jsonToInt(*v, path_.empty() ? key : path_ + "." + key) : fallback;
}

float Fields::number(const char* key, float fallback) {
  const Json* v = raw(key);
  if (!v) return fallback;
  if (!v->is_number()) fail(key, "expected a number, got " + v->dump());
  double d = v->get<double>();
  // Checked as a double, since converting a value beyond the float range is undefined: 1e39 is
  // refused here.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) fail(key, "number out of range");
  return static_cast<float>(d);
}

std::string Fields::text(const char* key, int width, const std::string& fallback) {
  const Json* v = raw(key);
  if (!v) return fallback;
  if (!v->is_string()) fail(key, "expected a text, got " + v->dump());
  std::string s = v->get<std::string>();
  if (s.find('\0') != std::string::npos) fail(key, "text holds a NUL character");
  // The width counts the terminating NUL, so 16 allows 15 bytes, and bytes are not characters in
  // UTF-8. A width of 0 means no limit.
  if (width > 0 && s.size() >= static_cast<size_t>(width))
    fail(key, "\"" + s + "\" is " + std::to_string(s.size()) + " bytes; the field holds at most " +
                  std::to_string(width - 1));
  return s;
}

std::string Fields::fileName(const char* key, int width) {
  std::string s = text(key, width);
  if (!isSafeDataName(s)) fail(key, "\"" + s + "\" is not a safe relative file name ([A-Za-z0-9_./-], no \"..\")");
  return s;
}

// An absent key and an empty list give the same result. A bad element is named by its index, as in
// "key[3]".
std::vector<int> Fields::list(const char* key) {
  const Json* v = raw(key);
  std::vector<int> out;
  if (!v) return out;
  if (!v->is_array()) fail(key, "expected a list of integers");
  std::string where = path_.empty() ? key : path_ + "." + key;
  for (size_t i = 0; i < v->size(); ++i) out.push_back(jsonToInt((*v)[i], where + "[" + std::to_string(i) + "]"));
  return out;
}

std::vector<Fields> Fields::objects(const char* key) {
  const Json* v = raw(key);
  std::vector<Fields> out;
  if (!v) return out;
  if (!v->is_array()) fail(key, "expected a list of objects");
  std::string where = path_.empty() ? key : path_ + "." + key;
  // The constructor refuses elements that are not objects. Each Fields tracks its own keys, so
  // each needs its own finish.
  for (size_t i = 0; i < v->size(); ++i) out.emplace_back((*v)[i], where + "[" + std::to_string(i) + "]");
  return out;
}

Fields Fields::object(const char* key) {
  const Json* v = raw(key);
  // An absent object reads as an empty one, so its getters give their fallbacks. Being static, it
  // outlives this call.
  static const Json kEmpty = Json::object();
  return Fields(v ? *v : kEmpty, path_.empty() ? key : path_ + "." + key);
}

void Fields::finish() const {
  for (auto it = object_.begin(); it != object_.end(); ++it)
    if (!used_.count(it.key())) fail(it.key(), "unknown field");
}
