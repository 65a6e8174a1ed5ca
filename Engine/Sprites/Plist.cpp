/*
 * Parses an XML property list held in memory into a tree of PlistValue nodes and reads typed
 * values back out of it. Control runs from parsePlist, which checks the outer element, to
 * readValue, which calls itself for every nested value and fills the caller's node in place. The
 * first failure writes one message and returns false through all the levels above. Since the tree
 * is filled as it goes, the root may hold a partial result unless `ok` is true. The accessors
 * report no errors: a value of the wrong kind gives nullptr, an empty string or the fallback.
 */
#include "Sprites/Plist.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include <pugixml.hpp>

namespace kv {

// The result points into this value's own map, so it lives no longer than the tree.
const PlistValue* PlistValue::find(const std::string& key) const {
  if (kind != Kind::Dict) return nullptr;
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : &it->second;
}

// Returns a reference, hence the static empty string for other kinds. Date and Data also give "",
// though their `text` is filled.
const std::string& PlistValue::asString() const {
  static const std::string empty;
  return kind == Kind::String ? text : empty;
}

namespace {

// The whole text must be one base-10 number: "42 " gives 42, while "42px" and "4.2" leave
// characters over and fail. Overflow shows only in errno, which strtoll does not reset on success,
// so it is zeroed first.
bool parseInteger(const char* s, int64_t* out) {
  if (!s || !*s) return false;
  errno = 0;
  char* end = nullptr;
  const long long v = std::strtoll(s, &end, 10);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
  if (errno != 0 || end == s || (end && *end)) return false;
  *out = v;
  return true;
}

bool parseReal(const char* s, double* out) {
  if (!s || !*s) return false;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(s, &end);
  while (end && (*end == ' ' || *end == '\t' || *end == '\n' || *end == '\r')) ++end;
  // Overflow is caught by its result: "1e999" becomes infinity, which isfinite rejects together
  // with "nan" and "inf".
  if (end == s || (end && *end) || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool isBlankText(const pugi::xml_node& n) {
  return n.type() == pugi::node_pcdata && std::strspn(n.value(), " \t\r\n") == std::strlen(n.value());
}

// The element children of `parent`; false when something other than elements, comments and
// blank text sits between them.
bool elementChildren(const pugi::xml_node& parent, std::vector<pugi::xml_node>* out) {
  for (pugi::xml_node c = parent.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) {
      // Appended in document order, which the key/value pairing in readValue relies on.
      out->push_back(c);
    } else if (c.type() != pugi::node_comment && !isBlankText(c)) {
      return false;
    }
  }
  return true;
}

// The root comes in at depth 1 and each container passes depth + 1, so 32 levels are accepted and
// the 33rd fails. This also bounds the recursion on the stack.
bool readValue(const pugi::xml_node& node, int depth, PlistValue* out, std::string* error) {
  if (depth > kPlistMaxDepth) {
    *error = "nesting deeper than " + std::to_string(kPlistMaxDepth);
    return false;
  }
  const std::string name = node.name();
  if (name == "dict") {
    out->kind = PlistValue::Kind::Dict;
    std::vector<pugi::xml_node> children;
    if (!elementChildren(node, &children)) {
      *error = "stray text in <dict>";
      return false;
    }
    // Keys sit at even positions and values at odd ones. An even count guarantees that children[i
    // + 1] exists in the loop below.
    if (children.size() % 2 != 0) {
      *error = "a <dict> key has no value";
      return false;
    }
    for (size_t i = 0; i < children.size(); i += 2) {
      if (std::strcmp(children[i].name(), "key") != 0) {
        *error = std::string("expected <key> in <dict>, found <") + children[i].name() + ">";
        return false;
      }
      const std::string key = children[i].text().get();
      PlistValue value;
      if (!readValue(children[i + 1], depth + 1, &value, error)) return false;
      // emplace leaves an existing entry alone and reports false, which is how a repeated key is
      // noticed.
      if (!out->dict.emplace(key, std::move(value)).second) {
        *error = "duplicate key \"" + key + "\"";
        return false;
      }
    }
    return true;
  }
  if (name == "array") {
    out->kind = PlistValue::Kind::Array;
    std::vector<pugi::xml_node> children;
    if (!elementChildren(node, &children)) {
      *error = "stray text in <array>";
      return false;
    }
    // Sized once before the recursion, so the element addresses handed to readValue stay valid.
    out->array.resize(children.size());
    for (size_t i = 0; i < children.size(); ++i) {
      if (!readValue(children[i], depth + 1, &out->array[i], error)) return false;
    }
    return true;
  }
  // An element without text gives "" here: fine for <string/>, but an error for <integer/> and
  // <real/>.
  const char* text = node.text().get();
  if (name == "string" || name == "date" || name == "data") {
    out->kind = name == "string" ? PlistValue::Kind::String
                : name == "date" ? PlistValue::Kind::Date
                                 : PlistValue::Kind::Data;
    // Copied, because pugixml's text belongs to the document, which is gone once parsePlist
    // returns.
    out->text = text;
    return true;
  }
  if (name == "integer") {
    out->kind = PlistValue::Kind::Integer;
    if (!parseInteger(text, &out->integer)) {
      *error = std::string("bad <integer> \"") + text + "\"";
      return false;
    }
    return true;
  }
  if (name == "real") {
    out->kind = PlistValue::Kind::Real;
    if (!parseReal(text, &out->real)) {
      *error = std::string("bad <real> \"") + text + "\"";
      return false;
    }
    return true;
  }
  if (name == "true" || name == "false") {
    out->kind = PlistValue::Kind::Bool;
    out->boolean = name == "true";
    return true;
  }
  *error = "unknown element <" + name + ">";
  return false;
}

}  // namespace

int64_t PlistValue::asInteger(int64_t fallback) const {
  switch (kind) {
    case Kind::Integer: return integer;
    case Kind::Real:
      // The limit lies just under 2^63 (about 9.22e18), as casting a double outside the int64_t
      // range is undefined. -2.9 gives -2.
      if (std::isfinite(real) && std::fabs(real) < 9.0e18) return static_cast<int64_t>(real);
      return fallback;
    case Kind::String: {
      int64_t v = 0;
      return parseInteger(text.c_str(), &v) ? v : fallback;
    }
    default: return fallback;
  }
}

bool PlistValue::asBool(bool fallback) const {
  if (kind == Kind::Bool) return boolean;
  if (kind == Kind::Integer) return integer != 0;
  return fallback;
}

PlistResult parsePlist(const uint8_t* data, size_t size) {
  PlistResult result;
  if (!data || size == 0) {
    result.error = "empty file";
    return result;
  }
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(data, size, pugi::parse_default, pugi::encoding_auto);
  if (!parsed) {
    result.error = std::string("not XML: ") + parsed.description() + " at offset " + std::to_string(parsed.offset);
    return result;
  }
  pugi::xml_node plist = doc.child("plist");
  if (!plist) {
    result.error = "no <plist> element";
    return result;
  }
  std::vector<pugi::xml_node> children;
  if (!elementChildren(plist, &children) || children.size() != 1) {
    result.error = "<plist> must hold exactly one value";
    return result;
  }
  // The error text is already set by readValue when this returns early.
  if (!readValue(children[0], 1, &result.root, &result.error)) return result;
  result.ok = true;
  return result;
}

}  // namespace kv
