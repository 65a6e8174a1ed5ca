#pragma once
// The selection marker: a ring under the ship the player selected or inspects, and a bar of ten
// hit point segments over it. The battle map layer creates one over its map node when it enters.
//
// The marker is a node of its own in the map node (it runs the per-frame update); its pictures are
// the map node's children, so the ring ("ship_selected_board.png", z −2) lies under the ships and
// the bar (a batch of the battle atlas at z 7: the frame "ship_hp_2.png", a backing
// "ship_hp_1.png" tinted (66, 66, 100), ten segments "ship_hp_0.png") over them.
//
// SetUnit shows it on a unit: frame and segments green (0, 255, 42) for a ship the player
// commands, yellow for a friendly ship he does not, red for an enemy; the ring white, turning
// once every 10 s. Each frame ring and bar follow the unit (the bar centred above the ring), and
// when the unit's whole hit point percentage c changes the segments show it: 255 for each full
// 10, ⌊c × 25.5⌋ for the part of the next one, 0 beyond. SetUnit(nullptr) hides it. The marker
// keeps no reference: the layer hands it the unit's death (CheckResetWhenUnitDead) before the
// unit goes.

#include <vector>

#include "Base/Color.h"
#include "Core/Node.h"

class Vehicle;
namespace kv {
class Sprite;
class SpriteBatchNode;
}  // namespace kv

class ShipSelectEffect : public kv::Node {
 public:
  static constexpr int kSegmentCount = 10;
  static constexpr int kRingZ = -2;
  static constexpr int kBarZ = 7;

  // The marker, with its pictures added to `map`; nullptr for no map. Add the marker to the same
  // map node.
  static ShipSelectEffect* create(kv::Node* map);
  bool init(kv::Node* map);

  void SetUnit(Vehicle* unit);
  Vehicle* GetUnit() const { return m_unit; }
  void CheckResetWhenUnitDead(Vehicle* unit);
  // The ring red (a weapon armed) or white.
  void SetWeaponReady(bool ready);

  // The colour SetUnit gives a unit's frame and segments.
  static kv::Color3B SideColor(const Vehicle& unit);
  // The opacity of segment i (0–9) at a whole hit point percentage.
  static uint8_t SegmentOpacity(int percent, int segment);

  kv::Sprite* GetRing() const { return m_ring; }
  kv::SpriteBatchNode* GetBar() const { return m_bar; }
  kv::Sprite* GetBarFrame() const { return m_frame; }
  const std::vector<kv::Sprite*>& GetSegments() const { return m_segments; }

  void update(float dt) override;

 private:
  void Follow();
  void ShowPercent(int percent);

  Vehicle* m_unit = nullptr;
  kv::Sprite* m_ring = nullptr;          // a child of the map node
  kv::SpriteBatchNode* m_bar = nullptr;  // a child of the map node
  kv::Sprite* m_frame = nullptr;
  kv::Sprite* m_backing = nullptr;
  std::vector<kv::Sprite*> m_segments;
  int m_lastPercent = 100;
};
