#pragma once
// A stage's preview for the stage panels: the battle map's islands over its sea, without the
// collision and route layers and without animation, scaled to cover a target size and clipped to
// it.
//
// MiniMap::create("map/map1.tmx", Size(256, 256)) only stores the two; the map is loaded when the
// node enters the scene. The preview is centred on the node's position. A file name that is empty,
// refused by the path rule or names no loadable map shows nothing (the last two logged). Leaving
// the scene drops the islands' texture from the texture cache (the preview keeps what it shows).
//
// Drawing clips the children to the view rectangle centred on the node; inside an outer clip
// (a scroll view, another preview) it clips to the intersection of the two, and the outer clip
// holds again afterwards.

#include <string>

#include "Base/Geometry.h"
#include "Core/Node.h"

namespace kv {
class Renderer;
class TMXTiledMap;
}  // namespace kv

class MiniMap : public kv::Node {
 public:
  static MiniMap* create(const std::string& fileName, const kv::Size& size);

  using kv::Node::init;
  bool init(const std::string& fileName, const kv::Size& size);
  void onEnter() override;
  void onExit() override;
  void visit(kv::Renderer& renderer) override;

  // The node's rectangle in world points: the node's origin carried to world space, and the target
  // size times the product of the node's and all its ancestors' scales. Where that product is
  // negative (a mirrored ancestor), the origin moves back by the size and the size is positive.
  kv::Rect getViewRect() const;

  // The preview's map, or nullptr before entering and for a map that shows nothing.
  kv::TMXTiledMap* getMap() const { return m_map; }
  const std::string& getIslandImageKey() const { return m_islandImageKey; }

 private:
  void build();

  std::string m_fileName;
  kv::Size m_size;
  bool m_built = false;
  kv::TMXTiledMap* m_map = nullptr;  // a child
  std::string m_islandImageKey;
};
