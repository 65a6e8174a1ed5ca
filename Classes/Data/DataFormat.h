#pragma once
// Format constants shared by the game's loaders and the kvdata tool. They are part of the file
// formats, not secrets: anyone can read them here or in docs/content-formats.md.

#include <cstddef>
#include <cstdint>


// XOR mask of the scrambled digest field (config.bin, savedata.bin) and of config key names.
// At or above 0x80, so no ASCII character (hex digits, key names) ever scrambles to a NUL.
inline constexpr uint8_t kDigestMask = 0xA7;
// XOR mask of the three identity fields of savedata.bin; above 0x80 for the same reason.
inline constexpr uint8_t kIdentityMask = 0xC9;

// The integrity trailer: 32 hex characters, a NUL and 31 zero bytes.
inline constexpr size_t kTrailerSize = 64;

// Width of the fixed text fields of the catalogue, stages, story and scripts.
inline constexpr int kTextFieldWidth = 32;
