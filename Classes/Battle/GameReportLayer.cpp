/*
 * Builds a board of save-data totals with a scrolling list of sunk ship types below them. The
 * first onEnter sets up touch handling and calls Build, which lays out the board and fills m_kills
 * through ReadKills. The table then pulls its cells from this layer, its data source, so m_kills
 * has to be complete before the table loads. Whether the layer came from scene() or create()
 * decides the backdrop and where the done button leads.
 */
#include "Battle/GameReportLayer.h"

#include <algorithm>
#include <string>

#include "Battle/BattleExits.h"
#include "Battle/KillInfoCell.h"
#include "Battle/ReportInfoBar.h"
#include "Common/Fonts.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Data/TextData.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace {

constexpr const char* kBackdrop = "map/map_chapter_1.png";
constexpr int kTitleText = 2085;
constexpr int kFirstInfoText = 2098;  // six names: 2098-2103
constexpr int kKillListText = 2104;

kv::Scale9Sprite* board9(const char* frame, const kv::Size& size) {
  kv::Scale9Sprite* board = kv::Scale9Sprite::createWithSpriteFrameName(frame);
  board->setContentSize(size);
  return board;
}

kv::LabelTTF* shadowedLabel(const std::string& text, float size, const kv::Size& shadow) {
  kv::LabelTTF* label = kv::LabelTTF::create(text, kFontTTFName, size);
  label->enableShadow(shadow, 200, 1);
  return label;
}

}  // namespace

kv::Scene* GameReportLayer::scene() {
  kv::Scene* scene = kv::Scene::create();
  GameReportLayer* layer = create();
  if (!scene || !layer) return nullptr;
  // Set before the layer enters, because Build reads the flag to decide on the backdrop.
  layer->m_isScene = true;
  layer->setPosition(kv::Director::getInstance()->getVisibleOrigin());
  scene->addChild(layer, kSceneZ);
  return scene;
}

GameReportLayer* GameReportLayer::create() { return kv::createAutoreleased<GameReportLayer>(); }

bool GameReportLayer::init() { return kv::Layer::init(); }

void GameReportLayer::onEnter() {
  setTouchMode(kv::TouchMode::OneByOne);
  setSwallowsTouches(true);
  // The z order is known only once the layer has been added to its parent, so the priority is
  // taken here and not in init. At z 130 it is −130, and a lower number gets the touch earlier.
  setTouchPriority(-getZOrder());
  setTouchEnabled(true);
  kv::Layer::onEnter();
  // A second entry keeps the board and the figures of the first; without the flag every child
  // would be added twice.
  if (m_built) return;
  m_built = true;
  Build();
}

void GameReportLayer::ReadKills() {
  const GameData* save = GameData::GetInstance();
  const StageData* catalogue = StageData::GetInstance();
  m_kills.clear();
  for (int typeId : save->GetKilledTypeIDs()) {
    if (typeId <= 0) continue;
    const _SHIP_TYPE_DATA* type = catalogue->GetShipTypeData(typeId);
    // A type missing from the catalogue still gets its entry and its count, with score 0.
    m_kills.push_back({typeId, save->GetKillNum(typeId), type ? type->killScore.getInt() : 0});
  }
}

void GameReportLayer::Build() {
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  const kv::Vec2 centre(visible.width / 2, visible.height / 2);
  const int priority = -getZOrder();

  if (m_isScene) {
    if (kv::Sprite* backdrop = kv::Sprite::create(kBackdrop)) {
      backdrop->setScale(1.3f);
      backdrop->setPosition(centre);
      addChild(backdrop, -10);
    }
    // The sprite keeps its texture; nothing else shows the picture.
    kv::TextureCache::getInstance()->removeTextureForKey(kBackdrop);
  }
  // Black at 200 of 255 dims what lies behind; z −9 puts it just over the backdrop at −10 and
  // under the board.
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 200)), -9);
  m_root = kv::Node::create();
  m_root->setPosition(centre);
  addChild(m_root);

  const kv::Size boardSize(kBoardWidth, kBoardHeight);
  kv::Scale9Sprite* board = board9("com_dialog_info_board.png", boardSize);
  m_root->addChild(board);
  // The inner board comes to about 941 × 454. Hung by its top left corner at 12 points from the
  // board's edges, it leaves about 12 on the right and at the bottom too, so the factors and the
  // offset belong together.
  const kv::Size innerSize(boardSize.width * 0.975f, boardSize.height * 0.95f);
  kv::Scale9Sprite* inner = board9("com_dialog_bg_board9.png", innerSize);
  inner->setAnchorPoint(kv::Vec2(0, 1));
  inner->setPosition(12, boardSize.height - 12);
  board->addChild(inner);
  const kv::Size greySize(innerSize.width * 0.97f, innerSize.height * 0.4f);
  kv::Scale9Sprite* grey = board9("com_dialog_bg_board9.png", greySize);
  grey->setColor(kv::Color3B(128, 128, 128));
  grey->setAnchorPoint(kv::Vec2(0, 0));
  grey->setPosition(14, 14);
  inner->addChild(grey);

  kv::Scale9Sprite* plate = board9("com_dialog_title_board9.png", kv::Size(273, 62));
  // Half the plate's width as x sets its left edge flush with the board's, and its middle sits on
  // the board's top edge.
  plate->setPosition(273.0f / 2, boardSize.height);
  board->addChild(plate, 2);
  kv::LabelTTF* title =
      shadowedLabel(TextData::GetString(kTitleText), kFontTTFNormalSize * 1.5f, kv::Size(2, -2));
  title->setPosition(273.0f / 2, 31);
  plate->addChild(title);

  m_doneButton =
      kv::ControlButton::create(kv::Sprite::createWithSpriteFrameName("com_icon_done.png"),
                                board9("com_btn9_red.png", kv::Size(128, 60)));
  m_doneButton->setBackgroundSpriteForState(board9("com_btn9_red_hl.png", kv::Size(128, 60)),
                                            kv::ControlState::Highlighted);
  m_doneButton->setPreferredSize(kv::Size(128, 60));
  m_doneButton->setPosition(900, -30);
  m_doneButton->setTag(kDoneTag);
  // The button and the table share the layer's own priority; a weaker one would let the layer,
  // which claims every touch in onTouchBegan, take the press first.
  m_doneButton->setTouchPriority(priority);
  m_doneButton->addTargetWithActionForControlEvents(
      this, cccontrol_selector(GameReportLayer::menuCallback), kv::ControlEvent::TouchUpInside);
  board->addChild(m_doneButton, 3);

  const GameData* save = GameData::GetInstance();
  // The order must match the texts from kFirstInfoText on, since bar i pairs values[i] with text
  // kFirstInfoText + i. A new total needs its text at the right id and a larger kInfoCount.
  const int values[kInfoCount] = {save->GetVictoryNum(),     save->GetLoseNum(),
                                  save->GetTotalKillNum(),   save->GetTotalKillScore(),
                                  save->GetTotalExpGained(), save->GetZhoumu()};
  for (int i = 0; i < kInfoCount; ++i) {
    ReportInfoBar* bar = ReportInfoBar::create(TextData::GetString(kFirstInfoText + i),
                                               std::to_string(std::max(values[i], 0)));
    // Two columns, filled row by row: i / 2 is an integer division, so i = 3 gives row 1 and lands
    // at x 550, y 478 − 60 − 65 = 353.
    bar->setPosition(i % 2 == 0 ? 200 : 550, boardSize.height - 60 - float(i / 2) * 65);
    board->addChild(bar, 1);
    m_infoBars.push_back(bar);
  }
  kv::LabelTTF* listTitle = shadowedLabel(TextData::GetString(kKillListText), 24, kv::Size(2, -2));
  listTitle->setPosition(boardSize.width / 2, 230);
  board->addChild(listTitle, 1);

  // Has to come before reloadData, which asks numberOfCellsInTableView for the size of m_kills.
  ReadKills();
  m_table = kv::TableView::create(this, kv::Size(greySize.width * 0.98f, greySize.height * 0.98f));
  m_table->setDirection(kv::ScrollViewDirection::Horizontal);
  m_table->setVerticalFillOrder(kv::TableViewVerticalFillOrder::TopDown);
  m_table->setDelegate(this);
  m_table->setTouchPriority(priority);
  // The table is a sibling of the grey panel, not its child, so it is placed from the panel's
  // bottom left corner: (14, 14) + (10, 6) = (24, 20).
  m_table->setPosition(grey->getPosition() + kv::Vec2(10, 6));
  inner->addChild(m_table, 1);
  m_table->reloadData();
  // The view is about 894 points wide, so five cells (750) fit and six (900) need scrolling.
  if (float(m_kills.size()) * kCellWidth <= m_table->getViewSize().width)
    m_table->setContentOffset(kv::Vec2(0, 0));
}

void GameReportLayer::menuCallback(kv::Ref* sender, uint32_t) {
  auto* button = dynamic_cast<kv::Node*>(sender);
  // Plays before the sender is checked, so the click sounds even when the tag doesn't match and
  // nothing else happens.
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  if (!button || button->getTag() != kDoneTag) return;
  if (m_isScene)
    ExitToMainMenu();
  else
    removeFromParentAndCleanup(true);
}

kv::Size GameReportLayer::cellSizeForTable(kv::TableView*) {
  return kv::Size(kCellWidth, kCellHeight);
}

unsigned GameReportLayer::numberOfCellsInTableView(kv::TableView*) {
  return unsigned(m_kills.size());
}

kv::TableViewCell* GameReportLayer::tableCellAtIndex(kv::TableView* table, unsigned idx) {
  // Takes a cell the table has finished with if there is one; the cast gives null for an empty
  // queue as well, and then a new cell is made.
  auto* cell = dynamic_cast<KillInfoCell*>(table->dequeueCell());
  if (!cell) cell = KillInfoCell::create();
  // SetData overwrites what a reused cell showed for its former index. The bounds test keeps an
  // index past the list from reading outside m_kills.
  if (idx < m_kills.size()) {
    const KillEntry& entry = m_kills[idx];
    cell->SetData(entry.typeId, entry.count, entry.score);
  }
  return cell;
}
