#pragma once
// One graph button of the shipyard's detail panel: a 70 × 70 button with the type's icon and a
// row of pips. Types 0-4 are the five ship properties (ShipProperty: HP, freeze, speed, load,
// build money) with five pips in a column; types 5-9 the weapon slot kinds 0-4 with three pips in
// a row (rotated 90°), the other two hidden.
//
// UpdateGraph(value) lights the first min(value, pips) pips (none for a negative value): an
// upgrade level from the save or a count of slots has no bound of its own. Pressing the button
// calls the callback with the graph, then disables the button (a disabled button shows the
// selected look).

#include <array>

#include "Core/Node.h"
#include "UI/Control.h"

namespace kv {
class ControlButton;
class Sprite;
}  // namespace kv

class ShipPropertyGraph : public kv::Node {
 public:
  static constexpr int kPips = 5;
  static constexpr int kSlotPips = 3;
  static constexpr int kFirstSlotType = 5;
  static constexpr float kButtonSize = 70;

  static ShipPropertyGraph* create();
  bool init() override;
  void cleanup() override;

  void SetType(int type);
  int GetType() const { return m_type; }
  void UpdateGraph(int value);
  // How many pips are lit.
  int GetLitPips() const { return m_lit; }
  void SetEnable(bool enabled);
  bool IsEnabled() const;
  void SetTouchEnable(bool enabled);
  void SetTouchPriority(int priority);
  void SetCallBackFunc(kv::Ref* target, kv::SEL_CallFuncN callback);

  kv::ControlButton* GetButton() const { return m_button; }
  kv::Sprite* GetPip(int i) const { return m_pips[size_t(i)]; }
  // The icon frame name of a graph type; empty for an unknown type.
  static const char* IconFrame(int type);

 private:
  void OnPressed(kv::Ref* sender, uint32_t controlEvent);
  void LayOutPips();

  int m_type = 0;
  int m_lit = 0;
  kv::ControlButton* m_button = nullptr;  // a child
  kv::Sprite* m_icon = nullptr;           // a child of the button
  std::array<kv::Sprite*, kPips> m_pips{};
  kv::Ref* m_target = nullptr;  // the shipyard, which owns this graph
  kv::SEL_CallFuncN m_callback = nullptr;
};
