/*
 * Shows the story's chapters as buttons on a scrollable world picture and starts the one that is
 * pressed. Entering the scene builds everything once: the map file gives the positions, the save
 * decides which chapters show and which are passed, and the story data supplies ids and hint
 * texts. The chapter id travels in the button's tag, which ChapterCallback uses to look the
 * chapter up again, store the campaign position and replace the scene.
 */
#include "Menu/ChapterScene.h"

#include <string>

#include "Actions/Actions.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Data/TextData.h"
#include "Menu/CampaignMap.h"
#include "Menu/RoundScene.h"
#include "Script/CinemaScene.h"
#include "Script/TutorialTextBox.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"
#include "UI/ScrollView.h"

namespace {

constexpr const char* kSheet = "chapterUI.plist";
constexpr const char* kTexture = "chapterUI.png";

// A stage without a record counts as having no star, so one unplayed stage is enough to fail the
// check.
bool stagesStarred(const std::vector<int>& stages) {
  GameData* save = GameData::GetInstance();
  for (int stage : stages) {
    const StageSaveData* record = save->GetStage(stage);
    if (!record || record->stars < 1) return false;
  }
  return true;
}

}  // namespace

kv::Scene* ChapterScene::scene() {
  kv::Scene* scene = kv::Scene::create();
  scene->addChild(create());
  return scene;
}

ChapterScene* ChapterScene::create() { return kv::createAutoreleased<ChapterScene>(); }

bool ChapterScene::IsChapterOpen(const ChapterData& chapter) {
  if (!chapter.gated || chapter.requiredStages.empty()) return true;
  return stagesStarred(chapter.requiredStages);
}

bool ChapterScene::init() { return kv::Layer::init(); }

void ChapterScene::onEnter() {
  kv::Layer::onEnter();
  // The layer can enter more than once; without this the markers, the scroll view and the hint
  // would be added again.
  if (m_built) return;
  m_built = true;
  Build();
}

void ChapterScene::onExit() {
  kv::Layer::onExit();
  // Undoes the load in Build: the frames are dropped by sheet and the texture by its own key, as
  // they sit in separate caches.
  kv::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
  kv::TextureCache::getInstance()->removeTextureForKey(kTexture);
}

void ChapterScene::Build() {
  kv::Director* director = kv::Director::getInstance();
  const kv::Size visible = director->getVisibleSize();
  setPosition(director->getVisibleOrigin());
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kTexture);

  kv::LayerColor* fade = kv::LayerColor::create(kv::Color4B(0, 0, 0, 255));
  // The black cover removes itself after half a second. Its z order 100 keeps it above the hint
  // box at 10 and the map until then.
  fade->runAction(kv::Sequence::create(kv::FadeOut::create(0.5f), kv::RemoveSelf::create()));
  addChild(fade, 100);

  const CampaignMap map = LoadCampaignMap(kWorldMap, "chapter");
  PlayMapMusic(map.bgm);

  kv::Sprite* picture = kv::Sprite::create(kWorldPicture);
  picture->setAnchorPoint(kv::Vec2(0, 0));
  m_scroll = kv::ScrollView::create(visible, picture);
  m_scroll->setContentSize(picture->getContentSize());
  m_scroll->setDirection(kv::ScrollViewDirection::Both);
  m_scroll->setTouchPriority(-getZOrder());
  // Equal limits pin the zoom at 1.2, so the view can be dragged but not scaled.
  m_scroll->setMinScale(kZoom);
  m_scroll->setMaxScale(kZoom);
  m_scroll->setZoomScale(kZoom);
  m_scroll->setContentOffset(kv::Vec2(0, 0));
  addChild(m_scroll);

  m_menu = kv::Menu::create();
  // At the picture's origin, so the map file's points serve directly as button positions and the
  // buttons scroll and scale with the picture.
  m_menu->setPosition(0, 0);
  // One below the scroll view's priority. Lower numbers are served first, so with z order 0 the
  // menu at -1 sees a touch before the scroll view at 0, and a press on a marker is not taken as a
  // drag.
  m_menu->setTouchPriority(-getZOrder() - 1);
  picture->addChild(m_menu, 2);

  GameData* save = GameData::GetInstance();
  bool anyOpen = false;
  for (const ChapterData& chapter : StoryData::GetInstance()->GetChapterVecData()) {
    if (!IsChapterOpen(chapter)) continue;
    // Also null for every chapter when the map could not be loaded; the picture then shows without
    // markers.
    const kv::Vec2* at = map.Point(chapter.positionId);
    if (!at) continue;
    const bool passed = save->IsChapterPass(chapter.id);
    const char* frame = passed ? "story_chapter_b.png" : "story_chapter_r.png";
    // The pressed look is a second sprite of the same frame, tinted to half brightness, so no
    // extra artwork is needed.
    kv::Sprite* pressed = kv::Sprite::createWithSpriteFrameName(frame);
    pressed->setColor(kv::Color3B(128, 128, 128));
    kv::MenuItemSprite* button =
        kv::MenuItemSprite::create(kv::Sprite::createWithSpriteFrameName(frame), pressed, this,
                                   menu_selector(ChapterScene::ChapterCallback));
    button->setPosition(*at);
    button->setTag(chapter.id);
    m_menu->addChild(button);
    m_buttons.push_back(button);
    // A passed chapter stays visible but cannot be pressed. Skipping the rest also keeps its hint
    // text from replacing that of an open chapter.
    if (passed) {
      button->setEnabled(false);
      continue;
    }
    DecorateOpenChapter(picture, *at);
    m_hintTextId = chapter.hintTextId;
    anyOpen = true;
  }

  // Added to the layer and not to the picture, so the hint stays in place while the map scrolls
  // beneath it.
  if (anyOpen) {
    m_hint = TutorialTextBox::create();
    m_hint->SetString(TextData::GetString(m_hintTextId));
    m_hint->SetArrowVisible(false);
    m_hint->setPosition(visible.width / 2, visible.height - 60);
    addChild(m_hint, 10);
  }
}

void ChapterScene::DecorateOpenChapter(kv::Node* container, const kv::Vec2& at) {
  const kv::Size view = kv::Director::getInstance()->getVisibleSize();
  kv::Sprite* ring = kv::Sprite::createWithSpriteFrameName("story_chapter_ring.png");
  ring->setPosition(at.x, at.y + 2);
  // Half a turn in 10 seconds, repeated without end, so a full turn takes 20.
  ring->runAction(kv::RepeatForever::create(kv::RotateBy::create(10, 180)));
  container->addChild(ring, 1);

  // The crosshair stays level while the ring turns: the lines belong to the picture.
  kv::Sprite* across = kv::Sprite::createWithSpriteFrameName("point_w.png");
  across->setAnchorPoint(kv::Vec2(0, 0.5f));
  across->setOpacity(128);
  across->setPosition(-30, at.y + 2);
  const float lineWidth = across->getContentSize().width;
  // Stretches the line to 1.1 times the view's width: for a view of 960 and a frame 100 wide the
  // factor is 10.56, giving 1056. The test avoids dividing by a frame width of zero.
  if (lineWidth > 0) across->setScaleX(1.1f * view.width / lineWidth);
  across->setScaleY(0.5f);
  container->addChild(across, 0);
  kv::Sprite* down = kv::Sprite::createWithSpriteFrameName("point_w.png");
  down->setAnchorPoint(kv::Vec2(0.5f, 0));
  down->setOpacity(128);
  down->setPosition(at.x, -30);
  const float lineHeight = down->getContentSize().height;
  // The same stretch for the upright line, by the view's height. It starts 30 below the picture's
  // bottom edge.
  if (lineHeight > 0) down->setScaleY(1.1f * view.height / lineHeight);
  down->setScaleX(0.5f);
  container->addChild(down, 0);

  kv::Sprite* marker = kv::Sprite::createWithSpriteFrameName("story_chapter_sat.png");
  marker->setAnchorPoint(kv::Vec2(0, 0));
  marker->setPosition(at);
  // Bobs between 5 above and 1 below the point, two seconds each way. The moves go to absolute
  // positions, so the repeats do not drift.
  marker->runAction(kv::RepeatForever::create(
      kv::Sequence::create(kv::MoveTo::create(2, kv::Vec2(at.x, at.y + 5)),
                           kv::MoveTo::create(2, kv::Vec2(at.x, at.y - 1)))));
  container->addChild(marker, 3);
}

void ChapterScene::ChapterCallback(kv::Ref* sender) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  auto* node = dynamic_cast<kv::Node*>(sender);
  if (!node) return;
  const ChapterData* chapter = StoryData::GetInstance()->GetChapterData(node->getTag());
  // The first round is read just below, so an empty round list must end here.
  if (!chapter || chapter->rounds.empty()) return;
  GameData* save = GameData::GetInstance();
  const RoundData& first = chapter->rounds.front();
  // The position is stored and saved before either scene is created, so the choice is already in
  // the save when the next scene starts.
  save->SetCurChapterID(chapter->id);
  save->SetCurRoundID(first.id);
  save->Save();
  kv::Director* director = kv::Director::getInstance();
  // Script 0 is a valid number and only a negative one means no cut-scene; 12 opens
  // "script12.bin".
  if (first.openingScript >= 0)
    director->replaceScene(
        CinemaScene::scene("script" + std::to_string(first.openingScript) + ".bin"));
  else
    director->replaceScene(RoundScene::scene(-1, true));
}
