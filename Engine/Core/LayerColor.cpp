/*
 * Fills a layer's content rectangle with one colour. The init variants here end in the
 * three-argument initWithColor, which splits the colour into the node's colour and opacity and
 * does not keep it whole. draw joins the two again from their displayed values, so fades and
 * cascading need no extra handling.
 */
#include "Core/LayerColor.h"

#include "Base/Log.h"
#include "Core/Director.h"

namespace kv {

LayerColor* LayerColor::create() { return createAutoreleased<LayerColor>(); }

LayerColor* LayerColor::create(const Color4B& color) {
  auto* layer = new LayerColor();
  if (!layer->initWithColor(color)) {
    // The layer is not in the autorelease pool yet, so a failed one has to be deleted directly.
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
  auto* layer = new LayerColor();
  if (!layer->initWithColor(color, width, height)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
  const Size win = Director::getInstance()->getWinSize();
  return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
  // The call is qualified because plain init() would come back here through initWithColor. It also
  // sets the window size, so the explicit size must follow it.
  if (!Layer::init()) return false;
  setColor({color.r, color.g, color.b});
  setOpacity(color.a);
  setContentSize({width, height});
  return true;
}

void LayerColor::changeWidth(float width) { setContentSize({width, getContentSize().height}); }

void LayerColor::changeHeight(float height) { setContentSize({getContentSize().width, height}); }

void LayerColor::changeWidthAndHeight(float width, float height) { setContentSize({width, height}); }

void LayerColor::setBlendFunc(const BlendFunc& blend) {
  // Both factors are checked before anything is stored, so a bad one leaves the previous pair in
  // force.
  if (!BlendFactor::isValid(blend.src) || !BlendFactor::isValid(blend.dst)) {
    logAssert("LayerColor::setBlendFunc: invalid factors 0x%x 0x%x ignored", blend.src, blend.dst);
    return;
  }
  m_blend = blend;
}

void LayerColor::draw(Renderer& renderer) {
  const Size& size = getContentSize();
  const Color3B& c = getDisplayedColor();
  // With an own alpha of 128 under a cascading parent displayed at 128, the alpha here is 128 *
  // 128 / 255 = 64.
  const Color4B color(c.r, c.g, c.b, getDisplayedOpacity());
  Quad quad;
  quad.bl = {0, 0, 0, color, 0, 0};
  quad.br = {size.width, 0, 0, color, 1, 0};
  quad.tl = {0, size.height, 0, color, 0, 1};
  quad.tr = {size.width, size.height, 0, color, 1, 1};
  DrawQuads command;
  command.texture = 0;
  command.blend = m_blend;
  command.program = programId(StandardProgram::PositionColor);
  // Points at a local variable, so the command must not be used after draw returns.
  command.quads = &quad;
  command.quadCount = 1;
  renderer.drawQuads(command);
}

}  // namespace kv
