#pragma once
// A cluster bomb, dropped by the heavy bomber, and its bomblets. Every picture name takes the
// prefix "2_" in variant 1; the art faces -y at rotation 0.
//
// The bomb ("cluster_m_1.png", turned to heading + 180) moves to its target in t = distance /
// speed + u seconds (u uniform in [0, 1), the first draw) and meanwhile: after 0.3 t it shows
// "cluster_m_2.png" and a first pair of shells splits off; it shrinks to 0.9 over 0.3 t; it shows
// "cluster_m_3.png", a second pair splits off and four bomblets are released; it shrinks to 0.5
// over 0.3 t; then its shells and the bomb go.
//
// A shell pair: two "cluster_m_up.png" (the second mirrored), anchor (0.5, 1), in the effects
// batch at the bomb with its rotation, moving to the bomb's position + (20, 10) and (-20, 10)
// turned by the bomb's rotation, each over T = distance / speed + u (a draw each); meanwhile the
// first turns by +90 over 0.3 T and the second by -90 over 0.5 T, then each shrinks to 0.5 over
// 0.7 T.
//
// Bomblets ("cluster_c.png"): from the bomb's position toward the target + (40, 0), (-40, 0),
// (0, 40), (0, -40) turned by the bomb's rotation a (x' = x cos a - y sin a,
// y' = x sin a + y cos a); each turned to heading + 180 moves there in distance / speed + u
// seconds while shrinking to 0.6, then explodes as a bomb does (BombBlast).
//
// A speed that is not above 0 takes no time: every step happens at once.

#include <string>
#include <vector>

#include "Base/Ref.h"
#include "Sprites/Sprite.h"

class ClusterBombChild : public kv::Sprite {
 public:
  static ClusterBombChild* create(const kv::Vec2& position, const kv::Vec2& target, float heading,
                                  float speed, float radius, int damage, int variant);
  void onEnter() override;
  kv::Vec2 GetTargetPoint() const { return m_target; }

 private:
  void Explode();

  float m_heading = 0;
  float m_speed = 0;
  float m_radius = 0;
  int m_damage = 0;
  kv::Vec2 m_target;
};

class ClusterBomb : public kv::Sprite {
 public:
  static ClusterBomb* create(const kv::Vec2& position, const kv::Vec2& target, float heading,
                             float speed, float radius, int damage, int variant);
  void onEnter() override;
  kv::Vec2 GetTargetPoint() const { return m_target; }
  int GetVariant() const { return m_variant; }

  // The picture name of the variant ("2_" + name in variant 1).
  static std::string PictureName(const std::string& name, int variant);
  // Seconds to cover the distance at the speed, 0 for a speed not above 0.
  static float TravelTime(float distance, float speed);

 private:
  void SecondStage();
  void ThirdStage();
  void Finish();
  void SplitShells();
  void ReleaseBomblets();
  kv::Vec2 Turned(const kv::Vec2& offset) const;

  float m_heading = 0;
  float m_speed = 0;
  float m_radius = 0;
  int m_damage = 0;
  kv::Vec2 m_target;
  int m_variant = 0;
  float m_time = 0;  // t
  std::vector<kv::RefPtr<kv::Sprite>> m_shells;
};
