/*
 * Shows the free-mode stage picker and starts the chosen battle. init fills m_stages from the save
 * and picks a selection; the node tree is built on the first onEnter, after which the table pulls
 * its cells from m_stages through the data source methods. m_selected is the state the parts
 * share: a touched cell changes it, then the information panel and the loaded cells are redrawn
 * from it. The board's buttons report to one callback that tells them apart by tag. The chosen
 * difficulty is static, so it outlives the scene and is still set when the player comes back from
 * a battle.
 */
#include "Menu/FreeModeScene.h"

#include <algorithm>

#include "Animation/ColorSprite.h"
#include "Battle/BattleExits.h"
#include "Battle/GameScene.h"
#include "Battle/MiniMap.h"
#include "Common/Fonts.h"
#include "Common/Notifications.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Data/StoryData.h"
#include "Data/TextData.h"
#include "Menu/MenuParts.h"
#include "Menu/MenuScreens.h"
#include "Menu/StageCell.h"
#include "Menu/UIScrollLabel.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

// Public and writable from outside, so it is clamped before it serves as an index. The starting
// value 1 is the middle entry of the icon table.
int FreeModeScene::g_freeModeHardLevel = 1;

namespace {

constexpr const char* kBackdrop = "map/map_chapter_1.png";
constexpr const char* kBoard = "menu/freemode_board.png";
// Indexed by difficulty 0 to 2, as is the medal table below, so both must keep the same order.
constexpr const char* kDifficultyIcons[3] = {"com_icon_easy.png", "com_icon_medium.png",
                                             "com_icon_hard.png"};
constexpr const char* kDifficultyMedals[3] = {"com_medal_easy.png", "com_medal_medium.png",
                                              "com_medal_hard.png"};
const kv::Size kButtonSize(128, 60);
const kv::Size kTableSize(336, 453);
const kv::Size kPreviewSize(256, 256);
const kv::Size kDescriptionSize(330, 256);

// Leaves the sprite's current picture in place when the frame is unknown, and accepts a null
// sprite.
void showFrame(kv::Sprite* sprite, const std::string& name) {
  kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (sprite && frame) sprite->setDisplayFrame(frame);
}

// The result can be null, so callers test it and treat a stage without a record as having no
// stars.
const StageSaveData* recordOf(int stage) {
  return GameData::GetInstance()->GetFreeModeStage(stage);
}

std::string nameOf(int stage) {
  const StagePotData* index = StoryData::GetInstance()->GetMapPotStageData(stage);
  return index ? TextData::GetString(index->nameTextId) : std::string();
}

}  // namespace

kv::Scene* FreeModeScene::scene() {
  kv::Scene* scene = kv::Scene::create();
  scene->addChild(create());
  return scene;
}

FreeModeScene* FreeModeScene::create() { return kv::createAutoreleased<FreeModeScene>(); }

bool FreeModeScene::init() {
  if (!kv::Layer::init()) return false;
  // Filtering here means every listed id is known to StageData, which ShowStageInfo later asks for
  // the map name.
  for (const StageSaveData& record : GameData::GetInstance()->GetFreeModeStages())
    if (StageData::GetInstance()->HasStage(record.stageId)) m_stages.push_back(record.stageId);
  // front() on an empty vector is undefined, hence the test; −1 then stands for no selection
  // throughout the class.
  m_selected = m_stages.empty() ? -1 : m_stages.front();
  return true;
}

FreeModeScene::~FreeModeScene() {
  // The table was given this object as data source and delegate, so both links are cut before the
  // object goes. m_table is still null when the scene was never entered.
  if (m_table) {
    m_table->setDataSource(nullptr);
    m_table->setDelegate(nullptr);
  }
}

void FreeModeScene::onEnter() {
  kv::Layer::onEnter();
  // Registered on each entry and removed on each exit, so it stays outside the build-once block
  // below.
  kv::NotificationCenter::getInstance()->addObserver(
      this, notification_selector(FreeModeScene::RefreshExp), kNotificationUpdateWExp, nullptr);
  // A scene can be entered more than once; without the flag a second entry would stack another
  // screen on the first.
  if (!m_built) {
    m_built = true;
    Build();
  }
  // Runs after Build because the label does not exist before it, and on each entry because
  // experience may have changed while no observer was registered.
  RefreshExp(nullptr);
}

void FreeModeScene::onExit() {
  kv::NotificationCenter::getInstance()->removeObserver(this, kNotificationUpdateWExp);
  kv::Layer::onExit();
}

void FreeModeScene::Build() {
  kv::Layer* screen = CreateMenuScreenLayer();
  addChild(screen);
  const kv::Size visible = screen->getContentSize();
  if (kv::Sprite* backdrop = kv::Sprite::create(kBackdrop)) {  // a missing picture is logged
    backdrop->setPosition(visible.width / 2, visible.height / 2);
    screen->addChild(backdrop, -10);
  }
  screen->addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 128), visible.width, visible.height),
                   -9);

  // Everything is placed on the board's area, which stays when its picture is missing.
  kv::Node* board = kv::Node::create();
  // Children are placed from the board's bottom left corner in a 1000 × 540 area, so their
  // coordinates hold for any screen size.
  board->setContentSize(kv::Size(kBoardWidth, kBoardHeight));
  board->setAnchorPoint(kv::Vec2(0.5f, 0.5f));
  board->setPosition(visible.width / 2, visible.height / 2);
  screen->addChild(board, -1);
  m_board = board;
  if (kv::Sprite* picture = kv::Sprite::create(kBoard)) {
    picture->setPosition(kBoardWidth / 2, kBoardHeight / 2);
    board->addChild(picture, -1);
  }

  kv::LabelTTF* title = MenuShadowLabel(TextData::GetString(kTitleText), 30, kv::Size(2, -2));
  title->setPosition(138, 516);
  board->addChild(title, 1);

  struct ButtonPlace {
    int tag;
    MenuButtonStyle style;
    const char* icon;
    kv::Vec2 at;
  };
  // A y of −30 lies below the board's bottom edge, so shipyard, armory and back sit under the
  // board, while battle and difficulty are on it.
  const ButtonPlace places[] = {
      {kShipyardTag, MenuButtonStyle::Red, "com_icon_btn_shipyard.png", {70, -30}},
      {kArmoryTag, MenuButtonStyle::Red, "com_icon_btn_armory.png", {200, -30}},
      {kBackTag, MenuButtonStyle::Red, "com_icon_done.png", {900, -30}},
      {kBattleTag, MenuButtonStyle::Red, "com_icon_tobattle.png", {888, 60}},
      {kDifficultyTag, MenuButtonStyle::Dark, kDifficultyIcons[1], {752, 60}},
  };
  for (const ButtonPlace& place : places) {
    kv::ControlButton* button =
        MenuIconButton(place.style, kButtonSize, place.icon, place.tag, 0, this,
                       cccontrol_selector(FreeModeScene::menuCallback));
    button->setPosition(place.at);
    board->addChild(button, 2);
    m_buttons.push_back(button);
    // The button's icon is its title node. The cast gives null if that is not a sprite, which
    // showFrame tolerates.
    if (place.tag == kDifficultyTag)
      m_difficultyIcon = dynamic_cast<kv::Sprite*>(button->getTitleLabel());
  }
  // The table above names the middle icon as a placeholder; this puts in the one for the current
  // difficulty.
  UpdateDifficultyIcon();

  // The experience board in the board's top right corner, the title's counterpart.
  kv::Scale9Sprite* expBoard = MenuBoard9("com_board_r.png", kv::Size(220, 56));
  expBoard->setPosition(862, 510);
  board->addChild(expBoard, 1);
  kv::Sprite* expIcon = kv::Sprite::createWithSpriteFrameName("com_icon_exp.png");
  expIcon->setPosition(782, 510);
  board->addChild(expIcon, 2);
  m_expLabel = kv::LabelTTF::create("", "fonts/Impact.ttf", 24);
  m_expLabel->enableShadow(kv::Size(2, -2), 200, 1);
  // Anchored at its left edge, so a longer number grows to the right, away from the icon.
  m_expLabel->setAnchorPoint(kv::Vec2(0, 0.5f));
  m_expLabel->setPosition(816, 510);
  board->addChild(m_expLabel, 2);

  kv::Sprite* pole = kv::Sprite::createWithSpriteFrameName("com_medal_pole.png");
  pole->setPosition(486, 148);
  board->addChild(pole, 1);
  m_difficultyMedal = ColorSprite::createWithSpriteFrameName(kDifficultyMedals[0]);
  m_difficultyMedal->setPosition(448, 113);
  board->addChild(m_difficultyMedal, 2);
  m_threeStarMedal = ColorSprite::createWithSpriteFrameName("com_medal_3star.png");
  m_threeStarMedal->setPosition(538, 113);
  board->addChild(m_threeStarMedal, 2);

  m_description = UIScrollLabel::create("", kFontTTFName, 20, kv::TextHAlignment::LEFT,
                                        kDescriptionSize, UIScrollLabel::kScrollBarWidth, true);
  m_description->setPosition(650, 189);
  board->addChild(m_description, 1);

  m_table = kv::TableView::create(this, kTableSize);
  m_table->setDirection(kv::ScrollViewDirection::Vertical);
  m_table->setVerticalFillOrder(kv::TableViewVerticalFillOrder::TopDown);
  m_table->setDelegate(this);
  m_table->setPosition(6, 20);
  board->addChild(m_table, 1);
  // Comes after direction, fill order and delegate are set. The cells it asks for need m_stages
  // and m_selected, which init has already filled.
  m_table->reloadData();

  // Must stay last: it writes to the description and both medals without testing them for null.
  ShowStageInfo();
}

// Redraws the preview, description and medals from m_selected. It can be called repeatedly, and
// does nothing before the board exists.
void FreeModeScene::ShowStageInfo() {
  if (!m_board) return;
  if (m_preview) {
    m_preview->removeFromParentAndCleanup(true);
    // Cleared at once, because a stage without a map name creates no replacement and the pointer
    // would otherwise refer to the removed node.
    m_preview = nullptr;
  }
  std::string description;
  if (m_selected >= 0) {
    const std::string& mapName = StageData::GetInstance()->GetMapName(m_selected);
    if (!mapName.empty()) {
      m_preview = MiniMap::create("map/" + mapName, kPreviewSize);
      m_preview->setPosition(504, 317);
      m_board->addChild(m_preview, 1);
    }
    if (const StagePotData* index = StoryData::GetInstance()->GetMapPotStageData(m_selected))
      description = TextData::GetString(index->descTextId);
  }
  // Set outside the branch, so having no selection or no index entry empties the old text.
  m_description->SetText(description);

  const StageSaveData* record = m_selected >= 0 ? recordOf(m_selected) : nullptr;
  const int stars = record ? record->stars : 0;
  m_medalFrame = kDifficultyMedals[0];
  bool medalEarned = false;
  // With at least one star the record cannot be null, since a missing record gave 0 stars above.
  // For example, 2 stars at hardLevel 1 give the medium medal in colour and leave the three-star
  // medal grey.
  if (stars >= 1) {
    m_medalFrame = kDifficultyMedals[std::clamp(record->hardLevel, 0, 2)];
    medalEarned = true;
  }
  showFrame(m_difficultyMedal, m_medalFrame);
  m_difficultyMedal->normalColor = medalEarned;
  m_threeStarMedal->normalColor = stars >= 3;
}

// Updates just the cells the table holds at the moment; the others get the current selection from
// tableCellAtIndex when they scroll into view. Both the old and the new selection need it.
void FreeModeScene::RefreshCells() {
  if (!m_table) return;
  for (unsigned i = 0; i < m_stages.size(); ++i)
    if (m_table->cellAtIndex(i)) m_table->updateCellAtIndex(i);
}

void FreeModeScene::UpdateDifficultyIcon() {
  // The clamped value is written back, so a value of 7 set from outside becomes 2 for the battle
  // as well as for the icon.
  g_freeModeHardLevel = std::clamp(g_freeModeHardLevel, 0, 2);
  showFrame(m_difficultyIcon, kDifficultyIcons[g_freeModeHardLevel]);
}

// Serves as the notification's handler and as a direct call with null. The argument is ignored
// because the total is read from GameData.
void FreeModeScene::RefreshExp(kv::Ref*) {
  if (m_expLabel) m_expLabel->setString(std::to_string(GameData::GetInstance()->GetExp()));
}

// Gives null for an unknown tag, and for every tag before Build has run.
kv::ControlButton* FreeModeScene::GetButton(int tag) const {
  for (kv::ControlButton* button : m_buttons)
    if (button->getTag() == tag) return button;
  return nullptr;
}

void FreeModeScene::menuCallback(kv::Ref* sender, uint32_t) {
  auto* button = dynamic_cast<kv::Node*>(sender);
  if (!button) return;
  const int tag = button->getTag();
  // Without a stage there is no battle to start: the button does nothing at all.
  if (tag == kBattleTag && m_selected < 0) return;
  PlayMenuClick();
  switch (tag) {
    case kBattleTag:
      kv::Director::getInstance()->replaceScene(
          GameScene::scene(m_selected, g_freeModeHardLevel, true));
      break;
    case kDifficultyTag:
      // Clamping before the step keeps the result within 0 to 2: from 2 it is 3 % 3 = 0, and a
      // stray −5 counts as 0 and becomes 1.
      g_freeModeHardLevel = (std::clamp(g_freeModeHardLevel, 0, 2) + 1) % 3;
      UpdateDifficultyIcon();
      break;
    case kShipyardTag: OpenShipyard(this, kShopZ, 0); break;
    case kArmoryTag: OpenArmory(this, kShopZ, 0); break;
    case kBackTag: ExitToMainMenu(); break;
    default: break;
  }
}

kv::Size FreeModeScene::cellSizeForTable(kv::TableView*) {
  return kv::Size(StageCell::kWidth, StageCell::kHeight);
}

unsigned FreeModeScene::numberOfCellsInTableView(kv::TableView*) {
  return static_cast<unsigned>(m_stages.size());
}

kv::TableViewCell* FreeModeScene::tableCellAtIndex(kv::TableView* table, unsigned idx) {
  // A recycled cell may still show another stage, so SetStage below passes name, stars and
  // selection anew each time.
  auto* cell = dynamic_cast<StageCell*>(table->dequeueCell());
  if (!cell) cell = StageCell::create();
  if (idx >= m_stages.size()) return cell;
  const int stage = m_stages[idx];
  const StageSaveData* record = recordOf(stage);
  cell->SetStage(stage, nameOf(stage), record ? record->stars : 0, stage == m_selected);
  return cell;
}

void FreeModeScene::tableCellTouched(kv::TableView*, kv::TableViewCell* cell) {
  PlayMenuClick();
  auto* stageCell = dynamic_cast<StageCell*>(cell);
  // Touching the selected stage again clicks but stops here, which spares rebuilding the same
  // preview.
  if (!stageCell || stageCell->GetStageID() == m_selected) return;
  // Has to change before the two calls below, since both read it.
  m_selected = stageCell->GetStageID();
  ShowStageInfo();
  RefreshCells();
}
