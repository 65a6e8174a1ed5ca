/*
 * Decodes PNG and JPEG bytes into RGBA pixels of four bytes each, without row padding, and encodes
 * them back to a file. Loading passes a signature check and a header size check before SDL_image
 * decodes, then copies the result into m_pixels. Saving lets SDL_image write into a byte vector
 * through a custom SDL_RWops, and FileUtils puts the finished bytes on disk. The init methods
 * first clear the pixels and size, so a failed load leaves no old image behind.
 */
#include "Assets/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <limits>

#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace kv {

namespace {

// Zero and negative sides fail too, so callers can cast the sides to size_t afterwards.
bool validSize(int w, int h) {
  return w > 0 && h > 0 && w <= Image::kMaxSide && h <= Image::kMaxSide;
}

// The suffix must be given in lower case, as only the characters of s are folded. The cast is
// needed because tolower is undefined for negative char values.
bool endsWithNoCase(const std::string& s, const char* suffix) {
  const size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (size_t i = 0; i < n; ++i) {
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  }
  return true;
}

// SDL_RWops that appends to a byte vector, so encoders write to memory and the file utilities
// can write the result atomically.
struct VectorSink {
  // Borrowed: the vector must outlive the stream that writes to it.
  std::vector<uint8_t>* bytes;
};

// SDL counts items, not bytes: size * num bytes are appended, and returning num reports that all
// were written.
size_t SDLCALL sinkWrite(SDL_RWops* ctx, const void* ptr, size_t size, size_t num) {
  auto* sink = static_cast<VectorSink*>(ctx->hidden.unknown.data1);
  const auto* p = static_cast<const uint8_t*>(ptr);
  sink->bytes->insert(sink->bytes->end(), p, p + size * num);
  return num;
}
Sint64 SDLCALL sinkSize(SDL_RWops* ctx) {
  return static_cast<Sint64>(static_cast<VectorSink*>(ctx->hidden.unknown.data1)->bytes->size());
}
// The sink only grows at its end, so any seek answers with the current length.
Sint64 SDLCALL sinkSeek(SDL_RWops* ctx, Sint64, int) { return sinkSize(ctx); }
size_t SDLCALL sinkRead(SDL_RWops*, void*, size_t, size_t) { return 0; }
// Frees only the stream object; the sink and its vector are locals of saveToFile.
int SDLCALL sinkClose(SDL_RWops* ctx) {
  SDL_FreeRW(ctx);
  return 0;
}

// PNG keeps its size in the first chunk: refuse oversized images before the decoder allocates
// for them (a few bytes can claim gigabytes).
bool pngHeaderTooLarge(const uint8_t* data, size_t size, uint32_t* w, uint32_t* h) {
  static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The 24 bytes are the signature (8), the chunk length and type (4 each), then the width at 16
  // and the height at 20.
  if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
    return false;
  // PNG numbers are big-endian: 00 00 04 00 becomes 1024.
  auto be32 = [](const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
  };
  *w = be32(data + 16);
  *h = be32(data + 20);
  return *w > static_cast<uint32_t>(Image::kMaxSide) || *h > static_cast<uint32_t>(Image::kMaxSide);
}

// JPEG keeps its size in the start-of-frame segment; walk the segments before it. False (let the
// decoder judge) when the data is no JPEG or ends before one is found.
bool jpegHeaderTooLarge(const uint8_t* data, size_t size, uint32_t* w, uint32_t* h) {
  if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
  size_t pos = 2;
  // At the top of each pass pos should be on the 0xFF of a marker; marker and length together need
  // four bytes.
  while (pos + 4 <= size) {
    if (data[pos] != 0xFF) return false;
    const uint8_t marker = data[pos + 1];
    if (marker == 0xFF) {  // fill byte
      ++pos;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
      pos += 2;
      continue;
    }
    if (marker == 0xD9 || marker == 0xDA)
      return false;  // image end or scan data: no frame header first
    const size_t length = (size_t{data[pos + 2]} << 8) | data[pos + 3];
    // C4, C8 and CC lie inside the range but do not start a frame.
    const bool startOfFrame =
        marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (startOfFrame) {
      // After the marker come the length (2 bytes), precision (1), height (2) and width (2), so
      // pos + 8 is the last byte read.
      if (length < 7 || pos + 9 > size) return false;
      *h = (uint32_t{data[pos + 5]} << 8) | data[pos + 6];
      *w = (uint32_t{data[pos + 7]} << 8) | data[pos + 8];
      return *w > static_cast<uint32_t>(Image::kMaxSide) ||
             *h > static_cast<uint32_t>(Image::kMaxSide);
    }
    // The length counts its own two bytes but not the marker: a length of 16 moves pos by 18. A
    // value below 2 is malformed.
    if (length < 2) return false;
    pos += 2 + length;
  }
  return false;
}

}  // namespace

bool Image::initWithImageFile(const std::string& name) {
  // initWithImageData clears these as well, but a failed read returns before reaching it.
  m_pixels.clear();
  m_width = m_height = 0;
  const std::vector<uint8_t> bytes = FileUtils::getInstance()->getFileData(name);
  if (bytes.empty()) {
    logError("Image: cannot read %s", name.c_str());
    return false;
  }
  if (!initWithImageData(bytes.data(), bytes.size())) {
    logError("Image: cannot decode %s", name.c_str());
    return false;
  }
  return true;
}

bool Image::initWithImageData(const uint8_t* data, size_t size) {
  m_pixels.clear();
  m_width = m_height = 0;
  // SDL_RWFromConstMem takes the size as an int, hence the upper bound.
  if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max()))
    return false;
  // Only the two formats the game ships and writes: every other decoder SDL_image carries would
  // allocate whatever size its header claims before we could look at it.
  static const uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};
  const bool png = size >= 4 && std::memcmp(data, kPngSignature, 4) == 0;
  const bool jpeg = size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF;
  if (!png && !jpeg) {
    logError("Image: not a PNG or JPEG file");
    return false;
  }
  uint32_t claimedW = 0, claimedH = 0;
  if (png ? pngHeaderTooLarge(data, size, &claimedW, &claimedH)
          : jpegHeaderTooLarge(data, size, &claimedW, &claimedH)) {
    logError("Image: %s claims %ux%u, more than %d per side", png ? "PNG" : "JPEG", claimedW,
             claimedH, kMaxSide);
    return false;
  }
  // The stream reads straight from data without copying it. The 1 passed to IMG_LoadTyped_RW makes
  // that call close the stream, also when decoding fails.
  SDL_RWops* rw = SDL_RWFromConstMem(data, static_cast<int>(size));
  if (!rw) return false;
  SDL_Surface* decoded = IMG_LoadTyped_RW(rw, 1, png ? "PNG" : "JPG");
  if (!decoded) {
    logError("Image: %s", IMG_GetError());
    return false;
  }
  bool ok = false;
  // The header checks return false when they find no size, so the decoded surface is measured as
  // well.
  if (!validSize(decoded->w, decoded->h)) {
    logError("Image: size %dx%d out of range", decoded->w, decoded->h);
  } else if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_ABGR8888, 0)) {
    // ABGR8888 is R, G, B, A in memory on little-endian machines; on big-endian use RGBA8888.
    SDL_LockSurface(rgba);
    m_width = rgba->w;
    m_height = rgba->h;
    const size_t rowBytes = static_cast<size_t>(m_width) * 4;
    m_pixels.resize(rowBytes * static_cast<size_t>(m_height));
    // SDL may pad its rows, making pitch larger than rowBytes. Copying row by row drops the
    // padding, which flipRows and saveToFile do not allow for.
    for (int y = 0; y < m_height; ++y) {
      std::memcpy(m_pixels.data() + rowBytes * static_cast<size_t>(y),
                  static_cast<const uint8_t*>(rgba->pixels) +
                      static_cast<size_t>(rgba->pitch) * static_cast<size_t>(y),
                  rowBytes);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    ok = true;
  } else {
    logError("Image: %s", SDL_GetError());
  }
  SDL_FreeSurface(decoded);
  return ok;
}

// The caller must supply width * height * 4 bytes without row padding, since only the sides can be
// checked here. The bytes are copied, and must not come from this image's own pixels, which are
// cleared first.
bool Image::initWithRawData(const uint8_t* rgba, int width, int height) {
  m_pixels.clear();
  m_width = m_height = 0;
  if (!rgba || !validSize(width, height)) {
    logError("Image: bad raw data (%dx%d)", width, height);
    return false;
  }
  m_pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  m_width = width;
  m_height = height;
  return true;
}

// Swaps rows in place from the outside in: with 5 rows, 0 and 4 change places, then 1 and 3, and
// row 2 stays. With no rows bottom is -1 and the loop does not run.
void Image::flipRows() {
  const size_t rowBytes = static_cast<size_t>(m_width) * 4;
  for (int top = 0, bottom = m_height - 1; top < bottom; ++top, --bottom) {
    std::swap_ranges(m_pixels.begin() + static_cast<ptrdiff_t>(rowBytes * top),
                     m_pixels.begin() + static_cast<ptrdiff_t>(rowBytes * (top + 1)),
                     m_pixels.begin() + static_cast<ptrdiff_t>(rowBytes * bottom));
  }
}

bool Image::saveToFile(const std::string& fullPath) const {
  if (isEmpty() || fullPath.empty()) {
    logError("Image::saveToFile: nothing to save or no path");
    return false;
  }
  // Any other ending, or none, is saved as PNG.
  const bool jpeg = endsWithNoCase(fullPath, ".jpg") || endsWithNoCase(fullPath, ".jpeg");
  // The surface borrows m_pixels, so freeing it leaves them alone, and the const_cast only
  // satisfies SDL's signature.
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(m_pixels.data()), m_width, m_height,
                                         32, m_width * 4, SDL_PIXELFORMAT_ABGR8888);
  if (!surface) {
    logError("Image::saveToFile: %s", SDL_GetError());
    return false;
  }
  std::vector<uint8_t> encoded;
  VectorSink sink{&encoded};
  SDL_RWops* rw = SDL_AllocRW();
  // Stays at failure when no stream could be allocated.
  int rc = -1;
  if (rw) {
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->size = sinkSize;
    rw->seek = sinkSeek;
    rw->read = sinkRead;
    rw->write = sinkWrite;
    rw->close = sinkClose;
    rw->hidden.unknown.data1 = &sink;
    // The 1 makes the encoder close the stream, which runs sinkClose; 90 is the JPEG quality.
    rc = jpeg ? IMG_SaveJPG_RW(surface, rw, 1, 90) : IMG_SavePNG_RW(surface, rw, 1);
  }
  SDL_FreeSurface(surface);
  // The target has not been touched yet, so a failed encoding leaves an existing file as it was.
  if (rc != 0 || encoded.empty()) {
    logError("Image::saveToFile: cannot encode %s: %s", fullPath.c_str(), IMG_GetError());
    return false;
  }
  if (!FileUtils::getInstance()->writeFileAtomically(fullPath, encoded.data(), encoded.size())) {
    logError("Image::saveToFile: cannot write %s", fullPath.c_str());
    return false;
  }
  return true;
}

}  // namespace kv
