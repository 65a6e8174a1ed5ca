#include "Script/ScreenLayer.h"

#include <algorithm>

#include "Actions/ColorActions.h"
#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"

ScreenLayer* ScreenLayer::create(const kv::Color4B& color) {
  auto* layer = new ScreenLayer();
  if (!layer->initWithColor(color)) {
    delete layer;
    return nullptr;
  }
  layer->autorelease();
  return layer;
}

void ScreenLayer::FadeOut(int frames) {
  stopAllActions();
  runAction(kv::Sequence::create(kv::FadeTo::create(float(std::max(0, frames)) / 60.0f, 0),
                                 kv::CallFunc::create(this, callfunc_selector(ScreenLayer::Destroy))));
}

void ScreenLayer::Destroy() { removeFromParentAndCleanup(true); }
