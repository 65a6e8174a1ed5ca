#include "App/TitlePlaceholderScene.h"

#include "App/ScreenLayer.h"
#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Core/Layer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"

TitlePlaceholderScene* TitlePlaceholderScene::scene(int saveExisted) {
  return kv::createAutoreleased<TitlePlaceholderScene>(saveExisted);
}

bool TitlePlaceholderScene::init(int saveExisted) {
  m_saveExisted = saveExisted;
  return kv::Scene::init();
}

void TitlePlaceholderScene::onEnter() {
  kv::Scene::onEnter();
  // A second entry would otherwise add a second layer over the first.
  if (m_built) return;
  m_built = true;
  // The frames must be cached before the title sprite below is looked up by name.
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mainmenu.plist", "mainmenu.png");
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  kv::Layer* screen = CreateScreenLayer();
  addChild(screen);

  kv::Sprite* title = kv::Sprite::createWithSpriteFrameName("mainmenu_title_text.png");
  title->setPosition(visible.width / 2, visible.height * 0.6f);
  screen->addChild(title);

  kv::LabelTTF* line =
      kv::LabelTTF::create(m_saveExisted ? "Save found" : "New game", kFontTTFName, kFontTTFNormalSize);
  line->setPosition(visible.width / 2, visible.height / 2 - 120);
  screen->addChild(line);
}

void TitlePlaceholderScene::onExit() {
  kv::Scene::onExit();
  kv::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("mainmenu.plist");
  kv::TextureCache::getInstance()->removeTextureForKey("mainmenu.png");
}
