/*
 * Creates the colour layer and fades nodes out, with the removal queued as the last action of the
 * same sequence as the fade.
 */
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

void FadeOutAndRemove(kv::Node* node, int frames) {
  if (!node) return;
  // Must come before runAction, or it would stop the new fade too; 30 frames then fade in 0.5 s.
  node->stopAllActions();
  node->runAction(kv::Sequence::create(kv::FadeTo::create(float(std::max(0, frames)) / 60.0f, 0),
                                       kv::RemoveSelf::create(true)));
}

void ScreenLayer::FadeOut(int frames) { FadeOutAndRemove(this, frames); }

void ScreenLayer::Destroy() { removeFromParentAndCleanup(true); }
