/*
 * Drives the one shared director for headless tests: reset it, give it a view, run a scene, step
 * frames. All state lives in the director, so a scene or renderer obtained here should not be used
 * after the next reset.
 */
#include "SceneFixture.h"

#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Render/NullRenderer.h"

namespace kv::test {

void resetDirector() { kv::Director::getInstance()->reset(); }

void resetDirector(int width, int height) {
  resetDirector();
  kv::Director::getInstance()->setOpenGLView(kv::HeadlessView::create(width, height));
}

void stepFrames(int frames) {
  kv::Director* director = kv::Director::getInstance();
  for (int i = 0; i < frames; ++i) director->stepFrame(kFrame);
}

kv::Scene* runScene(kv::Scene* scene) {
  if (!scene) scene = kv::Scene::create();
  kv::Director::getInstance()->runWithScene(scene);
  stepFrames();
  return scene;
}

kv::NullRenderer* nullRenderer() {
  // The cast also gives nullptr when no renderer is set. The failure is not fatal, so callers
  // still receive that nullptr.
  auto* renderer = dynamic_cast<kv::NullRenderer*>(kv::Director::getInstance()->getRenderer());
  if (!renderer) ADD_FAILURE() << "the director's renderer is not the null renderer";
  return renderer;
}

kv::Director* SceneTest::director() { return kv::Director::getInstance(); }

}  // namespace kv::test
