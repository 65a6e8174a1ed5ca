#pragma once
// A full-screen layer that takes every touch while something is pending, optionally dimming the
// screen and showing a centred text. Colour (default 0, 0, 0, 180) and text (default text 2243)
// take effect when it enters the scene: a colour layer over the whole visible screen, the text
// in kFontTTFName at the normal size when it is not empty. Touch: swallowing, one by one, at
// priority −(its z order).

#include <string>

#include "Base/Color.h"
#include "Core/Layer.h"

class LayerVoidTouch : public kv::Layer {
 public:
  static LayerVoidTouch* create();
  bool init() override;
  void onEnter() override;

  void SetColor(const kv::Color4B& color) { m_color = color; }
  void SetString(const std::string& text) { m_text = text; }

  bool onTouchBegan(kv::Touch* touch) override { return true; }

 private:
  kv::Color4B m_color{0, 0, 0, 180};
  std::string m_text;
  bool m_built = false;
};
