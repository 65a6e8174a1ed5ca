/*
 * Turns each byte of a string into one quad cut from a grid image. initWithString resolves the
 * char map to a texture and a source rectangle and counts the whole cells in it; relayout then
 * maps bytes to cells and hands the quads to setGlyphs. A null m_texture is the failure flag: init
 * still succeeds, and relayout shows the placeholder. setString only repeats relayout, so the cell
 * counts stay those found at init.
 */
#include "Text/LabelAtlas.h"

#include <cmath>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Core/Director.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv {

namespace {
constexpr int kMaxItemSide = 4096;
}

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startChar) {
  auto* label = new LabelAtlas();
  if (!label->initWithString(text, charMapFile, itemWidth, itemHeight, startChar)) {
    label->release();
    return nullptr;
  }
  label->autorelease();
  return label;
}

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startChar) {
  if (!GlyphLabel::init()) return false;
  m_text = text;
  m_mapName = charMapFile;
  m_itemWidth = itemWidth;
  m_itemHeight = itemHeight;
  m_startChar = startChar;

  // The name as an image file first, else as a sprite frame.
  if (FileUtils::isSafeRelativeName(charMapFile) && FileUtils::getInstance()->isFileExist(charMapFile)) {
    // An existing file that fails to load does not fall back to the frame cache: m_texture stays
    // null and the label ends up as a placeholder.
    m_texture = TextureCache::getInstance()->addImage(charMapFile);
    if (m_texture)
      m_source = {m_texture.get(), Rect(0, 0, float(m_texture->getPixelsWide()), float(m_texture->getPixelsHigh())), false};
  } else if (SpriteFrame* frame = SpriteFrameCache::getInstance()->spriteFrameByName(charMapFile)) {
    m_texture = frame->getTexture();
    if (m_texture) m_source = {m_texture.get(), frame->getRectInPixels(), frame->isRotated()};
  }
  if (!m_texture) {
    logError("LabelAtlas: char map %s is neither an image nor a sprite frame", charMapFile.c_str());
  } else {
    const float scale = Director::getInstance()->getContentScaleFactor();
    // Cell sizes come in points and are rounded to whole pixels: 15 x 19 is 30 x 38 at scale 2 and
    // 23 x 29 at scale 1.5.
    const int cellW = static_cast<int>(std::lround(itemWidth * scale));
    const int cellH = static_cast<int>(std::lround(itemHeight * scale));
    const float pictureW = m_source.pixels.size.width, pictureH = m_source.pixels.size.height;
    // A cell that rounds to no pixels (a small content scale) fits no better than one too large.
    if (itemWidth <= 0 || itemHeight <= 0 || itemWidth > kMaxItemSide || itemHeight > kMaxItemSide || cellW < 1 ||
        cellH < 1 || cellW > pictureW || cellH > pictureH) {
      logError("LabelAtlas: cells of %d x %d do not fit the char map %s", itemWidth, itemHeight, charMapFile.c_str());
      m_texture.reset();
    } else {
      // Partial cells at the right and bottom edges do not count: a picture 100 pixels wide with
      // 30-pixel cells has 3 columns. The checks above make this at least 1, which relayout needs
      // because it divides by m_columns.
      m_columns = static_cast<int>(pictureW) / cellW;
      m_cells = m_columns * (static_cast<int>(pictureH) / cellH);
    }
  }
  relayout();
  return true;
}

void LabelAtlas::setString(const std::string& text) {
  if (text == m_text) return;
  m_text = text;
  relayout();
}

void LabelAtlas::relayout() {
  if (!m_texture) {
    // The name shown does not depend on the text, so a box already on display is left as it is.
    if (!isPlaceholder()) showPlaceholder(m_mapName);
    return;
  }
  const float scale = Director::getInstance()->getContentScaleFactor();
  const float cellW = std::lround(m_itemWidth * scale), cellH = std::lround(m_itemHeight * scale);
  std::vector<Quad> quads;
  quads.reserve(m_text.size());
  for (size_t i = 0; i < m_text.size(); ++i) {
    // The unsigned cast keeps bytes from 128 up positive where char is signed. With startChar '0',
    // the byte '7' gives index 7; in a grid of 4 columns that is column 3 of row 1.
    const int index = int(static_cast<unsigned char>(m_text[i])) - m_startChar;
    if (index < 0 || index >= m_cells) continue;  // no cell: a blank place
    const Rect cell(float(index % m_columns) * cellW, float(index / m_columns) * cellH, cellW, cellH);
    // The place follows the byte's position i, not the number of quads so far, so skipped bytes
    // keep their width.
    const Rect where(float(i) * m_itemWidth, 0, float(m_itemWidth), float(m_itemHeight));
    quads.push_back(makeGlyphQuad(m_source, cell, where));
  }
  setGlyphs(m_source, std::move(quads), Size(float(m_text.size()) * m_itemWidth, float(m_itemHeight)));
}

}  // namespace kv
