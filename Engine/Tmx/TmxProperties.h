#pragma once
// Custom properties of a TMX map, tileset, tile, layer or object: name → text, in file order,
// each with the type Tiled wrote ("string", "int", "float", "bool", "color", "file", "object",
// "class"). Values stay text; the number readers below are the one checked way to turn them
// into numbers.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct TmxProperty {
  std::string name;
  std::string type = "string";
  std::string value;
};

class TmxProperties {
 public:
  // Adds a property, replacing one of the same name (the later one in the file wins).
  void set(std::string name, std::string value, std::string type = "string");

  // The value, or nullptr when there is no such property.
  const std::string* find(std::string_view name) const;
  bool has(std::string_view name) const { return find(name) != nullptr; }
  // The value, or `fallback` when absent.
  std::string valueOr(std::string_view name, std::string_view fallback = {}) const;

  // The leading whole number of the value as atoi reads it ("12" → 12, "7.9" → 7, "12px" → 12,
  // "abc" → 0). Nullopt when the property is absent or empty, or the number does not fit an int.
  std::optional<int> intValue(std::string_view name) const;
  // The leading decimal number of the value as atof reads it ("abc" → 0). Nullopt when absent,
  // empty, or not finite ("inf", "nan", "1e999").
  std::optional<float> floatValue(std::string_view name) const;

  const std::vector<TmxProperty>& all() const { return m_items; }
  bool empty() const { return m_items.empty(); }
  size_t size() const { return m_items.size(); }

 private:
  std::vector<TmxProperty> m_items;
};

// The number readers of TmxProperties, for text that did not come from a property set.
std::optional<int> parseLeadingInt(std::string_view text);
std::optional<float> parseLeadingFloat(std::string_view text);

}  // namespace kv
