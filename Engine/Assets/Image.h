#pragma once
// Decoded pixels: RGBA8, rows top-down (as image files store them), straight (not premultiplied)
// alpha. Decodes PNG (and anything else SDL_image reads) from a file or a memory buffer; writes
// PNG or JPEG. Loading never throws: a missing or damaged file leaves the image empty, logs one
// line and returns false.

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Ref.h"

namespace kv {

class Image : public Ref {
 public:
  // Largest side accepted from a file; bigger images are refused rather than allocated.
  static constexpr int kMaxSide = 8192;

  // Resolved through the file utilities' search paths.
  bool initWithImageFile(const std::string& name);
  // Encoded file bytes (PNG, JPEG, ...).
  bool initWithImageData(const uint8_t* data, size_t size);
  // RGBA8 pixels, rows top-down; size must be positive and at most kMaxSide per side.
  bool initWithRawData(const uint8_t* rgba, int width, int height);

  bool isEmpty() const { return m_pixels.empty(); }
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  const std::vector<uint8_t>& getData() const { return m_pixels; }
  std::vector<uint8_t>& getData() { return m_pixels; }

  // Writes a PNG, or a JPEG when the name ends in ".jpg"/".jpeg" (any case); the file is
  // written atomically. `fullPath` is used as given (not resolved). False on failure.
  bool saveToFile(const std::string& fullPath) const;

  // Reverses the row order in place (GL read-backs arrive bottom-up).
  void flipRows();

 private:
  std::vector<uint8_t> m_pixels;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace kv
