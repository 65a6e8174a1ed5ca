#include "App/LoadingScene.h"

#include <cmath>

#include "Animation/AnimatePacker.h"
#include "App/ScreenLayer.h"
#include "App/TitlePlaceholderScene.h"
#include "Base/Log.h"
#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Core/Layer.h"
#include "Data/GameConfigData.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Data/StoryData.h"
#include "Data/TextData.h"
#include "Net/GameUpdateScene.h"
#include "Net/UIUpdateNoticeLayer.h"
#include "Platform/MessageBox.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"

namespace {

constexpr int kLoadingTextId = 2243;
constexpr const char* kTextures[] = {"ships.png", "inbattle.png", "commonUI.png"};
constexpr const char* kSheets[] = {"ships.plist", "inbattle.plist", "commonUI.plist"};
constexpr size_t kTextureCount = std::size(kTextures);
constexpr size_t kSheetCount = std::size(kSheets);

}  // namespace

LoadingScene* LoadingScene::scene() { return kv::createAutoreleased<LoadingScene>(); }

bool LoadingScene::init() { return kv::Scene::init(); }

std::string LoadingScene::LabelText(int step) {
  std::string text = TextData::GetString(kLoadingTextId);
  const int dots = static_cast<int>(std::floor(step * 0.125 * 5));
  for (int i = 0; i < dots; ++i) text += " .";
  return text;
}

void LoadingScene::onEnter() {
  kv::Scene::onEnter();
  if (m_label) return;  // built once
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mainmenu.plist", "mainmenu.png");
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  kv::Layer* screen = CreateScreenLayer();
  addChild(screen);

  kv::Sprite* title = kv::Sprite::createWithSpriteFrameName("mainmenu_title_text.png");
  title->setPosition(visible.width / 2, visible.height * 0.6f);
  screen->addChild(title);

  m_label = kv::LabelTTF::create(LabelText(m_step), kFontTTFName, kFontTTFNormalSize);
  m_label->setAnchorPoint(kv::Vec2(0, 0.5f));
  m_label->setPosition(visible.width / 2 - 50, visible.height / 2 - 120);
  screen->addChild(m_label);

  schedule(schedule_selector(LoadingScene::Step));
}

void LoadingScene::onExit() {
  kv::Scene::onExit();
  kv::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile("mainmenu.plist");
  kv::TextureCache::getInstance()->removeTextureForKey("mainmenu.png");
}

bool LoadingScene::LoadTables() {
  // The catalogue is read only after the configuration loaded; either failing stops loading.
  const bool config = GameConfigData::GetInstance()->LoadData("data/config.bin");
  const bool stage = config && StageData::GetInstance()->LoadData("data/stage.bin");
  return config && stage;
}

void LoadingScene::Fail() {
  unschedule(schedule_selector(LoadingScene::Step));
  m_stopped = true;
  GameUpdateScene::RemoveDownloadData();
  kv::messageBox(kCorruptMessage, "Error");
}

void LoadingScene::Step(float /*dt*/) {
  if (m_busy || m_stopped) return;
  switch (m_step) {
    case 0:
      m_step = 1;
      break;
    case 1:
      if (!LoadTables()) {
        Fail();
        return;
      }
      GameData::GetInstance()->Init();
      kv::TextureCache::getInstance()->addImage(kTextures[0]);
      m_index = 1;
      m_step = 2;
      break;
    case 2:
      if (m_index < kTextureCount) kv::TextureCache::getInstance()->addImage(kTextures[m_index++]);
      if (m_index >= kTextureCount) {
        m_index = 0;
        m_step = 3;
      }
      break;
    case 3:
      if (m_index < kSheetCount) kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheets[m_index++]);
      if (m_index >= kSheetCount) {
        m_index = 0;
        m_step = 4;
      }
      break;
    case 4:
      if (!AnimatePacker::getInstance()->loadAnimations("anim/anim_inbattle.xml"))
        kv::logError("loading: the animation pack did not load; battle animations stay empty");
      m_step = 5;
      break;
    case 5:
      m_saveExisted = GameData::GetInstance()->Load();
      m_step = 6;
      break;
    case 6: {
      // Busy at once: the layer starts the one notice download of this launch.
      m_step = 7;
      m_busy = true;
      addChild(UIUpdateNoticeLayer::create(this, callfunc_selector(LoadingScene::NoticeFinished)), kNoticeZOrder);
      break;
    }
    case 8: {
      unschedule(schedule_selector(LoadingScene::Step));
      StoryData::GetInstance()->LoadData(1);  // an empty story leaves the menus empty, never a crash
      RefreshLabel();
      kv::Director::getInstance()->replaceScene(TitlePlaceholderScene::scene(m_saveExisted));
      return;
    }
    default:
      return;
  }
  RefreshLabel();
}

void LoadingScene::NoticeFinished() {
  m_step = 8;
  m_busy = false;
  RefreshLabel();
}

void LoadingScene::RefreshLabel() {
  if (m_label) m_label->setString(LabelText(m_step));
}
