/*
 * Draws an outline by visiting one sprite 24 times into an off-screen texture, each time shifted
 * along a circle. The sprite itself is the brush: its colour, opacity, blending and position are
 * saved, changed for the drawing and put back. Inputs and texture creation are checked before the
 * first change, so a nullptr return leaves the sprite untouched.
 */
#include <cmath>

#include "Assets/Image.h"
#include "Base/Log.h"
#include "Common/CommonHelper.h"
#include "Core/Director.h"
#include "Sprites/RenderTexture.h"
#include "Sprites/Sprite.h"

kv::RenderTexture* CommonHelper::createStroke(kv::Sprite* sprite, float width,
                                              const kv::Color3B& color, uint8_t opacity) {
  if (!sprite || !std::isfinite(width) || width < 0) {
    kv::logError("createStroke: needs a sprite and a finite, non-negative width");
    return nullptr;
  }
  kv::Renderer* renderer = kv::Director::getInstance()->getRenderer();
  const kv::Size size = sprite->getContentSize();
  if (!renderer || size.width <= 0 || size.height <= 0) return nullptr;
  // Sized in double and checked first: a huge width must not overflow the int conversion.
  const double targetW = std::ceil(double(size.width) + double(width) * 2);
  const double targetH = std::ceil(double(size.height) + double(width) * 2);
  if (targetW > kv::Image::kMaxSide || targetH > kv::Image::kMaxSide) {
    kv::logError("createStroke: a %gx%g outline is larger than a texture can be", targetW, targetH);
    return nullptr;
  }
  kv::RenderTexture* target =
      kv::RenderTexture::create(static_cast<int>(targetW), static_cast<int>(targetH));
  if (!target) return nullptr;

  const kv::Vec2 position = sprite->getPosition();
  const kv::Color3B oldColor = sprite->getColor();
  const uint8_t oldOpacity = sprite->getOpacity();
  const kv::BlendFunc oldBlend = sprite->getBlendFunc();
  sprite->setColor(color);
  sprite->setOpacity(opacity);
  sprite->setBlendFunc(kv::BlendFactor::SRC_ALPHA, kv::BlendFactor::ONE);

  // The sprite's anchor point sits this far from the texture's bottom-left corner.
  const kv::Vec2 anchor = sprite->getAnchorPoint();
  // A 40x20 sprite with anchor (0.5, 0.5) and width 3 gets a 46x26 texture and centre (23, 13).
  const kv::Vec2 centre(size.width * anchor.x + width, size.height * anchor.y + width);
  target->begin();
  for (int degrees = 0; degrees < 360; degrees += 15) {
    const float radians = kv::degreesToRadians(static_cast<float>(degrees));
    // Sine drives x and cosine y, so 0 degrees is straight up and 90 is to the right.
    sprite->setPosition(centre.x + std::sin(radians) * width, centre.y + std::cos(radians) * width);
    sprite->visit(*renderer);
  }
  target->end();

  // A further property changed for the drawing would have to be restored here too.
  sprite->setPosition(position);
  sprite->setColor(oldColor);
  sprite->setOpacity(oldOpacity);
  sprite->setBlendFunc(oldBlend);
  target->setPosition(position);
  return target;
}
