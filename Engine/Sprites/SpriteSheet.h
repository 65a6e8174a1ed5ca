#pragma once
// The frames of a texture packer's sheet, read from its plist with no texture or GL involved
// (the sprite-frame cache builds frames from this; the fuzz target drives it directly).
//
// Formats 0–3 of the "frames" dictionary are understood:
//   0 (also when the metadata names no format): x, y, width, height (required), offsetX,
//      offsetY, originalWidth, originalHeight (numbers)
//   1: frame "{{x,y},{w,h}}", offset "{x,y}", sourceSize "{w,h}"
//   2: as 1, plus rotated (bool) and sourceColorRect
//   3: textureRect, textureRotated, spriteOffset, spriteSourceSize, spriteSize, aliases
// All values are in pixels. Every frame is checked: finite numbers, non-negative sizes, a
// rectangle inside the texture when its size is known (metadata "size"); a bad frame is skipped
// with a log line, the rest of the sheet still loads.

#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Sprites/Plist.h"

namespace kv {

struct SheetFrame {
  std::string name;
  Rect rect;  // pixels in the texture, top-left origin, unrotated size
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
  std::vector<std::string> aliases;  // format 3
};

struct SpriteSheet {
  int format = 0;
  std::string textureFileName;  // metadata textureFileName / realTextureFileName, "" when absent
  Size textureSize;             // metadata size, (0, 0) when absent
  std::vector<SheetFrame> frames;
  int skippedFrames = 0;
};

struct SpriteSheetResult {
  bool ok = false;
  std::string error;
  SpriteSheet sheet;
};

// `root` is the plist's top dictionary.
SpriteSheetResult readSpriteSheet(const PlistValue& root);
// Plist bytes → sheet.
SpriteSheetResult readSpriteSheet(const uint8_t* data, size_t size);

// "{x,y}" and "{{x,y},{w,h}}" as packers write them; false on anything else or non-finite numbers.
bool parsePlistPoint(const std::string& text, Vec2* out);
bool parsePlistSize(const std::string& text, Size* out);
bool parsePlistRect(const std::string& text, Rect* out);

}  // namespace kv
