/*
 * Draws one frame as a stretchable grid of up to nine quads. The setters only store values and
 * raise flags; the work is done in getQuads(), which rebuilds the geometry when m_dirty is set and
 * recolours the quads when m_colorDirty is set, so several changes between two draws cost one
 * rebuild. Creation by file or frame falls back to a placeholder picture instead of failing. Cap
 * insets are stored as given and resolved against the current frame at each rebuild.
 */
#include "Sprites/Scale9Sprite.h"

#include <cmath>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv {

namespace {

// Scales one channel by another, rounding down: 200 at 128 gives 25600 / 255 = 100.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

// The magenta box Sprite shows for missing art, as a frame.
SpriteFrame* placeholderFrame() {
  Sprite* placeholder = Sprite::createWithSpriteFrame(nullptr);
  return placeholder ? placeholder->getDisplayFrame() : nullptr;
}

// Splits `target` points into (start cap, middle, end cap); caps shrink in proportion when the
// target cannot hold both.
void splitAxis(float start, float end, float target, float out[3]) {
  const float caps = start + end;
  if (target >= caps) {
    out[0] = start, out[1] = target - caps, out[2] = end;
  } else {
    const float k = caps > 0 ? target / caps : 0;
    out[0] = start * k, out[1] = 0, out[2] = end * k;
  }
}

}  // namespace

Scale9Sprite* Scale9Sprite::create() { return createAutoreleased<Scale9Sprite>(); }

Scale9Sprite* Scale9Sprite::create(const std::string& file) { return create(file, Rect()); }

// The result of initWithFile is not checked: a file that does not load still gives a usable sprite
// with the placeholder.
Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
  Scale9Sprite* s = create();
  if (s) s->initWithFile(file, capInsets);
  return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame) { return createWithSpriteFrame(frame, Rect()); }

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  Scale9Sprite* s = create();
  if (s) s->initWithSpriteFrame(frame, capInsets);
  return s;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name) {
  return createWithSpriteFrameName(name, Rect());
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  Scale9Sprite* s = create();
  if (s) s->initWithSpriteFrameName(name, capInsets);
  return s;
}

Scale9Sprite::Scale9Sprite() = default;
Scale9Sprite::~Scale9Sprite() = default;

// The initWith… methods do not call this, so it has to run before them for the anchor and
// cascading to be set.
bool Scale9Sprite::init() {
  if (!Node::init()) return false;
  setAnchorPoint({0.5f, 0.5f});
  setCascadeColorEnabled(true);
  setCascadeOpacityEnabled(true);
  return true;
}

bool Scale9Sprite::initWithFile(const std::string& file, const Rect& capInsets) {
  m_capInsets = capInsets;
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) {
    logError("Scale9Sprite: image %s did not load; showing a placeholder", file.c_str());
    m_placeholder = true;
    setSpriteFrame(placeholderFrame());
  } else {
    const Size s = texture->getContentSize();
    setSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, s.width, s.height)));
  }
  // Calls the base version, since the override's checks and dirty flag are not needed here: the
  // size comes from the frame and setSpriteFrame has already marked the quads. If even the
  // placeholder could not be made, the size is zero.
  Node::setContentSize(m_frame ? m_frame->getRect().size : Size());
  return true;
}

bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
  m_capInsets = capInsets;
  if (!frame) {
    logError("Scale9Sprite: no frame; showing a placeholder");
    m_placeholder = true;
    frame = placeholderFrame();
  }
  setSpriteFrame(frame);
  Node::setContentSize(m_frame ? m_frame->getRect().size : Size());
  return true;
}

bool Scale9Sprite::initWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
  // Handled here rather than passed on as null, so that the log can give the frame's name.
  if (!frame) {
    logError("Scale9Sprite: missing frame %s; showing a placeholder", name.c_str());
    m_capInsets = capInsets;
    m_placeholder = true;
    setSpriteFrame(placeholderFrame());
    Node::setContentSize(m_frame ? m_frame->getRect().size : Size());
    return true;
  }
  return initWithSpriteFrame(frame, capInsets);
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    logError("Scale9Sprite::setSpriteFrame: no frame; the current picture stays");
    return;
  }
  m_frame = frame;
  // The blend follows the texture's alpha kind at each change of frame until setBlendFunc has
  // accepted a blend; from then on the caller's choice stays.
  if (!m_blendSetByUser) {
    const Texture2D* t = frame->getTexture();
    m_blend = (!t || t->hasPremultipliedAlpha()) ? BlendFunc::premultiplied() : BlendFunc::alphaNonPremultiplied();
  }
  // Colours are redone too, because the new texture may differ in premultiplied alpha. The content
  // size and cap insets are left as they are.
  m_dirty = m_colorDirty = true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
  m_capInsets = capInsets;
  m_dirty = true;
}

Rect Scale9Sprite::getCentreRect() const {
  const Size size = m_frame ? m_frame->getRect().size : Size();
  const Rect third(size.width / 3, size.height / 3, size.width / 3, size.height / 3);
  const Rect& c = m_capInsets;
  // Only a rectangle of four zeros means "not set". One with an origin but no size, such as (10,
  // 10, 0, 0) in a 30 x 30 frame, is used as given: left and top caps of 10, right and bottom caps
  // of 20.
  if (c.size.width == 0 && c.size.height == 0 && c.origin.x == 0 && c.origin.y == 0) return third;
  const bool finite = std::isfinite(c.origin.x) && std::isfinite(c.origin.y) && std::isfinite(c.size.width) &&
                      std::isfinite(c.size.height);
  // Insets that end exactly on the frame's edge are accepted; the far caps then have no size.
  if (!finite || c.origin.x < 0 || c.origin.y < 0 || c.size.width < 0 || c.size.height < 0 ||
      c.origin.x + c.size.width > size.width || c.origin.y + c.size.height > size.height) {
    logError("Scale9Sprite: cap insets (%g, %g, %g, %g) do not fit a %g x %g frame; using the centre third",
             c.origin.x, c.origin.y, c.size.width, c.size.height, size.width, size.height);
    return third;
  }
  return c;
}

Size Scale9Sprite::getOriginalSize() const { return m_frame ? m_frame->getOriginalSize() : Size(); }

void Scale9Sprite::setContentSize(const Size& size) {
  // Zero is allowed and simply leaves no cells to draw. A refused size keeps the old one.
  if (!std::isfinite(size.width) || !std::isfinite(size.height) || size.width < 0 || size.height < 0) {
    logError("Scale9Sprite: size %g x %g refused", size.width, size.height);
    return;
  }
  Node::setContentSize(size);
  m_dirty = true;
}

void Scale9Sprite::setBlendFunc(const BlendFunc& blend) {
  if (!BlendFactor::isValid(blend.src) || !BlendFactor::isValid(blend.dst)) {
    logError("Scale9Sprite::setBlendFunc: invalid factors 0x%x 0x%x; ignored", blend.src, blend.dst);
    return;
  }
  // No flag is raised, since the blend is read at draw time and is not stored in the quads.
  m_blend = blend;
  m_blendSetByUser = true;
}

void Scale9Sprite::rebuildQuads() const {
  m_quads.clear();
  m_dirty = false;
  // Fresh quads carry no node colour yet, so getQuads() must colour them after every rebuild.
  m_colorDirty = true;
  const Texture2D* texture = m_frame ? m_frame->getTexture() : nullptr;
  if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;

  const Rect frameRect = m_frame->getRect();
  const float fw = frameRect.size.width, fh = frameRect.size.height;
  const Rect centre = getCentreRect();
  // Source edges in frame points: x left to right; y top to bottom (sheet order).
  const float sx[4] = {0, centre.origin.x, centre.origin.x + centre.size.width, fw};
  const float sy[4] = {0, centre.origin.y, centre.origin.y + centre.size.height, fh};
  // Destination sizes: columns left to right, rows bottom to top (node space is y up).
  float cols[3], rows[3];
  const Size& content = getContentSize();
  splitAxis(sx[1], fw - sx[2], content.width, cols);
  // Rows run upwards, so the start cap is the frame's bottom strip and the end cap its top strip.
  splitAxis(fh - sy[2], sy[1], content.height, rows);

  const float scale = Director::getInstance()->getContentScaleFactor();
  const float tw = static_cast<float>(texture->getPixelsWide()), th = static_cast<float>(texture->getPixelsHigh());
  const bool rotated = m_frame->isRotated();
  // Texture coordinates of a point given in frame points (top-left origin).
  auto uv = [&](float fx, float fy, V3F_C4B_T2F& v) {
    // A rotated frame is stored turned 90° clockwise: frame (x, y) is stored at (h − y, x).
    const float px = rotated ? fh - fy : fx;
    // A 40 x 20 rotated frame takes up 20 x 40 in the sheet: its top-left corner is stored at (20,
    // 0) and its top-right corner at (20, 40).
    const float py = rotated ? fx : fy;
    // The frame's origin is in points and the texture size in pixels, hence the scale. v is
    // flipped because sheets count y from the top: pixel row 20 of 100 gives 0.8.
    v.u = (frameRect.origin.x + px) * scale / tw;
    v.v = 1 - (frameRect.origin.y + py) * scale / th;
  };

  float y0 = 0;
  for (int r = 0; r < 3; ++r) {
    // Node row r (from the bottom) shows frame row 2 − r (from the top).
    const float top = sy[2 - r], bottom = sy[3 - r];
    float x0 = 0;
    for (int c = 0; c < 3; ++c) {
      // A cell with room is drawn even when its source has no width or height: a centre of no
      // size stretches that line of texels (a cap of no size never gets room).
      if (cols[c] > 0 && rows[r] > 0) {
        Quad q;
        q.bl.x = q.tl.x = x0;
        q.br.x = q.tr.x = x0 + cols[c];
        q.bl.y = q.br.y = y0;
        q.tl.y = q.tr.y = y0 + rows[r];
        // The source edges are always those of the whole cell, so a cap that had to shrink is
        // squeezed, not cropped.
        uv(sx[c], top, q.tl);
        uv(sx[c], bottom, q.bl);
        uv(sx[c + 1], top, q.tr);
        uv(sx[c + 1], bottom, q.br);
        m_quads.push_back(q);
      }
      x0 += cols[c];
    }
    y0 += rows[r];
  }
}

const std::vector<Quad>& Scale9Sprite::getQuads() const {
  // Geometry has to come before colour, because the rebuild replaces the quads and raises
  // m_colorDirty.
  if (m_dirty) rebuildQuads();
  if (m_colorDirty) {
    const uint8_t opacity = getDisplayedOpacity();
    Color3B c = getDisplayedColor();
    const Texture2D* t = m_frame ? m_frame->getTexture() : nullptr;
    // For premultiplied textures the tint must be premultiplied as well: red 200 at opacity 128
    // becomes 100. This depends on the texture, not on m_blend, so a blend set by the caller does
    // not alter the vertex colours.
    if (!t || t->hasPremultipliedAlpha()) c = {mul(c.r, opacity), mul(c.g, opacity), mul(c.b, opacity)};
    const Color4B color(c, opacity);
    for (Quad& q : m_quads) q.tl.color = q.bl.color = q.tr.color = q.br.color = color;
    m_colorDirty = false;
  }
  return m_quads;
}

void Scale9Sprite::draw(Renderer& renderer) {
  const std::vector<Quad>& quads = getQuads();
  // Also guards the lines below: quads exist only when the frame and its texture do.
  if (quads.empty()) return;
  DrawQuads command;
  command.texture = m_frame->getTexture()->getName();
  command.blend = m_blend;
  command.quads = quads.data();
  command.quadCount = quads.size();
  renderer.drawQuads(command);
}

}  // namespace kv
