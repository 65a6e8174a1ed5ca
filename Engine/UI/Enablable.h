#pragma once
// The touch rules shared by menus, menu items, controls and scroll views: a widget takes
// touches only while it is running and neither it nor any ancestor is hidden or disabled, and
// only where it can be seen — a touch outside a clipping scroll view does not reach what that
// view has scrolled out of sight.

namespace kv {

class Node;
class Touch;

// Implemented by the widgets that can be switched off (Menu, MenuItem, Control).
class Enablable {
 public:
  virtual ~Enablable() = default;
  virtual bool isEnabled() const = 0;
};

// True when `node` is running and it and every ancestor are visible and (where they can be
// switched off) enabled.
bool acceptsTouches(const Node* node);

// False when a clipping scroll view among `node`'s ancestors hides the touch's location.
bool touchIsUnclipped(const Node* node, const Touch* touch);

}  // namespace kv
