/*
 * Drops a bomb for one second and then applies its explosion. The values stored by create become
 * actions in onEnter, and the last action calls Explode. That hands over to BombBlast, which takes
 * a plain node so that bomblets can share it.
 */
#include "Units/BombNode.h"

#include <cmath>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Units/EffectParts.h"
#include "Units/Vehicle.h"
#include "Units/WeaponSupport.h"

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr int kSoundBomb = 17;

}  // namespace

void BombBlast(kv::Node* node, float radius, int damage) {
  // Removal from the parent may release the last reference, so this one holds the node until the
  // function returns.
  kv::RefPtr<kv::Node> keep(node);
  const kv::Vec2 here = node->getPosition();
  if (MapLayerHelper* layer = MapLayerHelper::Peek()) {
    const UnitList& foes = layer->GetEnemyForce();
    // An index, with the size read again each turn, can't dangle as an iterator could if Damage
    // changes the list.
    for (size_t i = 0; i < foes.size(); ++i) {
      Vehicle* unit = foes[i];
      if (unit->IsDead() || layer->IsOutOfMap(unit->getPosition()) ||
          unit->getPosition().distance(here) > radius)
        continue;
      kv::RefPtr<Vehicle> hit(unit);
      unit->Damage(damage, nullptr, true);
    }
  }
  AddBlast(here, radius);
  node->removeFromParentAndCleanup(true);
}

BombNode* BombNode::create(const kv::Vec2& position, float heading, float speed, float radius,
                           int damage) {
  BombNode* bomb = CreateEffectSprite<BombNode>("bomb.png", position);
  if (!bomb) return nullptr;
  bomb->m_heading = heading;
  bomb->m_speed = speed;
  bomb->m_radius = radius;
  bomb->m_damage = damage;
  bomb->setRotation(heading + 180);
  return bomb;
}

void BombNode::onEnter() {
  kv::Sprite::onEnter();
  const float h = m_heading * kPi / 180.0f;
  const kv::Vec2 drift(m_speed * std::sin(h), m_speed * std::cos(h));
  runAction(kv::ScaleTo::create(1, 0.2f));
  runAction(kv::Sequence::create(kv::MoveBy::create(1, drift),
                                 kv::CallFunc::create(this, callfunc_selector(BombNode::Explode))));
  SoundArchive::GetInstance()->PlaySFX(kSoundBomb);
}

void BombNode::Explode() { BombBlast(this, m_radius, m_damage); }
