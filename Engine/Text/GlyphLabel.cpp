/*
 * Draws a run of textured glyph quads in one call, or a magenta box when the font is missing. A
 * caller builds each quad with makeGlyphQuad() and passes the set to setGlyphs(); colours are
 * filled in later, when getQuads() finds them out of date. showPlaceholder() empties the glyphs
 * and adds the box as a child node, which the next setGlyphs() removes.
 */
#include "Text/GlyphLabel.h"

#include <algorithm>

#include "Base/Log.h"
#include "Core/LayerColor.h"
#include "Sprites/Texture2D.h"
#include "Text/LabelTTF.h"

namespace kv {

namespace {

// Multiplies two 0 to 255 values as fractions, rounding to nearest: 200 and 100 give 20127 / 255 =
// 78.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>((unsigned(a) * b + 127) / 255); }

}  // namespace

GlyphLabel::GlyphLabel() = default;
GlyphLabel::~GlyphLabel() = default;

bool GlyphLabel::init() {
  if (!Node::init()) return false;
  setAnchorPoint(Vec2(0.5f, 0.5f));
  return true;
}

Texture2D* GlyphLabel::getTexture() const { return m_texture.get(); }

void GlyphLabel::setBlendFunc(const BlendFunc& blend) {
  if (!BlendFactor::isValid(blend.src) || !BlendFactor::isValid(blend.dst)) {
    logError("GlyphLabel: invalid blend function %u/%u ignored", blend.src, blend.dst);
    return;
  }
  // setGlyphs() picks a blend function again from the texture, so a custom one has to be set after
  // it.
  m_blend = blend;
}

const std::vector<Quad>& GlyphLabel::getQuads() const {
  if (m_colorDirty) {
    const uint8_t opacity = getDisplayedOpacity();
    Color3B c = getDisplayedColor();
    // Premultiplied pixels need the colour scaled by opacity as well: red 255 at opacity 128
    // becomes 128. Straight alpha leaves the colour alone, and the blend function applies the
    // opacity.
    if (!m_texture || m_texture->hasPremultipliedAlpha()) c = {mul(c.r, opacity), mul(c.g, opacity), mul(c.b, opacity)};
    const Color4B color(c, opacity);
    for (Quad& q : m_quads) q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
    m_colorDirty = false;
  }
  return m_quads;
}

void GlyphLabel::draw(Renderer& renderer) {
  if (!m_texture || m_quads.empty()) return;
  // Going through getQuads() refreshes stale colours before the pointer is taken.
  const std::vector<Quad>& quads = getQuads();
  DrawQuads command;
  command.texture = m_texture->getName();
  command.blend = m_blend;
  command.quads = quads.data();
  command.quadCount = quads.size();
  renderer.drawQuads(command);
}

void GlyphLabel::setGlyphs(const GlyphSource& source, std::vector<Quad> quads, const Size& contentSize) {
  if (m_placeholder) {
    // The box may already have been detached from this node, so its parent is checked before
    // removal.
    if (m_placeholder->getParent() == this) removeChild(m_placeholder.get(), true);
    m_placeholder.reset();
  }
  m_missingName.clear();
  m_texture = source.texture;
  m_blend = (!m_texture || m_texture->hasPremultipliedAlpha()) ? BlendFunc::premultiplied() : BlendFunc::alphaNonPremultiplied();
  m_quads = std::move(quads);
  m_colorDirty = true;
  setContentSize(contentSize);
}

Quad GlyphLabel::makeGlyphQuad(const GlyphSource& source, const Rect& cell, const Rect& where) {
  Quad q;
  const float left = where.getMinX(), right = where.getMaxX(), bottom = where.getMinY(), top = where.getMaxY();
  q.tl.x = left, q.tl.y = top;
  q.bl.x = left, q.bl.y = bottom;
  q.tr.x = right, q.tr.y = top;
  q.br.x = right, q.br.y = bottom;
  // Without a usable texture the quad keeps its position but gets no texture coordinates, which
  // also avoids dividing by zero.
  if (!source.texture || source.texture->getPixelsWide() <= 0 || source.texture->getPixelsHigh() <= 0) return q;
  const float tw = float(source.texture->getPixelsWide()), th = float(source.texture->getPixelsHigh());
  // A point of the glyph picture (top-left origin) → texture coordinates (v runs bottom-up).
  // A rotated region stores the picture turned 90° clockwise: the picture's bottom-left corner
  // is the region's top-left, so picture (x, y) lies at region (height − y, x).
  const float pictureHeight = source.pixels.size.height;
  // With a rotated region at (10, 20) and a picture height of 30, picture point (5, 0) lands at
  // (40, 25). In a 128x128 texture that is u = 0.3125 and v = 1 - 25/128, about 0.805.
  auto uv = [&](float x, float y, V3F_C4B_T2F& v) {
    float tx, ty;
    if (source.rotated) {
      tx = source.pixels.origin.x + (pictureHeight - y);
      ty = source.pixels.origin.y + x;
    } else {
      tx = source.pixels.origin.x + x;
      ty = source.pixels.origin.y + y;
    }
    v.u = tx / tw;
    v.v = 1 - ty / th;
  };
  const float cx0 = cell.getMinX(), cx1 = cell.getMaxX(), cy0 = cell.getMinY(), cy1 = cell.getMaxY();
  // The cell's y runs down while the quad's runs up, so the cell's smallest y belongs to the top
  // corners.
  uv(cx0, cy0, q.tl);
  uv(cx0, cy1, q.bl);
  uv(cx1, cy0, q.tr);
  uv(cx1, cy1, q.br);
  return q;
}

void GlyphLabel::showPlaceholder(const std::string& missingName) {
  // This must come first: it drops any earlier box and also clears m_missingName and the content
  // size, which are set below.
  setGlyphs(GlyphSource{}, {}, Size());
  m_missingName = missingName.empty() ? "(no name)" : missingName;
  LabelTTF* name = LabelTTF::create(m_missingName, "", 12);
  // The box is 8 wider than the name but at least as wide as it is high: a name 50 wide gives 58,
  // if that exceeds the height.
  const float width = std::max(kPlaceholderHeight, name ? name->getContentSize().width + 8 : 0.0f);
  LayerColor* box = LayerColor::create(Color4B(255, 0, 255, 255), width, kPlaceholderHeight);
  if (!box) return;
  if (name) {
    name->setPosition(width / 2, kPlaceholderHeight / 2);
    box->addChild(name);
  }
  m_placeholder = box;
  addChild(box, -1);
  setContentSize(Size(width, kPlaceholderHeight));
}

}  // namespace kv
