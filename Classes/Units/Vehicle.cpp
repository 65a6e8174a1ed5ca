/*
 * Reads and sets the picture's rotation and reports its size and the unit's tile, falling back to
 * zero values without a picture or map layer.
 */
#include "Units/Vehicle.h"

#include "Battle/MapLayerHelper.h"

float Vehicle::GetRotation() const { return m_sprite ? m_sprite->getRotation() : 0.0f; }

void Vehicle::SetRotation(float degrees) {
  if (m_sprite) m_sprite->setRotation(degrees);
}

kv::Size Vehicle::GetSpriteSize() const {
  return m_sprite ? m_sprite->getContentSize() : kv::Size(0, 0);
}

kv::Vec2 Vehicle::GetTilePos() const {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  return layer ? layer->TileCoordFromPosition(getPosition()) : kv::Vec2(0, 0);
}
