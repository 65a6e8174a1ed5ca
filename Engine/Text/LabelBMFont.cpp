/*
 * Turns a UTF-8 string into quads cut from a bitmap font's page image. initWithString loads the
 * font metrics and the page once and keeps both; after that each changed string goes through
 * relayout, which moves a pen in font pixels and hands quads and content size to the base class in
 * points. Without metrics or page, relayout takes the placeholder path instead.
 */
#include "Text/LabelBMFont.h"

#include <algorithm>

#include "Base/Log.h"
#include "Base/Utf8.h"
#include "Core/Director.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "Text/BMFontCache.h"
#include "Text/BMFontConfiguration.h"

namespace kv {

LabelBMFont* LabelBMFont::create() { return createAutoreleased<LabelBMFont>(); }

LabelBMFont* LabelBMFont::create(const std::string& text, const std::string& fntFile) {
  auto* label = new LabelBMFont();
  if (!label->initWithString(text, fntFile)) {
    label->release();
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool LabelBMFont::init() { return GlyphLabel::init(); }

bool LabelBMFont::initWithString(const std::string& text, const std::string& fntFile) {
  if (!GlyphLabel::init()) return false;
  m_text = text;
  m_fntFile = fntFile;
  m_config = BMFontCache::getInstance()->configurationFor(fntFile);
  if (m_config) {
    m_page = TextureCache::getInstance()->addImage(m_config->getAtlasName());
    if (!m_page) logError("LabelBMFont: page image %s of %s did not load", m_config->getAtlasName().c_str(), fntFile.c_str());
    else if ((m_config->getPageWidth() > 0 && m_config->getPageWidth() != m_page->getPixelsWide()) ||
             (m_config->getPageHeight() > 0 && m_config->getPageHeight() != m_page->getPixelsHigh())) {
      // A size mismatch only warns, since relayout builds its source rectangle from the loaded
      // image's real size.
      logWarning("LabelBMFont: page image of %s is %dx%d, the font declares %dx%d", fntFile.c_str(),
                 m_page->getPixelsWide(), m_page->getPixelsHigh(), m_config->getPageWidth(), m_config->getPageHeight());
    }
  }
  relayout();
  return true;
}

void LabelBMFont::setString(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  relayout();
}

void LabelBMFont::relayout() {
  if (!m_config || !m_page) {
    // Once the box is up it is left alone, so later text changes do not rebuild it.
    if (!isPlaceholder()) showPlaceholder(m_config ? m_config->getAtlasName() : m_fntFile);
    return;
  }
  const float scale = Director::getInstance()->getContentScaleFactor();
  const int lineHeight = m_config->getLineHeight();
  const GlyphSource source{m_page.get(), Rect(0, 0, float(m_page->getPixelsWide()), float(m_page->getPixelsHigh())), false};

  int lines = 1;
  for (char c : m_text) lines += c == '\n';
  if (m_text.empty()) lines = 0;
  const float height = float(lines) * lineHeight;

  std::vector<Quad> quads;
  long penX = 0, widest = 0;
  int line = 0;
  uint32_t previous = 0;
  for (size_t pos = 0; pos < m_text.size();) {
    const uint32_t code = utf8Decode(m_text, pos);
    if (code == '\n') {
      penX = 0, previous = 0, ++line;
      continue;
    }
    const BMFontDef* def = m_config->getCharacterDefinition(code);
    // Skipping before `previous` is updated means the characters on either side of an undefined
    // one are kerned as neighbours.
    if (!def) continue;
    penX += m_config->getKerning(previous, code);
    previous = code;
    const float lineTop = height - float(line) * lineHeight;
    if (def->rect.size.width > 0 && def->rect.size.height > 0) {
      // Font offsets run down from the line top while node space runs up: lineTop 40, yOffset 3
      // and glyph height 12 put the bottom edge at 25.
      const Rect where((penX + def->xOffset) / scale, (lineTop - def->yOffset - def->rect.size.height) / scale,
                       def->rect.size.width / scale, def->rect.size.height / scale);
      quads.push_back(makeGlyphQuad(source, def->rect, where));
    }
    // With penX 30, xAdvance 8, xOffset 1 and width 10, the line reaches 41 although the pen only
    // moves to 38.
    widest = std::max({widest, penX + def->xAdvance, penX + def->xOffset + long(def->rect.size.width)});
    penX += def->xAdvance;
  }
  setGlyphs(source, std::move(quads), Size(widest / scale, height / scale));
}

}  // namespace kv
