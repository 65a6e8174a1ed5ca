/*
 * Turns JSON text into a document and hands out its values as checked integers, floats, texts and
 * lists, throwing a SourceError that names the field at the first problem. parseJsonSource drives
 * SourceBuilder, which refuses repeated keys, deep nesting and oversized numbers while the text is
 * still being read. Fields then wraps one object of the document: a getter marks its key as used
 * and converts the value, and finish(), called last, rejects the keys no getter asked for. Fields
 * refers to the document without copying it, so the document must outlive it.
 */
#include "JsonSource.h"

#include <cfloat>
#include <climits>
#include <cmath>
#include <vector>

#include "SourceText.h"

namespace {

// A number or a key quoted in a message: a source may hold a megabyte of digits.
std::string shortToken(const std::string& token) {
  constexpr size_t kShown = 40;
  return token.size() <= kShown ? token : token.substr(0, kShown) + "...";
}

// Builds the document from nlohmann's SAX events, knowing at every moment which field it is in.
// The parser itself keeps no stack on the machine's, so refusing depth here bounds everything.
class SourceBuilder {
 public:
  Json root;

  bool null() { return add(Json(nullptr)); }
  bool boolean(bool value) { return add(Json(value)); }
  bool number_integer(Json::number_integer_t value) { return add(Json(value)); }
  bool number_unsigned(Json::number_unsigned_t value) { return add(Json(value)); }
  bool number_float(Json::number_float_t value, const Json::string_t& token) {
    // Without a point or an exponent the text was an integer that no 64-bit type holds.
    if (token.find_first_of(".eE") == std::string::npos)
      throw SourceError(childPath() + ": " + shortToken(token) +
                        " is beyond the range of a 32-bit integer");
    return add(Json(value));
  }
  bool string(Json::string_t& value) { return add(Json(std::move(value))); }
  bool binary(Json::binary_t&) { return false; }  // JSON text has no binary values
  bool start_object(std::size_t) {
    open(Json::object());
    m_keys.emplace_back();
    return true;
  }
  bool key(Json::string_t& key) {
    // insert() would quietly overwrite the value of a repeated key, so repeats are caught here,
    // with one set of seen keys per open object.
    if (!m_keys.back().insert(key).second)
      throw SourceError(where(m_stack.back().path) + "key \"" + shortToken(key) +
                        "\" appears twice in one object");
    // This goes stale when a nested container closes, but the parser reports a new key before the
    // next value of an object, so a stale key is not used.
    m_key = key;
    return true;
  }
  bool end_object() {
    m_keys.pop_back();
    m_stack.pop_back();
    return true;
  }
  bool start_array(std::size_t) {
    open(Json::array());
    return true;
  }
  bool end_array() {
    m_stack.pop_back();
    return true;
  }
  bool parse_error(std::size_t, const std::string& token, const Json::exception& e) {
    // 406: a number beyond the double range ("1e400").
    if (e.id == 406)
      throw SourceError(childPath() + ": " + shortToken(token) + " is too large for a number");
    throw SourceError(std::string("not valid JSON: ") + e.what());
  }

 private:
  struct Level {
    Json* container;
    std::string path;
  };

  static std::string where(const std::string& path) { return path.empty() ? "" : path + ": "; }

  // The field the next value goes into.
  std::string childPath() const {
    if (m_stack.empty()) return "top level";
    const Level& top = m_stack.back();
    // The next index of an array is its present size: with two ships read, the coming one is
    // ships[2].
    if (top.container->is_array())
      return top.path + "[" + std::to_string(top.container->size()) + "]";
    return top.path.empty() ? shortToken(m_key) : top.path + "." + shortToken(m_key);
  }

  Json& insert(Json value) {
    if (m_stack.empty()) {
      root = std::move(value);
      return root;
    }
    Json& container = *m_stack.back().container;
    if (container.is_array()) {
      container.push_back(std::move(value));
      return container.back();
    }
    Json& slot = container[m_key];
    slot = std::move(value);
    return slot;
  }

  bool add(Json value) {
    insert(std::move(value));
    return true;
  }

  void open(Json container) {
    // Must come before insert(), which grows the parent array and would put the index one too
    // high.
    std::string path = childPath();
    // The stack holds the containers already open, so 16 levels pass and the seventeenth is
    // refused before it is stored.
    if (m_stack.size() >= kMaxSourceDepth)
      throw SourceError(path + ": nested deeper than " + std::to_string(kMaxSourceDepth) +
                        " levels");
    // The top level is named in errors about itself, but its children start from an empty path, so
    // a field reads "hp" and not "top level.hp".
    if (m_stack.empty()) path.clear();
    // Only the newest container receives values until it closes, so these pointers stay valid.
    Json* slot = &insert(std::move(container));
    m_stack.push_back({slot, std::move(path)});
  }

  std::vector<Level> m_stack;
  std::vector<std::set<std::string>> m_keys;
  std::string m_key;
};

}  // namespace

Json parseJsonSource(const std::string& text) {
  SourceBuilder builder;
  // The result needs no check: parse_error throws instead of returning false.
  Json::sax_parse(text, &builder);
  // root is a member, so without std::move the return would copy the whole document.
  return std::move(builder.root);
}

std::string shortDump(const Json& value) { return shortToken(value.dump()); }

int jsonToInt(const Json& value, const std::string& where) {
  // is_number_integer() is also true for unsigned values, so they are tested first. Read as
  // int64_t, 18446744073709551615 would turn into -1 and pass the range check.
  if (value.is_number_unsigned()) {
    if (value.get<uint64_t>() <= INT_MAX) return static_cast<int>(value.get<uint64_t>());
  } else if (value.is_number_integer()) {
    int64_t v = value.get<int64_t>();
    if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
  }
  throw SourceError(where + ": expected a 32-bit integer, got " + shortDump(value));
}

float jsonToFloat(const Json& value, const std::string& where, FloatRule rule) {
  float bits;
  // Under Any and Exact a text in the bits form is returned as it is, before the finite check
  // below; any other text falls through to the "expected a number" error.
  if (rule != FloatRule::Finite && value.is_string() &&
      parseFloatBits(value.get<std::string>(), bits))
    return bits;
  if (!value.is_number()) throw SourceError(where + ": expected a number, got " + shortDump(value));
  const double d = value.get<double>();
  // Checked before the cast, because converting a double outside the float range is undefined.
  if (!std::isfinite(d) || std::fabs(d) > FLT_MAX)
    throw SourceError(where + ": number out of range");
  const float f = static_cast<float>(d);
  // Widening the float again shows whether rounding changed the number: 2.25 comes back equal, 0.1
  // comes back as about 0.100000001 and is refused.
  if (rule == FloatRule::Exact && static_cast<double>(f) != d) {
    char stored[32];
    std::snprintf(stored, sizeof stored, "%.9g", static_cast<double>(f));
    throw SourceError(where + ": " + shortDump(value) +
                      " is not a value a float holds exactly (the file would keep " + stored +
                      "); write a whole multiple of 0.25, or the exact value");
  }
  return f;
}

Json floatToJson(float value) {
  // A double is dumped with its point, 3 as 3.0, so it reads back as a float and not as an
  // integer. Widening loses nothing, so the number also passes FloatRule::Exact.
  if (!std::isfinite(value)) return formatFloatBits(value);
  return static_cast<double>(value);
}

std::string unescapeSourceText(const std::string& text, const std::string& where) {
  std::string bytes, problem;
  if (!unescapeText(text, bytes, problem)) throw SourceError(where + ": " + problem);
  return bytes;
}

Fields::Fields(const Json& object, std::string path) : m_object(object), m_path(std::move(path)) {
  if (!m_object.is_object())
    throw SourceError((m_path.empty() ? std::string("top level") : m_path) +
                      ": expected an object");
}

void Fields::fail(const std::string& key, const std::string& problem) const {
  throw SourceError(where(key) + ": " + problem);
}

// The key counts as used even when it is absent. A key given as null is present, so the getters
// reject it for its type and do not use the fallback.
const Json* Fields::raw(const char* key) {
  m_used.insert(key);
  auto it = m_object.find(key);
  return it == m_object.end() ? nullptr : &*it;
}

int Fields::integer(const char* key, int fallback) {
  const Json* v = raw(key);
  return v ? jsonToInt(*v, where(key)) : fallback;
}

float Fields::number(const char* key, float fallback, FloatRule rule) {
  const Json* v = raw(key);
  return v ? jsonToFloat(*v, where(key), rule) : fallback;
}

std::string Fields::bytes(const char* key, const std::string& fallback) {
  const Json* v = raw(key);
  if (!v) return fallback;
  if (!v->is_string()) fail(key, "expected a text, got " + shortDump(*v));
  return unescapeSourceText(v->get<std::string>(), where(key));
}

// The length is counted in bytes after unescaping: a width of 32 lets 31 bytes through, and a
// width of 0 sets no limit. The fallback is returned unchecked.
std::string Fields::text(const char* key, int width, const std::string& fallback) {
  if (!has(key)) {
    m_used.insert(key);
    return fallback;
  }
  std::string s = bytes(key);
  if (s.find('\0') != std::string::npos) fail(key, "text holds a NUL character");
  if (width > 0 && s.size() >= static_cast<size_t>(width))
    fail(key, "\"" + shortToken(escapeText(s, TextForm::Json)) + "\" is " +
                  std::to_string(s.size()) + " bytes; the field holds at most " +
                  std::to_string(width - 1));
  return s;
}

std::vector<int> Fields::list(const char* key) {
  const Json* v = raw(key);
  std::vector<int> out;
  if (!v) return out;
  if (!v->is_array()) fail(key, "expected a list of integers");
  for (size_t i = 0; i < v->size(); ++i)
    out.push_back(jsonToInt((*v)[i], where(key) + "[" + std::to_string(i) + "]"));
  return out;
}

std::vector<Fields> Fields::objects(const char* key) {
  const Json* v = raw(key);
  std::vector<Fields> out;
  if (!v) return out;
  if (!v->is_array()) fail(key, "expected a list of objects");
  for (size_t i = 0; i < v->size(); ++i)
    out.emplace_back((*v)[i], where(key) + "[" + std::to_string(i) + "]");
  return out;
}

Fields Fields::object(const char* key) {
  const Json* v = raw(key);
  // Static because the returned Fields keeps a reference to it when the key is missing.
  static const Json kEmpty = Json::object();
  return Fields(v ? *v : kEmpty, where(key));
}

// Call it after the last getter and on the same Fields the getters ran on: m_used belongs to that
// one object, so reads made through a copy do not count here.
void Fields::finish() const {
  for (auto it = m_object.begin(); it != m_object.end(); ++it)
    if (!m_used.count(it.key())) fail(shortToken(it.key()), "unknown field");
}
