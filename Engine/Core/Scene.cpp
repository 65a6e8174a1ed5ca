/*
 * Runs the Node setup first, then replaces its anchor and size with the scene's own window-based
 * values.
 */
#include "Core/Scene.h"

#include "Core/Director.h"

namespace kv {

Scene* Scene::create() { return createAutoreleased<Scene>(); }

bool Scene::init() {
  if (!Node::init()) return false;
  ignoreAnchorPointForPosition(true);
  setAnchorPoint({0.5f, 0.5f});
  setContentSize(Director::getInstance()->getWinSize());
  return true;
}

}  // namespace kv
