/*
 * Draws an oil field and answers whether a point lies in its range. The same radius sizes the ring
 * and decides Contains, so picture and test agree.
 */
#include "Battle/OilField.h"

#include "Actions/Actions.h"
#include "Sprites/Sprite.h"

OilField* OilField::create() { return kv::createAutoreleased<OilField>(); }

bool OilField::Contains(const kv::Vec2& position) const {
  // The position must be in the parent's coordinates, as getPosition is.
  return getPosition().distance(position) <= m_range;
}

void OilField::onEnter() {
  kv::Node::onEnter();
  if (m_built) return;  // a field that re-enters keeps its pictures
  m_built = true;
  kv::Sprite* ring = kv::Sprite::createWithSpriteFrameName("oil_range.png");
  // The ring's width spans the diameter: at range 80, a 320-point frame is scaled to 0.5.
  if (ring->getContentSize().width > 0) ring->setScale(2 * m_range / ring->getContentSize().width);
  ring->runAction(kv::RepeatForever::create(kv::RotateBy::create(2, 5)));
  addChild(ring);

  kv::Sprite* platform = kv::Sprite::createWithSpriteFrameName("oil_platform.png");
  addChild(platform);
  kv::Sprite* crane = kv::Sprite::createWithSpriteFrameName("oil_crane.png");
  // The pivot sits near the crane's right end, so it swings about that end.
  crane->setAnchorPoint(kv::Vec2(0.9f, 0.5f));
  crane->setPosition(12, 14);
  crane->runAction(kv::RepeatForever::create(
      kv::Sequence::create(kv::RotateTo::create(5, 90), kv::RotateTo::create(5, 0))));
  platform->addChild(crane);
}
