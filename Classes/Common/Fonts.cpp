/*
 * Defines the three reassignable font names with paths under fonts/.
 */
#include "Common/Fonts.h"

std::string kFontTTFName = "fonts/Impact.ttf";
std::string kFontTTFName2 = "fonts/Trans.ttf";
std::string kFontTTFName3 = "fonts/Round.ttf";
