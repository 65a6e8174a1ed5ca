// The battle's weapon orders: the all-missiles order.

#include <vector>

#include "Battle/MapLayerHelper.h"
#include "Battle/UIUnitMenu.h"
#include "Units/Vehicle.h"

namespace {

// An enemy as the order found it.
struct EnemySnapshot {
  kv::Vec2 position;
  float rotation = 0;
  float speed = 0;
  int state = 0;
  Vehicle* unit = nullptr;
};

}  // namespace

void MapLayerHelper::AllMissileLaunch() {
  if (!m_enemyForce.empty()) {
    std::vector<EnemySnapshot> enemies;
    enemies.reserve(m_enemyForce.size());
    for (Vehicle* enemy : m_enemyForce)
      enemies.push_back({enemy->getPosition(), enemy->GetRotation(), enemy->GetSpeed(),
                         enemy->GetMoveState(), enemy});
    size_t k = 0;
    // The order creates projectiles only, so both lists stay as they are during the walk.
    for (size_t i = 0; i < m_myForce.size(); ++i) {
      const EnemySnapshot& target = enemies[k];
      m_myForce[i]->CommandLaunchMissile(target.position, target.rotation, target.speed,
                                         target.state, target.unit);
      k = (k + 1) % enemies.size();
    }
  }
  // The command menu's button that gave the order is let go, whether or not there was a target.
  if (UIUnitMenu* menu = UIUnitMenu::GetMenu(this)) menu->ResetButtonStatus();
}
