#pragma once
// The on-disk form of the settings store: a small XML document
//   <userDefaultRoot><entry key="music_vol" value="0.5"/>...</userDefaultRoot>
// Keys and values are stored as attribute text, which keeps every byte but NUL exactly
// (whitespace, line breaks and control characters included).

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace kv {

using SettingsMap = std::map<std::string, std::string>;

// False (and `values` empty) when the bytes are not a settings document. Entries without a key
// are skipped; of two entries with the same key the later wins.
bool parseSettingsFile(const uint8_t* data, size_t size, SettingsMap& values);
std::string formatSettingsFile(const SettingsMap& values);

}  // namespace kv
