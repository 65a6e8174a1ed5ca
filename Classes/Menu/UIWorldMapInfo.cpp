/*
 * Fills and drives the dialog of one map pot. init only stores the pot and registers the button
 * tags; the first onEnter builds the visible content, because the difficulty icon has to be hung
 * on a button that exists by then. Tagged buttons report to BtnCallback, while the corner button
 * has its own path through CloseCallback, a shrinking animation and RemoveSelf. Both callbacks
 * check m_closing, so a press during the animation only makes the click sound. The chosen
 * difficulty is static and carries over from one dialog to the next.
 */
#include "Menu/UIWorldMapInfo.h"

#include <algorithm>

#include "Actions/Actions.h"
#include "Battle/GameScene.h"
#include "Battle/MiniMap.h"
#include "Common/Fonts.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Data/StageData.h"
#include "Data/TextData.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"
#include "UI/Menu.h"
#include "UI/MenuItem.h"

int UIWorldMapInfo::g_hardLevel = 1;

namespace {

// Indexed by difficulty level, so the order is fixed and the clamp to 0–2 in DifficultyIcon relies
// on exactly three entries. The medal table below follows the same order.
constexpr const char* kDifficultyIcons[] = {"com_icon_easy.png", "com_icon_medium.png",
                                            "com_icon_hard.png"};
constexpr const char* kDifficultyMedals[] = {"com_medal_easy.png", "com_medal_medium.png",
                                             "com_medal_hard.png"};

}  // namespace

UIWorldMapInfo* UIWorldMapInfo::create(const MapPotData& pot) {
  return kv::createAutoreleased<UIWorldMapInfo>(pot);
}

const char* UIWorldMapInfo::DifficultyIcon(int level) {
  return kDifficultyIcons[std::clamp(level, 0, 2)];
}

// A null record counts as a stage without stars. For example, 2 stars at hardLevel 1 give
// "com_medal_medium.png" and no three-star medal.
UIWorldMapInfo::Medals UIWorldMapInfo::MedalsFor(const StageSaveData* record) {
  Medals medals;
  if (!record || record->stars < 1) return medals;
  medals.difficulty = kDifficultyMedals[std::clamp(record->hardLevel, 0, 2)];
  medals.threeStars = record->stars >= 3;
  return medals;
}

bool UIWorldMapInfo::init(const MapPotData& pot) {
  if (!UIBaseDialog::init(kv::Size(kWidth, kHeight))) return false;
  // Kept as a member because BuildContent and BtnCallback read it long after init has returned.
  m_pot = pot;
  SetTitle("");
  AddButtonConfig({UIDialogBtnConfig::kRed, "com_icon_tobattle.png", kBattleTag});
  if (pot.targetId >= 0) AddButtonConfig({UIDialogBtnConfig::kDark, "", kDifficultyTag});
  return true;
}

void UIWorldMapInfo::onEnter() {
  UIBaseDialog::onEnter();
  // onEnter runs again whenever the node re-enters a running scene; without this guard the content
  // would be added twice.
  if (m_built) return;
  m_built = true;
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 128)), -3);
  BuildContent();
}

void UIWorldMapInfo::BuildContent() {
  const kv::Size size = GetSize();
  kv::Scale9Sprite* panel =
      kv::Scale9Sprite::createWithSpriteFrameName("com_dialog_info_board.png");
  panel->setPreferredSize(kv::Size(692, 280));
  panel->setAnchorPoint(kv::Vec2(0, 1));
  panel->setPosition(12, size.height - 28);
  AddToBoard(panel, 1);

  kv::Scale9Sprite* frame = kv::Scale9Sprite::createWithSpriteFrameName("com_frame_grey.png");
  frame->setPreferredSize(kv::Size(262, 262));
  // Left margin 9 plus half the frame's width of 262; y 140 is half the panel's height of 280, so
  // 9 points stay free above and below.
  frame->setPosition(9 + 131, 140);
  panel->addChild(frame, 1);
  StageData* stages = StageData::GetInstance();
  // A stage that is unknown or has no map name leaves the grey frame empty. The 256-point preview
  // shows 3 points of frame on each side.
  if (m_pot.targetId >= 0 && stages->HasStage(m_pot.targetId)) {
    const std::string& mapName = stages->GetMapName(m_pot.targetId);
    if (!mapName.empty()) {
      MiniMap* preview = MiniMap::create("map/" + mapName, kv::Size(256, 256));
      preview->setPosition(9 + 131, 140);
      panel->addChild(preview, 2);
    }
  }

  kv::Scale9Sprite* titleBar =
      kv::Scale9Sprite::createWithSpriteFrameName("com_dialog_title_board9.png");
  titleBar->setPreferredSize(kv::Size(273, 62));
  titleBar->setAnchorPoint(kv::Vec2(0, 1));
  titleBar->setPosition(290, 270);
  panel->addChild(titleBar, 1);
  kv::LabelTTF* name = kv::LabelTTF::create(TextData::GetString(m_pot.nameTextId), kFontTTFName,
                                            1.5f * kFontTTFNormalSize);
  name->setPosition(273.0f / 2, 31);
  titleBar->addChild(name);
  kv::LabelTTF* description =
      kv::LabelTTF::create(TextData::GetString(m_pot.descTextId), kFontTTFName, kFontTTFNormalSize,
                           kv::Size(390, 180), kv::TextHAlignment::LEFT);
  // Hung from its top left corner, the 390 × 180 box covers x 290–680 and y 20–200, inside the 692
  // × 280 panel and below the title bar, whose lower edge is at 208.
  description->setAnchorPoint(kv::Vec2(0, 1));
  description->setPosition(290, 200);
  panel->addChild(description, 1);

  if (m_pot.targetId >= 0) {
    m_medals = MedalsFor(GameData::GetInstance()->GetStage(m_pot.targetId));
    kv::Sprite* pole = kv::Sprite::createWithSpriteFrameName("com_medal_pole.png");
    pole->setPosition(size.width - 50, size.height - 90);
    AddToBoard(pole, 2);
    const kv::Size poleSize = pole->getContentSize();
    if (!m_medals.difficulty.empty()) {
      kv::Sprite* medal = kv::Sprite::createWithSpriteFrameName(m_medals.difficulty);
      medal->setPosition(poleSize.width / 2, poleSize.height * 0.7f);
      pole->addChild(medal);
    }
    if (m_medals.threeStars) {
      kv::Sprite* medal = kv::Sprite::createWithSpriteFrameName("com_medal_3star.png");
      medal->setPosition(poleSize.width / 2, poleSize.height * 0.2f);
      pole->addChild(medal);
    }
    // This button was configured without an icon name, so its picture is added here as a child and
    // remembered for BtnCallback to swap.
    for (kv::ControlButton* button : GetButtons()) {
      if (button->getTag() != kDifficultyTag) continue;
      m_difficultyIcon = kv::Sprite::createWithSpriteFrameName(DifficultyIcon(g_hardLevel));
      const kv::Size buttonSize = button->getContentSize();
      m_difficultyIcon->setPosition(buttonSize.width / 2, buttonSize.height / 2);
      button->addChild(m_difficultyIcon, 10);
    }
  }

  kv::Sprite* normal = kv::Sprite::createWithSpriteFrameName("com_btn9_red2.png");
  kv::Sprite* pressed = kv::Sprite::createWithSpriteFrameName("com_btn9_red2.png");
  pressed->setColor(kv::Color3B(128, 128, 128));
  m_close = kv::MenuItemSprite::create(normal, pressed, this,
                                       menu_selector(UIWorldMapInfo::CloseCallback));
  kv::Sprite* cancel = kv::Sprite::createWithSpriteFrameName("com_icon_cancel.png");
  const kv::Size closeSize = m_close->getContentSize();
  cancel->setPosition(closeSize.width / 2, closeSize.height / 2);
  m_close->addChild(cancel);
  m_close->setPosition(size.width - closeSize.width / 2, size.height - closeSize.height / 2);
  kv::Menu* menu = kv::Menu::create(m_close);
  menu->setPosition(0, 0);
  // A higher dialog gets a lower number: z order 10 gives -11. The z order is read here, once the
  // dialog has been added to its parent.
  menu->setTouchPriority(-getZOrder() - 1);
  AddToBoard(menu, 5);
}

void UIWorldMapInfo::BtnCallback(kv::Ref* sender, uint32_t) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  auto* node = dynamic_cast<kv::Node*>(sender);
  if (!node || m_closing) return;
  if (node->getTag() == kBattleTag) {
    SoundArchive::GetInstance()->StopMusic(false);
    kv::Director::getInstance()->replaceScene(GameScene::scene(m_pot.targetId, g_hardLevel, false));
    // May release the last reference to the dialog, so no member is touched afterwards.
    removeFromParentAndCleanup(true);
    return;
  }
  if (node->getTag() == kDifficultyTag) {
    g_hardLevel = (g_hardLevel + 1) % 3;
    // The level has already changed; the icon only follows it, and a null icon or frame skips the
    // swap.
    if (m_difficultyIcon) {
      if (kv::SpriteFrame* icon =
              kv::SpriteFrameCache::getInstance()->spriteFrameByName(DifficultyIcon(g_hardLevel)))
        m_difficultyIcon->setDisplayFrame(icon);
    }
  }
}

void UIWorldMapInfo::CloseCallback(kv::Ref*) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  if (m_closing) return;
  // Set before the animation starts, so a second tap cannot run a second sequence.
  m_closing = true;
  SetButtonEnable(false);
  if (m_close) m_close->setEnabled(false);
  // RemoveSelf must come last, since it takes the animated board away with the dialog.
  GetBoard()->runAction(kv::Sequence::create(
      kv::ScaleTo::create(0.1f, 1.1f), kv::ScaleTo::create(0.3f, 0),
      kv::CallFunc::create(this, callfunc_selector(UIWorldMapInfo::RemoveSelf))));
}

void UIWorldMapInfo::RemoveSelf() { removeFromParentAndCleanup(true); }
