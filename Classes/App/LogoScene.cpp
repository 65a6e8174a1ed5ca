/*
 * Shows the logo over black, then moves on to the loading scene. onEnter builds the picture and
 * starts a single action sequence, whose last action calls GotoLoading to replace the scene.
 * onExit then drops both logo images from the texture cache.
 */
#include "App/LogoScene.h"

#include "Actions/Actions.h"
#include "App/LoadingScene.h"
#include "App/ScreenLayer.h"
#include "Common/ImageSprite.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Sprites/Sprite.h"
#include "Sprites/TextureCache.h"

namespace {
constexpr const char* kCubeImage = "logo_cube.png";
constexpr const char* kTextImage = "logo_text.png";
}  // namespace

LogoScene* LogoScene::scene() { return kv::createAutoreleased<LogoScene>(); }

bool LogoScene::init() { return kv::Scene::init(); }

void LogoScene::onEnter() {
  kv::Scene::onEnter();
  if (m_cube) return;  // built once; a re-entry keeps the running sequence
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 255)));
  kv::Layer* screen = CreateScreenLayer();
  addChild(screen);

  m_cube = CreateImageSprite(kCubeImage);
  const kv::Size cube = m_cube->getContentSize();
  m_cube->setPosition(visible.width / 2, visible.height / 2 + cube.height / 2);
  kv::Sprite* text = CreateImageSprite(kTextImage);
  // Positioned in the cube's own coordinates, where a negative y lies below its bottom edge; as a
  // child the text also follows the cube's scale.
  text->setPosition(cube.width / 2, -text->getContentSize().height);
  m_cube->addChild(text);
  // Without this the fades would change the cube alone and leave the text visible.
  m_cube->setCascadeOpacityEnabled(true);
  m_cube->setScale(0.98f);
  m_cube->setOpacity(0);
  screen->addChild(m_cube);

  // The actions run one after another, 3.5 seconds in total: 0.3 + 0.1 + 0.1 + 2.0 + 1.0.
  m_cube->runAction(kv::Sequence::create(
      kv::DelayTime::create(0.3f), kv::FadeTo::create(0.1f, 255), kv::ScaleTo::create(0.1f, 1.0f),
      kv::DelayTime::create(2.0f), kv::FadeOut::create(1.0f),
      kv::CallFunc::create(this, callfunc_selector(LogoScene::GotoLoading))));
}

void LogoScene::onExit() {
  kv::Scene::onExit();
  kv::TextureCache::getInstance()->removeTextureForKey(kCubeImage);
  kv::TextureCache::getInstance()->removeTextureForKey(kTextImage);
}

void LogoScene::GotoLoading() { kv::Director::getInstance()->replaceScene(LoadingScene::scene()); }
