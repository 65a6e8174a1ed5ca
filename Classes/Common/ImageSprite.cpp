#include "Common/ImageSprite.h"

#include "Assets/FileUtils.h"
#include "Sprites/Sprite.h"

kv::Sprite* CreateImageSprite(const std::string& file) {
  // A name from data that breaks the path rule names no file (an absolute path or one climbing out
  // of the resources would otherwise be found).
  if (kv::FileUtils::isSafeRelativeName(file))
    if (kv::Sprite* sprite = kv::Sprite::create(file)) return sprite;
  // No frame has a file's name, so this is the placeholder.
  return kv::Sprite::createWithSpriteFrameName(file);
}
