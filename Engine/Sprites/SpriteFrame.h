#pragma once
// A rectangle of a texture with the trimming information texture packers write.
//
// rect: where the frame lies in the texture (points; pixels ÷ content scale factor), top-left
// origin as in the sheet. rotated: the packer stored the frame turned 90° clockwise, so its
// rectangle in the texture is rect's height wide and rect's width high. offset: how far the
// trimmed rectangle's centre is from the untrimmed image's centre (y up). originalSize: the
// untrimmed size, which is the content size of a sprite showing the frame.

#include <string>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Sprites/Texture2D.h"

namespace kv {


class SpriteFrame : public Ref {
 public:
  // rect in points; originalSize defaults to rect's size, offset to zero.
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
  static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated,
                                        const Vec2& offset, const Size& originalSize);
  // The texture comes from the texture cache; nullptr when it fails to load.
  static SpriteFrame* create(const std::string& textureFile, const Rect& rect);

  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                       const Size& originalSize);
  bool init(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset, const Size& originalSize) {
    return initWithTexture(texture, rect, rotated, offset, originalSize);
  }

  Texture2D* getTexture() const { return m_texture.get(); }
  void setTexture(Texture2D* texture) { m_texture = texture; }
  const Rect& getRect() const { return m_rect; }
  Rect getRectInPixels() const;
  bool isRotated() const { return m_rotated; }
  const Vec2& getOffset() const { return m_offset; }
  const Size& getOriginalSize() const { return m_originalSize; }

  SpriteFrame* clone() const;

 private:
  RefPtr<Texture2D> m_texture;
  Rect m_rect;
  bool m_rotated = false;
  Vec2 m_offset;
  Size m_originalSize;
};

}  // namespace kv
