#include "Render/Screenshot.h"

#include "Assets/Image.h"
#include "Render/Renderer.h"

namespace kv {

Image* captureScreen(Renderer& renderer) {
  const Viewport& vp = renderer.getViewport();
  const int w = static_cast<int>(vp.targetPixels.width);
  const int h = static_cast<int>(vp.targetPixels.height);
  std::vector<uint8_t> pixels = renderer.readPixels(0, 0, w, h);
  if (pixels.empty()) return nullptr;
  // Translucent drawing with straight alpha lowers the frame's own alpha, but a screen shows the
  // colour alone: the capture is what the player sees.
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
  auto* image = new Image();
  if (!image->initWithRawData(pixels.data(), w, h)) {
    image->release();
    return nullptr;
  }
  image->flipRows();
  return image;
}

bool saveScreenshot(Renderer& renderer, const std::string& fullPath) {
  Image* image = captureScreen(renderer);
  if (!image) return false;
  const bool ok = image->saveToFile(fullPath);
  image->release();
  return ok;
}

}  // namespace kv
