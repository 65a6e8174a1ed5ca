/*
 * Builds a node tree from a parsed TMX map. Both create functions end in initWithMap, which takes
 * the cells off the map, shares the rest read-only with the TMXLayer nodes, then fills in object
 * groups, children and content size. layerNamed searches the live children, so a layer the game
 * has removed is no longer found, while objectGroupNamed searches the groups kept by the node.
 */
#include "Tmx/TMXTiledMap.h"

#include <utility>

#include "Base/Log.h"
#include "Core/Director.h"
#include "Tmx/TmxParser.h"

namespace kv {

TMXTiledMap* TMXTiledMap::create(const std::string& tmxFile) {
  TMXTiledMap* map = createAutoreleased<TMXTiledMap>();
  return map && map->initWithTMXFile(tmxFile) ? map : nullptr;
}

TMXTiledMap* TMXTiledMap::createWithMap(TmxMap data) {
  TMXTiledMap* map = createAutoreleased<TMXTiledMap>();
  return map && map->initWithMap(std::move(data)) ? map : nullptr;
}

bool TMXTiledMap::initWithTMXFile(const std::string& tmxFile) {
  std::optional<TmxMap> data = loadTmxMap(tmxFile);  // logs why when it fails
  return data && initWithMap(std::move(*data));
}

bool TMXTiledMap::initWithMap(TmxMap data) {
  // One set-up per node: a group or child already present, even one the game added itself, makes
  // this fail.
  if (!m_objectGroups.empty() || getChildrenCount() > 0) {
    logError("TMX map '%s': the node is already set up", data.name.c_str());
    return false;
  }
  // The cells must leave before the map becomes const and shared, because each layer node takes
  // over its own.
  std::vector<TmxTileLayer> layers = std::move(data.layers);
  data.layers.clear();
  auto shared = std::make_shared<const TmxMap>(std::move(data));

  // Build everything before touching the node, so a refused layer leaves it empty.
  std::vector<RefPtr<TMXLayer>> nodes;
  for (TmxTileLayer& layer : layers) {
    TMXLayer* node = TMXLayer::create(shared, std::move(layer));
    if (!node) return false;
    nodes.emplace_back(node);
  }
  m_map = std::move(shared);
  for (const TmxObjectGroup& group : m_map->objectGroups) m_objectGroups.emplace_back(TMXObjectGroup::create(group));
  for (size_t i = 0; i < nodes.size(); ++i) addChild(nodes[i].get(), int(i));

  const float csf = Director::getInstance()->getContentScaleFactor();
  // A factor of 0 or less counts as 1. At factor 2, 20 columns of 32 pixels give 320 points.
  const float toPoints = csf > 0 ? 1 / csf : 1;
  setContentSize(Size(m_map->pixelWidth() * toPoints, m_map->pixelHeight() * toPoints));
  return true;
}

TMXLayer* TMXTiledMap::layerNamed(std::string_view name) const {
  for (Node* child : getChildren()) {
    auto* layer = dynamic_cast<TMXLayer*>(child);
    if (layer && layer->getLayerName() == name) return layer;
  }
  return nullptr;
}

TMXObjectGroup* TMXTiledMap::objectGroupNamed(std::string_view name) const {
  for (const RefPtr<TMXObjectGroup>& group : m_objectGroups) {
    if (group->getGroupName() == name) return group.get();
  }
  return nullptr;
}

}  // namespace kv
