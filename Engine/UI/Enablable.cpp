#include "UI/Enablable.h"

#include "Core/Node.h"

namespace kv {

bool acceptsTouches(const Node* node) {
  if (!node || !node->isRunning()) return false;
  for (const Node* n = node; n; n = n->getParent()) {
    if (!n->isVisible()) return false;
    if (const auto* e = dynamic_cast<const Enablable*>(n); e && !e->isEnabled()) return false;
  }
  return true;
}

}  // namespace kv
