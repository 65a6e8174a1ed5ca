// fntgen FONT.ttf SIZE OUT  →  OUT.fnt and OUT.png
// Each printable ASCII character (32–126) is rendered whole (its full line height, so yoffset is
// 0) and packed left to right into rows of a 256-pixel-wide page.

#include <SDL_ttf.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Assets/FileUtils.h"
#include "Assets/Image.h"

namespace {

constexpr const char* kUsage = "usage: fntgen FONT.ttf SIZE OUT (writes OUT.fnt and OUT.png)\n";
constexpr int kPageWidth = 256;
// One blank pixel after each glyph and between rows, so that filtered drawing does not pick up the
// edge of a neighbour.
constexpr int kPadding = 1;

// A glyph's cell on the page and its pen advance, in pixels. The first pass fills it in, and both
// the pixel copy and the .fnt lines read it.
struct Glyph {
  int code, x, y, w, h, advance;
};

// Returns 1 so that main can report and leave in one statement. Wrong usage gives 2 instead.
int fail(const std::string& message) {
  std::fprintf(stderr, "fntgen: %s\n", message.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--help") {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (argc != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const std::string fontPath = argv[1], out = argv[3];
  // strtol sets errno on overflow but never clears it. The test of end rejects "12px", and an
  // empty argument parses as 0 and fails the lower limit.
  errno = 0;
  char* end = nullptr;
  const long size = std::strtol(argv[2], &end, 10);
  if (errno != 0 || *end != '\0' || size < 4 || size > 128) return fail("SIZE must be a whole number 4..128");
  if (TTF_Init() != 0) return fail(std::string("SDL_ttf: ") + TTF_GetError());
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), int(size));
  if (!font) return fail("cannot open " + fontPath + ": " + TTF_GetError());

  const int lineHeight = TTF_FontLineSkip(font);
  std::vector<SDL_Surface*> surfaces;
  std::vector<Glyph> glyphs;
  int penX = 0, penY = 0, rowHeight = 0;
  for (int code = 32; code < 127; ++code) {
    int minx, maxx, miny, maxy, advance;
    if (TTF_GlyphMetrics(font, Uint16(code), &minx, &maxx, &miny, &maxy, &advance) != 0) return fail("no metrics for a character");
    SDL_Surface* rendered = TTF_RenderGlyph_Blended(font, Uint16(code), SDL_Color{255, 255, 255, 255});
    // RGBA32 has the bytes in the order R, G, B, A on any machine, which the copy below relies on
    // when it reads alpha at offset 3.
    SDL_Surface* s = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    // A character without a surface gets an empty cell but keeps its entry, so its advance still
    // reaches the .fnt.
    const int w = s ? s->w : 0, h = s ? s->h : 0;
    // At penX 240 a glyph 15 wide still fits, as 240 + 15 + 1 = 256. One 16 wide starts a new row
    // below the tallest glyph of this one.
    if (penX + w + kPadding > kPageWidth) penX = 0, penY += rowHeight + kPadding, rowHeight = 0;
    glyphs.push_back({code, penX, penY, w, h, advance});
    surfaces.push_back(s);
    penX += w + kPadding;
    rowHeight = std::max(rowHeight, h);
  }
  // Doubles until the rows fit, so a need of 130 pixels gives a page 256 high.
  int pageHeight = 1;
  while (pageHeight < penY + rowHeight) pageHeight *= 2;

  std::vector<uint8_t> page(size_t(kPageWidth) * pageHeight * 4, 0);
  for (size_t i = 0; i < glyphs.size(); ++i) {
    SDL_Surface* s = surfaces[i];
    if (!s) continue;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        // Rows are found through pitch, because a surface may pad them beyond width times 4.
        const uint8_t a = static_cast<const uint8_t*>(s->pixels)[size_t(y) * s->pitch + size_t(x) * 4 + 3];
        uint8_t* p = &page[(size_t(glyphs[i].y + y) * kPageWidth + glyphs[i].x + x) * 4];
        // The colour is plain white and the shape lies in alpha alone, so text can be tinted
        // without dark edges.
        p[0] = p[1] = p[2] = 255;
        p[3] = a;
      }
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
  }

  kv::Image image;
  if (!image.initWithRawData(page.data(), kPageWidth, pageHeight) || !image.saveToFile(out + ".png"))
    return fail("cannot write " + out + ".png");
  // Drops the directories. Without a slash, rfind gives npos, and npos + 1 wraps to 0, which keeps
  // the whole name.
  const std::string pageName = out.substr(out.rfind('/') + 1) + ".png";
  std::string fnt = "info face=\"" + std::string(TTF_FontFaceFamilyName(font) ? TTF_FontFaceFamilyName(font) : "") +
                    "\" size=" + std::to_string(size) + " bold=0 italic=0 unicode=0 stretchH=100 smooth=1 aa=1\n";
  fnt += "common lineHeight=" + std::to_string(lineHeight) + " base=" + std::to_string(TTF_FontAscent(font)) +
         " scaleW=" + std::to_string(kPageWidth) + " scaleH=" + std::to_string(pageHeight) + " pages=1 packed=0\n";
  fnt += "page id=0 file=\"" + pageName + "\"\n";
  fnt += "chars count=" + std::to_string(glyphs.size()) + "\n";
  for (const Glyph& g : glyphs) {
    fnt += "char id=" + std::to_string(g.code) + " x=" + std::to_string(g.x) + " y=" + std::to_string(g.y) +
           " width=" + std::to_string(g.w) + " height=" + std::to_string(g.h) + " xoffset=0 yoffset=0 xadvance=" +
           std::to_string(g.advance) + " page=0 chnl=15\n";
  }
  // Written after the image, so a failed PNG save does not produce a new .fnt.
  if (!kv::FileUtils::getInstance()->writeFileAtomically(out + ".fnt", fnt.data(), fnt.size()))
    return fail("cannot write " + out + ".fnt");
  TTF_CloseFont(font);
  TTF_Quit();
  std::printf("fntgen: wrote %s.fnt and %s (%dx%d)\n", out.c_str(), (out + ".png").c_str(), kPageWidth, pageHeight);
  return 0;
}
