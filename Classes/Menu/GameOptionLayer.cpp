/*
 * Runs the options dialog in two modes chosen at creation: a scene of its own, or an overlay on
 * another screen. The dialog frame is made in init, while sliders, icons and the extra buttons
 * wait for the first onEnter, when the z order is known. A slider move goes into SoundArchive at
 * once, and the icons are then redrawn from what SoundArchive holds; flush runs only on continue.
 * A confirmed reset rewrites the save immediately and sets m_resetDone, which both ways out of the
 * standalone screen pass on.
 */
#include "Menu/GameOptionLayer.h"

#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "Menu/MainMenuExit.h"
#include "Menu/MenuParts.h"
#include "Menu/UICreditMenu.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "UI/ControlButton.h"
#include "UI/ControlSlider.h"

namespace {

constexpr const char* kBackdrop = "map/map_chapter_1.png";
constexpr const char* kMusicOn = "com_icon_bgm_on.png";
constexpr const char* kMusicOff = "com_icon_bgm_off.png";
constexpr const char* kSfxOn = "com_icon_sfx_on.png";
constexpr const char* kSfxOff = "com_icon_sfx_off.png";

kv::ControlSlider* NewSlider() {
  return kv::ControlSlider::create(kv::Sprite::createWithSpriteFrameName("com_volume_board.png"),
                                   kv::Sprite::createWithSpriteFrameName("com_volume_board2.png"),
                                   kv::Sprite::createWithSpriteFrameName("com_volume_btn.png"));
}

// A frame name that the cache does not know leaves the sprite with its present picture.
void showFrame(kv::Sprite* sprite, const char* name) {
  kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (sprite && frame) sprite->setDisplayFrame(frame);
}

}  // namespace

kv::Scene* GameOptionLayer::scene() {
  kv::Scene* scene = kv::Scene::create();
  GameOptionLayer* options = create(true);
  options->setPosition(kv::Director::getInstance()->getVisibleOrigin());
  scene->addChild(options, kSceneZ);
  return scene;
}

GameOptionLayer* GameOptionLayer::create(bool standalone) {
  return kv::createAutoreleased<GameOptionLayer>(standalone);
}

bool GameOptionLayer::init(bool standalone) {
  if (!UIBaseDialog::init(kv::Size(kWidth, kHeight))) return false;
  m_standalone = standalone;
  SetTitle(TextData::GetString(kTitleText));
  AddButtonConfig({UIDialogBtnConfig::kDark, "com_icon_continue.png", kContinueTag});
  return true;
}

void GameOptionLayer::onEnter() {
  UIBaseDialog::onEnter();
  // A node can enter the stage more than once; without this flag a second entry would add another
  // set of sliders and buttons.
  if (m_decorated) return;
  m_decorated = true;
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  if (m_standalone) {
    if (kv::Sprite* backdrop = kv::Sprite::create(kBackdrop)) {  // a missing picture is logged
      backdrop->setPosition(visible.width / 2, visible.height / 2);
      // The negative z draws the picture behind the dialog's children at z 0 and above.
      addChild(backdrop, -10);
    }
  }

  kv::Scale9Sprite* board = GetBoard();
  // Worked out here and not in init, because the z order is set when a parent adds the dialog. In
  // the scene from scene() it is 130, so the priority is -130; lower numbers are offered a touch
  // first.
  const int priority = -getZOrder();
  SoundArchive* sound = SoundArchive::GetInstance();
  m_musicSlider = NewSlider();
  m_musicSlider->setValue(sound->GetMusicVol());
  m_musicSlider->setPosition(kMusicSliderX, kMusicSliderY);
  m_sfxSlider = NewSlider();
  m_sfxSlider->setValue(sound->GetSFXVol());
  m_sfxSlider->setPosition(kMusicSliderX, kMusicSliderY + kEffectsStep);
  for (kv::ControlSlider* slider : {m_musicSlider, m_sfxSlider}) {
    slider->setTouchPriority(priority);
    board->addChild(slider, 1);
  }
  // Registered after the values are set, so building the dialog changes no volume.
  m_musicSlider->addTargetWithActionForControlEvents(
      this, cccontrol_selector(GameOptionLayer::MusicValueChanged), kv::ControlEvent::ValueChanged);
  m_sfxSlider->addTargetWithActionForControlEvents(
      this, cccontrol_selector(GameOptionLayer::SFXValueChanged), kv::ControlEvent::ValueChanged);

  m_musicIcon = kv::Sprite::createWithSpriteFrameName(kMusicOn);
  m_musicIcon->setPosition(kIconX, kMusicSliderY);
  m_sfxIcon = kv::Sprite::createWithSpriteFrameName(kSfxOn);
  m_sfxIcon->setPosition(kIconX, kMusicSliderY + kEffectsStep);
  board->addChild(m_musicIcon, 1);
  board->addChild(m_sfxIcon, 1);
  // Both icons were created with their "on" frame, so this call corrects them when a stored volume
  // is 0.
  UpdateIcon();

  // An overlay stops here, so its m_resetButton and m_creditsButton stay null.
  if (!m_standalone) return;
  const kv::Size buttonSize(kLabelButtonWidth, kLabelButtonHeight);
  m_resetButton = MenuLabelButton(MenuButtonStyle::Red, buttonSize, TextData::GetString(kResetText),
                                  24, kMaxLabelWidth, kResetTag, priority, this,
                                  cccontrol_selector(GameOptionLayer::menuCallback));
  // With kWidth 664 the two buttons sit at x 232 and 432, both at y 165. Being 162 wide, they
  // leave a gap of 38 between them.
  m_resetButton->setPosition(kWidth / 2 - 100, kMusicSliderY - 90);
  board->addChild(m_resetButton, 1);
  m_creditsButton = MenuLabelButton(
      MenuButtonStyle::Dark, buttonSize, TextData::GetString(kCreditsText), 24, kMaxLabelWidth,
      kCreditsTag, priority, this, cccontrol_selector(GameOptionLayer::menuCallback));
  m_creditsButton->setPosition(kWidth / 2 + 100, kMusicSliderY - 90);
  board->addChild(m_creditsButton, 1);
}

void GameOptionLayer::BtnCallback(kv::Ref* sender, uint32_t) {
  auto* button = dynamic_cast<kv::Node*>(sender);
  if (!button || button->getTag() != kContinueTag) return;
  PlayMenuClick();
  // Must come before the dialog is left: slider moves have only called the volume setters until
  // now.
  SoundArchive::GetInstance()->flush();
  if (m_standalone)
    OpenMainMenu(!m_resetDone);
  else
    removeFromParentAndCleanup(true);
}

void GameOptionLayer::menuCallback(kv::Ref* sender, uint32_t) {
  auto* button = dynamic_cast<kv::Node*>(sender);
  if (!button) return;
  PlayMenuClick();
  if (button->getTag() == kResetTag) {
    UIConfirmMenu* confirm =
        UIConfirmMenu::create(UIConfirmMenu::kConfirm, TextData::GetString(kResetTitleText),
                              TextData::GetString(kResetMessageText), this,
                              callfuncN_selector(GameOptionLayer::resetConfirmCallback));
    // The question is added beside the dialog, not inside it, so that one z higher puts it on top:
    // 131 over 130 in the standalone scene. Without a parent it is not shown.
    if (kv::Node* parent = getParent()) parent->addChild(confirm, getZOrder() + 1);
  } else if (button->getTag() == kCreditsTag) {
    // Replacing the scene gives up this dialog and its m_resetDone, so the flag travels with the
    // credits scene.
    kv::Director::getInstance()->replaceScene(UICreditMenu::scene(m_resetDone));
  }
}

void GameOptionLayer::resetConfirmCallback(kv::Node* result) {
  // Tag 0 is the agreeing answer; a null node or another tag leaves the save as it was.
  if (!result || result->getTag() != 0) return;
  GameData* save = GameData::GetInstance();
  save->Init();
  // Set after Init so that the chapter is -1 whatever Init leaves there, and before Save so that
  // it reaches the file.
  save->SetCurChapterID(-1);
  save->Save();
  m_resetDone = true;
}

void GameOptionLayer::MusicValueChanged(kv::Ref* sender, uint32_t) {
  if (auto* slider = dynamic_cast<kv::ControlSlider*>(sender))
    SoundArchive::GetInstance()->SetMusicVol(slider->getValue());
  // Runs after the new volume is stored, because UpdateIcon reads SoundArchive and not the slider.
  UpdateIcon();
}

void GameOptionLayer::SFXValueChanged(kv::Ref* sender, uint32_t) {
  if (auto* slider = dynamic_cast<kv::ControlSlider*>(sender))
    SoundArchive::GetInstance()->SetSFXVol(slider->getValue());
  UpdateIcon();
}

void GameOptionLayer::UpdateIcon() {
  SoundArchive* sound = SoundArchive::GetInstance();
  // The test is strictly above zero: a volume of 0.01 still shows the "on" icon, and only silence
  // shows the "off" one.
  showFrame(m_musicIcon, sound->GetMusicVol() > 0 ? kMusicOn : kMusicOff);
  showFrame(m_sfxIcon, sound->GetSFXVol() > 0 ? kSfxOn : kSfxOff);
}
