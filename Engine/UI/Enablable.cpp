/*
 * Walks up a node's parents to decide whether it may take touches and whether a given touch lands
 * where it can be seen.
 */
#include "UI/Enablable.h"

#include "Core/Node.h"
#include "Input/Touch.h"
#include "UI/ScrollView.h"

namespace kv {

bool acceptsTouches(const Node* node) {
  if (!node || !node->isRunning()) return false;
  for (const Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
    if (const auto* e = dynamic_cast<const Enablable*>(n); e && !e->isEnabled()) return false;
  }
  return true;
}

bool touchIsUnclipped(const Node* node, const Touch* touch) {
  if (!node || !touch) return false;
  // Starts at the parent, so a scroll view's own rectangle is not tested here; with nested views,
  // each clipping one must contain the point.
  for (const Node* n = node->getParent(); n; n = n->getParent()) {
    const auto* view = dynamic_cast<const ScrollView*>(n);
    if (view && view->isClippingToBounds() && !view->getViewRectInWorld().containsPoint(touch->getLocation())) {
      return false;
    }
  }
  return true;
}

}  // namespace kv
