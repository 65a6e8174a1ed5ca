#pragma once
// The script's full-screen colour (a fade to black, a flash): a colour layer the size of the
// window. FadeOut(frames) fades it to nothing over frames / 60 s (a negative count is 0) and then
// removes it with clean-up (Destroy).

#include "Core/LayerColor.h"

// Any node: stops what it runs, fades to opacity 0 over frames / 60 s (a negative count is 0),
// then leaves its parent with clean-up. The script's fade-outs of whatever carries a tag.
void FadeOutAndRemove(kv::Node* node, int frames);

class ScreenLayer : public kv::LayerColor {
 public:
  static ScreenLayer* create(const kv::Color4B& color);
  void FadeOut(int frames);
  void Destroy();
};
