#pragma once
// The touch rule shared by menus, menu items and controls: a widget takes touches only while it
// is running and neither it nor any ancestor is hidden or disabled.

namespace kv {

class Node;

// Implemented by the widgets that can be switched off (Menu, MenuItem, Control).
class Enablable {
 public:
  virtual ~Enablable() = default;
  virtual bool isEnabled() const = 0;
};

// True when `node` is running and it and every ancestor are visible and (where they can be
// switched off) enabled.
bool acceptsTouches(const Node* node);

}  // namespace kv
