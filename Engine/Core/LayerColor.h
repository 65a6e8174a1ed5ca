#pragma once
// A layer filled with one colour: full window size by default, or an explicit size.
// The colour's alpha is the layer's opacity; both fade and cascade like any node's.

#include "Core/Layer.h"
#include "Render/Renderer.h"

namespace kv {

class LayerColor : public Layer {
 public:
  static LayerColor* create();
  static LayerColor* create(const Color4B& color);
  static LayerColor* create(const Color4B& color, float width, float height);
  bool init() override;
  virtual bool initWithColor(const Color4B& color);
  virtual bool initWithColor(const Color4B& color, float width, float height);

  void changeWidth(float width);
  void changeHeight(float height);
  void changeWidthAndHeight(float width, float height);

  // Non-premultiplied alpha by default. Invalid factors are logged and ignored.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return m_blend; }

  void draw(Renderer& renderer) override;

 private:
  BlendFunc m_blend = BlendFunc::alphaNonPremultiplied();
};

}  // namespace kv
