// A small stand-in application, linked only while the game defines no createGameApplication():
// a colour layer and a sprite that moves and turns, which follows a touch. It lives in its own
// library after the game's, so the game's definition always wins.

#include <vector>

#include "Actions/Actions.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/LayerColor.h"
#include "Core/Scene.h"
#include "Input/Touch.h"
#include "Platform/GameApplication.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"

namespace {

// A pointed hull, 48 × 96 pixels, bow up: white with an orange band.
kv::Texture2D* makeHullTexture() {
  constexpr int w = 48, h = 96;
  std::vector<uint8_t> rgba(w * h * 4, 0);
  for (int y = 0; y < h; ++y) {
    // Rows run top-down; the top third narrows to the bow.
    const float half = y < h / 3 ? (w / 2.0f) * (static_cast<float>(y) / (h / 3.0f)) : w / 2.0f;
    for (int x = 0; x < w; ++x) {
      if (x + 0.5f < w / 2.0f - half || x + 0.5f > w / 2.0f + half) continue;
      uint8_t* p = &rgba[(y * w + x) * 4];
      const bool band = y > h / 2 && y < h / 2 + 12;
      p[0] = 255;
      p[1] = band ? 140 : 255;
      p[2] = band ? 0 : 255;
      p[3] = 255;
    }
  }
  auto* texture = kv::createAutoreleased<kv::Texture2D>();
  if (!texture->initWithData(rgba.data(), w, h)) return nullptr;
  return texture;
}

class DemoLayer : public kv::LayerColor {
 public:
  bool init() override {
    if (!initWithColor(kv::Color4B{20, 60, 110, 255})) return false;
    const kv::Vec2 origin = kv::Director::getInstance()->getVisibleOrigin();
    const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
    if (kv::Texture2D* texture = makeHullTexture()) {
      m_ship = kv::Sprite::createWithTexture(texture);
      m_ship->setPosition(origin.x + visible.width * 0.25f, origin.y + visible.height * 0.5f);
      addChild(m_ship);
      auto* across = kv::MoveBy::create(3.0f, kv::Vec2(visible.width * 0.5f, 0));
      m_ship->runAction(kv::RepeatForever::create(
          kv::Sequence::create(across, across->reverse(), nullptr)));
      m_ship->runAction(kv::RepeatForever::create(kv::RotateBy::create(6.0f, 360.0f)));
    }
    setTouchMode(kv::TouchMode::OneByOne);
    setTouchEnabled(true);
    return true;
  }
  bool onTouchBegan(kv::Touch* touch) override {
    if (m_ship) m_ship->setPosition(touch->getLocation());
    return true;
  }
  void onTouchMoved(kv::Touch* touch) override {
    if (m_ship) m_ship->setPosition(touch->getLocation());
  }

 private:
  kv::Sprite* m_ship = nullptr;  // a child: the layer keeps it alive
};

class DemoScene : public kv::Scene {
 public:
  bool init() override {
    if (!kv::Scene::init()) return false;
    auto* layer = kv::createAutoreleased<DemoLayer>();
    if (!layer) return false;
    addChild(layer);
    return true;
  }
};

class DemoApplication : public kv::Application {
 public:
  bool applicationDidFinishLaunching() override {
    kv::Director* director = kv::Director::getInstance();
    director->getOpenGLView()->setDesignResolutionSize(1136, 640, kv::ResolutionPolicy::NoBorder);
    director->setAnimationInterval(1.0 / 60.0);
    auto* scene = kv::createAutoreleased<DemoScene>();
    if (!scene) return false;
    director->runWithScene(scene);
    return true;
  }
  void applicationDidEnterBackground() override { kv::Director::getInstance()->stopAnimation(); }
  void applicationWillEnterForeground() override { kv::Director::getInstance()->startAnimation(); }
};

}  // namespace

kv::Application* kv::createGameApplication() { return new DemoApplication(); }
