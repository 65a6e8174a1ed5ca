/*
 * Turns settings XML into a key/value map and a map back into XML, in memory only; reading and
 * writing files is left to the caller. Both directions use the same root, entry and attribute
 * names, so a change to one must be made in the other.
 */
#include "Assets/SettingsFile.h"

#include <pugixml.hpp>

#include <sstream>

namespace kv {
namespace {
constexpr const char* kRoot = "userDefaultRoot";
}

bool parseSettingsFile(const uint8_t* data, size_t size, SettingsMap& values) {
  values.clear();
  pugi::xml_document document;
  if (!document.load_buffer(data, size, pugi::parse_default, pugi::encoding_utf8)) return false;
  pugi::xml_node root = document.document_element();
  // XML that parses but has another root is refused before anything is stored.
  if (std::string(root.name()) != kRoot) return false;
  for (pugi::xml_node entry : root.children("entry")) {
    pugi::xml_attribute key = entry.attribute("key");
    if (!key || key.value()[0] == '\0') continue;
    // An entry without a value attribute reads as an empty string. Assigning, unlike emplace, lets
    // a later duplicate win.
    values[key.value()] = entry.attribute("value").value();
  }
  return true;
}

std::string formatSettingsFile(const SettingsMap& values) {
  pugi::xml_document document;
  pugi::xml_node declaration = document.append_child(pugi::node_declaration);
  declaration.append_attribute("version") = "1.0";
  declaration.append_attribute("encoding") = "utf-8";
  pugi::xml_node root = document.append_child(kRoot);
  for (const auto& [key, value] : values) {
    pugi::xml_node entry = root.append_child("entry");
    entry.append_attribute("key") = key.c_str();
    entry.append_attribute("value") = value.c_str();
  }
  std::ostringstream out;
  document.save(out, " ", pugi::format_indent, pugi::encoding_utf8);
  return out.str();
}

}  // namespace kv
