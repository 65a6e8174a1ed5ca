#pragma once
// Reading back what the renderer drew to the screen.

#include <string>

#include "Base/Ref.h"

namespace kv {

class Image;
class Renderer;

// The whole current frame (the renderer's viewport target pixels), rows top-down, opaque as the
// screen shows it; the caller releases it. nullptr when the renderer cannot read back.
Image* captureScreen(Renderer& renderer);
// PNG, or JPEG for ".jpg"/".jpeg"; `fullPath` used as given, written atomically.
bool saveScreenshot(Renderer& renderer, const std::string& fullPath);

}  // namespace kv
