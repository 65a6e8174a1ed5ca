#pragma once
// The game's label fonts. The text table (Data/TextData) re-assigns the three font file names on
// every load; they are initialised statically, so labels have a font even when the text table
// never loads (a missing text.bin still gives real font names).

#include <string>

extern std::string kFontTTFName;
extern std::string kFontTTFName2;
extern std::string kFontTTFName3;

// The default label size.
inline constexpr float kFontTTFNormalSize = 24.0f;
