/*
 * Turns a texture, a rectangle of one or a sprite frame into one quad and submits it to the
 * renderer. Setting a picture ends in setTextureRect(), which stores the rectangle, derives its
 * offset inside the content and marks the cached quad stale. getQuad() then recomputes just the
 * stale parts (positions, texture coordinates, colour) when draw() asks for them. Batching is
 * decided at draw time: setBatchNode() hands a candidate batch down through sprite children,
 * getBatchNode() checks that it is still an ancestor, and a matching texture makes the batch's
 * blend function apply.
 */
#include "Sprites/Sprite.h"

#include <utility>
#include <vector>

#include "Assets/Image.h"
#include "Base/Log.h"
#include "Core/Director.h"
#include "Sprites/GLProgram.h"
#include "Sprites/PlaceholderArt.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv {

namespace {

static_assert(Sprite::kPlaceholderSize == kPlaceholderBoxSide,
              "the sprite's placeholder is the box");

Rect wholeTextureRect(const Texture2D* texture) {
  const Size s = texture->getContentSize();
  return {0, 0, s.width, s.height};
}

// Scales one channel by another as fractions of 255, rounding down: 200 at opacity 128 gives 25600
// / 255 = 100. The product is computed as int, so it does not overflow.
uint8_t mul(uint8_t a, uint8_t b) { return static_cast<uint8_t>(a * b / 255); }

}  // namespace

// --- Creation ---

Sprite* Sprite::create() { return createAutoreleased<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  Sprite* s = createAutoreleased<Sprite>();
  return s && s->initWithFile(file) ? s : nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
  Sprite* s = createAutoreleased<Sprite>();
  return s && s->initWithFile(file, rect) ? s : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
  Sprite* s = createAutoreleased<Sprite>();
  return s && s->initWithTexture(texture) ? s : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
  Sprite* s = createAutoreleased<Sprite>();
  return s && s->initWithTexture(texture, rect) ? s : nullptr;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
  Sprite* s = createAutoreleased<Sprite>();
  return s && s->initWithSpriteFrame(frame) ? s : nullptr;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
  Sprite* s = createAutoreleased<Sprite>();
  return s && s->initWithSpriteFrameName(name) ? s : nullptr;
}

Sprite::Sprite() = default;
Sprite::~Sprite() = default;

bool Sprite::init() {
  setAnchorPoint({0.5f, 0.5f});
  applyDefaultBlend();
  return true;
}

bool Sprite::initWithFile(const std::string& file) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) {
    logError("Sprite: image %s did not load", file.c_str());
    return false;
  }
  return initWithTexture(texture);
}

bool Sprite::initWithFile(const std::string& file, const Rect& rect) {
  Texture2D* texture = TextureCache::getInstance()->addImage(file);
  if (!texture) {
    logError("Sprite: image %s did not load", file.c_str());
    return false;
  }
  return initWithTexture(texture, rect);
}

bool Sprite::initWithTexture(Texture2D* texture) {
  if (!texture) {
    logError("Sprite: no texture");
    return false;
  }
  return initWithTexture(texture, wholeTextureRect(texture), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) { return initWithTexture(texture, rect, false); }

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
  if (!texture) {
    logError("Sprite: no texture");
    return false;
  }
  m_texture = texture;
  // Drop the old frame and its trim offset before setTextureRect(), which builds the new offset
  // position from m_unflippedOffsetFromCenter.
  m_frame.reset();
  m_unflippedOffsetFromCenter = Vec2();
  applyDefaultBlend();
  setTextureRect(rect, rotated, rect.size);
  return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
  if (!frame) {
    makePlaceholder("");
    return true;
  }
  // With the texture already in place, setDisplayFrame() finds no texture change and skips its own
  // blend and batch handling.
  m_texture = frame->getTexture();
  applyDefaultBlend();
  setDisplayFrame(frame);
  return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
  SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (!frame) {
    makePlaceholder(name);
    return true;
  }
  return initWithSpriteFrame(frame);
}

void Sprite::makePlaceholder(const std::string& missingName) {
  m_placeholder = true;
  m_missingName = missingName.empty() ? "(no frame)" : missingName;
  logError("Sprite: missing frame %s; showing a placeholder", m_missingName.c_str());
  Texture2D* texture = placeholderTexture(missingName);
  if (!texture) return;  // nothing to show, but still a valid empty sprite
  m_texture = texture;
  applyDefaultBlend();
  // The box fills the content; a name wider than the box spills over both sides of it.
  const float width = static_cast<float>(texture->getPixelsWide());
  // With no trim offset, an 80-wide texture in the 32-wide content gets x offset (32 - 80) / 2 =
  // -24, so 24 points stick out on each side.
  setTextureRect({0, 0, width, kPlaceholderSize}, false, {kPlaceholderSize, kPlaceholderSize});
}

void Sprite::applyDefaultBlend() {
  // A blend function chosen through setBlendFunc() survives later texture and frame changes.
  // Having no texture counts as premultiplied.
  if (m_blendSetByUser) return;
  m_blend = (!m_texture || m_texture->hasPremultipliedAlpha()) ? BlendFunc::premultiplied()
                                                               : BlendFunc::alphaNonPremultiplied();
}

// --- Texture and rectangle ---

void Sprite::setTexture(Texture2D* texture) {
  if (texture == m_texture.get()) return;
  const bool hadTexture = m_texture != nullptr;
  m_texture = texture;
  m_frame.reset();
  applyDefaultBlend();
  if (texture && !hadTexture) {
    setTextureRect(wholeTextureRect(texture));
  } else {
    // The rectangle stays, but its texture coordinates are fractions of the texture's pixel size,
    // which may have changed.
    m_texCoordsDirty = true;
  }
  // The new texture may differ in premultiplied alpha, which decides whether the vertex colour is
  // scaled by the opacity.
  m_colorDirty = true;
  if (getBatchNode() && !isBatched()) logError("Sprite: texture differs from its batch's; drawn unbatched");
}

Texture2D* Sprite::getTexture() const { return m_texture.get(); }

void Sprite::setTextureRect(const Rect& rect) { setTextureRect(rect, false, rect.size); }

// rect.size is the upright size of the frame even when rotated is true; updateQuadTexCoords()
// swaps the sides for the lookup.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
  m_rect = rect;
  m_rectRotated = rotated;
  setContentSize(untrimmedSize);
  // Flipping mirrors the trim offset, then the distance between centres is turned into a
  // bottom-left position. With content 100 wide, a rectangle 60 wide and offset 4, x is 4 + 20 =
  // 24; flipped it is -4 + 20 = 16, the former right margin.
  Vec2 offset = m_unflippedOffsetFromCenter;
  if (m_flipX) offset.x = -offset.x;
  if (m_flipY) offset.y = -offset.y;
  m_offsetPosition = {offset.x + (untrimmedSize.width - rect.size.width) / 2,
                      offset.y + (untrimmedSize.height - rect.size.height) / 2};
  m_positionsDirty = m_texCoordsDirty = m_colorDirty = true;
}

// --- Frames ---

void Sprite::setDisplayFrame(SpriteFrame* frame) {
  if (!frame) {
    logError("Sprite::setDisplayFrame: no frame; the current picture stays");
    return;
  }
  // Holds the frame for the whole update, whatever the calls below release, and is then moved into
  // m_frame.
  RefPtr<SpriteFrame> keep(frame);
  m_unflippedOffsetFromCenter = frame->getOffset();
  if (frame->getTexture() != m_texture.get()) {
    m_texture = frame->getTexture();
    applyDefaultBlend();
    if (getBatchNode() && !isBatched()) logError("Sprite: frame texture differs from its batch's; drawn unbatched");
  }
  m_placeholder = false;
  m_missingName.clear();
  setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
  m_frame = std::move(keep);
}

SpriteFrame* Sprite::getDisplayFrame() const {
  // A sprite set up from a texture has no frame, so one describing the current rectangle is built
  // here and cached until the texture or frame is set anew.
  if (!m_frame && m_texture) {
    m_frame = SpriteFrame::createWithTexture(m_texture.get(), m_rect, m_rectRotated,
                                             m_unflippedOffsetFromCenter, getContentSize());
  }
  return m_frame.get();
}

// Different frame objects match when they show the same texture region with the same rotation;
// offset and original size are not compared.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
  if (!frame) return false;
  if (frame == m_frame.get()) return true;
  const Rect& r = frame->getRect();
  return frame->getTexture() == m_texture.get() && r.origin == m_rect.origin && r.size == m_rect.size &&
         frame->isRotated() == m_rectRotated;
}

// --- Look ---

void Sprite::setFlipX(bool flipped) {
  if (m_flipX == flipped) return;
  m_flipX = flipped;
  // Rerun with the same rectangle to mirror the trim offset and mark the texture coordinates
  // stale; the content size stays.
  setTextureRect(m_rect, m_rectRotated, getContentSize());
}

void Sprite::setFlipY(bool flipped) {
  if (m_flipY == flipped) return;
  m_flipY = flipped;
  setTextureRect(m_rect, m_rectRotated, getContentSize());
}

// Applies to drawing outside a batch; while batched, draw() takes the batch's blend function
// instead.
void Sprite::setBlendFunc(const BlendFunc& blend) {
  if (!BlendFactor::isValid(blend.src) || !BlendFactor::isValid(blend.dst)) {
    logError("Sprite::setBlendFunc: invalid factors 0x%x 0x%x; ignored", blend.src, blend.dst);
    return;
  }
  m_blend = blend;
  m_blendSetByUser = true;
}

void Sprite::setShaderProgram(GLProgram* program) { m_program = program; }

GLProgram* Sprite::getShaderProgram() const {
  return m_program ? m_program.get() : ShaderCache::getInstance()->programForKey(kShaderPositionTextureColor);
}

// --- Batching ---

SpriteBatchNode* Sprite::getBatchNode() const {
  if (!m_batchNode) return nullptr;
  // Equal to an ancestor means alive; only sprites may stand between a batched sprite and its batch.
  for (const Node* p = getParent(); p;) {
    // m_batchNode is only compared in this walk, never dereferenced. In the chain batch, sprite,
    // plain node, sprite, the last sprite gets nullptr.
    if (p == m_batchNode) return m_batchNode;
    const auto* sprite = dynamic_cast<const Sprite*>(p);
    if (!sprite) return nullptr;
    p = sprite->getParent();
  }
  return nullptr;
}

bool Sprite::isBatched() const {
  SpriteBatchNode* batch = getBatchNode();
  return batch && batch->getTexture() == m_texture.get();
}

// Reaches descendants through unbroken chains of sprites, the same chains getBatchNode() accepts.
// Passing nullptr detaches them all.
void Sprite::setBatchNode(SpriteBatchNode* batch) {
  m_batchNode = batch;
  for (Node* child : getChildren()) {
    if (auto* sprite = dynamic_cast<Sprite*>(child)) sprite->setBatchNode(batch);
  }
}

void Sprite::addChild(Node* child, int zOrder, int tag) {
  const bool wasParentless = child && !child->getParent();
  Node::addChild(child, zOrder, tag);
  SpriteBatchNode* batch = getBatchNode();
  // A null child makes wasParentless false, so child is not dereferenced here. Without a batch
  // nothing is passed on now; setBatchNode() reaches the child if this sprite joins one later.
  if (!wasParentless || child->getParent() != this || !batch) return;
  if (auto* sprite = dynamic_cast<Sprite*>(child)) {
    sprite->setBatchNode(batch);
    if (!sprite->isBatched()) logError("Sprite: child texture differs from the batch's; drawn unbatched");
  }
}

void Sprite::removeChild(Node* child, bool cleanup) {
  auto* sprite = dynamic_cast<Sprite*>(child);
  const bool mine = sprite && sprite->getParent() == this;
  Node::removeChild(child, cleanup);
  if (mine && sprite->getParent() != this) sprite->setBatchNode(nullptr);
}

// --- Drawing ---

void Sprite::onDisplayedColorChanged() { m_colorDirty = true; }

void Sprite::updateQuadPositions() const {
  const float x1 = m_offsetPosition.x, y1 = m_offsetPosition.y;
  const float x2 = x1 + m_rect.size.width, y2 = y1 + m_rect.size.height;
  m_quad.tl.x = x1, m_quad.tl.y = y2;
  m_quad.bl.x = x1, m_quad.bl.y = y1;
  m_quad.tr.x = x2, m_quad.tr.y = y2;
  m_quad.br.x = x2, m_quad.br.y = y1;
  m_positionsDirty = false;
}

void Sprite::updateQuadTexCoords() const {
  // Cleared before the early return, so with no usable texture the old coordinates stay until a
  // setter marks them stale again.
  m_texCoordsDirty = false;
  if (!m_texture || m_texture->getPixelsWide() <= 0 || m_texture->getPixelsHigh() <= 0) return;
  const float scale = Director::getInstance()->getContentScaleFactor();
  const float w = static_cast<float>(m_texture->getPixelsWide());
  const float h = static_cast<float>(m_texture->getPixelsHigh());
  const float rx = m_rect.origin.x * scale, ry = m_rect.origin.y * scale;
  const float rw = m_rect.size.width * scale, rh = m_rect.size.height * scale;
  // Texture v runs bottom-up while sheet rectangles are top-down: v = 1 − y ÷ height.
  if (!m_rectRotated) {
    // A 256 x 128 texture at scale 1 with rectangle origin (64, 32) and size 32 x 16 gives u from
    // 0.25 to 0.375 and v from 0.75 down to 0.625.
    float left = rx / w, right = (rx + rw) / w;
    float top = 1 - ry / h, bottom = 1 - (ry + rh) / h;
    if (m_flipX) std::swap(left, right);
    if (m_flipY) std::swap(top, bottom);
    m_quad.tl.u = left, m_quad.tl.v = top;
    m_quad.bl.u = left, m_quad.bl.v = bottom;
    m_quad.tr.u = right, m_quad.tr.v = top;
    m_quad.br.u = right, m_quad.br.v = bottom;
  } else {
    // Stored turned 90° clockwise: the frame's left column is the stored region's top row.
    float left = rx / w, right = (rx + rh) / w;
    // The stored region is rh wide and rw high. The same example, rotated, gives u from 0.25 to
    // (64 + 16) / 256 = 0.3125 and v from 0.75 down to 1 - 64 / 128 = 0.5.
    float top = 1 - ry / h, bottom = 1 - (ry + rw) / h;
    // The frame's horizontal axis runs along v in the stored region, so flipX swaps the v values
    // and flipY the u values.
    if (m_flipX) std::swap(top, bottom);
    if (m_flipY) std::swap(left, right);
    m_quad.bl.u = left, m_quad.bl.v = top;
    m_quad.br.u = left, m_quad.br.v = bottom;
    m_quad.tl.u = right, m_quad.tl.v = top;
    m_quad.tr.u = right, m_quad.tr.v = bottom;
  }
}

void Sprite::updateQuadColor() const {
  const uint8_t opacity = getDisplayedOpacity();
  Color3B c = getDisplayedColor();
  // For premultiplied textures, opacity 128 turns (255, 200, 0) into (128, 100, 0); otherwise the
  // colour is left unscaled.
  if (!m_texture || m_texture->hasPremultipliedAlpha()) c = {mul(c.r, opacity), mul(c.g, opacity), mul(c.b, opacity)};
  const Color4B color(c, opacity);
  m_quad.tl.color = m_quad.bl.color = m_quad.tr.color = m_quad.br.color = color;
  m_colorDirty = false;
}

const Quad& Sprite::getQuad() const {
  if (m_positionsDirty) updateQuadPositions();
  if (m_texCoordsDirty) updateQuadTexCoords();
  if (m_colorDirty) updateQuadColor();
  return m_quad;
}

void Sprite::draw(Renderer& renderer) {
  if (!m_texture) return;
  DrawQuads command;
  command.quads = &getQuad();
  command.quadCount = 1;
  GLProgram* program = m_program.get();
  // Same test as isBatched(), done inline so that the parent chain is walked once.
  SpriteBatchNode* batch = m_batchNode ? getBatchNode() : nullptr;
  if (batch && batch->getTexture() == m_texture.get()) {
    command.blend = batch->getBlendFunc();
    // The sprite's own program wins over the batch's.
    if (!program) program = batch->getShaderProgram();
  } else {
    command.blend = m_blend;
  }
  command.texture = m_texture->getName();
  if (program) {
    command.program = program->getProgram();
    command.uniforms = program->getUniforms();
    command.uniformCount = program->getUniformCount();
  }
  renderer.drawQuads(command);
}

}  // namespace kv
