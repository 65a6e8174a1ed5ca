/*
 * Keeps an icon, a badge and a corner in step with the cell's ship and flags. SetShipID and
 * SetHighLightShow change the picture at once, while SetLockStatus and SetInSlot only store their
 * value, which shows at the next RefreshContent. A caller that sets those two before SetShipID
 * therefore needs no refresh of its own.
 */
#include "Shop/ShipIconCell.h"

#include "Animation/ColorSprite.h"
#include "Common/CommonHelper.h"
#include "Data/StageData.h"
#include "Shop/ShopKinds.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"

ShipIconCell* ShipIconCell::create() { return kv::createAutoreleased<ShipIconCell>(); }

bool ShipIconCell::init() {
  if (!kv::TableViewCell::init()) return false;
  setContentSize(kv::Size(kWidth, kHeight));
  m_icon = ColorSprite::createWithSpriteFrameName("icon_ship_lock.png");
  m_icon->normalColor = true;
  addChild(m_icon);
  m_badge = kv::Sprite::createWithSpriteFrameName("shop_ship_E.png");
  m_badge->setAnchorPoint(kv::Vec2(1, 0));
  addChild(m_badge, 1);
  m_corner = kv::Sprite::createWithSpriteFrameName("shop_select_corner.png");
  // Behind the icon: the corner frames it.
  addChild(m_corner, -1);
  // Comes before the refresh, because RefreshContent lays the badge and the corner out around the
  // icon's current position.
  SetIconPos(kv::Vec2(kWidth / 2, kHeight / 2));
  RefreshContent();
  return true;
}

void ShipIconCell::SetShipID(int shipId) {
  m_shipId = shipId;
  RefreshContent();
}

void ShipIconCell::SetHighLightShow(bool on) {
  m_highlight = on;
  m_corner->setVisible(on);
}

void ShipIconCell::SetIconPos(const kv::Vec2& point) {
  m_icon->setPosition(point);
  m_corner->setPosition(point);
  // The box is in the cell's coordinates and already reflects the new position, so the icon must
  // be moved first. An 80 × 80 icon centred on (45, 43) puts the badge's bottom-right corner at
  // (85, 3).
  const kv::Rect box = m_icon->boundingBox();
  m_badge->setPosition(box.getMaxX(), box.getMinY());
}

kv::Rect ShipIconCell::GetBoundBox() const {
  if (!m_icon) return CommonHelper::WorldRect(*this, getContentSize());
  const kv::Rect box = m_icon->boundingBox();
  const kv::Vec2 a = convertToWorldSpace(kv::Vec2(box.getMinX(), box.getMinY()));
  const kv::Vec2 b = convertToWorldSpace(kv::Vec2(box.getMaxX(), box.getMaxY()));
  // The minimum and the absolute difference keep the size positive when a mirrored ancestor swaps
  // the two corners in world space.
  return kv::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

void ShipIconCell::RefreshContent() {
  m_corner->setVisible(m_highlight);
  m_badge->setVisible(m_inSlot);
  // Reset on each refresh, since only the for-sale case below turns it off; otherwise a cell
  // reused for a locked ship or an empty place would stay grey.
  m_icon->normalColor = true;
  std::string frameName = "shop_ship_icon_board.png";
  if (m_shipId >= 0) {
    frameName = "icon_ship_lock.png";
    // The ship's data is looked up only when it is not locked, so a locked ship shows the lock
    // picture whatever its id.
    if (m_lockStatus != kShopLocked) {
      const _SHIP_DATA* ship = StageData::GetInstance()->GetShipData(m_shipId);
      const _SHIP_TYPE_DATA* type = ship ? ship->GetShipTypeData() : nullptr;
      frameName = type ? type->shopImage + ".png" : std::string();
      m_icon->normalColor = m_lockStatus != kShopForSale;
    }
  }
  if (kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(frameName))
    m_icon->setDisplayFrame(frame);
  // The badge stands at the icon's right edge, which the picture's size moves.
  SetIconPos(m_icon->getPosition());
}
