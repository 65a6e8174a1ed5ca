#pragma once
// Drawing into a texture.
//
//   rt->begin();                                   // or beginWithClear(r, g, b, a)
//   node->visit(*Director::getInstance()->getRenderer());
//   rt->end();
//
// Nodes are drawn with their transform relative to their parent (a node with no parent at its
// own position), with their own blend functions. Begin/end pairs nest. getSprite() shows the
// result upright; newImage() reads it back (rows top-down); saveToFile() writes PNG or JPEG.
// With the null renderer the draws are recorded as usual and read-backs give a blank (transparent
// black) image of the right size. The size is in points; the texture has points × content scale
// factor pixels.

#include <string>

#include "Base/Color.h"
#include "Core/Node.h"
#include "Render/Renderer.h"

namespace kv {

class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
 public:
  // nullptr when the size is not positive and finite or the renderer cannot make the target.
  static RenderTexture* create(int width, int height);
  RenderTexture();
  ~RenderTexture() override;
  using Node::init;
  bool init(int width, int height);

  void begin();
  void beginWithClear(float r, float g, float b, float a);
  void end();
  // Clears the whole texture (begins and ends around the clear).
  void clear(float r, float g, float b, float a);

  Sprite* getSprite() const { return m_sprite.get(); }
  Texture2D* getTexture() const;

  // The contents, rows top-down, straight alpha; the caller releases it. nullptr on failure.
  Image* newImage() const;
  // Into the writable directory when `name` is relative, as given when absolute. PNG, or JPEG
  // when the name ends in ".jpg"/".jpeg".
  bool saveToFile(const std::string& name) const;

  void visit(Renderer& renderer) override;

 private:
  Viewport targetViewport() const;
  void push(const Color4F* clear);

  // The texture owns the render target (sprites showing it keep both alive).
  RefPtr<Texture2D> m_texture;
  RefPtr<Sprite> m_sprite;
  int m_pixelsWide = 0, m_pixelsHigh = 0;
  int m_begun = 0;
};

}  // namespace kv
