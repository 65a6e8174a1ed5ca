#pragma once
// What the battle effects share: making an effect sprite from a frame, and finding an animation
// of the pack that has frames to show.

#include <string>

#include "Base/Geometry.h"

namespace kv {
class Animation;
class SpriteFrame;
}  // namespace kv

// The pack's animation of that name, or nullptr when the pack has none or it has no frames.
kv::Animation* FindEffectAnimation(const std::string& name);

// A new autoreleased T (a sprite class) showing the atlas frame (a placeholder when the atlas
// lacks it), at the position; nullptr only when the sprite could not be made at all.
template <class T>
T* CreateEffectSprite(const std::string& frameName, const kv::Vec2& position) {
  T* sprite = new T();
  if (!sprite->initWithSpriteFrameName(frameName)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  sprite->setPosition(position);
  return sprite;
}

// The same showing a frame of an animation.
template <class T>
T* CreateEffectSprite(kv::SpriteFrame* frame, const kv::Vec2& position) {
  T* sprite = new T();
  if (!sprite->initWithSpriteFrame(frame)) {
    delete sprite;
    return nullptr;
  }
  sprite->autorelease();
  sprite->setPosition(position);
  return sprite;
}
