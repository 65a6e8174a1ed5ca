/*
 * Builds the pulsing warning in init but its marker only in onEnter, since the marker goes into
 * the UI batch of a layer that has to exist by then. onExit takes the marker out again however the
 * warning leaves, and a later entry makes a new one. Destroy relies on this and removes only the
 * warning itself.
 */
#include "Battle/EnemyEntranceWarnningSprite.h"

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"

namespace {

kv::Action* Pulse() {
  // One beat lasts a second: half shrinking to 96 %, half growing back.
  return kv::RepeatForever::create(
      kv::Sequence::create(kv::ScaleTo::create(0.5f, 0.96f), kv::ScaleTo::create(0.5f, 1.0f)));
}

}  // namespace

EnemyEntranceWarnningSprite* EnemyEntranceWarnningSprite::create(float rotation) {
  return kv::createAutoreleased<EnemyEntranceWarnningSprite>(rotation);
}

bool EnemyEntranceWarnningSprite::init(float rotation) {
  if (!initWithSpriteFrameName("bat_icon_wave_b.png")) return false;
  m_rotation = rotation;
  // Lets the fade in Destroy reach the arrow, which is a child.
  setCascadeOpacityEnabled(true);
  kv::Sprite* arrow = kv::Sprite::createWithSpriteFrameName("bat_wave_warn_b.png");
  arrow->setPosition(getContentSize().width / 2, getContentSize().height / 2);
  arrow->setRotation(rotation);
  addChild(arrow, -2);
  runAction(Pulse());
  return true;
}

void EnemyEntranceWarnningSprite::onEnter() {
  kv::Sprite::onEnter();
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (m_marker || !layer || !layer->GetUIBatch()) return;
  m_marker = kv::Sprite::createWithSpriteFrameName("bat_icon_wave_s.png");
  m_marker->setCascadeOpacityEnabled(true);
  m_marker->setVisible(false);
  m_markerArrow = kv::Sprite::createWithSpriteFrameName("bat_wave_warn_s.png");
  m_markerArrow->setPosition(m_marker->getContentSize().width / 2,
                             m_marker->getContentSize().height / 2);
  m_marker->addChild(m_markerArrow, -2);
  m_marker->runAction(Pulse());
  layer->AddUIElement(m_marker, 1);
}

void EnemyEntranceWarnningSprite::onExit() {
  RemoveMarker();
  kv::Sprite::onExit();
}

void EnemyEntranceWarnningSprite::RemoveMarker() {
  if (!m_marker) return;
  m_marker->removeFromParentAndCleanup(true);
  m_marker = nullptr;
  m_markerArrow = nullptr;
}

void EnemyEntranceWarnningSprite::Destroy() {
  if (m_marker) m_marker->runAction(kv::FadeOut::create(0.5f));
  // RemoveSelf runs after the fade and brings on onExit, which removes the marker, faded over the
  // same 0.5 s.
  runAction(kv::Sequence::create(kv::FadeOut::create(0.5f), kv::RemoveSelf::create(true)));
}
