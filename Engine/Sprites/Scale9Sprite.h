#pragma once
// A picture cut into a 3 × 3 grid whose corners keep their size while the edges and the centre
// stretch to fill the node's content size (buttons, boards, bars).
//
// The picture is a sprite frame (or a whole image file). Cap insets name the centre cell in the
// frame's own points, top-left origin as in sheets; without explicit insets (an empty rectangle)
// the centre third of the frame is used. A centre of no width or height stretches that line of
// texels. Insets that do not fit inside the frame are logged and replaced by the centre third.
//
// Sizes: the content size (setContentSize or setPreferredSize, the same thing) is what is drawn;
// it starts as the frame's rectangle size (trimmed art is cut as it is stored). When it is smaller than the two fixed caps of an axis, the caps
// shrink in proportion and the centre gets nothing, so nothing ever overlaps or turns inside out.
//
// Colour and opacity are the node's displayed values; cascading is on, so children (a title, an
// icon) fade and tint with the board. The nine cells are one draw call. A missing frame or file
// shows the magenta placeholder (logged), stretched like any picture.
// Default anchor (0.5, 0.5).

#include <string>

#include "Core/Node.h"
#include "Render/Renderer.h"

namespace kv {

class SpriteFrame;

class Scale9Sprite : public Node {
 public:
  static Scale9Sprite* create();
  static Scale9Sprite* create(const std::string& file);
  static Scale9Sprite* create(const std::string& file, const Rect& capInsets);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame);
  static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name);
  static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets);

  Scale9Sprite();
  ~Scale9Sprite() override;
  bool init() override;
  bool initWithFile(const std::string& file, const Rect& capInsets);
  bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
  bool initWithSpriteFrameName(const std::string& name, const Rect& capInsets);

  // Replaces the picture, keeping the current content size.
  void setSpriteFrame(SpriteFrame* frame);
  SpriteFrame* getSpriteFrame() const { return m_frame.get(); }
  // An empty rectangle = the centre third.
  void setCapInsets(const Rect& capInsets);
  const Rect& getCapInsets() const { return m_capInsets; }
  // The centre cell actually used (insets resolved), frame points, top-left origin.
  Rect getCentreRect() const;
  // The frame's untrimmed size.
  Size getOriginalSize() const;

  void setPreferredSize(const Size& size) { setContentSize(size); }
  Size getPreferredSize() const { return getContentSize(); }
  void setContentSize(const Size& size) override;

  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return m_blend; }
  bool isPlaceholder() const { return m_placeholder; }

  // The nine cells in node space as draw() submits them (empty cells left out).
  const std::vector<Quad>& getQuads() const;
  void draw(Renderer& renderer) override;

 protected:
  void onDisplayedColorChanged() override { m_colorDirty = true; }

 private:
  void rebuildQuads() const;

  RefPtr<SpriteFrame> m_frame;
  Rect m_capInsets;
  BlendFunc m_blend;
  bool m_blendSetByUser = false;
  bool m_placeholder = false;
  mutable std::vector<Quad> m_quads;
  mutable bool m_dirty = true;
  mutable bool m_colorDirty = true;
};

}  // namespace kv
