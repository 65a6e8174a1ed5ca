#pragma once
// Base64 with the standard alphabet and '=' padding (RFC 4648, section 4), as TMX layer data and
// other text formats carry binary.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// Decodes `text`, skipping ASCII white space anywhere (files wrap and indent their data).
// Returns nullopt for a character outside the alphabet, a length that is not a whole number of
// 4-character groups, or padding anywhere but at the end.
std::optional<std::vector<uint8_t>> decodeBase64(std::string_view text);

std::string encodeBase64(const uint8_t* data, size_t size);

}  // namespace kv
