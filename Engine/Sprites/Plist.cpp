#include "Sprites/Plist.h"

namespace kv {

const PlistValue* PlistValue::find(const std::string& key) const {
  if (kind != Kind::Dict) return nullptr;
  auto it = dict.find(key);
  return it == dict.end() ? nullptr : &it->second;
}

const std::string& PlistValue::asString() const {
  static const std::string empty;
  return kind == Kind::String ? text : empty;
}

int64_t PlistValue::asInteger(int64_t fallback) const { return kind == Kind::Integer ? integer : fallback; }

bool PlistValue::asBool(bool fallback) const { return kind == Kind::Bool ? boolean : fallback; }

PlistResult parsePlist(const uint8_t*, size_t) {
  PlistResult r;
  r.error = "not implemented";
  return r;
}

}  // namespace kv
