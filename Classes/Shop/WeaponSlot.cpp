/*
 * Draws a slot from a weapon id, a kind and a highlight flag, each kept by its own setter. The
 * setters repaint at once, so they can come in any order, but init must have created the sprites
 * first. The badge takes its colour from the slot's kind, not from the weapon's family, so an
 * empty slot still shows its kind.
 */
#include "Shop/WeaponSlot.h"

#include <algorithm>
#include <cmath>

#include "Data/StageData.h"
#include "Shop/ShopKinds.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"

WeaponSlot* WeaponSlot::create() { return kv::createAutoreleased<WeaponSlot>(); }

bool WeaponSlot::init() {
  if (!kv::Node::init()) return false;
  m_board = kv::Sprite::createWithSpriteFrameName("icon_weapon_board.png");
  addChild(m_board);
  m_badge = kv::Sprite::createWithSpriteFrameName("icon_weapon_board2.png");
  m_badge->setAnchorPoint(kv::Vec2(0.5f, 0));
  m_badge->setPosition(m_board->getContentSize().width / 2, 4);
  m_board->addChild(m_badge);
  m_icon = kv::Sprite::create();
  addChild(m_icon, 1);
  m_corner = kv::Sprite::createWithSpriteFrameName("shop_select_corner.png");
  m_corner->setScale(0.8f);
  addChild(m_corner, 2);
  RefreshContent();
  return true;
}

void WeaponSlot::SetWeaponID(int weaponId) {
  m_weaponId = weaponId;
  RefreshContent();
}

void WeaponSlot::SetKind(int kind) {
  m_kind = kind;
  RefreshContent();
}

// Toggles the corner directly, since the highlight affects neither icon nor badge.
void WeaponSlot::SetHighLight(bool on) {
  m_highlight = on;
  m_corner->setVisible(on);
}

// The box comes from kHalfBox, not from the sprites. Unscaled and unrotated at world point (100,
// 200), it starts at (66, 166) and measures 68 by 68.
kv::Rect WeaponSlot::GetBoundBox() const {
  const kv::Vec2 a = convertToWorldSpace(kv::Vec2(-kHalfBox, -kHalfBox));
  const kv::Vec2 b = convertToWorldSpace(kv::Vec2(kHalfBox, kHalfBox));
  return kv::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void WeaponSlot::RefreshContent() {
  m_corner->setVisible(m_highlight);
  m_badge->setColor(KindColour(m_kind));
  const _WEAPON_DATA* weapon =
      m_weaponId >= 0 ? StageData::GetInstance()->GetWeaponData(m_weaponId) : nullptr;
  kv::SpriteFrame* frame =
      weapon && weapon->family
          ? kv::SpriteFrameCache::getInstance()->spriteFrameByName(weapon->family->icon + ".png")
          : nullptr;
  // Hiding the icon when no frame is found keeps a removed weapon's picture from staying on the
  // slot.
  m_icon->setVisible(frame != nullptr);
  if (frame) m_icon->setDisplayFrame(frame);
}
