#pragma once
// A bomb ("bomb.png", art facing -y), dropped by the bomber plane: turned to heading + 180, it
// moves by speed x (sin h, cos h) over 1 s while shrinking to 0.2 (sound 17), then explodes.
//
// A bomb or bomblet explosion (BombBlast) hurts every enemy-list unit inside the map, not Dead,
// within its radius once, with no attacker, shows a "ship_explode" of that radius and removes the
// node. Bombs and bomblets hurt the enemy list only, whoever dropped them.

#include "Sprites/Sprite.h"

class BombNode : public kv::Sprite {
 public:
  static BombNode* create(const kv::Vec2& position, float heading, float speed, float radius,
                          int damage);
  void onEnter() override;

  float GetHeading() const { return m_heading; }

 private:
  void Explode();

  float m_heading = 0;
  float m_speed = 0;
  float m_radius = 0;
  int m_damage = 0;
};

// The explosion of a bomb or bomblet at `node`'s position; removes the node.
void BombBlast(kv::Node* node, float radius, int damage);
