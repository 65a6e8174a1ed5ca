#pragma once
// The root of what the director shows. Placed by its bottom-left corner, sized to the window
// (the design resolution) when created.

#include "Core/Node.h"

namespace kv {

class Scene : public Node {
 public:
  static Scene* create();
  bool init() override;
};

}  // namespace kv
