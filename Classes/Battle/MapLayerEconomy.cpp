// The battle economy: coins, experience and its cap, the oil timer and the oil fields, the info
// board, and the layer's small operations (touch blocker, shake, play view).

#include <algorithm>
#include <cstdio>

#include "Actions/Actions.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/OilField.h"
#include "Common/Fonts.h"
#include "Core/Director.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Dialog/LayerVoidTouch.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/ShakeAction.h"

namespace {

constexpr int kDefaultWaveWait = 900;  // frames, for a stage that gives no wave
constexpr int kTutorialMaxShips = 10;
constexpr int kCoinLabelCap = 99999;
constexpr int kExpLabelCap = 999999;
constexpr int kLabelPopTag = 111;
constexpr int kOilFieldZ = -3;
constexpr int kAwardZ = 9;
constexpr int kVoidTouchZ = 130;
constexpr float kKillExpDelay = 0.8f;
constexpr const char* kBoardFont = "fonts/Impact.ttf";

kv::LabelTTF* BoardLabel(kv::Node* board, const char* icon, float y) {
  kv::Sprite* picture = kv::Sprite::createWithSpriteFrameName(icon);
  picture->setScale(0.5f);
  picture->setPosition(22, y);
  board->addChild(picture);
  kv::LabelTTF* label = kv::LabelTTF::create("0", kBoardFont, kFontTTFNormalSize);
  // Anchored at its left edge, so longer numbers grow to the right, away from the icon.
  label->setAnchorPoint(kv::Vec2(0, 0.5f));
  label->setPosition(42, y);
  label->enableShadow(kv::Size(2, -2), 200, 1);
  board->addChild(label);
  return label;
}

// The label grows and settles once; a label still popping is left alone.
void PopLabel(kv::LabelTTF* label) {
  // Changes that come within the 0.4 seconds of a pop update the text but start no second one.
  if (!label || label->getActionByTag(kLabelPopTag)) return;
  label->setScale(1);
  kv::Action* pop =
      kv::Sequence::create(kv::ScaleTo::create(0.2f, 1.2f), kv::ScaleTo::create(0.2f, 1.0f));
  pop->setTag(kLabelPopTag);
  label->runAction(pop);
}

std::string Number(int value) { return std::to_string(value); }

}  // namespace

// Must run before InitLabel, which shows these numbers, and after the stage id and script mode are
// settled.
void MapLayerHelper::InitEconomy() {
  GameData* save = GameData::GetInstance();
  m_expGained = 0;
  m_waveWaitTime = kDefaultWaveWait;
  if (m_stageId < 0 || m_scriptMode) {
    m_waveCount = 0;
    m_stageCoins = 0;
    save->SetCoin(0);
    // A cap of 0 leaves no room in GrantKillExperience, so kills pay no experience in the tutorial
    // or a script.
    m_expCap = 0;
    m_maxShips = kTutorialMaxShips;
    m_oilIncome = 0;
    m_oilInterval = 0;
    return;
  }
  const StageData* stages = StageData::GetInstance();
  m_waveCount = stages->GetWaveNum(m_stageId);
  m_stageCoins = stages->GetCoin(m_stageId);
  m_expCap = stages->GetExpMax(m_stageId);
  m_maxShips = stages->GetShipMaxNum(m_stageId);
  // A stage without waves keeps the default wait and then wins.
  if (m_waveCount > 0) m_waveWaitTime = stages->GetWaveWaitTime(m_stageId, 0);
  m_oilIncome = stages->GetOil(m_stageId);
  m_oilInterval = stages->GetOilTime(m_stageId);
  // Overwrites the coin count in GameData, so the battle starts from the stage's own amount
  // whatever was there.
  save->SetCoin(m_stageCoins);
}

int MapLayerHelper::GetStageCoins() const { return m_stageCoins; }

int MapLayerHelper::GrantKillExperience(int reward, const kv::Vec2& position) {
  if (reward <= 0) return 0;
  // Past the cap nothing more is paid; the last kill below it pays only the remainder.
  const int room = std::max(0, m_expCap - m_expGained);
  // With a cap of 500 and 480 gained, a reward of 50 pays 20 and the next one pays 0. The caller
  // gets the amount paid, which can be less than the reward.
  const int amount = std::min(reward, room);
  if (amount <= 0) return 0;
  m_expGained += amount;
  GameData::GetInstance()->AddExp(amount, true);
  AddExpEffect(amount, position, kKillExpDelay);
  return amount;
}

void MapLayerHelper::AddCoinEffect(int amount, const kv::Vec2& position, float delay) {
  if (amount < 1) return;
  // The first argument picks the kind of award, 0 for coins and 1 for experience.
  if (AwardEffect* effect = AwardEffect::create(0, position, amount, delay))
    AddToMainNode(effect, kAwardZ);
}

void MapLayerHelper::AddExpEffect(int amount, const kv::Vec2& position, float delay) {
  if (amount < 1) return;
  if (AwardEffect* effect = AwardEffect::create(1, position, amount, delay))
    AddToMainNode(effect, kAwardZ);
}

// Pays the full income on each call, whatever time has passed, so the schedule that calls it sets
// the rate. A zero income skips the call to GameData.
void MapLayerHelper::MapOilUpdate(float) {
  if (m_oilIncome != 0) GameData::GetInstance()->AddCoin(m_oilIncome, true);
}

void MapLayerHelper::CreateOilFields() {
  // Empties only the list; field nodes already on a map are not removed here. The oil tiles and
  // the tile size must be loaded first, as the positions come from them.
  m_oilFields.clear();
  for (const kv::Vec2& tile : m_oilTiles) {
    OilField* field = OilField::create();
    field->setPosition(TilePositionFromCood(tile));
    AddToMainNode(field, kOilFieldZ);
    m_oilFields.push_back(field);
  }
}

bool MapLayerHelper::IsInOilField(const kv::Vec2& position) const {
  return std::any_of(m_oilFields.begin(), m_oilFields.end(),
                     [&](const OilField* field) { return field->Contains(position); });
}

// --- The info board ---

void MapLayerHelper::InitLabel() {
  if (!m_uiRoot) return;
  const kv::Size visible = kv::Director::getInstance()->getVisibleSize();
  m_infoBoard = kv::Sprite::createWithSpriteFrameName("bat_info_board.png");
  // Slightly off the right edge: a board 200 points wide sticks out by 2.
  m_infoBoard->setAnchorPoint(kv::Vec2(0.99f, 1));
  m_infoBoard->setPosition(visible.width, visible.height);
  m_uiRoot->addChild(m_infoBoard);
  const float h = m_infoBoard->getContentSize().height;
  // Rows are placed by share of the board's height, counted from its bottom, so the coins come at
  // the top.
  m_coinLabel = BoardLabel(m_infoBoard, "com_icon_money.png", h * 0.85f);
  m_expLabel = BoardLabel(m_infoBoard, "com_icon_exp.png", h * 0.62f);
  m_shipNumLabel = BoardLabel(m_infoBoard, "bat_myforce_icon.png", h * 0.38f);
  m_waveLabel = BoardLabel(m_infoBoard, "bat_icon_wave_s.png", h * 0.15f);
  m_shipNumLabel->setString("0/0");
  m_waveLabel->setString("WAVE 00/00");
  // The first showing: the numbers, without the pop a change gets.
  ShowCoins();
  ShowExp();
  RefreshLabel();
  RefreshLabelShipNum();
}

// The cap is for display alone: 120000 coins read 99999 while GameData keeps the full count.
void MapLayerHelper::ShowCoins() {
  if (m_coinLabel)
    m_coinLabel->setString(Number(std::min(GameData::GetInstance()->GetCoin(), kCoinLabelCap)));
}

void MapLayerHelper::ShowExp() {
  if (m_expLabel)
    m_expLabel->setString(Number(std::min(GameData::GetInstance()->GetExp(), kExpLabelCap)));
}

void MapLayerHelper::RefreshLabel() {
  if (!m_waveLabel) return;
  char text[48];
  std::snprintf(text, sizeof text, "WAVE %d/%d", m_waveIndex + 1, m_waveCount);
  m_waveLabel->setString(text);
}

// Observer for the coin notice, as RefreshExpLable is for experience. onEnter registers both
// before InitLabel has made the labels, so the helpers they call put up with a null label.
void MapLayerHelper::RefreshCoinLable(kv::Ref*) {
  ShowCoins();
  PopLabel(m_coinLabel);
}

void MapLayerHelper::RefreshExpLable(kv::Ref*) {
  ShowExp();
  PopLabel(m_expLabel);
}

void MapLayerHelper::RefreshLabelShipNum() {
  if (!m_shipNumLabel) return;
  char text[48];
  std::snprintf(text, sizeof text, "%d/%d", m_myShipNum, m_maxShips);
  m_shipNumLabel->setString(text);
  // Turns red at the limit: 10/10 is red, 9/10 white.
  m_shipNumLabel->setColor(m_maxShips > m_myShipNum ? kv::Color3B(255, 255, 255)
                                                    : kv::Color3B(255, 0, 0));
}

// --- Small operations ---

void MapLayerHelper::VoidTouch(bool on) {
  if (!on) {
    if (m_voidTouch) m_voidTouch->removeFromParentAndCleanup(true);
    m_voidTouch = nullptr;
    return;
  }
  // Calls do not nest: however often the block was switched on, one switch-off removes it.
  if (m_voidTouch) return;
  LayerVoidTouch* blocker = LayerVoidTouch::create();
  blocker->SetColor(kv::Color4B(0, 0, 0, 0));
  blocker->SetString("");
  addChild(blocker, kVoidTouchZ);
  m_voidTouch = blocker;
}

void MapLayerHelper::MapShake(float duration, float strengthX, float strengthY) {
  // Shakes the map node alone, so the info board and the layer's other children stay still.
  if (!m_mapNode) return;
  if (CShakeAction* shake = CShakeAction::createWithStrength(duration, strengthX, strengthY))
    m_mapNode->runAction(shake);
}

// The air-drop indicator is a child of the layer, not of the UI root, so it is not hidden with it.
void MapLayerHelper::ShowPlayView(bool show) {
  // The build bar joins the UI root here when it lands.
  if (m_uiRoot) m_uiRoot->setVisible(show);
}
