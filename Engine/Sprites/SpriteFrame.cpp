/*
 * Builds frames that describe a rectangle of a texture and holds a counted reference to that
 * texture. The short factory fills in an untrimmed, unrotated frame and passes it to the full one,
 * which clone also uses. Geometry is kept in points and turned into pixels on request.
 */
#include "Sprites/SpriteFrame.h"

#include "Base/Log.h"
#include "Core/Director.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv {

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
  return createWithTexture(texture, rect, false, Vec2(), rect.size);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                            const Vec2& offset, const Size& originalSize) {
  return createAutoreleased<SpriteFrame>(texture, rect, rotated, offset, originalSize);
}

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance()->addImage(textureFile);
  return texture ? createWithTexture(texture, rect) : nullptr;
}

bool SpriteFrame::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                  const Size& originalSize) {
  if (!texture) {
    logError("SpriteFrame: no texture");
    return false;
  }
  m_texture = texture;
  m_rect = rect;
  m_rotated = rotated;
  m_offset = offset;
  m_originalSize = originalSize;
  return true;
}

// Multiplies by the current scale factor at each call: at factor 2, a rect at (10, 20) sized 30x40
// gives (20, 40) sized 60x80.
Rect SpriteFrame::getRectInPixels() const {
  const float s = Director::getInstance()->getContentScaleFactor();
  return {m_rect.origin.x * s, m_rect.origin.y * s, m_rect.size.width * s, m_rect.size.height * s};
}

SpriteFrame* SpriteFrame::clone() const {
  // The copy has its own geometry but shares the texture.
  return createWithTexture(m_texture.get(), m_rect, m_rotated, m_offset, m_originalSize);
}

}  // namespace kv
