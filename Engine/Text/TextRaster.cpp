/*
 * Text becomes pixels in two independent steps. The first fills a white, fully transparent canvas
 * and renders each laid-out line through SDL_ttf, keeping only its coverage as the canvas's alpha.
 * The second takes such an image and spreads its alpha over a larger canvas with two
 * one-dimensional passes. Both hand their finished bytes to the output image at the end, so a
 * rejected size leaves that image untouched.
 */
#include "Text/TextRaster.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

namespace kv {

namespace {

// Copies a rendered line's coverage into the white RGBA canvas at (x, y), clipped to it.
// Blended lines are 32-bit surfaces; their alpha is read through the format's mask.
void blitCoverage(SDL_Surface* line, int x, int y, std::vector<uint8_t>& canvas, int width, int height) {
  if (line->format->BytesPerPixel != 4 || line->format->Amask == 0) return;
  // The shift brings the masked bits down to 0..255: with mask 0xFF000000 and shift 24, pixel
  // 0x80FFFFFF gives 0x80.
  const uint32_t mask = line->format->Amask;
  const int shift = line->format->Ashift;
  SDL_LockSurface(line);
  const auto* pixels = static_cast<const uint8_t*>(line->pixels);
  const int x0 = std::max(0, -x), x1 = std::min(line->w, width - x);
  for (int row = std::max(0, -y); row < line->h && y + row < height; ++row) {
    const auto* src = reinterpret_cast<const uint32_t*>(pixels + static_cast<size_t>(row) * line->pitch);
    uint8_t* dst = &canvas[(static_cast<size_t>(y + row) * width + x) * 4 + 3];
    for (int col = x0; col < x1; ++col) {
      const uint8_t a = static_cast<uint8_t>((src[col] & mask) >> shift);
      // The larger coverage wins, so where two lines' surfaces overlap, the later one's
      // transparent pixels do not erase the earlier glyphs.
      if (a > dst[col * 4]) dst[col * 4] = a;
    }
  }
  SDL_UnlockSurface(line);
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
  // Colour is white even where alpha stays 0, because blitCoverage writes alpha alone.
  for (size_t i = 0; i < canvas.size(); i += 4) canvas[i] = canvas[i + 1] = canvas[i + 2] = 255;

  // Without a font the canvas stays blank, but the frame is still drawn and the image still made.
  if (font) {
    const int top = alignOffset(box.vAlignment, box.height, layout.height);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < layout.lines.size(); ++i) {
      const int y = top + static_cast<int>(i) * layout.lineHeight;
      // Lines wholly above or below the box are skipped before the cost of rendering them.
      if (layout.lines[i].empty() || y >= box.height || y + layout.lineHeight <= 0) continue;
      SDL_Surface* line = TTF_RenderUTF8_Blended(font, layout.lines[i].c_str(), white);
      if (!line) continue;  // nothing drawable in this line
      blitCoverage(line, alignOffset(box.hAlignment, box.width, layout.widths[i]), y, canvas, box.width, box.height);
      SDL_FreeSurface(line);
    }
  }
  // Drawn last, so the frame overwrites any glyph pixels on the border.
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

  // Separable box blur with running sums: rows, then columns.
  std::vector<float> tmp(alpha.size(), 0.0f);
  // The window is the pixel itself plus radius on each side: radius 2 averages 5 pixels.
  const float norm = 1.0f / float(2 * radius + 1);
  for (int y = 0; y < h; ++y) {
    const float* row = &alpha[static_cast<size_t>(y) * w];
    float sum = 0;
    // The sum starts as the window of column 0; what lies left of it counts as zero. A lone 255
    // with radius 1 gives the row 0, 255, 0, which blurs to 85, 85, 85.
    for (int k = 0; k <= std::min(w - 1, radius); ++k) sum += row[k];
    for (int x = 0; x < w; ++x) {
      tmp[static_cast<size_t>(y) * w + x] = sum * norm;
      // Slides the window to x + 1: one pixel enters on the right, one leaves on the left.
      if (x + radius + 1 < w) sum += row[x + radius + 1];
      if (x - radius >= 0) sum -= row[x - radius];
    }
  }
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 255);
  for (int x = 0; x < w; ++x) {
    float sum = 0;
    for (int k = 0; k <= std::min(h - 1, radius); ++k) sum += tmp[static_cast<size_t>(k) * w + x];
    for (int y = 0; y < h; ++y) {
      // Adding 0.5 rounds to nearest, and the cap keeps float error in the running sum from
      // pushing the cast past 255.
      pixels[(static_cast<size_t>(y) * w + x) * 4 + 3] = static_cast<uint8_t>(std::min(255.0f, sum * norm + 0.5f));
      if (y + radius + 1 < h) sum += tmp[static_cast<size_t>(y + radius + 1) * w + x];
      if (y - radius >= 0) sum -= tmp[static_cast<size_t>(y - radius) * w + x];
    }
  }
  return out->initWithRawData(pixels.data(), w, h);
}

}  // namespace kv
