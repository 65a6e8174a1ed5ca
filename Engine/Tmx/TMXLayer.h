#pragma once
// One tile layer of a TMX map, as a node: a child of its TMXTiledMap that draws its cells as
// quads of the tileset images through the renderer.
//
// Space: the layer's content is the whole map, in points (pixels ÷ content scale factor), with
// (0, 0) at the map's bottom-left corner; the layer sits at the map's origin moved by its offset
// from the file. Tile coordinates are (column, row) with row 0 at the top.
//
// Drawing: the cells on screen (the layer culls to the current render target's visible area)
// become one batch per tileset, so a layer of one tileset is one draw call. A tile larger than the
// map's grid hangs up and to the right from its cell's bottom-left corner, moved by the tileset's
// tile offset, and the flip bits (horizontal, vertical, diagonal) turn the picture as the Tiled
// editor shows it (the diagonal flip stands a tile that is not square on its side). Colour and opacity are the node's displayed values; the file's layer opacity
// and visibility are the node's starting opacity and visibility.
//
// Missing art: a tileset whose image is missing or fails to load, and a tile past the end of its
// image, draw as visible placeholder tiles (a magenta checkerboard), logged once per layer and
// tileset; nothing crashes.
//
// The layer keeps its own cells and shares the map's tilesets, so it stays valid and drawable
// after it is removed from the map or the map is gone.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Base/Ref.h"
#include "Core/Node.h"
#include "Render/Renderer.h"
#include "Tmx/TmxMap.h"

namespace kv {

class Texture2D;

class TMXLayer : public Node {
 public:
  // `map` supplies the tilesets and the grid; its own layer list is not used. Nullptr (logged)
  // when the cells do not have the map's size.
  static TMXLayer* create(std::shared_ptr<const TmxMap> map, TmxTileLayer layer);

  TMXLayer();
  ~TMXLayer() override;
  using Node::init;
  bool init(std::shared_ptr<const TmxMap> map, TmxTileLayer layer);

  const std::string& getLayerName() const { return m_layer.name; }
  // (columns, rows).
  Size getLayerSize() const { return Size(float(m_layer.width), float(m_layer.height)); }
  // The map's grid size in pixels.
  Size getMapTileSize() const { return Size(float(m_map->tileWidth), float(m_map->tileHeight)); }
  const TmxProperties& getProperties() const { return m_layer.properties; }
  // The value, or nullptr when the layer has no such property.
  const std::string* propertyNamed(std::string_view name) const { return m_layer.properties.find(name); }

  // --- Cells ---
  // The cell's gid with its flip bits masked off; 0 for an empty cell and for a coordinate outside
  // the layer (fractions are dropped; NaN and infinities are outside).
  uint32_t tileGIDAt(const Vec2& tileCoordinate) const;
  // The cell's TmxFlip bits; 0 outside.
  uint8_t tileFlagsAt(const Vec2& tileCoordinate) const;
  // Sets a cell. `gid` may carry flip bits in its top four bits; 0 empties the cell. A coordinate
  // outside the layer or a gid no tileset holds is logged and changes nothing.
  void setTileGID(uint32_t gid, const Vec2& tileCoordinate);
  void removeTileAt(const Vec2& tileCoordinate) { setTileGID(0, tileCoordinate); }
  // Bottom-left corner of a cell in the layer's space (points).
  Vec2 positionAt(const Vec2& tileCoordinate) const;

  // --- Tileset ---
  // The tileset the layer draws from (the one of its first non-empty cell, rows from the top), or
  // nullptr for an empty layer. Its imageSource is the texture-cache key of the image.
  const TmxTileset* getTileSet() const;
  // That tileset's texture; nullptr when its image is missing (placeholders are drawn).
  Texture2D* getTexture() const;

  void draw(Renderer& renderer) override;

 private:
  struct TilesetArt {
    RefPtr<Texture2D> texture;  // nullptr: not needed yet, or missing
    bool tried = false;         // loading was attempted
    bool warnedPastImage = false;
    int columns = 0;            // tiles per image row, from the loaded image's size
    int rows = 0;
    std::vector<Quad> quads;    // this frame's tiles
  };

  bool cellIndex(const Vec2& tileCoordinate, size_t* index) const;
  int tilesetIndexFor(uint32_t gid) const;
  TilesetArt& artFor(int tilesetIndex);
  void addTile(int column, int row, uint32_t gid, uint8_t flips, int tilesetIndex, const Color4B& color, float toPoints);
  void addPlaceholder(float left, float bottom, float width, float height, bool dark);
  bool visibleCells(Renderer& renderer, float toPoints, int* firstColumn, int* lastColumn, int* firstRow,
                    int* lastRow) const;

  std::shared_ptr<const TmxMap> m_map;
  TmxTileLayer m_layer;
  std::vector<TilesetArt> m_art;        // by index in m_map->tilesets
  std::vector<Quad> m_placeholderQuads;  // this frame's placeholder tiles
  int m_margin = 0;                      // pixels a tile may reach past its cell
};

}  // namespace kv
