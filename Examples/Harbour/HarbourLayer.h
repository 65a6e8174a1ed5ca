#pragma once
// The scene of docs/architecture.md ("Writing a scene"), built and run headless by CTest so the
// documentation's code always compiles and does what the page says. The class below is the page's
// code as it stands there; a test checks that the two stay the same.

#include "Core/Layer.h"
#include "Core/LayerColor.h"
#include "Input/Touch.h"

class HarbourLayer : public kv::Layer {
 public:
  static HarbourLayer* create() { return kv::createAutoreleased<HarbourLayer>(); }

  bool init() override {
    if (!kv::Layer::init()) return false;
    addChild(kv::LayerColor::create(kv::Color4B(20, 60, 120, 255)), -1);  // the sea, below the rest
    setTouchMode(kv::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
  }
  void onEnter() override {
    kv::Layer::onEnter();                 // registers touch first, then the children enter
    scheduleUpdate();
    schedule(schedule_selector(HarbourLayer::spawnWave), 0.5f);
  }
  void update(float dt) override { ++m_frames; }     // every frame
  void spawnWave(float elapsed) { ++m_waves; }       // every 0.5 s
  bool onTouchBegan(kv::Touch* touch) override {
    m_lastTouch = convertTouchToNodeSpace(touch);    // in this layer's space
    return true;                          // claim: moved / ended come here
  }

  int frames() const { return m_frames; }
  int waves() const { return m_waves; }
  kv::Vec2 lastTouch() const { return m_lastTouch; }

 private:
  int m_frames = 0;
  int m_waves = 0;
  kv::Vec2 m_lastTouch;
};
