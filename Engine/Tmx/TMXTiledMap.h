#pragma once
// A TMX map as a node: each tile layer is a TMXLayer child (z = its place among the tile layers,
// in file order), so the game can reorder layers (reorderChild(layer, -1)), remove them
// (removeChild(layer, true)) and put its own nodes between them. Object groups, the map's
// properties and the tilesets' tile properties are kept for lookups.
//
// Size: getMapSize() is (columns, rows); getTileSize() the grid's tile size in pixels, as the file
// says; the content size is columns × tile width by rows × tile height, in points (pixels ÷ the
// content scale factor, which the game leaves at 1), with the anchor at (0, 0) until set.
//
// Failure: create() returns nullptr when the file is missing or the map is refused (the reader
// logs why). A missing tileset image is not a failure: its tiles draw as placeholders.
// Image layers are read but not drawn.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Base/Ref.h"
#include "Core/Node.h"
#include "Tmx/TMXLayer.h"
#include "Tmx/TMXObjectGroup.h"
#include "Tmx/TmxMap.h"

namespace kv {

class TMXTiledMap : public Node {
 public:
  // The file found through FileUtils ("map/stage1.tmx"); nullptr on failure.
  static TMXTiledMap* create(const std::string& tmxFile);
  // A map already read (tools, tests, maps from memory); nullptr when a layer does not fit it.
  static TMXTiledMap* createWithMap(TmxMap map);

  using Node::init;
  bool initWithTMXFile(const std::string& tmxFile);
  bool initWithMap(TmxMap map);

  // (columns, rows).
  Size getMapSize() const { return Size(float(m_map->width), float(m_map->height)); }
  // Pixels.
  Size getTileSize() const { return Size(float(m_map->tileWidth), float(m_map->tileHeight)); }

  const TmxProperties& getProperties() const { return m_map->properties; }
  // The map property's value (possibly empty), or nullptr when there is none.
  const std::string* propertyNamed(std::string_view name) const { return m_map->properties.find(name); }

  // The first tile layer of that name that is still a child of the map, or nullptr.
  TMXLayer* layerNamed(std::string_view name) const;
  // The group, or nullptr.
  TMXObjectGroup* objectGroupNamed(std::string_view name) const;
  const std::vector<RefPtr<TMXObjectGroup>>& getObjectGroups() const { return m_objectGroups; }

  // The tile's properties (flip bits in `gid` are ignored), or nullptr when it has none.
  const TmxProperties* propertiesForGID(uint32_t gid) const { return m_map->propertiesForGid(gid); }

  // The map as read: tilesets, object groups, image layers. Its layer list is empty: the cells
  // live in the TMXLayer children.
  const TmxMap& getMapInfo() const { return *m_map; }

 private:
  std::shared_ptr<const TmxMap> m_map = std::make_shared<const TmxMap>();
  std::vector<RefPtr<TMXObjectGroup>> m_objectGroups;
};

}  // namespace kv
