#pragma once
// What bitmap-font and char-map labels share: glyph quads cut from one texture, drawn as one
// call with the label's colour and opacity, and the placeholder shown when the font or char map
// cannot be loaded (a magenta box with the missing name, logged by the caller).
//
// Default anchor (0.5, 0.5), like every label.

#include <string>
#include <vector>

#include "Core/Node.h"
#include "Render/Renderer.h"

namespace kv {

class Texture2D;

// Where glyphs are cut from: a texture and a picture inside it, as a sprite frame describes one:
// the picture's top-left corner in the texture and its (unrotated) size, in pixels, and whether
// it is stored turned 90° clockwise (then it covers size.height × size.width of the texture).
struct GlyphSource {
  Texture2D* texture = nullptr;
  Rect pixels;
  bool rotated = false;
};

class GlyphLabel : public Node {
 public:
  static constexpr float kPlaceholderHeight = 32;

  GlyphLabel();
  ~GlyphLabel() override;
  bool init() override;

  Texture2D* getTexture() const;
  // Invalid factors are logged and ignored.
  void setBlendFunc(const BlendFunc& blend);
  const BlendFunc& getBlendFunc() const { return m_blend; }

  bool isPlaceholder() const { return !m_missingName.empty(); }
  const std::string& getMissingName() const { return m_missingName; }
  // The glyph quads in node space, as draw() submits them (colours applied).
  const std::vector<Quad>& getQuads() const;

  void draw(Renderer& renderer) override;

 protected:
  // Replaces the glyphs; clears any placeholder.
  void setGlyphs(const GlyphSource& source, std::vector<Quad> quads, const Size& contentSize);
  // A quad for the glyph cut at `cell` (pixels inside the source rectangle, top-left origin),
  // drawn over `where` (points, node space).
  static Quad makeGlyphQuad(const GlyphSource& source, const Rect& cell, const Rect& where);
  // Drops the glyphs and shows a magenta box naming what is missing.
  void showPlaceholder(const std::string& missingName);

  void onDisplayedColorChanged() override { m_colorDirty = true; }

 private:
  RefPtr<Texture2D> m_texture;
  BlendFunc m_blend;
  mutable std::vector<Quad> m_quads;
  mutable bool m_colorDirty = true;
  std::string m_missingName;
  RefPtr<Node> m_placeholder;
};

}  // namespace kv
