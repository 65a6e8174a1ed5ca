/*
 * Loads the content in small steps from a scheduled callback, so the label can change between
 * them, then replaces itself with the next scene. onEnter builds the screen and schedules Step,
 * which advances m_step and walks the texture and sheet lists with m_index. While the notice layer
 * is up, m_busy holds Step back until NoticeFinished releases it. A table failure goes to Fail,
 * which stops the sequence for good.
 */
#include "App/LoadingScene.h"

#include <cmath>

#include "App/ContentLoading.h"
#include "App/ScreenLayer.h"
#include "Base/Log.h"
#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Core/Layer.h"
#include "Data/TextData.h"
#include "Menu/GameMainMenu.h"
#include "Net/GameUpdateScene.h"
#include "Net/UIUpdateNoticeLayer.h"
#include "Platform/MessageBox.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"

namespace {

constexpr int kLoadingTextId = 2243;
// Kept outside the scene so that it can be set before a LoadingScene exists.
LoadingScene::HandOver g_handOver;

}  // namespace

LoadingScene* LoadingScene::scene() { return kv::createAutoreleased<LoadingScene>(); }

void LoadingScene::SetHandOver(HandOver handOver) { g_handOver = std::move(handOver); }

bool LoadingScene::init() { return kv::Scene::init(); }

std::string LoadingScene::LabelText(int step) {
  std::string text = TextData::GetString(kLoadingTextId);
  // Rounded down: step 3 gives 1.875 and so one dot, step 8 gives exactly five.
  const int dots = static_cast<int>(std::floor(step * 0.125 * 5));
  for (int i = 0; i < dots; ++i) text += " .";
  return text;
}

void LoadingScene::onEnter() {
  kv::Scene::onEnter();
  // m_label doubles as the built mark: a re-entry neither adds the children twice nor schedules
  // Step again.
  if (m_label) return;  // built once
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("mainmenu.plist", "mainmenu.png");
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  kv::Layer* screen = CreateScreenLayer();
  addChild(screen);

  kv::Sprite* title = kv::Sprite::createWithSpriteFrameName("mainmenu_title_text.png");
  title->setPosition(visible.width / 2, visible.height * 0.6f);
  screen->addChild(title);

  m_label = kv::LabelTTF::create(LabelText(m_step), kFontTTFName, kFontTTFNormalSize);
  // Anchored at its left edge, so the text grows to the right as dots are added and its start
  // stays put.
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

void LoadingScene::Fail() {
  unschedule(schedule_selector(LoadingScene::Step));
  m_stopped = true;
  GameUpdateScene::RemoveDownloadData();
  kv::messageBox(kCorruptMessage, "Error");
}

void LoadingScene::Step(float /*dt*/) {
  if (m_busy || m_stopped) return;
  switch (m_step) {
    case 0: m_step = 1; break;
    case 1:
      if (!ContentLoading::LoadTables()) {
        Fail();
        return;
      }
      ContentLoading::InitNewGame();
      ContentLoading::LoadSharedTexture(0);
      // Texture 0 is already loaded, so step 2 starts at 1; with three textures it takes two
      // ticks, for indexes 1 and 2.
      m_index = 1;
      m_step = 2;
      break;
    case 2:
      if (m_index < ContentLoading::kSharedTextureCount)
        ContentLoading::LoadSharedTexture(m_index++);
      // Tested after the load, so the last texture and the move to step 3 share a tick.
      if (m_index >= ContentLoading::kSharedTextureCount) {
        m_index = 0;
        m_step = 3;
      }
      break;
    case 3:
      if (m_index < ContentLoading::kSharedSheetCount) ContentLoading::LoadSharedSheet(m_index++);
      if (m_index >= ContentLoading::kSharedSheetCount) {
        m_index = 0;
        m_step = 4;
      }
      break;
    case 4:
      ContentLoading::LoadAnimationPack();
      m_step = 5;
      break;
    case 5:
      m_saveExisted = ContentLoading::LoadSave();
      m_step = 6;
      break;
    case 6: {
      // Busy at once: the layer starts the one notice download of this launch.
      m_step = 7;
      m_busy = true;
      // The step and the busy flag are set before the layer exists, so a finish callback arriving
      // during this call would not have its values overwritten.
      addChild(UIUpdateNoticeLayer::create(this, callfunc_selector(LoadingScene::NoticeFinished)),
               kNoticeZOrder);
      break;
    }
    case 8: {
      // Unscheduled first: if the hand-over makes no scene and this one stays, the story load and
      // hand-over do not run again.
      unschedule(schedule_selector(LoadingScene::Step));
      ContentLoading::LoadStory();
      RefreshLabel();
      kv::Scene* next =
          g_handOver ? g_handOver(m_saveExisted) : GameMainMenu::scene(m_saveExisted != 0);
      if (next) kv::Director::getInstance()->replaceScene(next);
      return;
    }
    default: return;
  }
  RefreshLabel();
}

// Only changes the state; the story load and scene change wait for the next Step, outside the
// layer's callback.
void LoadingScene::NoticeFinished() {
  m_step = 8;
  m_busy = false;
  RefreshLabel();
}

void LoadingScene::RefreshLabel() {
  if (m_label) m_label->setString(LabelText(m_step));
}
