#pragma once
// A TrueType text label: a sprite whose texture is the text, drawn with SDL_ttf.
//
// Size: with zero dimensions the content size is the text's own size (measured with the real
// font metrics, also headless); dimensions (w, 0) wrap at w and take the text's height; (w, h) is
// a fixed box, the text aligned inside it and clipped to it. Line breaking: see TextLayout.h.
// Sizes are in points; the font opens at fontSize × the content scale factor pixels.
//
// The layout (lines, content size) is updated at once by every setter; the texture is made when
// the label is next drawn, or by updateTexture(). The text is drawn white and tinted by the
// label's colour, so setColor costs nothing.
//
// Shadow: enableShadow(offset, opacity, blur) draws a black copy of the text behind it, `offset`
// points away (y up), at opacity 0–255 (scaled by the label's displayed opacity), softened by a
// box blur of `blur` points. It is a child sprite below every other child; it does not change
// the content size.
//
// Fonts: see FontCache.h. "" uses the default font. A font that cannot be used is logged and the
// text is shown in the default font inside a magenta frame (isFontMissing()); when not even the
// default font opens, a magenta frame of kNoFontBoxSize (or of the dimensions) stands in for the
// text. Invalid sizes and dimensions (not finite, negative) are logged and ignored.

#include <string>
#include <vector>

#include "Sprites/Sprite.h"
#include "Text/TextLayout.h"

namespace kv {

class Image;

class LabelTTF : public Sprite {
 public:
  static constexpr float kDefaultFontSize = 12;
  // Side of the box shown when no font at all can be opened.
  static constexpr float kNoFontBoxSize = 32;

  static LabelTTF* create();
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize);
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                          const Size& dimensions, TextHAlignment hAlignment);
  static LabelTTF* create(const std::string& text, const std::string& fontName, float fontSize,
                          const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment);

  LabelTTF();
  ~LabelTTF() override;
  bool init() override;
  bool initWithString(const std::string& text, const std::string& fontName, float fontSize,
                      const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                      TextVAlignment vAlignment = TextVAlignment::TOP);

  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }
  void setFontName(const std::string& fontName);
  const std::string& getFontName() const { return m_fontName; }
  void setFontSize(float fontSize);
  float getFontSize() const { return m_fontSize; }
  void setDimensions(const Size& dimensions);
  const Size& getDimensions() const { return m_dimensions; }
  void setHorizontalAlignment(TextHAlignment alignment);
  TextHAlignment getHorizontalAlignment() const { return m_hAlignment; }
  void setVerticalAlignment(TextVAlignment alignment);
  TextVAlignment getVerticalAlignment() const { return m_vAlignment; }

  void enableShadow(const Size& offset, float opacity, float blur);
  void disableShadow();
  bool isShadowEnabled() const { return m_shadowEnabled; }
  // The shadow sprite (nullptr when disabled or before the first updateTexture with a shadow).
  Sprite* getShadowSprite() const { return m_shadow.get(); }

  // The lines as broken for the current text, font, size and width.
  const std::vector<std::string>& getLines() const { return m_layout.lines; }
  bool isFontMissing() const { return m_fontMissing; }

  // Makes the texture for the current layout now (drawing does it when needed).
  void updateTexture();

  void visit(Renderer& renderer) override;

 private:
  void relayout();
  void updateShadow(const Image& text, Texture2D* textTexture);
  void updateShadowOpacity();

  std::string m_text;
  std::string m_fontName;
  float m_fontSize = kDefaultFontSize;
  Size m_dimensions;
  TextHAlignment m_hAlignment = TextHAlignment::LEFT;
  TextVAlignment m_vAlignment = TextVAlignment::TOP;

  bool m_shadowEnabled = false;
  Size m_shadowOffset;
  uint8_t m_shadowOpacity = 0;
  float m_shadowBlur = 0;
  RefPtr<Sprite> m_shadow;

  TextLayout m_layout;
  int m_boxWidth = 0, m_boxHeight = 0;  // texture pixels
  bool m_fontMissing = false;
  bool m_textureDirty = true;
};

}  // namespace kv
