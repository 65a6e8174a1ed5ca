#pragma once
// An oil field on the battle map: a range ring turning slowly, a platform and a rocking crane.
// The player's oil ships earn coins while they stand within its range (MapLayerHelper::
// IsInOilField). Pictures are frames of the battle atlas, built when the field enters the scene.

#include "Core/Node.h"

class OilField : public kv::Node {
 public:
  static constexpr float kRange = 80;  // points

  static OilField* create();
  float GetRange() const { return m_range; }
  // True when the map point is within the range of the field's centre (the edge included).
  bool Contains(const kv::Vec2& position) const;
  void onEnter() override;

 private:
  float m_range = kRange;
  bool m_built = false;
};
