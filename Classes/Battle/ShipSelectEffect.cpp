/*
 * Builds the marker's sprites inside the map node and keeps them on the chosen unit. SetUnit
 * colours and reveals them, then starts the ring's turn and the per-frame update; update calls
 * Follow and redraws the segments when the percentage has moved. Ring and bar are children of the
 * map, not of this node, so they are shown, hidden and moved one by one.
 */
#include "Battle/ShipSelectEffect.h"

#include <cmath>

#include "Actions/Actions.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Units/Vehicle.h"

namespace {

constexpr const char* kBattleAtlas = "inbattle.png";
constexpr float kRingTurnSeconds = 10;
constexpr int kRingTurnTag = 501;
const kv::Color3B kCommanded(0, 255, 42);
const kv::Color3B kFriendly(255, 255, 0);
const kv::Color3B kEnemy(255, 0, 0);
const kv::Color3B kWhite(255, 255, 255);
const kv::Color3B kBacking(66, 66, 100);

}  // namespace

ShipSelectEffect* ShipSelectEffect::create(kv::Node* map) {
  return kv::createAutoreleased<ShipSelectEffect>(map);
}

bool ShipSelectEffect::init(kv::Node* map) {
  if (!kv::Node::init() || !map) return false;
  m_ring = kv::Sprite::createWithSpriteFrameName("ship_selected_board.png");
  m_ring->setVisible(false);
  map->addChild(m_ring, kRingZ);

  m_bar = kv::SpriteBatchNode::create(kBattleAtlas);
  if (!m_bar) return false;  // the atlas did not load (logged)
  m_bar->setVisible(false);
  map->addChild(m_bar, kBarZ);
  m_frame = kv::Sprite::createWithSpriteFrameName("ship_hp_2.png");
  m_frame->setAnchorPoint(kv::Vec2(0, 0));
  m_bar->addChild(m_frame);
  const kv::Size frame = m_frame->getContentSize();
  m_backing = kv::Sprite::createWithSpriteFrameName("ship_hp_1.png");
  m_backing->setColor(kBacking);
  m_backing->setPosition(frame.width * 0.85f - 1, frame.height * 0.95f - 1);
  m_bar->addChild(m_backing);
  for (int i = 0; i < kSegmentCount; ++i) {
    kv::Sprite* segment = kv::Sprite::createWithSpriteFrameName("ship_hp_0.png");
    segment->setAnchorPoint(kv::Vec2(0, 0));
    // Segments start 0.7 of their width apart, so neighbours overlap by the remaining 0.3: a width
    // of 20 gives x 0, 14, 28.
    segment->setPosition(float(i) * segment->getContentSize().width * 0.7f, 1);
    m_bar->addChild(segment);
    m_segments.push_back(segment);
  }
  return true;
}

kv::Color3B ShipSelectEffect::SideColor(const Vehicle& unit) {
  if (!unit.IsMyForce()) return kEnemy;
  return unit.IsControl() ? kCommanded : kFriendly;
}

// At 47 percent segments 0 to 3 get 255, segment 4 is left with 7 and gets floor(178.5) = 178, and
// the rest get 0. A negative percentage gives 0 everywhere.
uint8_t ShipSelectEffect::SegmentOpacity(int percent, int segment) {
  const int c = percent - 10 * segment;  // what is left when this segment is reached
  if (c >= 10) return 255;
  if (c >= 1) return uint8_t(std::floor(float(c) * 25.5f));
  return 0;
}

void ShipSelectEffect::SetUnit(Vehicle* unit) {
  m_unit = unit;
  // The turn begun for an earlier unit is stopped first; otherwise selecting ship after ship would
  // run several rotations on the ring at once.
  m_ring->stopActionByTag(kRingTurnTag);
  if (!unit) {
    unscheduleUpdate();
    m_ring->setVisible(false);
    m_bar->setVisible(false);
    return;
  }
  const kv::Color3B side = SideColor(*unit);
  m_frame->setColor(side);
  for (kv::Sprite* segment : m_segments) segment->setColor(side);
  m_ring->setColor(kWhite);
  m_ring->setVisible(true);
  m_bar->setVisible(true);
  // Places the marker before the next update, so it does not appear at the previous unit's
  // position first.
  Follow();
  kv::Action* turn = kv::RepeatForever::create(kv::RotateBy::create(kRingTurnSeconds, 360));
  turn->setTag(kRingTurnTag);
  m_ring->runAction(turn);
  scheduleUpdate();
}

void ShipSelectEffect::CheckResetWhenUnitDead(Vehicle* unit) {
  if (unit && unit == m_unit) SetUnit(nullptr);
}

// SetUnit puts the ring back to white, so an armed state must be set again after a change of unit.
void ShipSelectEffect::SetWeaponReady(bool ready) { m_ring->setColor(ready ? kEnemy : kWhite); }

void ShipSelectEffect::Follow() {
  const kv::Vec2 at = m_unit->getPosition();
  m_ring->setPosition(at);
  const float width = m_frame->getContentSize().width;
  m_bar->setPosition(at.x - width / 2, at.y + m_ring->getContentSize().height / 2);
}

void ShipSelectEffect::ShowPercent(int percent) {
  for (int i = 0; i < kSegmentCount; ++i)
    m_segments[size_t(i)]->setOpacity(SegmentOpacity(percent, i));
}

void ShipSelectEffect::update(float) {
  if (!m_unit) return;
  Follow();
  // Computed in float, as the unit keeps its fraction: 0.95f × 100 is 95, not 94.
  const int percent = int(m_unit->GetHpPercent() * 100.0f);
  // The last percentage is kept across units because it describes what the segments show, not whom
  // they follow: a new unit at the same value needs no redraw.
  if (percent == m_lastPercent) return;
  m_lastPercent = percent;
  ShowPercent(percent);
}
