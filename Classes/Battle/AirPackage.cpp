/*
 * Runs a supply crate from its fall to its payment or expiry. The node itself moves and keeps
 * time, while the child picture m_crate carries the scaling and spinning, so landing can stop the
 * picture's actions without touching the node's. Land opens the crate to touches and starts its
 * life timer; CheckTouched closes it again and pays. Leaving the scene by any path goes through
 * onExit, which clears the layer's list and the marker.
 */
#include "Battle/AirPackage.h"

#include <string>

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "Sprites/SpriteFrameCache.h"

AirPackage* AirPackage::create(int coins, int exp, float coinChance) {
  return kv::createAutoreleased<AirPackage>(coins, exp, coinChance);
}

bool AirPackage::init(int coins, int exp, float coinChance) {
  if (!kv::Node::init()) return false;
  m_coins = coins;
  m_exp = exp;
  m_coinChance = coinChance;
  m_crate = kv::Sprite::createWithSpriteFrameName("airdrop_parachute.png");
  addChild(m_crate);
  return true;
}

// Land runs as the last step of the sequence, so the crate stands exactly at the target when it
// becomes touchable.
void AirPackage::FallTo(const kv::Vec2& from, const kv::Vec2& to) {
  setPosition(from);
  runAction(kv::Sequence::create(kv::MoveTo::create(kFallSeconds, to),
                                 kv::CallFunc::create(this, callfunc_selector(AirPackage::Land))));
}

void AirPackage::onEnter() {
  kv::Node::onEnter();
  if (!m_landed) {
    // The shrink is cut short by the landing: after 1.5 s of 2.5 s the scale is about 0.7 and the
    // spin 36 degrees, which is why Land resets both.
    m_crate->runAction(kv::ScaleTo::create(2.5f, 0.5f));
    m_crate->runAction(kv::RepeatForever::create(kv::RotateBy::create(15, 360)));
  }
  MapLayerHelper* layer = MapLayerHelper::Peek();
  // An existing marker is kept, and without a layer or its UI batch the crate simply goes without
  // one.
  if (m_marker || !layer || !layer->GetUIBatch()) return;
  m_marker = kv::Sprite::createWithSpriteFrameName("airdrop_box_s.png");
  m_marker->setVisible(false);
  m_markerArrow = kv::Sprite::createWithSpriteFrameName("bat_wave_warn_s.png");
  m_markerArrow->setPosition(m_marker->getContentSize().width / 2,
                             m_marker->getContentSize().height / 2);
  m_marker->addChild(m_markerArrow, -2);
  m_marker->runAction(kv::RepeatForever::create(
      kv::Sequence::create(kv::ScaleTo::create(0.5f, 1.05f), kv::ScaleTo::create(0.5f, 1.0f))));
  layer->AddUIElement(m_marker, 7);
}

void AirPackage::onExit() {
  // However the crate leaves, the layer's list never keeps it.
  if (MapLayerHelper* layer = MapLayerHelper::Peek()) layer->RemoveAirPackageFromList(this);
  RemoveMarker();
  kv::Node::onExit();
}

void AirPackage::RemoveMarker() {
  if (!m_marker) return;
  // The arrow is the marker's child and goes with it, so both pointers are cleared together.
  m_marker->removeFromParentAndCleanup(true);
  m_marker = nullptr;
  m_markerArrow = nullptr;
}

void AirPackage::Land() {
  m_landed = true;
  m_touchable = true;
  m_crate->stopAllActions();
  if (kv::SpriteFrame* box =
          kv::SpriteFrameCache::getInstance()->spriteFrameByName("airdrop_box.png"))
    m_crate->setDisplayFrame(box);
  m_crate->setScale(1);
  m_crate->setRotation(0);
  m_crate->runAction(kv::RepeatForever::create(
      kv::Sequence::create(kv::ScaleTo::create(0.6f, 1.05f), kv::ScaleTo::create(0.6f, 1.0f))));
  scheduleOnce(schedule_selector(AirPackage::Expire), kLifeSeconds);
}

void AirPackage::Expire(float) {
  // Leaving the map takes the crate off the list with its marker.
  removeFromParentAndCleanup(true);
}

bool AirPackage::CheckTouched(const kv::Vec2& mapPoint) {
  if (!m_touchable) return false;
  const kv::Size size = m_crate->getContentSize();
  const kv::Vec2 at = getPosition();
  const kv::Rect picture(at.x - size.width / 2, at.y - size.height / 2, size.width, size.height);
  if (!picture.containsPoint(mapPoint)) return false;
  // Cleared before the draw, so the crate is used up even when the draw pays nothing.
  m_touchable = false;  // a crate pays once
  const double r = kv::random01();
  MapLayerHelper* layer = MapLayerHelper::Peek();
  int coins = 0;
  int exp = 0;
  // With a chance of 0.7, a draw of 0.5 picks coins and 0.9 picks experience. The draw alone picks
  // the side: a crate without coins that draws 0.5 pays nothing and does not fall back to
  // experience, yet the touch still counts as true.
  if (m_coinChance >= r && m_coins >= 1) {
    coins = m_coins;
    if (layer) layer->AddCoinEffect(coins, at, 0);
    GameData::GetInstance()->AddCoin(coins, true);
  } else if (m_coinChance < r && m_exp >= 1) {
    exp = m_exp;
    if (layer) layer->AddExpEffect(exp, at, 0);
    GameData::GetInstance()->AddExp(exp, true);
  }
  if (layer)
    layer->ReportEvent("crate", "coins=" + std::to_string(coins) + " exp=" + std::to_string(exp));
  return true;
}
