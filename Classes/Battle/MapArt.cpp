/*
 * Strips a battle map of its data layers, reads a sea map's settings and builds tiled sea sprites,
 * as three separate steps that share no state.
 */
#include "Battle/MapArt.h"

#include <optional>

#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"
#include "Tmx/TMXLayer.h"
#include "Tmx/TMXTiledMap.h"
#include "Tmx/TmxParser.h"

namespace {
constexpr int kMaxRouteLayers = 50;
}

void RemoveHiddenLayers(kv::TMXTiledMap& map) {
  if (kv::TMXLayer* layer = map.layerNamed("layer1")) map.removeChild(layer, true);
  for (int n = 1; n <= kMaxRouteLayers; ++n) {
    kv::TMXLayer* layer = map.layerNamed("line" + std::to_string(n));
    if (!layer) break;
    map.removeChild(layer, true);
  }
}

SeaMapSettings LoadSeaMapSettings(const std::string& seaMapName) {
  if (seaMapName.empty()) return SeaMapSettings{};
  const std::optional<kv::TmxProperties> properties = kv::loadTmxMapProperties(seaMapName);
  return ReadSeaMapSettings(properties ? &*properties : nullptr);
}

kv::Sprite* CreateRepeatingSprite(const std::string& image, const kv::Size& size) {
  kv::TextureCache* cache = kv::TextureCache::getInstance();
  kv::Texture2D* texture = cache->addImage(image);
  if (!texture) return nullptr;
  texture->setTexParameters(kv::TexParam::LINEAR, kv::TexParam::LINEAR, kv::TexParam::REPEAT,
                            kv::TexParam::REPEAT);
  // The rectangle may be larger than the picture: a 256-point image under a width of 1024 repeats
  // four times, which works only with the REPEAT wrapping set above.
  kv::Sprite* sprite =
      kv::Sprite::createWithTexture(texture, kv::Rect(0, 0, size.width, size.height));
  // Has to follow the sprite's creation, since until then the cache may hold the only reference.
  cache->removeTexture(texture);
  if (!sprite) return nullptr;
  sprite->setAnchorPoint(kv::Vec2(0, 0));
  return sprite;
}
