// The harbour scene run headless as docs/architecture.md ("Testing a scene headless") shows it,
// then checked against what the page says happens: an update every frame, a wave every 0.5 s, the
// touch in the layer's space, the sea drawn. Prints what it saw; exits 1 when anything differs.

#include <cstdio>

#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "HarbourLayer.h"
#include "Render/NullRenderer.h"

namespace {

bool check(bool ok, const char* what) {
  std::printf("%s: %s\n", ok ? "ok" : "FAILED", what);
  return ok;
}

}  // namespace

int main() {
  kv::Director* director = kv::Director::getInstance();
  director->reset();                                             // drains the pool: create after it
  director->setOpenGLView(kv::HeadlessView::create(1024, 768));
  kv::Scene* myScene = kv::Scene::create();                      // layers take the view's size
  HarbourLayer* harbour = HarbourLayer::create();
  myScene->addChild(harbour);
  director->runWithScene(myScene);
  for (int i = 0; i < 60; ++i) director->stepFrame(1.0f / 60);   // one second
  director->getOpenGLView()->handleTouchBegan(1, 512, 384);      // frame pixels, top-left origin
  director->stepFrame(1.0f / 60);
  auto* renderer = static_cast<kv::NullRenderer*>(director->getRenderer());
  renderer->draws();                                             // what the last frame drew

  // The scene enters in the first frame; its timers are first stepped in the next one, so 61
  // frames give 60 updates and the waves at 0.5 s and 1.0 s.
  bool ok = check(harbour->frames() == 60, "an update every frame");
  ok = check(harbour->waves() == 2, "a wave every 0.5 s") && ok;
  const kv::Vec2 touch = harbour->lastTouch();
  ok = check(touch.x == 512 && touch.y == 384, "the touch in the layer's space (y up)") && ok;
  const auto& draws = renderer->draws();
  const bool sea = !draws.empty() && !draws[0].quads.empty() && draws[0].quads[0].tl.color.b == 120;
  ok = check(sea, "the sea drawn first") && ok;
  director->reset();
  return ok ? 0 : 1;
}
