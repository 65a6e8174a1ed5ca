/*
 * Turns one pot record into a menu button, choosing frame and icon by the record's type. The
 * record is copied into the button, so its owner can later compare it with a round's data or read
 * its target.
 */
#include "Menu/RoundPot.h"

#include "Sprites/Sprite.h"

RoundPot* RoundPot::create(const MapPotData& pot, kv::Ref* target, kv::SEL_MenuHandler selector) {
  return kv::createAutoreleased<RoundPot>(pot, target, selector);
}

const char* RoundPot::ButtonFrame(int type) {
  return type == 2 || type == 3 ? "story_pot_btn1.png" : "story_pot_btn2.png";
}

const char* RoundPot::IconFrame(int type) {
  switch (type) {
    case 0:
    case 4: return "story_icon_pot_battle1.png";
    case 1: return "story_icon_pot_battle2.png";
    case 2: return "story_icon_pot_shipyard.png";
    case 3: return "story_icon_pot_weapon.png";
    case 5: return "story_icon_pot_battle3.png";
    default: return "";
  }
}

bool RoundPot::init(const MapPotData& pot, kv::Ref* target, kv::SEL_MenuHandler selector) {
  m_data = pot;
  const char* frame = ButtonFrame(pot.type);
  kv::Sprite* pressed = kv::Sprite::createWithSpriteFrameName(frame);
  pressed->setColor(kv::Color3B(128, 128, 128));
  if (!initWithNormalSprite(kv::Sprite::createWithSpriteFrameName(frame), pressed, nullptr, target,
                            selector))
    return false;
  // The point given to setPosition is the middle of the pot's bottom edge, so the pot stands on
  // its map point.
  setAnchorPoint(kv::Vec2(0.5f, 0));
  // Lets the icon, a child, fade together with the button when RoundScene changes the pot's
  // opacity.
  setCascadeOpacityEnabled(true);
  const char* icon = IconFrame(pot.type);
  if (*icon) {
    kv::Sprite* picture = kv::Sprite::createWithSpriteFrameName(icon);
    const kv::Size size = getContentSize();
    // Slightly above the middle: on a button 120 high the icon's centre is at 70.
    picture->setPosition(size.width / 2, size.height / 3 * 1.75f);
    addChild(picture, 1);
  }
  return true;
}
