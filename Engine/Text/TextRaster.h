#pragma once
// Turns a laid-out TrueType text into pixels: white glyphs on transparent, straight alpha, rows
// top-down (what Texture2D::initWithData takes). The label's colour tints the white through its
// vertex colour, so a colour change needs no new texture.

#include "Assets/Image.h"
#include "Text/TextLayout.h"

namespace kv {

struct TextBox {
  int width = 0;   // pixels; lines are aligned inside it and clipped to it
  int height = 0;
  TextHAlignment hAlignment = TextHAlignment::LEFT;
  TextVAlignment vAlignment = TextVAlignment::TOP;
  bool missingFontFrame = false;  // a one-pixel magenta frame: the named font was missing
};

// False (image left empty) when the box is empty or larger than Image::kMaxSide.
bool rasterizeText(TTF_Font* font, const TextLayout& layout, const TextBox& box, Image* out);

// A soft copy for shadows: alpha box-blurred with `radius` pixels, the image grown by radius on
// every side. radius 0 copies.
bool blurAlpha(const Image& source, int radius, Image* out);

}  // namespace kv
