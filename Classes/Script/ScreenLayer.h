#pragma once
// The script's full-screen colour (a fade to black, a flash): a colour layer the size of the
// window. FadeOut(frames) fades it to nothing over frames / 60 s (a negative count is 0) and then
// removes it with clean-up.

#include "Core/LayerColor.h"

class ScreenLayer : public kv::LayerColor {
 public:
  static ScreenLayer* create(const kv::Color4B& color);
  void FadeOut(int frames);
  void Destroy();
};
