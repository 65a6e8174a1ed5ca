#pragma once
// The drawn parts of a battle map that the battle layer and the stage preview (MiniMap) build the
// same way: the layers that are read and never shown, the sea map's settings as a file, and the
// repeating sea pictures.

#include <string>

#include "Base/Geometry.h"
#include "Battle/MapRecords.h"

namespace kv {
class Sprite;
class TMXTiledMap;
}  // namespace kv

// Removes "layer1" and the route layers "line1", "line2", … (at most 50, stopping at the first
// missing number) from the map node: they carry the walk grid and the routes, not pictures. A
// "line3" after a missing "line2" stays, as it is not a route either.
void RemoveHiddenLayers(kv::TMXTiledMap& map);

// The settings of the sea map `seaMapName` ("sea/day.tmx"), read from its properties only. An
// empty name (no "background", or one the path rule refused) gives the defaults quietly; a
// missing or unreadable file gives the defaults with the reader's log line.
SeaMapSettings LoadSeaMapSettings(const std::string& seaMapName);

// A sprite that tiles `image` across a rectangle of `size` points (smooth filtering, repeat
// wrapping on both axes), anchored at its bottom-left corner. The texture leaves the texture
// cache once the sprite holds it, so it goes with the sprite. nullptr (logged by the cache) when
// the image does not load.
kv::Sprite* CreateRepeatingSprite(const std::string& image, const kv::Size& size);
