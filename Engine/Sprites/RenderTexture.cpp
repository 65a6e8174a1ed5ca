/*
 * Lets nodes be drawn into an offscreen target and shows or exports the result. Setup creates the
 * target, hands it to a texture and wraps that in a sprite; begin and end then push and pop the
 * target on the renderer's stack. Every push uses the same viewport, which maps the node's content
 * size in points to the target's pixels. Reading back pushes the target once more, without
 * clearing, and converts the pixels to what images expect.
 */
#include "Sprites/RenderTexture.h"

#include <cmath>

#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "Base/Log.h"
#include "Core/Director.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"

namespace kv {

RenderTexture* RenderTexture::create(int width, int height) {
  return createAutoreleased<RenderTexture>(width, height);
}

RenderTexture::RenderTexture() = default;

RenderTexture::~RenderTexture() {
  if (m_begun > 0) logError("RenderTexture destroyed between begin() and end()");
}

bool RenderTexture::init(int width, int height) {
  const float scale = Director::getInstance()->getContentScaleFactor();
  // Rounded up so that a part pixel still gets room: 101 points at scale 1.5 give 152 pixels.
  // Computed as double so that a huge size is refused below before the cast to int.
  const double pw = std::ceil(static_cast<double>(width) * scale);
  const double ph = std::ceil(static_cast<double>(height) * scale);
  if (width <= 0 || height <= 0 || pw > Image::kMaxSide || ph > Image::kMaxSide) {
    logError("RenderTexture: bad size %dx%d", width, height);
    return false;
  }
  m_pixelsWide = static_cast<int>(pw);
  m_pixelsHigh = static_cast<int>(ph);
  Renderer* renderer = Director::getInstance()->getRenderer();
  TextureId textureId = 0;
  const RenderTargetId target = renderer->createRenderTarget(m_pixelsWide, m_pixelsHigh, &textureId);
  if (target == 0) {
    logError("RenderTexture: the renderer cannot make a %dx%d target", m_pixelsWide, m_pixelsHigh);
    return false;
  }
  m_texture = createAutoreleased<Texture2D>();
  if (!m_texture->initWithRenderTarget(target, textureId, m_pixelsWide, m_pixelsHigh)) {
    // The texture did not take over the target, so it has to be deleted here.
    renderer->deleteRenderTarget(target);
    return false;
  }
  m_sprite = Sprite::createWithTexture(m_texture.get());
  if (!m_sprite) return false;
  // Centred on the node's position, like a sprite.
  setContentSize({static_cast<float>(width), static_cast<float>(height)});
  setAnchorPoint({0.5f, 0.5f});
  m_sprite->setPosition(width / 2.0f, height / 2.0f);
  // Must come after the texture and the content size are set, since the push uses both.
  clear(0, 0, 0, 0);
  return true;
}

Texture2D* RenderTexture::getTexture() const { return m_texture.get(); }

Viewport RenderTexture::targetViewport() const {
  Viewport vp;
  vp.designSize = getContentSize();
  vp.targetPixels = {static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh)};
  // The plain scale factor, not pixels divided by points: with 101 points in 152 pixels a point
  // still covers exactly 1.5 pixels.
  vp.scaleX = vp.scaleY = Director::getInstance()->getContentScaleFactor();
  return vp;
}

void RenderTexture::push(const Color4F* clear) {
  Director::getInstance()->getRenderer()->pushRenderTarget(m_texture->getRenderTarget(), targetViewport(), clear);
  ++m_begun;
}

void RenderTexture::begin() { push(nullptr); }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
  const Color4F color(r, g, b, a);
  push(&color);
}

// The pop names no target and removes whatever is on top, so nested textures must be ended in the
// reverse order of their begins. The counter belongs to this object and keeps a stray end() from
// popping a target pushed elsewhere.
void RenderTexture::end() {
  if (m_begun == 0) {
    logError("RenderTexture::end without begin");
    return;
  }
  --m_begun;
  Director::getInstance()->getRenderer()->popRenderTarget();
}

void RenderTexture::clear(float r, float g, float b, float a) {
  beginWithClear(r, g, b, a);
  end();
}

Image* RenderTexture::newImage() const {
  Renderer* renderer = Director::getInstance()->getRenderer();
  // Pushed directly instead of through begin(), so this const method leaves m_begun alone; the
  // null clear keeps the drawn contents.
  renderer->pushRenderTarget(m_texture->getRenderTarget(), targetViewport(), nullptr);
  std::vector<uint8_t> pixels = renderer->readPixels(0, 0, m_pixelsWide, m_pixelsHigh);
  renderer->popRenderTarget();
  if (pixels.empty()) return nullptr;
  // What was drawn is premultiplied; images hold straight alpha.
  for (size_t i = 0; i + 3 < pixels.size(); i += 4) {
    const unsigned a = pixels[i + 3];
    if (a == 0 || a == 255) continue;
    // Adding a / 2 rounds to nearest: colour 64 at alpha 128 gives (16320 + 64) / 128 = 128. The
    // cap at 255 catches colours brighter than their alpha, which additive blending can leave.
    for (int c = 0; c < 3; ++c) pixels[i + c] = static_cast<uint8_t>(std::min(255u, (pixels[i + c] * 255u + a / 2) / a));
  }
  auto* image = new Image();
  if (!image->initWithRawData(pixels.data(), m_pixelsWide, m_pixelsHigh)) {
    image->release();
    return nullptr;
  }
  image->flipRows();  // read-backs arrive bottom-up
  return image;
}

bool RenderTexture::saveToFile(const std::string& name) const {
  if (name.empty()) {
    logError("RenderTexture::saveToFile: no name");
    return false;
  }
  const std::string path = name[0] == '/' ? name : FileUtils::getInstance()->getWritablePath() + name;
  Image* image = newImage();
  if (!image) return false;
  const bool ok = image->saveToFile(path);
  image->release();
  return ok;
}

// Draws m_sprite and nothing else, so children added to this node are not visited. The sprite is
// not a child either, which is why the node's transform is pushed by hand.
void RenderTexture::visit(Renderer& renderer) {
  if (!isVisible()) return;
  renderer.pushModelView(nodeToParentTransform());
  m_sprite->visit(renderer);
  renderer.popModelView();
}

}  // namespace kv
