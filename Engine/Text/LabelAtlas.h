#pragma once
// A char-map label: each byte of the text picks a cell of a grid image ("font_number.png" with
// cells 15 × 19 points starting at '0'). Cells are read left to right, then top to bottom;
// cell index = byte − startChar.
//
// The map name resolves as an image file, else as a sprite frame of the frame cache (cells are
// then read inside the frame's rectangle, rotated frames included). Content size = bytes ×
// itemWidth by itemHeight. A byte with no cell (below startChar or past the last cell) leaves
// its place blank. A map that cannot be found, or whose cells do not fit it, is logged and
// shows a magenta box with the name.

#include <string>

#include "Text/GlyphLabel.h"

namespace kv {

class LabelAtlas : public GlyphLabel {
 public:
  // Never nullptr for a bad map: the label shows the placeholder.
  static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth,
                            int itemHeight, int startChar);

  bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                      int startChar);

  void setString(const std::string& text);
  const std::string& getString() const { return m_text; }

 private:
  void relayout();

  std::string m_text;
  std::string m_mapName;
  GlyphSource m_source;
  RefPtr<Texture2D> m_texture;
  int m_itemWidth = 0, m_itemHeight = 0;  // points
  int m_columns = 0, m_cells = 0;
  int m_startChar = 0;
};

}  // namespace kv
