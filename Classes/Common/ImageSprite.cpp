#include "Common/ImageSprite.h"

#include "Sprites/Sprite.h"

kv::Sprite* CreateImageSprite(const std::string& file) {
  if (kv::Sprite* sprite = kv::Sprite::create(file)) return sprite;
  // No frame has a file's name, so this is the placeholder.
  return kv::Sprite::createWithSpriteFrameName(file);
}
