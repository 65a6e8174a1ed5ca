/*
 * Builds an empty layer from the director's visible origin and size; the caller adds it to a
 * scene.
 */
#include "App/ScreenLayer.h"

#include "Core/Director.h"
#include "Core/Layer.h"

kv::Layer* CreateScreenLayer() {
  kv::Director* director = kv::Director::getInstance();
  kv::Layer* layer = kv::Layer::create();
  layer->setPosition(director->getVisibleOrigin());
  layer->setContentSize(director->getVisibleSize());
  return layer;
}
