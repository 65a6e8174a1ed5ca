#pragma once
// The game's label fonts. The three font file names live with the text table, which re-assigns
// them on every load; they are initialised statically, so labels have a font even when the
// text table never loads.

#include "Data/TextData.h"

// The default label size.
inline constexpr float kFontTTFNormalSize = 24.0f;
