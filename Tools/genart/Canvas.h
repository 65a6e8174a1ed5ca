#pragma once
// An RGBA picture (rows top-down, straight alpha) and the few ways genart draws on it.

#include <cstdint>
#include <string>
#include <vector>

typedef struct _TTF_Font TTF_Font;

enum class Shape {
  Box,        // a filled rounded box with a dark border
  NineSlice,  // a border frame, corners of 12 pixels, half-clear middle: stretches cleanly
  Disc,       // a filled circle with a ring
  Ring,       // a range ring: a circle's rim, its inside nearly clear, so what it rings shows
  Burst,      // an animation frame: a ring that grows with the frame index
  Hull,       // a ship seen from above, bow at the top of the picture (+y in the game)
  Paint,      // a ship's paint: the hull's inside in white, half clear, for the game to tint
  Tile,       // a repeating picture (the sea): opaque to its edges, so copies meet without seams
  NoseDown,   // a missile, bomb or aircraft seen from above, its nose at the bottom of the picture
              // (-y in the game): the battle turns them so, with rotation 0 flying toward -y
  NoseUp,     // a shell, nose at the top of the picture (+y in the game)
  Beam,       // a laser beam running the whole height, anchored at its bottom and reaching +y
};

struct Rgb {
  uint8_t r, g, b;
};

// A colour of its own for every name (hue from a hash), bright enough for white text; names with
// "_red", "_yellow", "_dark", "_green", "_gold", "_black", "_blue" or "_gray"/"_grey" get that
// colour ("_hl", the pressed look, a lighter one).
Rgb colourForName(const std::string& name);

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return m_width; }
  int height() const { return m_height; }
  const std::vector<uint8_t>& pixels() const { return m_pixels; }

  void drawShape(Shape shape, Rgb colour, int frameIndex, int frameCount);
  // Centred, white with a dark outline, at the largest size (up to a third of the height) that
  // fits the width less a sixteenth (at least 3 pixels) on each side; leading "word_" parts are
  // dropped while even 8 pixels is too wide. A picture too small for the text at 8 pixels gets
  // none.
  void drawText(TTF_Font* font, const std::string& text);
  // One character of a char-map font: white with a dark outline, as tall as fits the picture.
  void drawGlyph(TTF_Font* font, const std::string& character);
  // Copies `source` with its top-left corner at (x, y); parts outside are cut off.
  void blit(const Canvas& source, int x, int y);

 private:
  void blend(int x, int y, Rgb colour, uint8_t alpha);
  void drawRendered(TTF_Font* font, const std::string& text, int size);

  int m_width, m_height;
  std::vector<uint8_t> m_pixels;
};
