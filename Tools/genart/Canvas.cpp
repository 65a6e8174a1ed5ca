#include "Canvas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

Rgb colourForName(const std::string& name) {
  // Names that say their colour get it (the dialog button styles, the battle's side markers and
  // hit point pips), a pressed "_hl" one lighter.
  struct Named {
    const char* word;
    Rgb colour;
  };
  constexpr Named named[] = {
      {"_red", {190, 45, 45}},   {"_yellow", {215, 180, 40}}, {"_dark", {60, 62, 72}},
      {"_green", {50, 165, 70}}, {"_gold", {225, 170, 30}},   {"_black", {30, 30, 34}},
      {"_blue", {50, 100, 200}}, {"_gray", {125, 125, 130}},  {"_grey", {125, 125, 130}}};
  for (const Named& n : named) {
    if (name.find(n.word) == std::string::npos) continue;
    if (name.find("_hl") == std::string::npos) return n.colour;
    auto lighter = [](uint8_t c) { return static_cast<uint8_t>(c + (255 - c) / 3); };
    return {lighter(n.colour.r), lighter(n.colour.g), lighter(n.colour.b)};
  }
  uint32_t hash = 2166136261u;  // FNV-1a
  for (unsigned char c : name) hash = (hash ^ c) * 16777619u;
  const float hue = static_cast<float>(hash % 360);
  const float s = 0.55f, v = 0.75f;
  const float c = v * s, x = c * (1 - std::fabs(std::fmod(hue / 60.0f, 2.0f) - 1)), m = v - c;
  float r = 0, g = 0, b = 0;
  switch (static_cast<int>(hue / 60)) {
    case 0: r = c, g = x; break;
    case 1: r = x, g = c; break;
    case 2: g = c, b = x; break;
    case 3: g = x, b = c; break;
    case 4: r = x, b = c; break;
    default: r = c, b = x; break;
  }
  auto byte = [m](float f) { return static_cast<uint8_t>(std::lround((f + m) * 255)); };
  return {byte(r), byte(g), byte(b)};
}

Canvas::Canvas(int width, int height)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height * 4, 0) {}

// Source-over compositing for straight alpha. Positions outside are ignored, which lets callers
// draw past the edges, and alpha 0 returns early because over a clear pixel it would make outA 0
// and divide by it.
void Canvas::blend(int x, int y, Rgb colour, uint8_t alpha) {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height || alpha == 0) return;
  uint8_t* p = &m_pixels[(static_cast<size_t>(y) * m_width + x) * 4];
  const float a = alpha / 255.0f, da = p[3] / 255.0f;
  const float outA = a + da * (1 - a);
  auto mix = [&](uint8_t src, uint8_t dst) {
    // The weighted sum is divided by outA because colours are stored unmultiplied: alpha 150 on a
    // clear pixel keeps the full source colour and stores 150.
    return static_cast<uint8_t>(std::lround((src * a + dst * da * (1 - a)) / outA));
  };
  p[0] = mix(colour.r, p[0]);
  p[1] = mix(colour.g, p[1]);
  p[2] = mix(colour.b, p[2]);
  p[3] = static_cast<uint8_t>(std::lround(outA * 255));
}

void Canvas::drawShape(Shape shape, Rgb colour, int frameIndex, int frameCount) {
  const Rgb dark{static_cast<uint8_t>(colour.r / 3), static_cast<uint8_t>(colour.g / 3),
                 static_cast<uint8_t>(colour.b / 3)};
  const float cx = (m_width - 1) / 2.0f, cy = (m_height - 1) / 2.0f;
  const float radius = std::min(m_width, m_height) / 2.0f - 1;
  const int corner = std::min({6, m_width / 4, m_height / 4});
  // The hull: a bow tapering to a point over the top third, straight sides, a rounded stern.
  const float beam = m_width / 2.0f - 1;
  const float bow = m_height / 3.0f, sternStart = m_height - std::min(beam, m_height / 6.0f);
  auto halfWidth = [&](int y) {
    if (y < bow) return beam * std::sqrt(y / bow);
    if (y > sternStart) {
      const float t = (y - sternStart) / (m_height - sternStart);
      return beam * std::sqrt(std::max(0.0f, 1 - t * t * 0.5f));
    }
    return beam;
  };
  for (int y = 0; y < m_height; ++y) {
    for (int x = 0; x < m_width; ++x) {
      // Distance outside the rounded box (negative inside) and from its edge.
      const float qx = std::max(std::fabs(x - cx) - (cx - corner), 0.0f);
      const float qy = std::max(std::fabs(y - cy) - (cy - corner), 0.0f);
      const float box = std::sqrt(qx * qx + qy * qy) - corner;
      const float disc = std::hypot(x - cx, y - cy) - radius;
      switch (shape) {
        case Shape::Box:
          if (box <= 0) blend(x, y, box > -2 ? dark : colour, 255);
          break;
        case Shape::NineSlice: {
          if (box > 0) break;
          const int edge = std::min({x, y, m_width - 1 - x, m_height - 1 - y});
          if (box > -2)
            blend(x, y, dark, 255);
          else if (edge < 8)
            blend(x, y, colour, 255);
          else
            blend(x, y, colour, 150);
          break;
        }
        case Shape::Disc:
          if (disc <= 0) blend(x, y, disc > -2.5f ? dark : colour, 255);
          break;
        case Shape::Ring:
          if (disc <= 0) blend(x, y, disc > -1.5f ? dark : colour, disc > -4.5f ? 255 : 40);
          break;
        case Shape::Hull: {
          const float inside = halfWidth(y) - std::fabs(x - cx);
          if (inside < 0) break;
          const bool edge = inside < 2 || y >= m_height - 2;
          // A deck house amidships, so the picture reads as a ship at any size.
          const bool house =
              std::fabs(x - cx) < beam / 2 && y > m_height * 0.45f && y < m_height * 0.7f;
          blend(x, y, edge || house ? dark : colour, 255);
          break;
        }
        case Shape::Paint: {
          const float inside = halfWidth(y) - std::fabs(x - cx);
          if (inside >= 3 && y >= 3 && y < m_height - 3) blend(x, y, Rgb{255, 255, 255}, 160);
          break;
        }
        case Shape::NoseDown:
        case Shape::NoseUp: {
          // Rows counted from the tail: the nose tapers over the last two fifths, and the tail
          // carries fins a little wider than the body.
          const int fromTail = shape == Shape::NoseDown ? y : m_height - 1 - y;
          const float noseStart = m_height * 0.6f;
          float half = beam * 0.6f;
          if (fromTail < m_height * 0.2f) half = beam;
          if (fromTail > noseStart)
            half *= std::sqrt(std::max(0.0f, (m_height - fromTail) / (m_height - noseStart)));
          const float inside = half - std::fabs(x - cx);
          if (inside < 0) break;
          blend(x, y, inside < 1.5f || fromTail < 2 ? dark : colour, 255);
          break;
        }
        case Shape::Beam: {
          // A bright core and a glow that pulses with the frame.
          const float glow = beam * (0.6f + 0.4f * ((frameIndex % 2) ? 1.0f : 0.8f));
          const float d = std::fabs(x - cx);
          if (d <= glow / 3)
            blend(x, y, Rgb{255, 255, 255}, 230);
          else if (d <= glow)
            blend(x, y, colour, 150);
          break;
        }
        case Shape::Tile: blend(x, y, colour, 255); break;
        case Shape::Burst: {
          const float grown = radius * (0.35f + 0.65f * (frameIndex + 1) / std::max(frameCount, 1));
          const float d = std::hypot(x - cx, y - cy);
          if (d <= grown && d >= grown - 6)
            blend(x, y, colour, 255);
          else if (d < grown - 6)
            blend(x, y, colour, 90);
          break;
        }
      }
    }
  }
}

namespace {
bool fits(TTF_Font* font, int size, const std::string& text, int maxWidth) {
  int w = 0, h = 0;
  return TTF_SetFontSize(font, size) == 0 && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 &&
         w <= maxWidth;
}
}  // namespace

void Canvas::drawText(TTF_Font* font, const std::string& fullText) {
  if (!font || fullText.empty()) return;
  // Clear of the border on both sides by a sixteenth of the width (3 pixels at least), so even a
  // long word sits inside its box.
  const int margin = std::max(3, m_width / 16);
  const int maxWidth = std::max(m_width - 2 * margin, 1);
  // Too wide even at the smallest size: leading "word_" parts (the shared "com_" and the like)
  // go first, as they say least about the picture.
  std::string text = fullText;
  while (!fits(font, 8, text, maxWidth) && text.find('_') != std::string::npos)
    text.erase(0, text.find('_') + 1);
  // A picture too small for even that (a pip of a row, a bar segment) stays plain: text spilling
  // over its border would only smear it.
  if (!fits(font, 8, text, maxWidth) || TTF_FontHeight(font) > m_height) return;
  int size = std::clamp(m_height / 3, 8, 64);
  while (size > 8 && !fits(font, size, text, maxWidth)) --size;
  drawRendered(font, text, size);
}

void Canvas::drawGlyph(TTF_Font* font, const std::string& character) {
  if (!font || character.empty()) return;
  // The font's line is taller than its digits: start a little above the picture's height.
  const int maxWidth = std::max(m_width - 2, 1);
  int size = std::clamp(m_height + m_height / 4, 6, 128);
  int w = 0, h = 0;
  while (size > 6 &&
         (!fits(font, size, character, maxWidth) ||
          TTF_SizeUTF8(font, character.c_str(), &w, &h) != 0 || h > m_height + m_height / 3))
    --size;
  drawRendered(font, character, size);
}

void Canvas::drawRendered(TTF_Font* font, const std::string& text, int size) {
  TTF_SetFontSize(font, size);
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return;
  SDL_Surface* glyphs = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!glyphs) return;
  const int left = (m_width - glyphs->w) / 2, top = (m_height - glyphs->h) / 2;
  const auto* rows = static_cast<const uint8_t*>(glyphs->pixels);
  const Rgb outline{20, 20, 20}, white{255, 255, 255};
  for (int pass = 0; pass < 2; ++pass) {
    for (int y = 0; y < glyphs->h; ++y) {
      for (int x = 0; x < glyphs->w; ++x) {
        const uint8_t alpha = rows[y * glyphs->pitch + x * 4 + 3];
        if (pass == 0) {
          for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) blend(left + x + dx, top + y + dy, outline, alpha / 2);
        } else {
          blend(left + x, top + y, white, alpha);
        }
      }
    }
  }
  SDL_FreeSurface(glyphs);
}

void Canvas::blit(const Canvas& source, int x, int y) {
  for (int row = 0; row < source.m_height; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= m_height) continue;
    for (int col = 0; col < source.m_width; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= m_width) continue;
      const uint8_t* s = &source.m_pixels[(static_cast<size_t>(row) * source.m_width + col) * 4];
      // All four bytes are replaced, so clear source pixels also clear what was there.
      std::copy(s, s + 4, &m_pixels[(static_cast<size_t>(ty) * m_width + tx) * 4]);
    }
  }
}
