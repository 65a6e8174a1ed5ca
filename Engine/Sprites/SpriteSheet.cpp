#include "Sprites/SpriteSheet.h"

namespace kv {

SpriteSheetResult readSpriteSheet(const PlistValue&) { return {}; }
SpriteSheetResult readSpriteSheet(const uint8_t*, size_t) { return {}; }
bool parsePlistPoint(const std::string&, Vec2*) { return false; }
bool parsePlistSize(const std::string&, Size*) { return false; }
bool parsePlistRect(const std::string&, Rect*) { return false; }

}  // namespace kv
