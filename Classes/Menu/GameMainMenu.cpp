/*
 * Runs the title screen: a scripted scene in the background, the title art and a menu whose
 * buttons are swapped in sets. The first onEnter builds everything, loading the sprite sheet
 * before the nodes that use it, and ends by starting the music. ShowSet picks the tags of a set
 * from the save and m_saveExists, and its buttons come back through MenuCallback, which either
 * shows another set or leaves for another scene. The background is a sibling of this layer rather
 * than a child, so onExit has to remove it itself.
 */
#include "Menu/GameMainMenu.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Actions/Actions.h"
#include "Base/Random.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Fonts.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "Menu/ChapterScene.h"
#include "Menu/MenuScreens.h"
#include "Menu/NoticeDialog.h"
#include "Menu/ProductSettings.h"
#include "Menu/RoundScene.h"
#include "Script/CinemaScene.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"

namespace {

constexpr const char* kSheet = "mainmenu.plist";
constexpr const char* kTexture = "mainmenu.png";
constexpr const char* kButtonFrame = "mainmenu_button.png";
constexpr const char* kVersion = "v1.1.3";
constexpr int kMenuMusic = 4;
constexpr int kNewGamePlusTitle = 2067;
constexpr int kNewGamePlusMessage = 2237;
constexpr int kMailBodyText = 2252;
constexpr float kSlideDistance = 20;

// Maps a button's tag to its text id; kBack has no case of its own and takes the default.
int textFor(int tag) {
  switch (tag) {
    case GameMainMenu::kNewGame: return 2081;
    case GameMainMenu::kNewGamePlus: return 2082;
    case GameMainMenu::kContinue: return 2083;
    case GameMainMenu::kFreeMode: return 2084;
    case GameMainMenu::kOptions: return 2086;
    case GameMainMenu::kReport: return 2085;
    case GameMainMenu::kCampaign: return 2227;
    case GameMainMenu::kOthers: return 2236;
    default: return 2228;
  }
}

// Makes a new sprite on each call, darkened to about half brightness (128 of 255), as the second
// picture of a menu item.
kv::Sprite* tinted(const char* frame) {
  kv::Sprite* sprite = kv::Sprite::createWithSpriteFrameName(frame);
  sprite->setColor(kv::Color3B(128, 128, 128));
  return sprite;
}

}  // namespace

kv::Scene* GameMainMenu::scene(bool saveExisted) {
  kv::Scene* scene = kv::Scene::create();
  // The layer's z leaves room in the scene for the background below it, at −1, and for dialogs
  // above it, at 131 and 160.
  scene->addChild(create(saveExisted), kLayerZ);
  return scene;
}

GameMainMenu* GameMainMenu::create(bool saveExisted) {
  return kv::createAutoreleased<GameMainMenu>(saveExisted);
}

// Ids count from 0, so round 0 or chapter 0 is already progress; −1, −1 and a Zhoumu of 0 are
// none.
bool GameMainMenu::HasProgress(const GameData& save) {
  return save.GetCurRoundID() >= 0 || save.GetCurChapterID() >= 0 || save.GetZhoumu() >= 1;
}

std::vector<int> GameMainMenu::MainSetTags(const GameData& save) {
  std::vector<int> tags = {kCampaign};
  // Without a free-mode record the entry is left out and kOthers moves up to the second place.
  if (!save.GetFreeModeStages().empty()) tags.push_back(kFreeMode);
  tags.push_back(kOthers);
  return tags;
}

// A save at chapter 2 with a Zhoumu of 1 gives continue, new game plus, back; with chapter −1 and
// the same Zhoumu, continue drops out. New game is offered only when no save exists.
std::vector<int> GameMainMenu::CampaignSetTags(bool saveExists, const GameData& save) {
  std::vector<int> tags;
  if (saveExists) {
    if (save.GetCurChapterID() >= 0) tags.push_back(kContinue);
    if (save.GetZhoumu() >= 1) tags.push_back(kNewGamePlus);
  } else {
    tags.push_back(kNewGame);
  }
  tags.push_back(kBack);
  return tags;
}

std::vector<int> GameMainMenu::OthersSetTags() { return {kReport, kOptions, kBack}; }

// At a height of 768 the buttons stand at 294, 224 and 154. The campaign set's back button is also
// at 154, the third place, so it does not move when just one entry is above it.
float GameMainMenu::ButtonY(int index, bool campaignBack, float visibleHeight) {
  if (campaignBack) return visibleHeight / 2 - 230;
  return visibleHeight / 2 - 90 - 70 * float(index);
}

int GameMainMenu::BackgroundScriptNumber(float draw) {
  // A draw outside [0, 1) (never from the game's generator) still names one of the three.
  if (!std::isfinite(draw) || draw < 0) draw = 0;
  // The draw becomes a whole number from 0 to 199 before the remainder is taken: 0.5 gives 100 and
  // script 1, 0.25 gives 50 and script 2. Scripts 0 and 1 have 67 of the 200 values each, script 2
  // has 66.
  return int(std::floor(double(draw) * 2 * 100)) % 3;
}

// Only stores the flag. Building waits for onEnter, because the background is attached to this
// layer's parent, which is not set yet.
bool GameMainMenu::init(bool saveExisted) {
  if (!kv::Layer::init()) return false;
  m_saveExists = saveExisted;
  return true;
}

void GameMainMenu::onEnter() {
  kv::Layer::onEnter();
  if (m_built) return;
  m_built = true;
  kv::Director* director = kv::Director::getInstance();
  const kv::Size visible = director->getVisibleSize();
  setPosition(director->getVisibleOrigin());
  // Has to come before BuildTitle and ShowSet, which create sprites from this sheet's frames by
  // name.
  kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSheet, kTexture);

  const int script = BackgroundScriptNumber(kv::random01());
  m_background = CinemaScene::create();
  m_background->SetScriptName("script_main" + std::to_string(script) + ".bin");
  m_background->SetMenuBackground(true);
  if (kv::Node* parent = getParent()) {
    // As a sibling the background does not inherit this layer's position, so it gets the visible
    // origin separately.
    m_background->setPosition(director->getVisibleOrigin());
    parent->addChild(m_background, -1);
  }
  if (kv::MenuItem* skip = m_background->GetPauseButton()) {
    skip->setVisible(false);
    skip->setEnabled(false);
  }

  BuildTitle();
  m_menu = kv::Menu::create();
  m_menu->setPosition(0, 0);
  // Follows the layer's z: at 130 the priority is −130.
  m_menu->setTouchPriority(-getZOrder());
  addChild(m_menu, 1);

  // The flag can only be lowered here; a false passed to scene() stays false even when the save
  // has progress.
  if (!HasProgress(*GameData::GetInstance())) m_saveExists = false;
  // kBack names neither the campaign nor the others set, so ShowSet falls through to the main one.
  ShowSet(kBack);
  // Needs m_menu. These buttons, like the news button, join the menu but not m_buttons, so
  // switching sets leaves them in place.
  BuildSocialButtons();

  if (TextData::GetInstance()->IsNewNotice()) {
    kv::Sprite* normal = kv::Sprite::createWithSpriteFrameName("com_btn_pause.png");
    m_newsButton = kv::MenuItemSprite::create(normal, tinted("com_btn_pause.png"), this,
                                              menu_selector(GameMainMenu::NoticeCallback));
    const kv::Size size = m_newsButton->getContentSize();
    for (const char* icon : {"com_notice_icon.png", "com_news_icon.png"}) {
      kv::Sprite* picture = kv::Sprite::createWithSpriteFrameName(icon);
      picture->setPosition(size.width / 2, size.height / 2);
      m_newsButton->addChild(picture);
    }
    // Half the button's size in from the corner, so its edges meet the screen's top and right
    // edges.
    m_newsButton->setPosition(visible.width - size.width / 2, visible.height - size.height / 2);
    m_menu->addChild(m_newsButton);
  }

  kv::LabelTTF* version = kv::LabelTTF::create(kVersion, kFontTTFName, 20);
  // Anchored at the right, so the text ends 30 points from the edge whatever its length.
  version->setAnchorPoint(kv::Vec2(1, 0.5f));
  version->setPosition(visible.width - 30, 20);
  addChild(version, 1);

  SoundArchive::GetInstance()->PlayMusic(kMenuMusic, true);
}

void GameMainMenu::onExit() {
  kv::Layer::onExit();
  if (m_background) {
    // The background's battle layer is the process-wide one: drop it with the background, so the
    // next battle starts from a fresh one.
    MapLayerHelper* layer = MapLayerHelper::Peek();
    // The shared battle layer is dropped only while it hangs under this background; one that
    // belongs to another parent is left alone.
    if (layer && layer->getParent() == m_background) {
      layer->removeFromParentAndCleanup(true);
      MapLayerHelper::PurgeInstance();
    }
    m_background->removeFromParentAndCleanup(true);
    // Marks the background as gone, so a further exit skips this block.
    m_background = nullptr;
  }
  // Undoes the load in onEnter: the frames go first, then the texture they were cut from.
  kv::SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(kSheet);
  kv::TextureCache::getInstance()->removeTextureForKey(kTexture);
}

void GameMainMenu::BuildTitle() {
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  // The art is drawn for a height of 768; a height of 1152 gives a scale of 1.5.
  const float scale = visible.height / 768;
  kv::Sprite* title = kv::Sprite::createWithSpriteFrameName("mainmenu_title_text.png");
  title->setPosition(visible.width / 2, visible.height * 0.6f);
  // Starts a fifth too large and settles to its final scale in 0.2 s.
  title->setScale(1.2f * scale);
  title->runAction(kv::ScaleTo::create(0.2f, scale));
  addChild(title, 0);
  // This is the unscaled size. The ship and waves are children of the title and inherit its scale,
  // so their places are fractions of this size.
  const kv::Size size = title->getContentSize();

  kv::Sprite* ship = kv::Sprite::createWithSpriteFrameName("mainmenu_title_ship.png");
  const kv::Vec2 shipAt(size.width * 0.5f, size.height * 1.08f);
  ship->setPosition(shipAt.x - 50, shipAt.y);
  ship->setOpacity(0);
  // Waits out the title's 0.2 s, then moves 50 points right until 0.5 s while the fade runs until
  // 0.6 s.
  ship->runAction(kv::Sequence::create(
      kv::DelayTime::create(0.2f),
      kv::Spawn::create(kv::MoveTo::create(0.3f, shipAt), kv::FadeIn::create(0.4f))));
  title->addChild(ship, -1);

  struct Wave {
    const char* frame;
    float x, y;
    int z;
  };
  // The waves rise 50 points between 0.4 s and 0.6 s. The first shares the ship's z of −1 but is
  // added later, so it is drawn over the ship; the second, at −2, is behind it.
  for (const Wave& wave : {Wave{"mainmenu_title_wave_0.png", 0.56f, 0.89f, -1},
                           Wave{"mainmenu_title_wave_1.png", 0.68f, 0.86f, -2}}) {
    kv::Sprite* sprite = kv::Sprite::createWithSpriteFrameName(wave.frame);
    const kv::Vec2 at(size.width * wave.x, size.height * wave.y);
    sprite->setPosition(at.x, at.y - 50);
    sprite->runAction(
        kv::Sequence::create(kv::DelayTime::create(0.4f), kv::MoveTo::create(0.2f, at)));
    title->addChild(sprite, wave.z);
  }
}

void GameMainMenu::BuildSocialButtons() {
  struct Social {
    const char* frame;
    float x;
    int tag;
  };
  for (const Social& social : {Social{"sns_button_email.png", 40, kMail},
                               Social{"sns_button_facebook.png", 100, kFacebook},
                               Social{"sns_button_twitter.png", 160, kTwitter}}) {
    kv::MenuItemSprite* button = kv::MenuItemSprite::create(
        kv::Sprite::createWithSpriteFrameName(social.frame), tinted(social.frame), this,
        menu_selector(GameMainMenu::SocialCallback));
    button->setPosition(social.x, 30);
    // These tags come from SocialTag, whose values overlap those of Tag (kMail and kNewGame are
    // both 0), so the buttons need a callback of their own.
    button->setTag(social.tag);
    m_menu->addChild(button);
  }
}

// Swaps the visible set. The old buttons remain children of the menu until their animation removes
// them, while m_buttons already lists the new set.
void GameMainMenu::ShowSet(int setTag) {
  for (kv::MenuItem* old : m_buttons) {
    // Disabled at once, so a button that is sliding out cannot be pressed.
    old->setEnabled(false);
    old->runAction(kv::Sequence::create(
        kv::Spawn::create(kv::MoveBy::create(kSlideSeconds, kv::Vec2(kSlideDistance, 0)),
                          kv::FadeOut::create(kSlideSeconds)),
        kv::RemoveSelf::create()));
  }
  m_buttons.clear();

  const GameData& save = *GameData::GetInstance();
  std::vector<int> tags;
  if (setTag == kCampaign)
    tags = CampaignSetTags(m_saveExists, save);
  else if (setTag == kOthers)
    tags = OthersSetTags();
  else
    tags = MainSetTags(save);

  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  for (size_t i = 0; i < tags.size(); ++i) {
    kv::MenuItemSprite* button = kv::MenuItemSprite::create(
        kv::Sprite::createWithSpriteFrameName(kButtonFrame), tinted(kButtonFrame), this,
        menu_selector(GameMainMenu::MenuCallback));
    button->setTag(tags[i]);
    // Lets the label fade together with its button; otherwise the text would show while the button
    // is still clear.
    button->setCascadeOpacityEnabled(true);
    const kv::Size size = button->getContentSize();
    kv::LabelTTF* label =
        kv::LabelTTF::create(TextData::GetString(textFor(tags[i])), kFontTTFName, 20);
    label->enableShadow(kv::Size(2, -2), 200.0f / 255, 0);
    label->setPosition(size.width / 2, size.height / 2);
    button->addChild(label);
    const bool campaignBack = setTag == kCampaign && tags[i] == kBack;
    const kv::Vec2 at(visible.width / 2, ButtonY(int(i), campaignBack, visible.height));
    button->setPosition(at.x - kSlideDistance, at.y);
    button->setOpacity(0);
    button->setEnabled(false);
    // The wait is as long as the old set's exit, so the two do not overlap, and a button can be
    // pressed 0.6 s after the switch.
    button->runAction(kv::Sequence::create(
        kv::DelayTime::create(kSlideSeconds),
        kv::Spawn::create(kv::MoveTo::create(kSlideSeconds, at), kv::FadeIn::create(kSlideSeconds)),
        kv::CallFuncN::create(this, callfuncN_selector(GameMainMenu::EnableButton))));
    m_menu->addChild(button);
    m_buttons.push_back(button);
  }
}

// CallFuncN passes the node its action ran on, so one method can serve every arriving button.
void GameMainMenu::EnableButton(kv::Node* button) {
  if (auto* item = dynamic_cast<kv::MenuItem*>(button)) item->setEnabled(true);
}

void GameMainMenu::StartNewGame() {
  StoryData* story = StoryData::GetInstance();
  // The story is loaded before its chapter 0 is looked up below.
  story->LoadData(1);
  GameData::GetInstance()->SetCurChapterID(0);
  const ChapterData* chapter = story->GetChapterData(0);
  kv::Director* director = kv::Director::getInstance();
  // A script number of 0 is valid and gives "script0.bin"; a negative number or a missing chapter
  // goes straight to the chapter map.
  if (chapter && chapter->openingScript >= 0)
    director->replaceScene(
        CinemaScene::scene("script" + std::to_string(chapter->openingScript) + ".bin"));
  else
    director->replaceScene(ChapterScene::scene());
}

void GameMainMenu::MenuCallback(kv::Ref* sender) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  auto* node = dynamic_cast<kv::Node*>(sender);
  if (!node) return;
  kv::Director* director = kv::Director::getInstance();
  switch (node->getTag()) {
    case kNewGame: StartNewGame(); break;
    case kNewGamePlus:
      // Added to the parent at z 131, one above this layer, so it covers the menu. Nothing in the
      // save changes until NewGamePlusConfirm gets the answer.
      getParent()->addChild(
          UIConfirmMenu::create(UIConfirmMenu::kConfirm, TextData::GetString(kNewGamePlusTitle),
                                TextData::GetString(kNewGamePlusMessage), this,
                                callfuncN_selector(GameMainMenu::NewGamePlusConfirm)),
          kLayerZ + 1);
      break;
    case kContinue:
      // A chapter without a current round resumes on the chapter map; a round id of 0 or more
      // resumes in the round.
      if (GameData::GetInstance()->GetCurRoundID() < 0)
        director->replaceScene(ChapterScene::scene());
      else
        director->replaceScene(RoundScene::scene(-1, false));
      break;
    case kFreeMode: OpenFreeModeScene(); break;
    case kOptions: OpenOptionsScene(); break;
    case kReport: OpenReportScene(); break;
    case kCampaign:
    case kOthers:
    case kBack: ShowSet(node->getTag()); break;
    default: break;
  }
}

void GameMainMenu::NewGamePlusConfirm(kv::Node* answer) {
  // Only an answer tagged 0 goes on; anything else, null included, leaves the save as it is.
  if (!answer || answer->getTag() != 0) return;
  // Comes first, so that the chapter StartNewGame sets is written after it.
  GameData::GetInstance()->SpInit();
  StartNewGame();
}

void GameMainMenu::SocialCallback(kv::Ref* sender) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  auto* node = dynamic_cast<kv::Node*>(sender);
  if (!node) return;
  switch (node->getTag()) {
    case kMail: SendProductMail(TextData::GetString(kMailBodyText)); break;
    case kFacebook: OpenProductPage(kFacebookPageUrl); break;
    case kTwitter: OpenProductPage(kTwitterPageUrl); break;
    default: break;
  }
}

void GameMainMenu::NoticeCallback(kv::Ref*) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  // Hung on the parent at z 160, above both this layer and a confirmation dialog at 131.
  ShowNoticeDialog(getParent(), kNoticeZ);
}
