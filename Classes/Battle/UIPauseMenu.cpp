/*
 * Lets the player change the volumes, resume, restart or quit while the battle is paused. init
 * sets the title and the three buttons; the first onEnter adds the dimming, sliders and icons.
 * BtnCallback either acts at once or goes through Ask, whose confirm dialog answers to one of the
 * two confirm callbacks, and these lead to Restart or Quit. The battle scene is not stored but
 * looked up through the parent, so it must be used before the menu is removed.
 */
#include "Battle/UIPauseMenu.h"

#include "Actions/Actions.h"
#include "Battle/BattleExits.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Common/SoundArchive.h"
#include "Core/LayerColor.h"
#include "Data/GameData.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "UI/ControlSlider.h"

namespace {

constexpr int kTitleText = 2072;
constexpr int kQuitTitleText = 2074;
constexpr int kRestartTitleText = 2075;
constexpr int kQuitMessageText = 2111;
constexpr int kRestartMessageText = 2112;

// The slider parts and the icons of the two volumes.
constexpr const char* kSliderTrack = "com_volume_board.png";
constexpr const char* kSliderFill = "com_volume_board2.png";
constexpr const char* kSliderThumb = "com_volume_btn.png";
constexpr const char* kMusicOn = "com_icon_bgm_on.png";
constexpr const char* kMusicOff = "com_icon_bgm_off.png";
constexpr const char* kSfxOn = "com_icon_sfx_on.png";
constexpr const char* kSfxOff = "com_icon_sfx_off.png";

kv::ControlSlider* NewSlider() {
  return kv::ControlSlider::create(kv::Sprite::createWithSpriteFrameName(kSliderTrack),
                                   kv::Sprite::createWithSpriteFrameName(kSliderFill),
                                   kv::Sprite::createWithSpriteFrameName(kSliderThumb));
}

void click() { SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound); }

// Leaves the picture as it is when the frame is not in the cache and does nothing for a null
// sprite, so UpdateIcon may run before the icons are built.
void showFrame(kv::Sprite* sprite, const char* name) {
  kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (sprite && frame) sprite->setDisplayFrame(frame);
}

}  // namespace

UIPauseMenu* UIPauseMenu::create() { return kv::createAutoreleased<UIPauseMenu>(); }

bool UIPauseMenu::init() {
  if (!UIBaseDialog::init(kv::Size(kWidth, kHeight))) return false;
  SetTitle(TextData::GetString(kTitleText));
  AddButtonConfig({UIDialogBtnConfig::kRed, "com_icon_restart.png", kRestartTag});
  AddButtonConfig({UIDialogBtnConfig::kYellow, "com_icon_continue.png", kContinueTag});
  AddButtonConfig({UIDialogBtnConfig::kDark, "com_icon_quit.png", kQuitTag});
  return true;
}

void UIPauseMenu::onEnter() {
  UIBaseDialog::onEnter();
  if (m_decorated) return;
  m_decorated = true;
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 128)), -2);

  kv::Scale9Sprite* board = GetBoard();
  const kv::Size size = GetSize();
  SoundArchive* sound = SoundArchive::GetInstance();
  // With a size of 400 by 480 the music slider sits at (260, 322) and the effects slider at (260,
  // 227); their icons stand at x 60, y 322 and 232.
  const kv::Vec2 musicAt(size.width * 0.65f, size.height * 0.65f + 10);

  m_musicSlider = NewSlider();
  m_musicSlider->setValue(sound->GetMusicVol());
  m_musicSlider->setPosition(musicAt);
  m_sfxSlider = NewSlider();
  m_sfxSlider->setValue(sound->GetSFXVol());
  m_sfxSlider->setPosition(musicAt.x, musicAt.y - 95);
  for (kv::ControlSlider* slider : {m_musicSlider, m_sfxSlider}) {
    // At z order 10 the priority is -10. Lower numbers are served first, so the higher the dialog
    // stands, the earlier its sliders get the touch.
    slider->setTouchPriority(-getZOrder());
    board->addChild(slider);
  }
  // Registered after the values are set, so building the menu changes no volume.
  m_musicSlider->addTargetWithActionForControlEvents(
      this, cccontrol_selector(UIPauseMenu::MusicValueChanged), kv::ControlEvent::ValueChanged);
  m_sfxSlider->addTargetWithActionForControlEvents(
      this, cccontrol_selector(UIPauseMenu::SFXValueChanged), kv::ControlEvent::ValueChanged);

  m_musicIcon = kv::Sprite::createWithSpriteFrameName(kMusicOn);
  m_musicIcon->setPosition(size.width * 0.15f, musicAt.y);
  m_sfxIcon = kv::Sprite::createWithSpriteFrameName(kSfxOn);
  m_sfxIcon->setPosition(size.width * 0.15f, musicAt.y - 90);
  for (kv::Sprite* icon : {m_musicIcon, m_sfxIcon}) {
    icon->setScale(0.8f);
    board->addChild(icon);
  }
  // Both icons were created with their "on" picture; this swaps in the "off" one where a volume is
  // 0.
  UpdateIcon();

  // Without the cascade the fade would affect only the board itself, and the sliders and icons
  // would show at full strength at once.
  board->setCascadeOpacityEnabled(true);
  board->setScale(0.8f);
  board->setOpacity(160);
  board->runAction(kv::Spawn::create(
      kv::Sequence::create(kv::ScaleTo::create(0.2f, 1.05f), kv::ScaleTo::create(0.05f, 1.0f)),
      kv::FadeIn::create(0.2f)));
}

void UIPauseMenu::onExit() {
  // However the menu closes (continue, restart, quit, the scene going), the volumes the sliders
  // set are kept for the next launch.
  SoundArchive::GetInstance()->flush();
  UIBaseDialog::onExit();
}

// Null when the parent is not a GameScene or the menu has been removed, so each caller tests the
// result.
GameScene* UIPauseMenu::BattleScene() const { return dynamic_cast<GameScene*>(getParent()); }

bool UIPauseMenu::IsTutorialStage() const {
  const GameScene* scene = BattleScene();
  return scene && scene->GetStageID() < 0;
}

void UIPauseMenu::BtnCallback(kv::Ref* sender, uint32_t) {
  auto* button = dynamic_cast<kv::Node*>(sender);
  if (!button) return;
  switch (button->getTag()) {
    case kRestartTag:
      click();
      if (IsTutorialStage())
        Restart();
      else
        Ask(kRestartTitleText, kRestartMessageText,
            callfuncN_selector(UIPauseMenu::restartConfirmCallback));
      break;
    case kContinueTag:
      click();
      // The map is resumed before the removal, as BattleScene finds the scene through the parent,
      // which removal clears.
      if (GameScene* scene = BattleScene())
        if (MapLayerHelper* layer = scene->GetMapLayer()) layer->MapResume();
      removeFromParentAndCleanup(true);
      break;
    case kQuitTag:
      // No click here, because Quit plays it. On the other path the click below answers the
      // button, and Quit's own click answers the confirmation.
      if (IsTutorialStage()) {
        Quit();
        break;
      }
      click();
      Ask(kQuitTitleText, kQuitMessageText, callfuncN_selector(UIPauseMenu::quitConfirmCallback));
      break;
    default: break;
  }
}

void UIPauseMenu::Ask(int titleText, int messageText, kv::SEL_CallFuncN receiver) {
  UIConfirmMenu* confirm =
      UIConfirmMenu::create(UIConfirmMenu::kConfirm, TextData::GetString(titleText),
                            TextData::GetString(messageText), this, receiver);
  // Hidden rather than removed, as the confirm dialog calls back into this object and a cancel
  // shows it again.
  setVisible(false);
  // Beside this menu and one above it, so it takes the touches first; it goes with the scene.
  if (kv::Node* parent = getParent()) parent->addChild(confirm, getZOrder() + 1);
}

void UIPauseMenu::restartConfirmCallback(kv::Node* result) {
  // A missing result counts as a cancel, so only an explicit tag 0 gives up the running battle.
  if (!result || result->getTag() != 0) {
    setVisible(true);
    return;
  }
  click();
  Restart();
}

void UIPauseMenu::quitConfirmCallback(kv::Node* result) {
  if (!result || result->getTag() != 0) {
    setVisible(true);
    click();
    return;
  }
  Quit();
}

void UIPauseMenu::Restart() {
  // The scene's restart leaves this menu in place; the engine keeps it alive to the frame's end
  // once it is removed.
  if (GameScene* scene = BattleScene()) scene->GameRestart();
  removeFromParentAndCleanup(true);
}

void UIPauseMenu::Quit() {
  // Without a battle scene the round map is the destination too. The -1 names no stage, unlike the
  // result menu, which passes its own.
  const GameScene* scene = BattleScene();
  if (scene && scene->IsFreeMode())
    ExitToFreeMode();
  else
    ExitToRoundMap(-1);
  click();
  GameData::GetInstance()->Save();
}

void UIPauseMenu::MusicValueChanged(kv::Ref* sender, uint32_t) {
  if (auto* slider = dynamic_cast<kv::ControlSlider*>(sender))
    SoundArchive::GetInstance()->SetMusicVol(slider->getValue());
  // Runs even when the sender is no slider. It reads the volumes back from SoundArchive, so the
  // icon shows the value held there and not the slider's position.
  UpdateIcon();
}

void UIPauseMenu::SFXValueChanged(kv::Ref* sender, uint32_t) {
  if (auto* slider = dynamic_cast<kv::ControlSlider*>(sender))
    SoundArchive::GetInstance()->SetSFXVol(slider->getValue());
  UpdateIcon();
}

void UIPauseMenu::UpdateIcon() {
  SoundArchive* sound = SoundArchive::GetInstance();
  showFrame(m_musicIcon, sound->GetMusicVol() > 0 ? kMusicOn : kMusicOff);
  showFrame(m_sfxIcon, sound->GetSFXVol() > 0 ? kSfxOn : kSfxOff);
}
