#pragma once
// A textured quad node: a whole texture, a rectangle of one, or a sprite frame.
//
// Defaults: anchor (0.5, 0.5); content size = the frame's untrimmed size (the rectangle's size
// for a texture rectangle); blend (ONE, ONE_MINUS_SRC_ALPHA) for premultiplied textures, else
// (SRC_ALPHA, ONE_MINUS_SRC_ALPHA); program "ShaderPositionTextureColor".
//
// Texture rectangles are in points, top-left origin as in sheets. A rectangle larger than the
// texture is allowed: with repeat wrap (Texture2D::setTexParameters) the texture tiles across it.
// Colour and opacity come from Node (displayed values, so cascading works); for a premultiplied
// texture the vertex colour is premultiplied by the opacity too.
//
// Missing art: createWithSpriteFrameName / initWithSpriteFrameName with a name the frame cache
// does not hold, and createWithSpriteFrame(nullptr), give a placeholder sprite instead of failing
// (logged): a magenta box with the missing name written across it (Sprites/PlaceholderArt.h). Its
// content size is the box's; a name wider than the box spills over both sides. create(file)
// returns nullptr when the image does not load (callers test for that). setDisplayFrame(nullptr)
// is logged and keeps the current picture.
//
// In a SpriteBatchNode a sprite draws with the batch's texture, blend function and program, so
// consecutive batched sprites become one draw call. A sprite whose texture differs from its
// batch's is logged when added and draws on its own (its own texture, an extra draw call).

#include <string>

#include "Actions/InstantActions.h"
#include "Core/Node.h"
#include "Render/Renderer.h"
#include "Sprites/Animate.h"

namespace kv {

class GLProgram;
class SpriteBatchNode;
class SpriteFrame;
class Texture2D;

class Sprite : public Node, public AnimationFrameTarget, public FlipTarget {
 public:
  // Side of the placeholder box, in points.
  static constexpr float kPlaceholderSize = 32;

  static Sprite* create();
  // nullptr when the image does not load (logged).
  static Sprite* create(const std::string& file);
  static Sprite* create(const std::string& file, const Rect& rect);
  static Sprite* createWithTexture(Texture2D* texture);
  static Sprite* createWithTexture(Texture2D* texture, const Rect& rect);
  static Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Sprite* createWithSpriteFrameName(const std::string& name);

  Sprite();
  ~Sprite() override;
  bool init() override;
  bool initWithFile(const std::string& file);
  bool initWithFile(const std::string& file, const Rect& rect);
  bool initWithTexture(Texture2D* texture);
  bool initWithTexture(Texture2D* texture, const Rect& rect);
  bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
  bool initWithSpriteFrame(SpriteFrame* frame);
  bool initWithSpriteFrameName(const std::string& name);

  // --- Texture and rectangle ---
  // Keeps the rectangle; a sprite with no texture yet takes the whole texture.
  void setTexture(Texture2D* texture);
  Texture2D* getTexture() const;
  // Sets the content size to the rectangle's size.
  void setTextureRect(const Rect& rect);
  void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
  const Rect& getTextureRect() const { return m_rect; }
  bool isTextureRectRotated() const { return m_rectRotated; }
  // Where the trimmed rectangle sits inside the content, bottom-left origin.
  const Vec2& getOffsetPosition() const { return m_offsetPosition; }

  // --- Frames ---
  void setDisplayFrame(SpriteFrame* frame) override;
  void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
  // The frame on show (made from the texture and rectangle when none was set); nullptr with no
  // texture.
  SpriteFrame* getDisplayFrame() const override;
  bool isFrameDisplayed(SpriteFrame* frame) const;

  // --- Look ---
  void setFlipX(bool flipped) override;
  void setFlipY(bool flipped) override;
  bool isFlipX() const { return m_flipX; }
  bool isFlipY() const { return m_flipY; }
  // Invalid factors are logged and ignored.
  void setBlendFunc(const BlendFunc& blend);
  void setBlendFunc(uint32_t src, uint32_t dst) { setBlendFunc(BlendFunc{src, dst}); }
  const BlendFunc& getBlendFunc() const { return m_blend; }
  // nullptr restores the standard program. The program's current uniform values go with each
  // draw (set them before the sprite draws).
  void setShaderProgram(GLProgram* program);
  GLProgram* getShaderProgram() const;

  // --- Placeholder ---
  bool isPlaceholder() const { return m_placeholder; }
  // The frame or file name that was missing ("" for a real sprite).
  const std::string& getMissingName() const { return m_missingName; }

  // --- Batching ---
  // The batch this sprite draws in (its parent, or the batch of a parent sprite), or nullptr.
  SpriteBatchNode* getBatchNode() const;
  // Whether the sprite draws as part of its batch (false for a wrong-texture child).
  bool isBatched() const;

  // The quad in node space, as draw() submits it.
  const Quad& getQuad() const;

  using Node::addChild;
  using Node::removeChild;
  void addChild(Node* child, int zOrder, int tag) override;
  void removeChild(Node* child, bool cleanup) override;
  void draw(Renderer& renderer) override;

  // Used by SpriteBatchNode when the sprite (or an ancestor sprite) joins or leaves a batch.
  void setBatchNode(SpriteBatchNode* batch);

 protected:
  void onDisplayedColorChanged() override;

 private:
  // "" = no name to show (no frame was given).
  void makePlaceholder(const std::string& missingName);
  void updateQuadPositions() const;
  void updateQuadTexCoords() const;
  void updateQuadColor() const;
  void applyDefaultBlend();

  RefPtr<Texture2D> m_texture;
  mutable RefPtr<SpriteFrame> m_frame;  // the frame on show; kept alive for Animate's restore
  RefPtr<GLProgram> m_program;
  Rect m_rect;
  bool m_rectRotated = false;
  Vec2 m_offsetPosition;
  Vec2 m_unflippedOffsetFromCenter;
  bool m_flipX = false, m_flipY = false;
  BlendFunc m_blend;
  bool m_blendSetByUser = false;
  bool m_placeholder = false;
  std::string m_missingName;
  // Not retained, and trusted only while it is still an ancestor (getBatchNode checks), so a
  // sprite detached by any path never uses a batch that is gone.
  SpriteBatchNode* m_batchNode = nullptr;

  mutable Quad m_quad;
  mutable bool m_positionsDirty = true;
  mutable bool m_texCoordsDirty = true;
  mutable bool m_colorDirty = true;
};

}  // namespace kv
