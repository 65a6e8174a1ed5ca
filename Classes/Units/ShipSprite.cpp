/*
 * Builds a ship's picture from its type record, either as a skeletal animation inside a sized
 * holder node or as a plain sprite with an optional tinted overlay. The choice falls to the sprite
 * whenever the skeletal conditions fail before the holder is made. The skeletal path looks the
 * animation file up in a shared cache and loads it there on a miss, so ships share one loaded file
 * while each gets its own idle action.
 */
#include "Units/ShipSprite.h"

#include <algorithm>

#include "Actions/Actions.h"
#include "Animation/ScmlAnimate.h"
#include "Animation/ScmlAnimationCache.h"
#include "Animation/ScmlSprite.h"
#include "Data/StageData.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"

namespace {

constexpr const char* kScmlFile = "anim/entity_anim.scml";

// Clamping comes before the cast because a bare cast wraps: 300 would turn into 44 instead of 255.
uint8_t ColourChannel(int value) { return uint8_t(std::clamp(value, 0, 255)); }

}  // namespace

kv::Node* ShipSprite::create(int typeId, bool animated) {
  const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(typeId);
  if (!type) return nullptr;
  kv::SpriteFrameCache* frames = kv::SpriteFrameCache::getInstance();
  const std::string frameName = type->image + ".png";
  kv::SpriteFrame* frame = frames->spriteFrameByName(frameName);

  // The frame is required even for a skeletal ship, since the holder takes its size from it.
  if (animated && type->isScml && frame) {
    kv::Node* holder = kv::Node::create();
    holder->setCascadeColorEnabled(true);
    // Opacity cascades too, so a stealthy skeletal ship fades like a plain one.
    holder->setCascadeOpacityEnabled(true);
    holder->setContentSize(frame->getOriginalSize());
    holder->setAnchorPoint(kv::Vec2(0.5f, 0.5f));
    // When no skeletal picture can be made the holder is still returned, empty but sized, so a
    // caller gets a node and not nullptr.
    if (kv::Node* skeletal = createWithSCML(typeId)) {
      const kv::Size size = holder->getContentSize();
      skeletal->setPosition(size.width / 2, size.height / 2);
      holder->addChild(skeletal);
    }
    return holder;
  }

  // A frame the sheets lack shows the engine's placeholder (with its log line).
  kv::Sprite* sprite = kv::Sprite::createWithSpriteFrameName(frameName);
  if (!sprite) return nullptr;
  sprite->setCascadeColorEnabled(true);
  sprite->setCascadeOpacityEnabled(true);
  if (!type->image.empty()) {
    if (kv::SpriteFrame* paintFrame = frames->spriteFrameByName(type->image + "_p.png")) {
      kv::Sprite* paint = kv::Sprite::createWithSpriteFrame(paintFrame);
      const kv::Size size = sprite->getContentSize();
      paint->setPosition(size.width / 2, size.height / 2);
      // With fewer than three extra entries the overlay keeps its own colours; the check also
      // keeps the indexing below in range.
      if (type->extra.size() >= 3)
        paint->setColor(kv::Color3B(ColourChannel(type->extra[0]), ColourChannel(type->extra[1]),
                                    ColourChannel(type->extra[2])));
      sprite->addChild(paint);
    }
  }
  return sprite;
}

kv::Node* ShipSprite::createWithSCML(int typeId) {
  const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(typeId);
  if (!type) return nullptr;
  scml::ScmlAnimationCache* cache = scml::ScmlAnimationCache::getInstance();
  scml::ScmlAnimation* file = cache->getAnimation(kScmlFile);
  if (!file) {
    file = scml::ScmlAnimation::create(kScmlFile);
    cache->addAnimation(file);
  }
  if (!file || !file->findEntity(type->image)) return nullptr;
  scml::ScmlAnimate* idle = scml::ScmlAnimate::create(file, type->image, "idle");
  if (!idle) return nullptr;
  scml::ScmlSprite* skeletal = scml::ScmlSprite::create();
  if (!skeletal) return nullptr;
  skeletal->setCascadeOpacityEnabled(true);
  skeletal->runAction(kv::RepeatForever::create(idle));
  return skeletal;
}
