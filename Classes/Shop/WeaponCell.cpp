/*
 * Builds the sprites and labels of a list row once and repaints them whenever the row is given a
 * weapon. Both init and Set end in RefreshContent, which looks the weapon up in StageData and
 * derives the icon, badge colour, stamp, rating and texts from the stored values. It shows or
 * hides each variable sprite anew, so a row handed another weapon keeps nothing of the previous
 * one. Set needs init to have run, because the children it repaints are created there.
 */
#include "Shop/WeaponCell.h"

#include <algorithm>
#include <cmath>

#include "Data/StageData.h"
#include "Shop/ShopKinds.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"

namespace {

constexpr const char* kNumberFont = "fonts/Impact.ttf";

}  // namespace

WeaponCell* WeaponCell::create() { return kv::createAutoreleased<WeaponCell>(); }

bool WeaponCell::init() {
  if (!kv::TableViewCell::init()) return false;
  setContentSize(kv::Size(kWidth, kHeight));
  kv::Sprite* board = kv::Sprite::createWithSpriteFrameName("wshop_info_board.png");
  board->setPosition(kWidth / 2 + 3, kHeight / 2);
  addChild(board);
  m_weaponBoard = kv::Sprite::createWithSpriteFrameName("icon_weapon_board.png");
  m_weaponBoard->setAnchorPoint(kv::Vec2(0, 0));
  m_weaponBoard->setPosition(3, 0);
  addChild(m_weaponBoard, 1);
  // The badge, icon and stamp are children of the weapon board, so their positions count from its
  // lower left corner, not from the cell's.
  const kv::Size boardSize = m_weaponBoard->getContentSize();
  m_badge = kv::Sprite::createWithSpriteFrameName("icon_weapon_board2.png");
  m_badge->setAnchorPoint(kv::Vec2(0.5f, 0));
  m_badge->setPosition(boardSize.width / 2, 4);
  m_weaponBoard->addChild(m_badge);
  m_icon = kv::Sprite::create();
  m_icon->setPosition(boardSize.width / 2, boardSize.height / 2);
  m_weaponBoard->addChild(m_icon, 1);
  m_stamp = kv::Sprite::createWithSpriteFrameName("wshop_stamp_lock.png");
  m_stamp->setPosition(boardSize.width / 2, boardSize.height / 2);
  m_weaponBoard->addChild(m_stamp, 2);
  m_rating = kv::Sprite::createWithSpriteFrameName("com_rate_1.png");
  m_rating->setPosition(98, 32);
  addChild(m_rating, 1);
  m_price = kv::LabelTTF::create("", kNumberFont, 20);
  m_price->setPosition(203, 50);
  addChild(m_price, 1);
  m_load = kv::LabelTTF::create("", kNumberFont, 20);
  m_load->setPosition(203, 16);
  addChild(m_load, 1);
  m_corner = kv::Sprite::createWithSpriteFrameName("shop_select_corner.png");
  m_corner->setScale(0.8f);
  m_corner->setPosition(37, 34);
  addChild(m_corner, 3);
  RefreshContent();
  return true;
}

void WeaponCell::Set(int weaponId, int lockStatus, bool equipped, bool highlight) {
  m_weaponId = weaponId;
  m_lockStatus = lockStatus;
  m_equipped = equipped;
  m_highlight = highlight;
  RefreshContent();
}

// Converts two opposite corners to world points. The minimum and the absolute differences keep the
// origin at the lower left and the size non-negative, even if a parent's transform swaps the
// corners.
kv::Rect WeaponCell::GetBoundBox() const {
  const kv::Size size = m_weaponBoard->getContentSize();
  const kv::Vec2 a = m_weaponBoard->convertToWorldSpace(kv::Vec2(0, 0));
  const kv::Vec2 b = m_weaponBoard->convertToWorldSpace(kv::Vec2(size.width, size.height));
  return kv::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void WeaponCell::RefreshContent() {
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  // A negative id means no weapon and skips the lookup. Without a weapon or its family, the icon
  // and rating are hidden and both texts are empty.
  const _WEAPON_DATA* weapon =
      m_weaponId >= 0 ? StageData::GetInstance()->GetWeaponData(m_weaponId) : nullptr;
  const _WEAPON_INFO_DATA* family = weapon ? weapon->family : nullptr;
  kv::SpriteFrame* icon = family ? cache->spriteFrameByName(family->icon + ".png") : nullptr;
  m_icon->setVisible(icon != nullptr);
  if (icon) m_icon->setDisplayFrame(icon);
  m_badge->setColor(KindColour(family ? family->kind : -1));

  // The order decides which stamp wins: locked hides fitted, and fitted hides for sale. A fitted
  // weapon with status kShopForSale thus gets the E stamp.
  m_stampFrame.clear();
  if (m_lockStatus == kShopLocked)
    m_stampFrame = "wshop_stamp_lock.png";
  else if (m_equipped)
    m_stampFrame = "wshop_stamp_E.png";
  else if (m_lockStatus == kShopForSale)
    m_stampFrame = "wshop_stamp_sale.png";
  kv::SpriteFrame* stamp = m_stampFrame.empty() ? nullptr : cache->spriteFrameByName(m_stampFrame);
  m_stamp->setVisible(stamp != nullptr);
  if (stamp) m_stamp->setDisplayFrame(stamp);

  // A missing family gives level 0, which falls outside 1-5 and hides the rating. Level 3 picks
  // com_rate_3.png, while level 6 picks none.
  const int level = family ? family->level : 0;
  kv::SpriteFrame* rating =
      level >= 1 && level <= 5
          ? cache->spriteFrameByName("com_rate_" + std::to_string(level) + ".png")
          : nullptr;
  m_rating->setVisible(rating != nullptr);
  if (rating) m_rating->setDisplayFrame(rating);
  // The casts drop any fraction, so 12.5 would read 12. A negative load keeps its sign here,
  // although the load sums count it as 0.
  m_price->setString(family ? std::to_string(int(family->price)) : "");
  m_load->setString(family ? std::to_string(int(family->load)) : "");
  m_corner->setVisible(m_highlight);
}
