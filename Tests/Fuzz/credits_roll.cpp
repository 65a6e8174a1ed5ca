// Arbitrary text laid out as a credits roll on a headless screen and scrolled for a few frames:
// any line, field count, number, blank or picture name. Never crashes; the cursor and the scroll
// limit stay finite and the roll never rises past its limit.

#include <cmath>
#include <string>

#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "FuzzTestSupport.h"
#include "Menu/CreditAutoScrollLayer.h"

namespace {

kv::Scene* g_scene = nullptr;

void step() { kv::Director::getInstance()->stepFrame(1.0f / 60.0f); }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  kv::Director* director = kv::Director::getInstance();
  director->reset();
  director->setOpenGLView(kv::HeadlessView::create(480, 320));
  g_scene = kv::Scene::create();
  g_scene->retain();
  director->runWithScene(g_scene);
  step();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Long inputs only make more labels; the grammar is line by line.
  const std::string text(reinterpret_cast<const char*>(data), std::min<size_t>(size, 4096));
  CreditAutoScrollLayer* roll = CreditAutoScrollLayer::createWithText(kv::Size(480, 256), text);
  g_scene->addChild(roll);
  step();
  step();
  KV_FUZZ_CHECK(std::isfinite(roll->GetCursor()));
  KV_FUZZ_CHECK(std::isfinite(roll->GetScrollLimit()) && roll->GetScrollLimit() >= 0);
  KV_FUZZ_CHECK(roll->GetScrolled() >= 0 && roll->GetScrolled() <= roll->GetScrollLimit());
  roll->removeFromParentAndCleanup(true);
  step();
  return 0;
}
