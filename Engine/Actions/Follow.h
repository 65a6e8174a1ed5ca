#pragma once
// Keeps the followed node at the centre of the screen by moving the target (a layer or map)
// the opposite way; with a world boundary the target's position is clamped so the view never
// leaves it (a boundary smaller than the screen keeps the target centred on it). Done when the
// followed node leaves the scene. The followed node is retained for the action's life.

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Core/Action.h"

namespace kv {

class Follow : public Action {
 public:
  static Follow* create(Node* followed, const Rect& worldBoundary = Rect());
  bool init(Node* followed, const Rect& worldBoundary);

  bool isDone() const override;
  void step(float dt) override;
  Follow* clone() const override;

 private:
  RefPtr<Ref> m_keepFollowed;
  Node* m_followed = nullptr;
  Rect m_boundary;
  bool m_bounded = false;
};

}  // namespace kv
