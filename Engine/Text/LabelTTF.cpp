/*
 * Shows text as a sprite whose texture is rasterized on demand. Changes to text, font, size or
 * dimensions run relayout, which measures at once and marks the texture dirty; alignment and
 * shadow changes only mark it. visit, or a direct call to updateTexture, then rasterizes the
 * stored layout and refreshes the shadow child from the same image. Layout and box sizes are in
 * pixels, while content size, dimensions and shadow values are in points.
 */
#include "Text/LabelTTF.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Sprites/Texture2D.h"
#include "Text/FontCache.h"
#include "Text/TextRaster.h"

namespace kv {

namespace {

constexpr float kMaxShadowBlur = 16;
constexpr float kMaxShadowOffset = 256;

float contentScale() { return Director::getInstance()->getContentScaleFactor(); }

// Zero is valid and leaves that axis to the text. The upper limit is compared in points, so
// updateTexture still has to cap the box in pixels.
bool validDimensions(const Size& d) {
  return std::isfinite(d.width) && std::isfinite(d.height) && d.width >= 0 && d.height >= 0 &&
         d.width <= Image::kMaxSide && d.height <= Image::kMaxSide;
}

// Rounds up so that a partial pixel gets a whole one; the small subtraction stops float error from
// adding another. A product of 30.0001 gives 30, while 30.5 gives 31.
int pixelsFor(float points) { return static_cast<int>(std::ceil(points * contentScale() - 1e-3f)); }

}  // namespace

LabelTTF* LabelTTF::create() { return createAutoreleased<LabelTTF>(); }

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize) {
  return create(text, fontName, fontSize, Size(), TextHAlignment::LEFT, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment) {
  return create(text, fontName, fontSize, dimensions, hAlignment, TextVAlignment::TOP);
}

LabelTTF* LabelTTF::create(const std::string& text, const std::string& fontName, float fontSize,
                           const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  auto* label = new LabelTTF();
  if (!label->initWithString(text, fontName, fontSize, dimensions, hAlignment, vAlignment)) {
    label->release();
    return nullptr;
  }
  label->autorelease();
  return label;
}

LabelTTF::LabelTTF() = default;
LabelTTF::~LabelTTF() = default;

bool LabelTTF::init() { return initWithString("", "", kDefaultFontSize); }

bool LabelTTF::initWithString(const std::string& text, const std::string& fontName, float fontSize,
                              const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
  // The qualified call matters: a plain init() would reach the override above, which calls this
  // method again.
  if (!Sprite::init()) return false;
  m_text = text;
  m_fontName = fontName;
  m_hAlignment = hAlignment;
  m_vAlignment = vAlignment;
  // The setters validate, and a refused value leaves the member as it was. They return early when
  // nothing changes, as with the default size and zero dimensions, so relayout is still called
  // explicitly afterwards.
  setFontSize(fontSize);
  setDimensions(dimensions);
  relayout();
  return true;
}

void LabelTTF::setString(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  relayout();
}

void LabelTTF::setFontName(const std::string& fontName) {
  if (fontName == m_fontName) return;
  m_fontName = fontName;
  relayout();
}

void LabelTTF::setFontSize(float fontSize) {
  if (!std::isfinite(fontSize) || fontSize <= 0) {
    logError("LabelTTF: font size %g refused; keeping %g", double(fontSize), double(m_fontSize));
    return;
  }
  if (fontSize == m_fontSize) return;
  m_fontSize = fontSize;
  relayout();
}

void LabelTTF::setDimensions(const Size& dimensions) {
  if (!validDimensions(dimensions)) {
    logError("LabelTTF: dimensions %g x %g refused", double(dimensions.width), double(dimensions.height));
    return;
  }
  if (dimensions.width == m_dimensions.width && dimensions.height == m_dimensions.height) return;
  m_dimensions = dimensions;
  relayout();
}

void LabelTTF::setHorizontalAlignment(TextHAlignment alignment) {
  if (alignment == m_hAlignment) return;
  m_hAlignment = alignment;
  // Alignment moves neither the line breaks nor the content size, so the stored layout stays valid
  // and only the pixels are redone.
  m_textureDirty = true;
}

void LabelTTF::setVerticalAlignment(TextVAlignment alignment) {
  if (alignment == m_vAlignment) return;
  m_vAlignment = alignment;
  m_textureDirty = true;
}

void LabelTTF::enableShadow(const Size& offset, float opacity, float blur) {
  // This has to come before the clamps, because std::clamp passes NaN through and rounding NaN
  // gives no usable value.
  if (!std::isfinite(offset.width) || !std::isfinite(offset.height) || !std::isfinite(opacity) || !std::isfinite(blur)) {
    logError("LabelTTF: shadow values refused (not finite)");
    return;
  }
  // Finite values out of range are clamped rather than refused: an opacity of 300 becomes 255.
  m_shadowEnabled = true;
  m_shadowOffset = Size(std::clamp(offset.width, -kMaxShadowOffset, kMaxShadowOffset),
                        std::clamp(offset.height, -kMaxShadowOffset, kMaxShadowOffset));
  m_shadowOpacity = static_cast<uint8_t>(std::lround(std::clamp(opacity, 0.0f, 255.0f)));
  m_shadowBlur = std::clamp(blur, 0.0f, kMaxShadowBlur);
  // The rasterized image is not kept, so the text must be drawn again to have something to blur.
  m_textureDirty = true;
}

void LabelTTF::disableShadow() {
  if (!m_shadowEnabled) return;
  m_shadowEnabled = false;
  // getShadowSprite hands the sprite out, so it may have been moved to another parent; it is
  // removed only while it is still a child here. The text texture holds no shadow and needs no
  // redraw.
  if (m_shadow && m_shadow->getParent() == this) removeChild(m_shadow.get(), true);
  m_shadow.reset();
}

void LabelTTF::relayout() {
  const FontHandle font = FontCache::getInstance()->getFont(m_fontName, fontPixelSize(m_fontSize));
  // True both when a substitute font is in use and when no font opened at all.
  m_fontMissing = font.missing || !font.font;
  // Rounding down keeps lines inside the box, which pixelsFor rounds up. The minimum of 1 matters
  // because 0 means no wrapping: 0.4 points at scale 1 would otherwise turn wrapping off.
  const int wrapWidth = m_dimensions.width > 0 ? std::max(1, static_cast<int>(m_dimensions.width * contentScale())) : 0;
  m_layout = layoutText(font.font, m_text, wrapWidth);
  // With no font at all (not even the default one) the text cannot be measured: a placeholder
  // box stands in for it so that something shows.
  const bool noFont = !font.font && !m_text.empty();
  const int textWidth = noFont ? pixelsFor(kNoFontBoxSize) : m_layout.width;
  const int textHeight = noFont ? pixelsFor(kNoFontBoxSize) : m_layout.height;
  // Each axis is decided separately. At scale 2, dimensions (100, 0) with text 38 pixels high give
  // a box of 200 x 38 pixels and a content size of 100 x 19 points.
  m_boxWidth = m_dimensions.width > 0 ? pixelsFor(m_dimensions.width) : textWidth;
  m_boxHeight = m_dimensions.height > 0 ? pixelsFor(m_dimensions.height) : textHeight;
  const float scale = contentScale();
  setContentSize(Size(m_dimensions.width > 0 ? m_dimensions.width : textWidth / scale,
                      m_dimensions.height > 0 ? m_dimensions.height : textHeight / scale));
  m_textureDirty = true;
}

void LabelTTF::updateTexture() {
  if (!m_textureDirty) return;
  // Cleared before the work, so text that yields no texture is not tried again on every draw, only
  // after the next change.
  m_textureDirty = false;
  const Size content = getContentSize();
  Image image;
  // Only the texture is capped. The content size keeps its full value and is passed to
  // setTextureRect beside the smaller rectangle.
  TextBox box{std::min(m_boxWidth, Image::kMaxSide), std::min(m_boxHeight, Image::kMaxSide), m_hAlignment,
              m_vAlignment, m_fontMissing};
  if (box.width != m_boxWidth || box.height != m_boxHeight) logWarning("LabelTTF: text larger than a texture; clipped");
  // Uses the same name and pixel size as relayout, so the glyphs drawn match the widths measured
  // there.
  TTF_Font* font = FontCache::getInstance()->getFont(m_fontName, fontPixelSize(m_fontSize)).font;
  RefPtr<Texture2D> texture;
  if (rasterizeText(font, m_layout, box, &image)) {
    texture = createAutoreleased<Texture2D>();
    if (!texture->initWithImage(image)) texture.reset();
  }
  const float scale = contentScale();
  setTexture(texture.get());
  setTextureRect(texture ? Rect(0, 0, box.width / scale, box.height / scale) : Rect(), false, content);
  updateShadow(image, texture.get());
}

void LabelTTF::updateShadow(const Image& text, Texture2D* textTexture) {
  if (!m_shadowEnabled || !textTexture) {
    // With no text texture the shadow is only hidden, ready for reuse; disableShadow is what drops
    // it.
    if (m_shadow && m_shadow->getParent() == this) m_shadow->setVisible(false);
    return;
  }
  // A blur under half a pixel rounds to 0, and the shadow then shares the text's own texture. Two
  // points at scale 2 give a radius of 4.
  const int radius = static_cast<int>(std::lround(m_shadowBlur * contentScale()));
  RefPtr<Texture2D> texture(textTexture);
  if (radius > 0) {
    Image blurred;
    texture = createAutoreleased<Texture2D>();
    // If blurring or the upload fails, the shadow falls back to the sharp text.
    if (!blurAlpha(text, radius, &blurred) || !texture->initWithImage(blurred)) texture = textTexture;
  }
  if (!m_shadow) m_shadow = Sprite::create();
  // Covers both a new sprite and one moved elsewhere, which is detached from its other parent
  // before it is added here.
  if (m_shadow->getParent() != this) {
    if (m_shadow->getParent()) m_shadow->removeFromParent();
    addChild(m_shadow.get(), INT_MIN);
  }
  const float scale = contentScale();
  m_shadow->setTexture(texture.get());
  m_shadow->setTextureRect(Rect(0, 0, texture->getPixelsWide() / scale, texture->getPixelsHigh() / scale));
  m_shadow->setColor(Color3B::black());
  m_shadow->setVisible(true);
  const Size& content = getContentSize();
  // Measured from the middle of the content: a label of 100 x 20 with offset (2, -2) puts the
  // shadow at (52, 8).
  m_shadow->setPosition(content.width / 2 + m_shadowOffset.width, content.height / 2 + m_shadowOffset.height);
  updateShadowOpacity();
}

// Runs on every visible visit, because the label's displayed opacity can change without passing
// through this class's setters. Without cascading, shadow opacity 200 under displayed opacity 128
// gives 200 * 128 / 255 = 100.
void LabelTTF::updateShadowOpacity() {
  if (!m_shadow || m_shadow->getParent() != this) return;
  // With cascading on, the child already takes the label's opacity into account.
  const unsigned opacity = isCascadeOpacityEnabled() ? m_shadowOpacity : m_shadowOpacity * getDisplayedOpacity() / 255u;
  if (m_shadow->getOpacity() != opacity) m_shadow->setOpacity(static_cast<uint8_t>(opacity));
}

// The updates come before Sprite::visit because they may replace the texture and add the shadow
// child. A hidden label skips them and stays dirty until it is shown.
void LabelTTF::visit(Renderer& renderer) {
  if (isVisible()) {
    updateTexture();
    updateShadowOpacity();
  }
  Sprite::visit(renderer);
}

}  // namespace kv
