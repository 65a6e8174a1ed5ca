/*
 * Shows a scaled, clipped still of a battle map over its sea. Creation stores the name and target
 * size, the first onEnter loads and lays out the map through build, and visit then clips drawing
 * to the target area. The map, the sea bed and the wave overlay form one subtree, so a single
 * scale on the map fits all three.
 */
#include "Battle/MiniMap.h"

#include <algorithm>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Battle/MapArt.h"
#include "Core/Director.h"
#include "Render/Renderer.h"
#include "Sprites/Sprite.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXLayer.h"
#include "Tmx/TMXTiledMap.h"

namespace {

constexpr const char* kDefaultSeaMap = "sea/sea_base.tmx";
// Negative z orders put the bed lowest and the wave overlay above it, both beneath map layers at z
// 0 or higher.
constexpr int kSeaBedZ = -10;
constexpr int kWaveOverlayZ = -3;

}  // namespace

MiniMap* MiniMap::create(const std::string& fileName, const kv::Size& size) {
  return kv::createAutoreleased<MiniMap>(fileName, size);
}

bool MiniMap::init(const std::string& fileName, const kv::Size& size) {
  if (!kv::Node::init()) return false;
  m_fileName = fileName;
  m_size = size;
  return true;
}

void MiniMap::onEnter() {
  kv::Node::onEnter();
  if (m_built) return;
  // Set before build runs, so a map that fails to load is not tried again on the next entry.
  m_built = true;
  build();
}

void MiniMap::onExit() {
  // The key stays empty when no island tileset was found, and then there is nothing to drop.
  if (!m_islandImageKey.empty())
    kv::TextureCache::getInstance()->removeTextureForKey(m_islandImageKey);
  kv::Node::onExit();
}

void MiniMap::build() {
  if (m_fileName.empty()) return;
  if (!kv::FileUtils::isSafeRelativeName(m_fileName)) {
    kv::logWarning("mini map: refused map name '%s'; nothing shown", m_fileName.c_str());
    return;
  }
  kv::TMXTiledMap* map = kv::TMXTiledMap::create(m_fileName);
  if (!map) return;  // the reader logged why
  if (kv::TMXLayer* island = map->layerNamed("island1"))
    if (const kv::TmxTileset* tileset = island->getTileSet())
      m_islandImageKey = tileset->imageSource;
  RemoveHiddenLayers(*map);
  map->setAnchorPoint(kv::Vec2(0.5f, 0.5f));
  addChild(map);
  m_map = map;

  const float scale = kv::Director::getInstance()->getContentScaleFactor();
  const float toPoints = scale == 1 ? 1 : scale;
  const kv::Size tile = map->getTileSize();
  const kv::Size columnsRows = map->getMapSize();
  const kv::Size points(columnsRows.width * tile.width / toPoints,
                        columnsRows.height * tile.height / toPoints);
  const float shorter = std::min(points.width, points.height);
  // The larger target side over the map's shorter side makes the map cover the target. For a 256 ×
  // 256 target and a 1280 × 640 map the scale is 0.4, giving 512 × 256 with the extra width
  // clipped. The test avoids dividing by zero.
  if (shorter > 0) map->setScale(std::max(m_size.width, m_size.height) / shorter);

  std::string seaMap = kDefaultSeaMap;
  if (const std::string* background = map->propertyNamed("background");
      background && !background->empty()) {
    seaMap = "sea/" + *background + ".tmx";
    if (!kv::FileUtils::isSafeRelativeName(seaMap)) {
      kv::logWarning("mini map %s: refused sea map name '%s'; the default sea shown",
                     m_fileName.c_str(), seaMap.c_str());
      seaMap = kDefaultSeaMap;
    }
  }
  const SeaMapSettings sea = LoadSeaMapSettings(seaMap);
  // The sprites take the unscaled map size because, as children of the map, they inherit its
  // scale. A null sprite is skipped.
  if (kv::Sprite* bed = CreateRepeatingSprite(sea.seaBedImage, points))
    map->addChild(bed, kSeaBedZ);
  if (kv::Sprite* wave = CreateRepeatingSprite(sea.waveImage, points))
    map->addChild(wave, kWaveOverlayZ);
}

kv::Rect MiniMap::getViewRect() const {
  const kv::Vec2 origin = convertToWorldSpace(kv::Vec2());
  float sx = 1, sy = 1;
  for (const kv::Node* node = this; node; node = node->getParent()) {
    sx *= node->getScaleX();
    sy *= node->getScaleY();
  }
  kv::Rect rect(origin, kv::Size(m_size.width * sx, m_size.height * sy));
  // With origin x 100 and width −256, x becomes −156 and the width 256: the same area with a
  // positive size.
  if (rect.size.width < 0) {
    rect.origin.x += rect.size.width;
    rect.size.width = -rect.size.width;
  }
  if (rect.size.height < 0) {
    rect.origin.y += rect.size.height;
    rect.size.height = -rect.size.height;
  }
  return rect;
}

void MiniMap::visit(kv::Renderer& renderer) {
  // Returns before the scissor is pushed, so push and pop stay paired.
  if (!isVisible()) return;
  const kv::Rect view = getViewRect();
  const kv::Vec2 centre = convertToWorldSpace(kv::Vec2());
  // Takes only the size from the view rectangle and centres it on the node's world origin, where
  // the map's middle lies.
  renderer.pushScissor(kv::Rect(centre.x - view.size.width / 2, centre.y - view.size.height / 2,
                                view.size.width, view.size.height));
  kv::Node::visit(renderer);
  renderer.popScissor();
}
