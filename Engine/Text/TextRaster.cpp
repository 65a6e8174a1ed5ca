#include "Text/TextRaster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kv {

namespace {

// Copies a rendered line's coverage into the white RGBA canvas at (x, y), clipped to it.
void blitCoverage(SDL_Surface* line, int x, int y, std::vector<uint8_t>& canvas, int width, int height) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(line, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return;
  SDL_LockSurface(rgba);
  const auto* pixels = static_cast<const uint8_t*>(rgba->pixels);
  for (int row = 0; row < rgba->h; ++row) {
    const int ty = y + row;
    if (ty < 0 || ty >= height) continue;
    for (int col = 0; col < rgba->w; ++col) {
      const int tx = x + col;
      if (tx < 0 || tx >= width) continue;
      const uint8_t a = pixels[static_cast<size_t>(row) * rgba->pitch + static_cast<size_t>(col) * 4 + 3];
      uint8_t& dst = canvas[(static_cast<size_t>(ty) * width + tx) * 4 + 3];
      dst = std::max(dst, a);
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
}

void drawFrame(std::vector<uint8_t>& canvas, int width, int height) {
  auto set = [&](int x, int y) {
    uint8_t* p = &canvas[(static_cast<size_t>(y) * width + x) * 4];
    p[0] = 255, p[1] = 0, p[2] = 255, p[3] = 255;
  };
  for (int x = 0; x < width; ++x) set(x, 0), set(x, height - 1);
  for (int y = 0; y < height; ++y) set(0, y), set(width - 1, y);
}

}  // namespace

bool rasterizeText(TTF_Font* font, const TextLayout& layout, const TextBox& box, Image* out) {
  if (box.width <= 0 || box.height <= 0 || box.width > Image::kMaxSide || box.height > Image::kMaxSide) return false;
  std::vector<uint8_t> canvas(static_cast<size_t>(box.width) * box.height * 4, 0);
  for (size_t i = 0; i < canvas.size(); i += 4) canvas[i] = canvas[i + 1] = canvas[i + 2] = 255;

  if (font) {
    const int top = alignOffset(box.vAlignment, box.height, layout.height);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const int y = top + static_cast<int>(i) * layout.lineHeight;
      if (layout.lines[i].empty() || y >= box.height || y + layout.lineHeight <= 0) continue;
      SDL_Surface* line = TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), white);
      if (!line) continue;  // nothing drawable in this line
      blitCoverage(line, alignOffset(box.hAlignment, box.width, layout.widths[i]), y, canvas, box.width, box.height);
      SDL_FreeSurface(line);
    }
  }
  if (box.missingFontFrame) drawFrame(canvas, box.width, box.height);
  return out->initWithRawData(canvas.data(), box.width, box.height);
}

bool blurAlpha(const Image& source, int radius, Image* out) {
  if (source.isEmpty() || radius < 0) return false;
  const int w = source.getWidth() + 2 * radius, h = source.getHeight() + 2 * radius;
  if (w > Image::kMaxSide || h > Image::kMaxSide) return false;
  std::vector<float> alpha(static_cast<size_t>(w) * h, 0.0f);
  const std::vector<uint8_t>& src = source.getData();
  for (int y = 0; y < source.getHeight(); ++y)
    for (int x = 0; x < source.getWidth(); ++x)
      alpha[static_cast<size_t>(y + radius) * w + x + radius] = src[(static_cast<size_t>(y) * source.getWidth() + x) * 4 + 3];

  // Separable box blur: rows, then columns.
  std::vector<float> tmp(alpha.size(), 0.0f);
  const float norm = 1.0f / float(2 * radius + 1);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int k = std::max(0, x - radius); k <= std::min(w - 1, x + radius); ++k) sum += alpha[static_cast<size_t>(y) * w + k];
      tmp[static_cast<size_t>(y) * w + x] = sum * norm;
    }
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 255);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      float sum = 0;
      for (int k = std::max(0, y - radius); k <= std::min(h - 1, y + radius); ++k) sum += tmp[static_cast<size_t>(k) * w + x];
      pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(std::min(255.0f, sum * norm + 0.5f));
    }
  return out->initWithRawData(pixels.data(), w, h);
}

}  // namespace kv
