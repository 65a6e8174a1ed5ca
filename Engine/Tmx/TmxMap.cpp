/*
 * Answers lookups on a map that has been read: cells by position, layers by name, tilesets and
 * tile properties by gid. Gid lookups go through tilesetForGid, which clears the flip bits, picks
 * a tileset and leaves the rest to that tileset's own table of local ids. The pointers returned
 * point into the map, so they last only as long as its lists stay unchanged.
 */
#include "Tmx/TmxMap.h"

#include "Base/NumberText.h"

namespace kv {
namespace {

template <typename T>
const T* findNamed(const std::vector<T>& items, std::string_view name) {
  for (const T& item : items) {
    if (item.name == name) return &item;
  }
  return nullptr;
}

}  // namespace

const TmxProperties* TmxTileset::propertiesForTile(uint32_t localId) const {
  auto it = tileProperties.find(localId);
  return it == tileProperties.end() ? nullptr : &it->second;
}

uint32_t TmxTileLayer::gidAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  // Row by row: in a layer 10 wide, column 3 of row 2 is index 23.
  return gids[size_t(row) * size_t(width) + size_t(column)];
}

uint8_t TmxTileLayer::flipsAt(int column, int row) const {
  if (column < 0 || row < 0 || column >= width || row >= height) return 0;
  return flips[size_t(row) * size_t(width) + size_t(column)];
}

TmxProperties TmxObject::dictionary() const {
  TmxProperties d;
  if (!name.empty()) d.set("name", name);
  if (!type.empty()) d.set("type", type);
  d.set("x", numberText(x), "float");
  d.set("y", numberText(y), "float");
  d.set("width", numberText(width), "float");
  d.set("height", numberText(height), "float");
  // Set last so that custom properties win over the attributes above.
  for (const TmxProperty& p : properties.all()) d.set(p.name, p.value, p.type);
  return d;
}

const TmxTileLayer* TmxMap::layerNamed(std::string_view name) const { return findNamed(layers, name); }
const TmxObjectGroup* TmxMap::objectGroupNamed(std::string_view name) const { return findNamed(objectGroups, name); }
const TmxImageLayer* TmxMap::imageLayerNamed(std::string_view name) const { return findNamed(imageLayers, name); }

const TmxTileset* TmxMap::tilesetForGid(uint32_t gid) const {
  gid &= kTmxGidMask;
  if (gid == 0) return nullptr;
  const TmxTileset* best = nullptr;
  for (const TmxTileset& t : tilesets) {
    // Works for tilesets in any order. With first gids 1 and 101, gid 150 picks 101.
    if (t.firstGid <= gid && (!best || t.firstGid > best->firstGid)) best = &t;
  }
  return best;
}

const TmxTileset* TmxMap::tilesetForLayer(const TmxTileLayer& layer) const {
  for (uint32_t gid : layer.gids) {
    if (gid != 0) return tilesetForGid(gid);
  }
  return nullptr;
}

const TmxProperties* TmxMap::propertiesForGid(uint32_t gid) const {
  gid &= kTmxGidMask;
  const TmxTileset* t = tilesetForGid(gid);
  // The local id counts from the tileset's first gid: 150 − 101 = 49.
  return t ? t->propertiesForTile(gid - t->firstGid) : nullptr;
}

}  // namespace kv
