#pragma once
// The TMX tile map as plain data: what the parser read from a map made with the Tiled editor,
// checked and ready for the map node to draw. Sizes and positions are in map pixels; the game
// divides by the content scale factor where it needs points.
//
// Conventions:
// - Tile coordinates are (column, row) with row 0 at the top; cells are stored row by row from
//   the top-left.
// - Object positions are converted to a bottom-left origin with y up (see TmxObject::y).
// - Every gid is stored with its flip bits cleared; the bits are kept beside it.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Base/Geometry.h"
#include "Tmx/TmxProperties.h"

namespace kv {

// Size limits. Columns × rows drives the game's walk grid and path-finder tables, and a
// compressed layer of a few kilobytes can claim millions of cells, so larger maps are refused.
constexpr int kTmxMaxSide = 1024;
constexpr int kTmxMaxCells = 1000000;
// All tile layers of one map together: 16 layers of the largest size.
constexpr int kTmxMaxTotalCells = 16 * kTmxMaxCells;
constexpr int kTmxMaxTileSize = 4096;

// The four flag bits Tiled keeps at the top of a gid, shifted down to the low nibble:
// raw gid = gid | flips << 28.
enum TmxFlip : uint8_t {
  kTmxFlipRotated120 = 1,  // hexagonal maps only
  kTmxFlipDiagonal = 2,
  kTmxFlipVertical = 4,
  kTmxFlipHorizontal = 8,
};
constexpr uint32_t kTmxFlipMask = 0xF0000000u;
constexpr uint32_t kTmxGidMask = 0x0FFFFFFFu;

struct TmxTileset {
  uint32_t firstGid = 0;
  std::string name;
  std::string source;       // resolved name of the external .tsx; empty when embedded
  int tileWidth = 0;
  int tileHeight = 0;
  int spacing = 0;
  int margin = 0;
  int tileCount = 0;        // 0 when the file does not say
  int columns = 0;          // 0 when the file does not say
  Vec2 tileOffset;          // pixels, as written (y down)
  std::string imageSource;  // resolved name of the tileset image (the texture-cache key); may be empty
  int imageWidth = 0;
  int imageHeight = 0;
  TmxProperties properties;
  std::map<uint32_t, TmxProperties> tileProperties;  // by tile id inside the tileset

  // Properties of the tile with this id inside the tileset, or nullptr.
  const TmxProperties* propertiesForTile(uint32_t localId) const;
};

struct TmxTileLayer {
  std::string name;
  std::string group;  // names of the enclosing group layers joined with '/', empty at top level
  int order = 0;      // position among all layers of the map, in file order
  int width = 0;
  int height = 0;
  float opacity = 1;  // multiplied by the enclosing groups'
  bool visible = true;  // false when it or an enclosing group is hidden
  Vec2 offset;        // pixels, as written (y down), enclosing groups' added
  TmxProperties properties;
  std::vector<uint32_t> gids;   // width × height, flip bits cleared, 0 = empty
  std::vector<uint8_t> flips;   // width × height, TmxFlip bits

  // 0 outside the layer.
  uint32_t gidAt(int column, int row) const;
  uint8_t flipsAt(int column, int row) const;
  // The gid as the file stored it, flip bits included.
  uint32_t rawGidAt(int column, int row) const { return gidAt(column, row) | uint32_t(flipsAt(column, row)) << 28; }
};

enum class TmxObjectShape { Rectangle, Ellipse, Point, Polygon, Polyline, Tile };

struct TmxObject {
  int id = 0;
  std::string name;
  std::string type;  // "type", or "class" as newer Tiled versions write it
  // Map pixels from the bottom-left corner of the map, y up. For every shape but tiles this is
  // the bottom-left corner of the object's box: y = map height − file y − height. A tile
  // object's file position is already its bottom-left corner, so y = map height − file y.
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;
  float rotation = 0;  // degrees clockwise, as written
  bool visible = true;
  TmxObjectShape shape = TmxObjectShape::Rectangle;
  uint32_t gid = 0;     // tile objects: flip bits cleared
  uint8_t flips = 0;    // TmxFlip bits of the tile object's gid
  std::vector<Vec2> points;  // polygon / polyline, relative to the file position, y up
  TmxProperties properties;

  // The object as one string dictionary: "x", "y", "width", "height" (as above), "name" and
  // "type" when set, then the custom properties, which replace attributes of the same name.
  TmxProperties dictionary() const;
};

struct TmxObjectGroup {
  std::string name;
  std::string group;
  int order = 0;
  float opacity = 1;
  bool visible = true;
  Vec2 offset;
  TmxProperties properties;
  std::vector<TmxObject> objects;  // file order
};

struct TmxImageLayer {
  std::string name;
  std::string group;
  int order = 0;
  float opacity = 1;
  bool visible = true;
  Vec2 offset;
  std::string imageSource;  // resolved name; empty when the file names none or a refused name
  TmxProperties properties;
};

struct TmxMap {
  std::string name;  // the name the map was loaded under
  int width = 0;     // columns
  int height = 0;    // rows
  int tileWidth = 0;
  int tileHeight = 0;
  TmxProperties properties;
  std::vector<TmxTileset> tilesets;  // file order
  std::vector<TmxTileLayer> layers;
  std::vector<TmxObjectGroup> objectGroups;
  std::vector<TmxImageLayer> imageLayers;

  float pixelWidth() const { return float(width) * float(tileWidth); }
  float pixelHeight() const { return float(height) * float(tileHeight); }

  // First of that name, or nullptr.
  const TmxTileLayer* layerNamed(std::string_view name) const;
  const TmxObjectGroup* objectGroupNamed(std::string_view name) const;
  const TmxImageLayer* imageLayerNamed(std::string_view name) const;

  // The tileset with the largest first gid ≤ gid (flip bits are ignored); nullptr for 0 or when
  // every tileset starts above it.
  const TmxTileset* tilesetForGid(uint32_t gid) const;
  // The tileset a layer draws from: the one holding its first non-empty cell (rows from the top),
  // or nullptr for an empty layer. A layer is drawn from one tileset image.
  const TmxTileset* tilesetForLayer(const TmxTileLayer& layer) const;
  // The tile's own properties, or nullptr when it has none.
  const TmxProperties* propertiesForGid(uint32_t gid) const;
};

}  // namespace kv
