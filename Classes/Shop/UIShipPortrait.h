#pragma once
// A ship type's picture cut to a box: the build bar's buttons show one, and the shipyard will.
//
// UIShipPortrait::create(typeId, size) is a node of that content size (anchor (0, 0)); when it
// enters the scene it shows the sprite frame of the type's image + ".png", anchored at its top
// centre (0.5, 1) at (width × 0.5, height × 0.85), opacity 200. A type without a record shows
// nothing; a frame the cache lacks shows the engine's placeholder. Drawing clips the node's
// children to its rectangle in world points (CommonHelper::WorldRect: its origin and its size
// times its own and every ancestor's scale), intersected with a clip already in force.

#include "Base/Geometry.h"
#include "Core/Node.h"

namespace kv {
class Renderer;
class Sprite;
}  // namespace kv

class UIShipPortrait : public kv::Node {
 public:
  static UIShipPortrait* create(int typeId, const kv::Size& size);
  using kv::Node::init;
  bool init(int typeId, const kv::Size& size);

  void onEnter() override;
  void visit(kv::Renderer& renderer) override;

  int GetTypeID() const { return m_typeId; }
  // The picture, nullptr before entering or for a type without a record.
  kv::Sprite* GetPicture() const { return m_picture; }

 private:
  int m_typeId = 0;
  kv::Sprite* m_picture = nullptr;  // a child
};
