/*
 * Uploads RGBA pixels to the director's renderer as a texture and keeps the resulting id together
 * with its size and sampling parameters. Pixel data from memory, an image or a reloaded file
 * passes through upload(), which refreshes the id when the current renderer owns it and otherwise
 * creates a new one. Ownership is decided by comparing renderer serials, and the same test guards
 * deletion and parameter changes. A texture that adopted a render target bypasses upload() and
 * refuses new pixels afterwards.
 */
#include "Sprites/Texture2D.h"

#include <vector>

#include "Assets/Image.h"
#include "Base/Log.h"
#include "Core/Director.h"

namespace kv {

namespace {

// The four mipmap filters have consecutive values, 0x2700 to 0x2703, so a range test covers them.
bool isFilter(uint32_t v) {
  return v == TexParam::NEAREST || v == TexParam::LINEAR || (v >= TexParam::NEAREST_MIPMAP_NEAREST &&
                                                             v <= TexParam::LINEAR_MIPMAP_LINEAR);
}
bool isWrap(uint32_t v) {
  return v == TexParam::REPEAT || v == TexParam::CLAMP_TO_EDGE || v == TexParam::MIRRORED_REPEAT;
}

// Rows top-down, straight alpha → rows bottom-up, premultiplied (what the renderer takes).
std::vector<uint8_t> prepareForUpload(const uint8_t* rgba, int width, int height) {
  // Widening before the multiplication keeps the byte counts in size_t instead of int.
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  std::vector<uint8_t> out(rowBytes * static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) {
    const uint8_t* src = rgba + rowBytes * static_cast<size_t>(y);
    // Mirrors the row index: in an image 4 rows high, source row 0 lands in row 3 and source row 3
    // in row 0.
    uint8_t* dst = out.data() + rowBytes * static_cast<size_t>(height - 1 - y);
    for (size_t i = 0; i < rowBytes; i += 4) {
      const unsigned a = src[i + 3];
      // Adding 127 rounds to nearest instead of down: colour 10 at alpha 200 gives 2127 / 255 = 8,
      // where plain division of 2000 would give 7. Alpha 255 leaves the colour unchanged and alpha
      // 0 makes it 0.
      dst[i + 0] = static_cast<uint8_t>((src[i + 0] * a + 127) / 255);
      dst[i + 1] = static_cast<uint8_t>((src[i + 1] * a + 127) / 255);
      dst[i + 2] = static_cast<uint8_t>((src[i + 2] * a + 127) / 255);
      dst[i + 3] = static_cast<uint8_t>(a);
    }
  }
  return out;
}

}  // namespace

// The object is autoreleased before it is initialised, so the failure path returns nullptr without
// deleting anything.
Texture2D* Texture2D::createWithData(const uint8_t* rgba, int width, int height) {
  Texture2D* texture = createAutoreleased<Texture2D>();
  return texture->initWithData(rgba, width, height) ? texture : nullptr;
}

Texture2D* Texture2D::createWithImage(const Image& image) {
  Texture2D* texture = createAutoreleased<Texture2D>();
  return texture->initWithImage(image) ? texture : nullptr;
}

Texture2D::~Texture2D() { releaseId(); }

// Serials are compared rather than pointers, because a replacement renderer could be allocated at
// the old one's address. An id of 0 means nothing has been uploaded, so it has no owner.
Renderer* Texture2D::owner() const {
  Renderer* current = Director::getInstance()->getRenderer();
  return m_id != 0 && current->serial() == m_rendererSerial ? current : nullptr;
}

void Texture2D::releaseId() {
  // Only the renderer that made the id can delete it; after the director's renderer was replaced
  // the id means nothing to the new one, or names another texture of its own.
  if (Renderer* renderer = owner()) {
    // An adopted target is released through its target id alone; its colour texture gets no
    // separate deleteTexture call.
    if (m_target != 0) {
      renderer->deleteRenderTarget(m_target);
    } else {
      renderer->deleteTexture(m_id);
    }
  }
  // Cleared even when nothing could be deleted, so a second call does nothing and a stale id is
  // never used with another renderer.
  m_id = 0;
  m_target = 0;
  m_rendererSerial = 0;
}

bool Texture2D::initWithImage(const Image& image) {
  if (image.isEmpty()) {
    logError("Texture2D: empty image");
    return false;
  }
  return initWithData(image.getData().data(), image.getWidth(), image.getHeight());
}

bool Texture2D::initWithData(const uint8_t* rgba, int width, int height) {
  // Rejects bad sizes before prepareForUpload() derives its buffer size from them.
  if (!rgba || width <= 0 || height <= 0 || width > Image::kMaxSide || height > Image::kMaxSide) {
    logError("Texture2D: bad pixel data (%dx%d)", width, height);
    return false;
  }
  return upload(rgba, width, height);
}

bool Texture2D::upload(const uint8_t* rgba, int width, int height) {
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (m_target != 0) {
    logError("Texture2D: a render target's texture cannot be replaced");
    return false;
  }
  const std::vector<uint8_t> pixels = prepareForUpload(rgba, width, height);
  // Updating in place keeps the id, so whoever already holds it sees the new pixels.
  if (owner() == renderer) {
    renderer->updateTexture(m_id, width, height, pixels.data());
  } else {
    // Reached only with no id or with one from a replaced renderer, so this deletes nothing and
    // just clears the stale fields.
    releaseId();
    const TextureId id = renderer->createTexture(width, height, pixels.data());
    if (id == 0) return false;
    m_id = id;
    m_rendererSerial = renderer->serial();
    renderer->setTextureParams(m_id, {m_params.magFilter != TexParam::NEAREST,
                                      m_params.wrapS == TexParam::REPEAT || m_params.wrapT == TexParam::REPEAT});
  }
  m_width = width;
  m_height = height;
  m_premultiplied = true;
  return true;
}

bool Texture2D::initWithRenderTarget(RenderTargetId target, TextureId id, int width, int height) {
  if (target == 0 || id == 0 || width <= 0 || height <= 0) return false;
  // Must run before the fields below are overwritten, or the previously held id could no longer be
  // deleted. The arguments are checked first, so a refused call leaves the texture as it was.
  releaseId();
  m_rendererSerial = Director::getInstance()->getRenderer()->serial();
  m_id = id;
  m_target = target;
  m_width = width;
  m_height = height;
  m_premultiplied = true;  // what is drawn with the premultiplied blend stays premultiplied
  return true;
}

// Points depend on the current scale factor and are computed on each call: 256 pixels at a factor
// of 2 measure 128 points.
Size Texture2D::getContentSize() const {
  const float scale = Director::getInstance()->getContentScaleFactor();
  return {m_width / scale, m_height / scale};
}

void Texture2D::setTexParameters(const TexParams& p) {
  // All four values are checked before any is stored, so a rejected call leaves the earlier
  // parameters in force.
  if (!isFilter(p.minFilter) || !isFilter(p.magFilter) || !isWrap(p.wrapS) || !isWrap(p.wrapT)) {
    logError("Texture2D::setTexParameters: unknown value (0x%x 0x%x 0x%x 0x%x); ignored", p.minFilter,
             p.magFilter, p.wrapS, p.wrapT);
    return;
  }
  // Mirrored repeat counts as repeating here. With wrapS REPEAT and wrapT CLAMP_TO_EDGE the two
  // flags differ, so the warning is logged and both axes repeat.
  const bool repeatS = p.wrapS != TexParam::CLAMP_TO_EDGE;
  const bool repeatT = p.wrapT != TexParam::CLAMP_TO_EDGE;
  if (repeatS != repeatT) logWarning("Texture2D: one wrap mode serves both axes; repeating both");
  // Stored whether or not the current renderer owns the id, so reload() can apply them to the next
  // one. Of the two filters only magFilter reaches the renderer; minFilter is just kept.
  m_params = p;
  if (Renderer* renderer = owner()) {
    renderer->setTextureParams(m_id, {p.magFilter != TexParam::NEAREST, repeatS || repeatT});
  }
}

void Texture2D::setTexParameters(uint32_t minFilter, uint32_t magFilter, uint32_t wrapS, uint32_t wrapT) {
  setTexParameters(TexParams{minFilter, magFilter, wrapS, wrapT});
}

void Texture2D::setAntiAliasTexParameters() {
  // Starts from a copy of the current parameters so that the wrap modes survive the filter change.
  TexParams p = m_params;
  p.minFilter = p.magFilter = TexParam::LINEAR;
  setTexParameters(p);
}

void Texture2D::setAliasTexParameters() {
  TexParams p = m_params;
  p.minFilter = p.magFilter = TexParam::NEAREST;
  setTexParameters(p);
}

bool Texture2D::reload() {
  if (m_path.empty()) return false;
  Image image;
  // Decoding finishes before anything is uploaded, so an unreadable file leaves the old pixels in
  // place.
  if (!image.initWithImageFile(m_path)) {
    logError("Texture2D::reload: cannot reload %s", m_path.c_str());
    return false;
  }
  if (!upload(image.getData().data(), image.getWidth(), image.getHeight())) return false;
  // upload() may have created a new id if the renderer was replaced, so the stored parameters are
  // sent again.
  setTexParameters(m_params);
  return true;
}

}  // namespace kv
