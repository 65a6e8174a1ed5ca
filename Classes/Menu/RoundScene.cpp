/*
 * Shows one round of the campaign as a scrolling map with pressable pots, under a fixed layer of
 * buttons and counters. The first onEnter calls Build, which takes chapter and round from the
 * save, loads the map and ends in RefreshRound. RefreshRound drops pots the round no longer has,
 * and GeneratePots adds those that are open and not yet shown. Going to the next round runs the
 * same refresh without leaving the scene; after the last round the chapter is passed and another
 * scene takes over. m_pots lists the live pots, and m_waiting those still hidden until
 * AppearEffect.
 */
#include "Menu/RoundScene.h"

#include <algorithm>
#include <string>

#include "Actions/Actions.h"
#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Base/Random.h"
#include "Common/Fonts.h"
#include "Common/Notifications.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Data/TextData.h"
#include "Dialog/TipDialog.h"
#include "Dialog/UIConfirmMenu.h"
#include "Menu/ChapterScene.h"
#include "Menu/GameMainMenu.h"
#include "Menu/MenuScreens.h"
#include "Menu/NoticeDialog.h"
#include "Menu/RoundPot.h"
#include "Menu/UIWorldMapInfo.h"
#include "Script/CinemaScene.h"
#include "Script/ScriptLookup.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"
#include "UI/ScrollView.h"

namespace {

constexpr const char* kSheet = "chapterUI.plist";
constexpr const char* kTexture = "chapterUI.png";
constexpr const char* kExpFont = "fonts/Impact.ttf";
constexpr const char* kEndScript = "script_end.bin";
constexpr int kNextRoundText = 2091;
constexpr int kRoundBoardText = 2118;
constexpr int kNotFinishedTitle = 2069;
constexpr int kNotFinishedMessage = 2114;
constexpr int kHomeTitle = 2073;
constexpr int kHomeMessage = 2115;
constexpr int kBackKeyTip = 4002;
constexpr float kFadeSeconds = 0.5f;

// A stage counts as won from one star up; a stage with no record counts as not won.
bool starred(int stage) {
  const StageSaveData* record = GameData::GetInstance()->GetStage(stage);
  return record && record->stars >= 1;
}

// Builds both images from the same frame, tinting the pressed one grey. The icon may be null, for
// frames that already carry their own picture.
kv::MenuItemSprite* iconButton(const char* frame, const char* icon, int tag, kv::Ref* target,
                               kv::SEL_MenuHandler selector) {
  kv::Sprite* pressed = kv::Sprite::createWithSpriteFrameName(frame);
  pressed->setColor(kv::Color3B(128, 128, 128));
  kv::MenuItemSprite* button = kv::MenuItemSprite::create(
      kv::Sprite::createWithSpriteFrameName(frame), pressed, target, selector);
  button->setTag(tag);
  const kv::Size size = button->getContentSize();
  if (icon) {
    kv::Sprite* picture = kv::Sprite::createWithSpriteFrameName(icon);
    picture->setPosition(size.width / 2, size.height / 2);
    button->addChild(picture, 1);
  }
  return button;
}

}  // namespace

kv::Scene* RoundScene::scene(int stageJustWon, bool saveOnEnter) {
  kv::Scene* scene = kv::Scene::create();
  scene->addChild(create(stageJustWon, saveOnEnter));
  return scene;
}

RoundScene* RoundScene::create(int stageJustWon, bool saveOnEnter) {
  return kv::createAutoreleased<RoundScene>(stageJustWon, saveOnEnter);
}

// Only keeps the arguments. The save is read in Build, on first entry, so changes to it between
// creation and entry are still seen.
bool RoundScene::init(int stageJustWon, bool saveOnEnter) {
  if (!kv::Layer::init()) return false;
  m_stageJustWon = stageJustWon;
  m_saveOnEnter = saveOnEnter;
  return true;
}

// A pot without the gate flag, or with no stages listed, is open at once. Otherwise each listed
// stage needs a star: with stages 3 and 4 required and only 3 won, the pot stays closed.
bool RoundScene::IsPotOpen(const MapPotData& pot) {
  if (!pot.gated || pot.requiredStages.empty()) return true;
  return std::all_of(pot.requiredStages.begin(), pot.requiredStages.end(), starred);
}

// Only types 0, 1 and 4 can be completed. Shops and type 5 give false even when their target id is
// a starred stage, so they remain on the map.
bool RoundScene::IsPotCompleted(const MapPotData& pot) {
  return (pot.type == 0 || pot.type == 1 || pot.type == 4) && starred(pot.targetId);
}

// The place counts from 1: with round ids 10, 11, 12, id 11 gives {2, 3}. An unknown id gives 0 as
// its place, with the count still filled in.
std::pair<int, int> RoundScene::RoundPlace(const ChapterData& chapter, int roundId) {
  const int count = int(chapter.rounds.size());
  for (int i = 0; i < count; ++i)
    if (chapter.rounds[size_t(i)].id == roundId) return {i + 1, count};
  return {0, count};
}

std::string RoundScene::RoundBoardText(const ChapterData* chapter, int roundId) {
  const std::pair<int, int> place = chapter ? RoundPlace(*chapter, roundId) : std::pair{0, 0};
  return TextData::GetString(kRoundBoardText) + " " + std::to_string(place.first) + "/" +
         std::to_string(place.second);
}

void RoundScene::onEnter() {
  kv::Layer::onEnter();
  // Registered on each entry, ahead of the m_entered test, because onExit removes it each time.
  kv::NotificationCenter::getInstance()->addObserver(
      this, notification_selector(RoundScene::UpdateExp), kNotificationUpdateWExp, nullptr);
  if (m_entered) return;
  m_entered = true;
  Build();
}

void RoundScene::onExit() {
  // The observer must be gone before this layer can be destroyed, or a later notification would
  // call a dead object.
  kv::NotificationCenter::getInstance()->removeObserver(this, kNotificationUpdateWExp);
  kv::Layer::onExit();
  kv::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
  kv::TextureCache::getInstance()->removeTextureForKey(kTexture);
}

void RoundScene::Build() {
  kv::Director* director = kv::Director::getInstance();
  GameData* save = GameData::GetInstance();
  m_chapterId = save->GetCurChapterID();
  m_roundId = save->GetCurRoundID();
  const StoryData* story = StoryData::GetInstance();
  const ChapterData* chapter = story->GetChapterData(m_chapterId);
  // A position the story does not know sends the player to the chapter scene. Nothing below is
  // built then, so the menus and labels stay null, which is why RefreshRound, RefreshExpLabel and
  // GetButton test for that.
  if (!chapter || !story->GetRoundData(m_chapterId, m_roundId)) {
    kv::logWarning("the saved campaign position (chapter %d, round %d) is not in the story",
                   m_chapterId, m_roundId);
    director->replaceScene(ChapterScene::scene());
    return;
  }
  m_built = true;
  const kv::Size visible = director->getVisibleSize();
  setPosition(director->getVisibleOrigin());
  setKeypadEnabled(true);
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kTexture);

  m_map = LoadCampaignMap("map/" + chapter->roundMap, "pot");
  PlayMapMusic(m_map.bgm);

  kv::Sprite* picture = nullptr;
  // The picture's name comes from the map data, so it is checked before any file is opened, and a
  // refused name is logged.
  if (!m_map.image.empty() && kv::FileUtils::isSafeRelativeName(m_map.image))
    picture = kv::Sprite::create(m_map.image);
  else if (!m_map.image.empty())
    kv::logError("round map picture name refused: %s", m_map.image.c_str());
  if (picture) {
    picture->setAnchorPoint(kv::Vec2(0, 0));
    m_picture = picture;
  } else {
    // With no picture, an empty node of screen size takes its place, so the scroll view and the
    // pots still have something to sit on.
    m_picture = kv::Node::create();
    m_picture->setContentSize(visible);
  }
  m_scroll = kv::ScrollView::create(visible, m_picture);
  m_scroll->setContentSize(m_picture->getContentSize());
  m_scroll->setDirection(kv::ScrollViewDirection::Both);
  m_scroll->setTouchPriority(-getZOrder());
  // Equal minimum, maximum and current zoom fix the scale: the player can drag the map but not
  // pinch it.
  m_scroll->setMinScale(ChapterScene::kZoom);
  m_scroll->setMaxScale(ChapterScene::kZoom);
  m_scroll->setZoomScale(ChapterScene::kZoom);
  m_scroll->setContentOffset(kv::Vec2(0, 0));
  addChild(m_scroll);

  m_potMenu = kv::Menu::create();
  m_potMenu->setPosition(0, 0);
  // One lower than the scroll view, so a press on a pot is offered to the menu before it can start
  // a drag. In the scene from scene() the layer's z is 0, giving 0 for the map and -1 for the
  // menus.
  m_potMenu->setTouchPriority(-getZOrder() - 1);
  // As a child of the picture the menu moves and scales with the map, so pots use map coordinates.
  // Its z of 2 keeps them above their pictures at z 1.
  m_picture->addChild(m_potMenu, 2);

  BuildButtons();
  // Needs BuildButtons first: it disables and re-enables m_buttonMenu without testing it for null.
  RefreshRound();
  // Saved after the refresh, so the stages GeneratePots has just unlocked are included. The flag
  // is cleared, making this a single save.
  if (m_saveOnEnter) {
    save->Save();
    m_saveOnEnter = false;
  }
}

// Places everything that must not scroll. These nodes are children of the layer and not of the
// picture, and are laid out from the edges of the visible area.
void RoundScene::BuildButtons() {
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  m_buttonMenu = kv::Menu::create();
  m_buttonMenu->setPosition(0, 0);
  m_buttonMenu->setTouchPriority(-getZOrder() - 1);
  addChild(m_buttonMenu, 5);

  kv::MenuItemSprite* next = iconButton("story_round_btn.png", "story_icon_next.png", kNextRound,
                                        this, menu_selector(RoundScene::NextRoundCallback));
  const kv::Size nextSize = next->getContentSize();
  next->getChildren().front()->setPosition(nextSize.width * 0.3f, nextSize.height / 2);
  kv::LabelTTF* nextLabel =
      kv::LabelTTF::create(TextData::GetString(kNextRoundText), kFontTTFName, 20);
  nextLabel->setPosition(nextSize.width * 0.65f, nextSize.height / 2);
  next->addChild(nextLabel, 1);
  next->setPosition(visible.width - nextSize.width / 2 - 10, nextSize.height / 2 + 10);
  m_buttonMenu->addChild(next);

  kv::MenuItemSprite* home = iconButton("com_btn_pause.png", "story_icon_home.png", kHome, this,
                                        menu_selector(RoundScene::ButtonCallback));
  const kv::Size homeSize = home->getContentSize();
  home->setPosition(homeSize.width / 2, visible.height - homeSize.height / 2);
  m_buttonMenu->addChild(home);

  struct Small {
    const char* frame;
    int tag;
  };
  // The small buttons run from right to left, 70 apart: on a screen 800 wide they stand at 760,
  // 690 and 620.
  float x = visible.width - 40;
  const std::vector<Small> smalls = {{"com_icon_option.png", kOptions},
                                     {"com_icon_report.png", kReport},
                                     {"com_icon_wenhao.png", kHelp}};
  for (const Small& small : smalls) {
    kv::MenuItemSprite* button = iconButton(small.frame, nullptr, small.tag, this,
                                            menu_selector(RoundScene::ButtonCallback));
    button->setPosition(x, visible.height - 40);
    x -= 70;
    m_buttonMenu->addChild(button);
  }
  if (TextData::GetInstance()->IsNewNotice()) {
    kv::MenuItemSprite* notice = iconButton("com_notice_icon.png", "com_news_icon.png", kNotice,
                                            this, menu_selector(RoundScene::ButtonCallback));
    // The loop has left x at the next free place, 550 in the same example, so the notice button
    // follows the row without a position of its own.
    notice->setPosition(x, visible.height - 40);
    m_buttonMenu->addChild(notice);
  }

  kv::Sprite* board = kv::Sprite::createWithSpriteFrameName("story_icon_board_c.png");
  const kv::Size boardSize = board->getContentSize();
  board->setPosition(visible.width / 2, visible.height - boardSize.height / 2);
  addChild(board, 4);
  m_roundLabel = kv::LabelTTF::create(
      RoundBoardText(StoryData::GetInstance()->GetChapterData(m_chapterId), m_roundId),
      kFontTTFName, 20);
  m_roundLabel->setPosition(boardSize.width / 2, boardSize.height / 2);
  board->addChild(m_roundLabel);

  kv::Sprite* expBoard = kv::Sprite::createWithSpriteFrameName("com_board_r.png");
  const kv::Size expSize = expBoard->getContentSize();
  expBoard->setPosition(homeSize.width + expSize.width / 2 + 10,
                        visible.height - expSize.height / 2);
  addChild(expBoard, 4);
  kv::Sprite* expIcon = kv::Sprite::createWithSpriteFrameName("com_icon_exp.png");
  expIcon->setPosition(expSize.height / 2, expSize.height / 2);
  expBoard->addChild(expIcon);
  m_expLabel = kv::LabelTTF::create("", kExpFont, 24);
  m_expLabel->enableShadow(kv::Size(2, -2), 200.0f / 255, 0);
  m_expLabel->setPosition(expSize.width * 0.6f, expSize.height / 2);
  expBoard->addChild(m_expLabel);
  // The label was created empty; this fills it through the same path that UpdateExp uses.
  RefreshExpLabel();
}

void RoundScene::RefreshExpLabel() {
  // The observer is active before Build has made the label, and also when Build gives up early.
  if (!m_expLabel) return;
  // Only the displayed number is capped at kMaxShownExp; the saved value is left alone.
  m_expLabel->setString(std::to_string(std::min(GameData::GetInstance()->GetExp(), kMaxShownExp)));
}

void RoundScene::UpdateExp(kv::Ref*) { RefreshExpLabel(); }

// Lists the live pots only. The pot of a stage just won, which is fading out, is never put in
// m_pots.
std::vector<RoundPot*> RoundScene::GetPots() const {
  std::vector<RoundPot*> pots;
  for (const ShownPot& shown : m_pots) pots.push_back(shown.pot);
  return pots;
}

kv::Sprite* RoundScene::GetPotPicture(const RoundPot* pot) const {
  for (const ShownPot& shown : m_pots)
    if (shown.pot == pot) return shown.picture;
  return nullptr;
}

kv::MenuItem* RoundScene::GetButton(int tag) const {
  if (!m_buttonMenu) return nullptr;
  return dynamic_cast<kv::MenuItem*>(m_buttonMenu->getChildByTag(tag));
}

void RoundScene::RefreshRound() {
  if (!m_potMenu) return;
  // No presses are taken while the map changes; EnableMenus lifts this, at once on the first build
  // or from AppearEffect later.
  m_potMenu->setEnabled(false);
  m_buttonMenu->setEnabled(false);
  const RoundData* round = StoryData::GetInstance()->GetRoundData(m_chapterId, m_roundId);
  // Pots are compared by type, target and position, so one that also belongs to the new round
  // keeps its node and its running animation.
  auto inRound = [round](const RoundPot* pot) {
    if (!round) return false;
    return std::any_of(round->pots.begin(), round->pots.end(),
                       [pot](const MapPotData& data) { return pot->Matches(data); });
  };
  std::vector<ShownPot> kept;
  for (const ShownPot& shown : m_pots) {
    if (inRound(shown.pot)) {
      kept.push_back(shown);
      continue;
    }
    // The pot goes at once, while its picture fades for half a second and then removes itself.
    shown.pot->removeFromParentAndCleanup(true);
    if (shown.picture)
      shown.picture->runAction(
          kv::Sequence::create(kv::FadeOut::create(kFadeSeconds), kv::RemoveSelf::create()));
  }
  m_pots = kept;
  // A pot still waiting for its appearance stays in line when another refresh comes first.
  m_waiting.erase(std::remove_if(m_waiting.begin(), m_waiting.end(),
                                 [&inRound](const ShownPot& shown) { return !inRound(shown.pot); }),
                  m_waiting.end());
  // Runs after m_pots has been reduced to the kept pots, because it skips whatever is still listed
  // there.
  GeneratePots();
  if (m_roundLabel)
    m_roundLabel->setString(
        RoundBoardText(StoryData::GetInstance()->GetChapterData(m_chapterId), m_roundId));
  // On first entry the pots are simply there. On later rounds the new ones wait half a second, the
  // time the old pictures take to fade, before they appear.
  if (m_firstBuild) {
    m_firstBuild = false;
    EnableMenus();
  } else {
    scheduleOnce(schedule_selector(RoundScene::AppearEffect), kFadeSeconds);
  }
}

// Changes only what is on screen; the caller has to record the new round in the save.
void RoundScene::ShowRound(int roundId) {
  m_roundId = roundId;
  RefreshRound();
}

void RoundScene::GeneratePots() {
  const RoundData* round = StoryData::GetInstance()->GetRoundData(m_chapterId, m_roundId);
  if (!round) return;
  GameData* save = GameData::GetInstance();
  for (const MapPotData& data : round->pots) {
    const bool onScreen = std::any_of(m_pots.begin(), m_pots.end(),
                                      [&data](const ShownPot& s) { return s.pot->Matches(data); });
    // Pots kept from the previous round are passed over, so a pot is never doubled, and closed
    // ones are left out.
    if (onScreen || !IsPotOpen(data)) continue;
    const bool fading = IsPotCompleted(data);
    // A completed pot is normally not shown. With stage 7 just won, a completed pot for stage 7
    // gets through to fade out, while one for stage 5 is skipped.
    if (fading && data.targetId != m_stageJustWon) continue;
    const kv::Vec2* at = m_map.Point(data.positionId);
    // A pot whose position id is missing from the map is left out entirely, so its stage is not
    // unlocked below either.
    if (!at) continue;

    RoundPot* pot = RoundPot::create(data, this, menu_selector(RoundScene::PotCallback));
    pot->setPosition(*at);
    m_potMenu->addChild(pot);
    kv::Sprite* picture = nullptr;
    if (!data.picture.empty()) {
      const std::string file = "icon/" + data.picture + ".png";
      if (kv::FileUtils::isSafeRelativeName(file)) {
        picture = kv::Sprite::create(file);
        picture->setPosition(*at);
        picture->setAnchorPoint(kv::Vec2(data.anchorX, data.anchorY));
        picture->setRotation(float(data.pictureRotation));
        m_picture->addChild(picture, 1);
      } else {
        kv::logError("pot picture name refused: %s", data.picture.c_str());
      }
    }
    if (fading) {
      // The stage just won: its pot shows once more and fades out.
      m_stageJustWon = -1;
      // Keeps the fading pot from being pressed during its last half second.
      pot->setEnabled(false);
      pot->runAction(
          kv::Sequence::create(kv::FadeOut::create(kFadeSeconds), kv::RemoveSelf::create()));
      if (picture)
        picture->runAction(
            kv::Sequence::create(kv::FadeOut::create(kFadeSeconds), kv::RemoveSelf::create()));
    } else {
      // A random wait of up to two seconds keeps the pots from pulsing in step.
      pot->runAction(kv::Sequence::create(
          kv::DelayTime::create(kv::random01() * 2),
          kv::CallFuncN::create(this, callfuncN_selector(RoundScene::StartPulse))));
      const ShownPot shown{pot, picture};
      m_pots.push_back(shown);
      if (!m_firstBuild) {
        // Hidden but already in place; AppearEffect makes these pots and their pictures visible.
        pot->setOpacity(0);
        if (picture) picture->setOpacity(0);
        m_waiting.push_back(shown);
      }
    }
    // Reached by the fading pot as well as the new ones, but not by pots skipped earlier in the
    // loop.
    if (data.IsBattle()) {
      save->UnlockStage(data.targetId);
      save->SetFreeModeStage(data.targetId, 0, 0);
    }
  }
}

// Grows the pot to 1.05 in one second and back to 1 in the next, without end. It starts from a
// callback so that the random delay happens only once.
void RoundScene::StartPulse(kv::Node* pot) {
  pot->runAction(kv::RepeatForever::create(
      kv::Sequence::create(kv::ScaleTo::create(1, 1.05f), kv::ScaleTo::create(1, 1))));
}

void RoundScene::AppearEffect(float) {
  for (const ShownPot& shown : m_waiting) {
    // Full opacity comes together with scale 0, so the pot is seen growing to full size in 0.2
    // seconds while its picture fades in.
    shown.pot->setOpacity(255);
    shown.pot->setScale(0);
    shown.pot->runAction(kv::ScaleTo::create(0.2f, 1));
    if (shown.picture) shown.picture->runAction(kv::FadeIn::create(kFadeSeconds));
  }
  m_waiting.clear();
  EnableMenus();
}

void RoundScene::EnableMenus() {
  m_potMenu->setEnabled(true);
  m_buttonMenu->setEnabled(true);
}

// Only types 0 and 4 hold the player back; types 1 and 5 and the shops are optional. Just the pots
// in m_pots are tested, so a round with none left counts as finished.
bool RoundScene::IsRoundFinished() const {
  return std::all_of(m_pots.begin(), m_pots.end(), [](const ShownPot& shown) {
    const int type = shown.pot->GetType();
    return (type != 0 && type != 4) || starred(shown.pot->GetTargetID());
  });
}

void RoundScene::NextRoundCallback(kv::Ref*) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  if (!IsRoundFinished()) {
    UIConfirmMenu* dialog =
        UIConfirmMenu::create(1, TextData::GetString(kNotFinishedTitle),
                              TextData::GetString(kNotFinishedMessage), nullptr, nullptr);
    addChild(dialog, kNotFinishedZ);
    kv::Sprite* icon = kv::Sprite::createWithSpriteFrameName("story_icon_pot_battle1.png");
    icon->setPosition(dialog->GetSize().width / 2, dialog->GetSize().height * 0.4f);
    // Puts the battle icon on the message's own board, as a hint to which kind of pot is still
    // open.
    dialog->AddToBoard(icon, 1);
    return;
  }
  GameData* save = GameData::GetInstance();
  const ChapterData* chapter = StoryData::GetInstance()->GetChapterData(m_chapterId);
  if (!chapter) return;
  const std::pair<int, int> place = RoundPlace(*chapter, m_roundId);
  // The place counts from 1, so it is also the index of the following round: in round 2 of 5,
  // rounds[2] is the third. In the last round the two numbers are equal and the chapter ends
  // instead.
  if (place.first > 0 && place.first < place.second) {
    ShowRound(chapter->rounds[size_t(place.first)].id);
    // ShowRound has already moved m_roundId on, so this stores the new round. Saving last also
    // keeps the stages unlocked by its pots.
    save->SetCurRoundID(m_roundId);
    save->Save();
    return;
  }
  save->ChapterPass(m_chapterId);
  const int next = save->GetNextChapter();
  // A next chapter starts with round -1, leaving the round to be chosen after this scene; a
  // negative answer means the campaign is over.
  if (next >= 0) {
    save->SetCurChapterID(next);
    save->SetCurRoundID(-1);
    save->Save();
    kv::Director::getInstance()->replaceScene(ChapterScene::scene());
    return;
  }
  EndCampaign();
}

// Clears the saved position, calls ZhouMuPlus and saves before changing scene, so the ending is
// recorded even if its script is never watched to the end. Without the script file the main menu
// opens directly.
void RoundScene::EndCampaign() {
  GameData* save = GameData::GetInstance();
  save->SetCurChapterID(-1);
  save->SetCurRoundID(-1);
  save->ZhouMuPlus();
  save->Save();
  kv::Director* director = kv::Director::getInstance();
  if (FindScriptFile(kEndScript))
    director->replaceScene(CinemaScene::scene(kEndScript));
  else
    director->replaceScene(GameMainMenu::scene(true));
}

// Serves every fixed button except the next-round one, telling them apart by tag. Apart from home,
// each opens its layer over the map, which stays as it is underneath.
void RoundScene::ButtonCallback(kv::Ref* sender) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  auto* node = dynamic_cast<kv::Node*>(sender);
  if (!node) return;
  switch (node->getTag()) {
    case kHome:
      addChild(UIConfirmMenu::create(UIConfirmMenu::kConfirm, TextData::GetString(kHomeTitle),
                                     TextData::GetString(kHomeMessage), this,
                                     callfuncN_selector(RoundScene::HomeConfirm)),
               kHomeConfirmZ);
      break;
    case kOptions: OpenOptionsLayer(this, kOptionsZ); break;
    case kReport: OpenReportLayer(this, kReportZ); break;
    case kHelp: OpenHelpLayer(this, kHelpZ, kHelpKind); break;
    case kNotice: ShowNoticeDialog(this, kNoticeZ); break;
    default: break;
  }
}

void RoundScene::HomeConfirm(kv::Node* answer) {
  // Tag 0 is the agreeing answer. Nothing is saved on this path.
  if (answer && answer->getTag() == 0)
    kv::Director::getInstance()->replaceScene(GameMainMenu::scene(true));
}

// The back key only shows a tip and never leaves the map; Build turns the key on.
void RoundScene::keyBackClicked() { showTipDialog("", TextData::GetString(kBackKeyTip)); }

void RoundScene::PotCallback(kv::Ref* sender) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  auto* pot = dynamic_cast<RoundPot*>(sender);
  if (!pot) return;
  switch (pot->GetType()) {
    case 2: OpenShipyard(this, kShopZ, pot->GetTargetID()); break;
    case 3: OpenArmory(this, kShopZ, pot->GetTargetID()); break;
    default:
      // Other types reach here too, so the record itself decides: a pot that is no battle just
      // clicks.
      if (pot->GetData().IsBattle()) addChild(UIWorldMapInfo::create(pot->GetData()), kInfoZ);
      break;
  }
}
