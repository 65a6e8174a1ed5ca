/*
 * Runs the shipyard: two scrolling lists offer bases and ships, a row of slots holds the chosen
 * fleet, and a detail area shows the focused ship, its price and its upgrades. The first entering
 * builds the nodes, then fills lists and slots from the catalogue and the save. Taps go through
 * Focus, which redraws highlights and details; drags carry a ghost cell that fills or empties a
 * slot. Purchases change the save at once, while the slots are written back only on leaving. The
 * focused ship, where it was focused and the closing flag are shared by nearly all handlers.
 */
#include "Shop/UIShipShop.h"

#include <algorithm>

#include "Actions/Actions.h"
#include "Common/CommonHelper.h"
#include "Common/Fonts.h"
#include "Common/Notifications.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Core/LayerColor.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "Input/Touch.h"
#include "Render/Renderer.h"
#include "Shop/ShipIconCell.h"
#include "Shop/ShipPropertyGraph.h"
#include "Shop/ShopKinds.h"
#include "Sprites/RenderTexture.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace {

constexpr const char* kBoardImage = "menu/ship_shop_board.png";
constexpr const char* kNumberFont = "fonts/Impact.ttf";
constexpr int kBaseTitleText = 2079;
constexpr int kShipTitleText = 2080;
constexpr int kBuyText = 2092;
constexpr int kUpgradeText = 2093;
constexpr int kNoOilShipText = 2116;
constexpr int kFullyUpgradedTitle = 2229;
constexpr int kFullyUpgradedDesc = 2230;
// The ghost has this z on the board, the help screen has it on the layer, and the quit question
// goes one above.
constexpr int kGhostZ = 200;
constexpr float kGhostLift = 35;
// Ship slot k stands at x = 386 + 88 × k, so the first three are at 386, 474 and 562.
constexpr int kShipSlotStartX = 386;
constexpr float kShipSlotPitch = 88;
const kv::Vec2 kBaseSlotPos(121, 280);
constexpr float kSlotY = 280;
// The bars' maxima, in bar order: build money, load, speed, freeze, HP.
constexpr float kBarMaxima[UIShipShop::kGraphCount] = {3000, 300, 80, 3600, 1000};
constexpr float kNameMaxWidth = 200;

bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Passes a null ship on as a null type, so callers can chain the lookups and test once at the end.
const _SHIP_TYPE_DATA* TypeOf(const _SHIP_DATA* ship) {
  return ship ? ship->GetShipTypeData() : nullptr;
}

}  // namespace

UIShipShop* UIShipShop::create(int shopId) { return kv::createAutoreleased<UIShipShop>(shopId); }

kv::Scene* UIShipShop::scene(int shopId) {
  kv::Scene* scene = kv::Scene::create();
  scene->addChild(create(shopId));
  return scene;
}

bool UIShipShop::init(int shopId) {
  if (!kv::Layer::init()) return false;
  m_shopId = shopId;
  return true;
}

// The first test that applies decides: bought, no shop rule, unconditional, unlocked in the save,
// then the rule's requirements. Those must all hold: with rule kind 0 each listed ship must be
// bought, with kind 1 each listed id must be in free mode. Any other kind stays locked.
int UIShipShop::GetLockStatus(int shipId) {
  GameData* save = GameData::GetInstance();
  if (save->IsShipBought(shipId)) return kShopOwned;
  const StageData* data = StageData::GetInstance();
  const _SHOP_DATA* rule = data->GetShipShopData(shipId);
  if (!rule) return kShopLocked;
  if (rule->conditional == 0) {
    const _SHIP_TYPE_DATA* type = TypeOf(data->GetShipData(shipId));
    if (!type) return kShopForSale;
    // An unconditional ship priced 0 or less counts as owned although the save has not marked it
    // bought. Code that needs a purchase, such as the upgrade tab, therefore asks IsShipBought and
    // not this status.
    return int(type->price) <= 0 ? kShopOwned : kShopForSale;
  }
  if (save->IsShipUnlock(shipId)) return kShopForSale;
  // Without this test an empty list would pass the loops below and put the ship up for sale.
  if (rule->requirements.empty()) return kShopLocked;
  if (rule->ruleKind == 0) {
    for (int id : rule->requirements)
      if (!save->IsShipBought(id)) return kShopLocked;
    return kShopForSale;
  }
  if (rule->ruleKind == 1) {
    for (int id : rule->requirements)
      if (!save->IsInFreeMode(id)) return kShopLocked;
    return kShopForSale;
  }
  return kShopLocked;
}

// Empty slots hold -1, so a negative id is refused first; otherwise it would match any empty slot.
bool UIShipShop::IsShipSelected(int shipId) const {
  if (shipId < 0) return false;
  return std::any_of(m_slots.begin(), m_slots.end(),
                     [shipId](const ShipIconCell* slot) { return slot->GetShipID() == shipId; });
}

// An empty slot finds no type and so does not count. menuCallback asks this to decide whether
// leaving needs a confirmation.
bool UIShipShop::IsChosenOilShip() const {
  const StageData* data = StageData::GetInstance();
  return std::any_of(m_slots.begin(), m_slots.end(), [data](const ShipIconCell* slot) {
    const _SHIP_TYPE_DATA* type = TypeOf(data->GetShipData(slot->GetShipID()));
    return type && type->IsOilShip();
  });
}

// A load of 150 against a maximum of 300 gives half of kBarWidth, and 400 is clamped to the full
// width. Zero, or a maximum that is not positive, still leaves a stub of kBarMinWidth.
float UIShipShop::BarWidth(float value, float maximum) {
  const float fraction = maximum > 0 ? std::clamp(value / maximum, 0.0f, 1.0f) : 0.0f;
  return std::max(kBarWidth * fraction, kBarMinWidth);
}

// The priority is the negated z order, read again at each registration so that it follows the
// layer's present place in its parent.
void UIShipShop::registerWithTouchDispatcher() {
  setTouchMode(kv::TouchMode::OneByOne);
  setSwallowsTouches(true);
  setTouchPriority(-getZOrder());
  kv::Layer::registerWithTouchDispatcher();
}

// Loading the sheets comes first because Build makes its sprites from their frames. The nodes are
// built on the first entering only; a later one just reloads the sheets, observes again and
// refreshes the experience.
void UIShipShop::onEnter() {
  // Again on every entering: leaving unloads them.
  LoadShopSheets();
  if (!m_built) {
    setTouchMode(kv::TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchPriority(-getZOrder());
    setTouchEnabled(true);
  }
  kv::Layer::onEnter();
  // Added on each entering and removed in onExit, so the two stay balanced when the layer leaves
  // and comes back.
  kv::NotificationCenter::getInstance()->addObserver(
      this, notification_selector(UIShipShop::RefreshMoneyLabel), kNotificationUpdateWExp, nullptr);
  RefreshMoneyLabel();
  if (m_built) return;
  m_built = true;
  Build();
  FillLists();
  // The slots must be filled before the tables load, since FillCell asks them which ships are
  // already chosen.
  FillSlots();
  m_baseTable->reloadData();
  m_shipTable->reloadData();
  // Open ships stand before locked ones, so the first entry is a locked ship only when the list
  // has no open one.
  if (!m_shipList.empty()) Focus(m_shipList.front(), false);
  RefreshMoneyLabel();
  const float height = kv::Director::getInstance()->getVisibleSize().height;
  // The board starts one screen height above its place, drops to 10 points below it in 0.3 s and
  // settles in another 0.1 s.
  m_board->setPosition(m_boardPlace + kv::Vec2(0, height));
  m_board->runAction(kv::Sequence::create(kv::MoveTo::create(0.3f, m_boardPlace - kv::Vec2(0, 10)),
                                          kv::MoveTo::create(0.1f, m_boardPlace), nullptr));
  m_soundMuted = false;
}

void UIShipShop::onExit() {
  kv::NotificationCenter::getInstance()->removeObserver(this, kNotificationUpdateWExp);
  kv::Layer::onExit();
  UnloadShopSheets();
}

void UIShipShop::cleanup() {
  // The buttons retain their target: let go so a removed shipyard is freed.
  for (const auto& [button, action] : m_buttons)
    button->removeTargetWithActionForControlEvents(this, action, kv::ControlEvent::TouchUpInside);
  m_buttons.clear();
  kv::Layer::cleanup();
}

// Makes a button whose tap calls the given action on this layer. The pair is kept in m_buttons
// because cleanup must remove the target with the same action and event. A null second image
// leaves the other states alone, and the caller may set its own, as the buy and upgrade buttons
// do.
kv::ControlButton* UIShipShop::MakeButton(kv::Node* title, const char* normal, const char* second,
                                          kv::ControlState secondState, const kv::Size& size,
                                          kv::SEL_CCControlHandler action) {
  kv::ControlButton* button =
      kv::ControlButton::create(title, kv::Scale9Sprite::createWithSpriteFrameName(normal));
  if (second)
    button->setBackgroundSpriteForState(kv::Scale9Sprite::createWithSpriteFrameName(second),
                                        secondState);
  button->setPreferredSize(size);
  button->setTouchPriority(-getZOrder());
  button->addTargetWithActionForControlEvents(this, action, kv::ControlEvent::TouchUpInside);
  m_buttons.emplace_back(button, action);
  return button;
}

// The board comes first, since nearly all that follows is its child and placed in its coordinates.
// Texts that depend on a ship stay empty here until Focus fills them.
void UIShipShop::Build() {
  kv::Director* director = kv::Director::getInstance();
  const kv::Size visible = director->getVisibleSize();
  const kv::Vec2 origin = director->getVisibleOrigin();
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 220)), -3);

  m_board = kv::Sprite::create(kBoardImage);
  // The sprite holds its own reference to the texture, so dropping the cache's one lets the large
  // image go together with the board.
  kv::TextureCache::getInstance()->removeTextureForKey(kBoardImage);
  // With a visible size of 960 × 640 and origin (0, 0) this is (480, 340). Both the entering and
  // the leaving animation start from or end at this stored place.
  m_boardPlace = origin + kv::Vec2(visible.width / 2, visible.height / 2 + 20);
  m_board->setPosition(m_boardPlace);
  addChild(m_board, -1);
  const kv::Size board = m_board->getContentSize();

  const int titles[] = {kBaseTitleText, kShipTitleText};
  const kv::Vec2 titlePos[] = {{88, 508}, {420, 508}};
  for (int i = 0; i < 2; ++i) {
    kv::LabelTTF* title = kv::LabelTTF::create(TextData::GetString(titles[i]), kFontTTFName, 30);
    title->enableShadow(kv::Size(2, -2), 1, 0);
    title->setOpacity(200);
    title->setPosition(titlePos[i]);
    m_board->addChild(title);
  }

  m_helpButton = MakeButton(kv::Sprite::createWithSpriteFrameName("com_icon_wenhao.png"),
                            "shop_button_help.png", nullptr, kv::ControlState::Normal,
                            kv::Size(78, 78), cccontrol_selector(UIShipShop::HelpCallback));
  m_helpButton->setPosition(718, 525);
  m_board->addChild(m_helpButton);

  kv::Sprite* expBoard = kv::Sprite::createWithSpriteFrameName("com_board_r.png");
  expBoard->setAnchorPoint(kv::Vec2(1, 0.5f));
  expBoard->setPosition(board.width, board.height - 10);
  m_board->addChild(expBoard);
  const kv::Size expSize = expBoard->getContentSize();
  kv::Sprite* expIcon = kv::Sprite::createWithSpriteFrameName("com_icon_exp.png");
  expIcon->setPosition(expSize.width / 6, expSize.height / 2);
  expBoard->addChild(expIcon);
  m_moneyLabel = kv::LabelTTF::create("0", kNumberFont, kFontTTFNormalSize);
  m_moneyLabel->enableShadow(kv::Size(2, -2), 1, 0);
  m_moneyLabel->setPosition(expSize.width * 2 / 3, expSize.height / 2);
  expBoard->addChild(m_moneyLabel);

  // The pressed look is the same frame tinted to half brightness. The upgrade button needs a
  // sprite of its own further down, since a node can have only one parent.
  kv::Scale9Sprite* pressedYellow =
      kv::Scale9Sprite::createWithSpriteFrameName("shop_button_yellow.png");
  pressedYellow->setColor(kv::Color3B(128, 128, 128));
  m_buyButton = MakeButton(kv::LabelTTF::create(TextData::GetString(kBuyText), kFontTTFName, 24),
                           "shop_button_yellow.png", nullptr, kv::ControlState::Normal,
                           kv::Size(132, 50), cccontrol_selector(UIShipShop::BuyCallback));
  m_buyButton->setBackgroundSpriteForState(pressedYellow, kv::ControlState::Highlighted);
  m_buyButton->setPosition(260, -22);
  // A negative z draws the button before the board's own image, so the board covers the part they
  // share.
  m_board->addChild(m_buyButton, -2);
  kv::Scale9Sprite* pressedUpgrade =
      kv::Scale9Sprite::createWithSpriteFrameName("shop_button_yellow.png");
  pressedUpgrade->setColor(kv::Color3B(128, 128, 128));
  m_upgradeButton =
      MakeButton(kv::LabelTTF::create(TextData::GetString(kUpgradeText), kFontTTFName, 24),
                 "shop_button_yellow.png", nullptr, kv::ControlState::Normal, kv::Size(132, 50),
                 cccontrol_selector(UIShipShop::upgradeCallback));
  m_upgradeButton->setBackgroundSpriteForState(pressedUpgrade, kv::ControlState::Highlighted);
  m_upgradeButton->setPosition(760, 28);
  m_board->addChild(m_upgradeButton, -2);

  // For both tabs the selected image belongs to the disabled state: TabShow disables the tab that
  // is open, which marks it and also stops it from being tapped again.
  m_infoTab = MakeButton(kv::Sprite::createWithSpriteFrameName("wshop_icon_info.png"),
                         "wshop_type_btn.png", "wshop_type_btn_sel.png", kv::ControlState::Disabled,
                         kv::Size(64, 70), cccontrol_selector(UIShipShop::InfoTabCallback));
  m_infoTab->setPosition(382, 190);
  m_board->addChild(m_infoTab);
  m_upgradeTab =
      MakeButton(kv::Sprite::createWithSpriteFrameName("wshop_icon_prop.png"), "wshop_type_btn.png",
                 "wshop_type_btn_sel.png", kv::ControlState::Disabled, kv::Size(64, 70),
                 cccontrol_selector(UIShipShop::UpgradeTabCallback));
  m_upgradeTab->setPosition(382, 62);
  m_board->addChild(m_upgradeTab);

  BuildDetailPanel();

  // The bars run from the bottom up, from y 17 for build money to 17 + 48 × 4 = 209 for HP. The
  // order must match kBarMaxima and the values in UpdateShipPropBar.
  for (int i = 0; i < kGraphCount; ++i) {
    kv::Scale9Sprite* bar =
        kv::Scale9Sprite::createWithSpriteFrameName("shop_prop_bar.png", kv::Rect(3, 3, 3, 3));
    bar->setAnchorPoint(kv::Vec2(0, 0));
    bar->setPosition(41, 17 + 48.0f * float(i));
    bar->setContentSize(kv::Size(kBarMinWidth, kBarHeight));
    m_board->addChild(bar);
    m_bars[size_t(i)] = bar;
  }

  // Has no frame yet; UpdateShipPropBar gives it the focused ship's picture.
  m_picture = kv::Sprite::create();
  m_picture->setPosition(255, 112);
  m_board->addChild(m_picture);
  m_nameLabel = kv::LabelTTF::create("", kFontTTFName, 20);
  m_nameLabel->setPosition(251, 238);
  m_board->addChild(m_nameLabel);
  m_priceBoard = kv::Sprite::createWithSpriteFrameName("shop_shipprice_board.png");
  m_priceBoard->setPosition(250, 17);
  m_board->addChild(m_priceBoard);
  const kv::Size priceSize = m_priceBoard->getContentSize();
  m_priceLabel = kv::LabelTTF::create("", kNumberFont, 26);
  m_priceLabel->setPosition(priceSize.width * 0.68f, priceSize.height / 2);
  m_priceBoard->addChild(m_priceLabel);

  const bool bases[] = {true, false};
  const kv::Vec2 tablePos[] = {{9, 384}, {336, 384}};
  const kv::Size tableSize[] = {{303, 93}, {620, 93}};
  kv::TableView* tables[2] = {};
  for (int i = 0; i < 2; ++i) {
    kv::TableView* table = kv::TableView::create(this, tableSize[i]);
    table->setDirection(kv::ScrollViewDirection::Horizontal);
    table->setDelegate(this);
    table->setPosition(tablePos[i]);
    // The same priority as the layer, registered after it: asked first, never swallowing.
    table->setTouchPriority(-getZOrder());
    (void)bases[i];
    tables[i] = table;
  }
  // The data source methods tell the tables apart by comparing with m_baseTable, so it must be set
  // before either table is reloaded.
  m_baseTable = tables[0];
  m_shipTable = tables[1];
  m_board->addChild(m_baseTable);
  m_board->addChild(m_shipTable);

  m_doneButton =
      MakeButton(kv::Sprite::createWithSpriteFrameName("com_icon_done.png"), "com_btn9_red.png",
                 "com_btn9_red_hl.png", kv::ControlState::Highlighted, kv::Size(120, 60),
                 cccontrol_selector(UIShipShop::menuCallback));
  m_doneButton->setPosition(board.width - 68, -40);
  m_board->addChild(m_doneButton);
}

void UIShipShop::BuildDetailPanel() {
  // The panel between the tabs and the graphs: the chosen graph's icon, the offer's title and
  // description, and its price beside the upgrade button.
  kv::Node* panel = kv::Node::create();
  // Positions in the panel are board positions less 400: the price icon at x 470 lies at 870 on
  // the board, to the right of the upgrade button at 760.
  panel->setPosition(400, 0);
  m_board->addChild(panel);
  kv::Scale9Sprite* grey = kv::Scale9Sprite::createWithSpriteFrameName("shop_frame_grey.png");
  grey->setAnchorPoint(kv::Vec2(0, 0));
  grey->setContentSize(kv::Size(220, 66));
  grey->setPosition(20, 128);
  panel->addChild(grey);
  m_offerDesc = kv::LabelTTF::create("", kFontTTFName, 18);
  // A height of 0 lets the text wrap at 210 points and take as many lines as it needs; the top
  // left anchor makes it grow downwards.
  m_offerDesc->setDimensions(kv::Size(210, 0));
  m_offerDesc->setAnchorPoint(kv::Vec2(0, 1));
  m_offerDesc->setPosition(25, 190);
  panel->addChild(m_offerDesc);
  kv::Scale9Sprite* blue = kv::Scale9Sprite::createWithSpriteFrameName("shop_frame_blue.png");
  blue->setContentSize(kv::Size(150, 32));
  blue->setPosition(165, 220);
  panel->addChild(blue);
  m_offerTitle = kv::LabelTTF::create("", kFontTTFName, 20);
  m_offerTitle->setPosition(165, 220);
  panel->addChild(m_offerTitle);
  kv::Scale9Sprite* iconFrame = kv::Scale9Sprite::createWithSpriteFrameName("shop_frame_icon.png");
  iconFrame->setContentSize(kv::Size(60, 60));
  iconFrame->setPosition(50, 220);
  panel->addChild(iconFrame);
  m_panelIcon = kv::Sprite::createWithSpriteFrameName(ShipPropertyGraph::IconFrame(0));
  m_panelIcon->setPosition(50, 220);
  panel->addChild(m_panelIcon);
  kv::Sprite* priceIcon = kv::Sprite::createWithSpriteFrameName("com_icon_exp.png");
  priceIcon->setPosition(470, 28);
  panel->addChild(priceIcon);
  m_offerPrice = kv::LabelTTF::create("", kNumberFont, 20);
  m_offerPrice->setPosition(530, 28);
  panel->addChild(m_offerPrice);

  // Five graphs serve both tabs. They get their type, value and place from TabShow, so none is set
  // here.
  for (int i = 0; i < kGraphCount; ++i) {
    ShipPropertyGraph* graph = ShipPropertyGraph::create();
    graph->SetCallBackFunc(this, callfuncN_selector(UIShipShop::ShipPropertyCallback));
    graph->SetTouchPriority(-getZOrder());
    m_board->addChild(graph);
    m_graphs[size_t(i)] = graph;
  }
}

// Builds both lists from the shop rules in catalogue order, with locked entries moved behind the
// open ones. If rules name ships 7 (locked), 3 (for sale) and 9 (owned), the ship list becomes 3,
// 9, 7. Ids without a ship record are left out.
void UIShipShop::FillLists() {
  const StageData* data = StageData::GetInstance();
  GameData* save = GameData::GetInstance();
  std::vector<int> lockedBases, lockedShips;
  for (const _SHOP_DATA& rule : data->GetCatalogue().shipShops) {
    const int id = rule.id;
    // Several rules may name the same id; the first one that gets it listed settles its place.
    if (Contains(m_baseList, id) || Contains(m_shipList, id) || Contains(lockedBases, id) ||
        Contains(lockedShips, id))
      continue;
    const int status = GetLockStatus(id);
    // The rule's shop ids limit locked entries only: what is bought or for sale is listed whatever
    // the shop.
    if (!save->IsShipBought(id) && status == kShopLocked && !Contains(rule.shopIds, m_shopId))
      continue;
    const _SHIP_DATA* ship = data->GetShipData(id);
    if (!ship) continue;
    const bool base = ship->IsBase();
    if (status == kShopLocked)
      (base ? lockedBases : lockedShips).push_back(id);
    else
      (base ? m_baseList : m_shipList).push_back(id);
  }
  m_baseList.insert(m_baseList.end(), lockedBases.begin(), lockedBases.end());
  m_shipList.insert(m_shipList.end(), lockedShips.begin(), lockedShips.end());
}

// Turns the saved selection into slot cells. The first base found takes the base slot and later
// ones are dropped. With three ship slots and the selection -1, 4, 99, 4, where 99 is unknown, the
// leading -1 is skipped, 4 takes the first slot, and the unknown and the repeated entry leave the
// other two empty.
void UIShipShop::FillSlots() {
  const StageData* data = StageData::GetInstance();
  GameData* save = GameData::GetInstance();
  const int shipSlots = std::max(0, save->GetShipSlotNum());
  std::vector<int> ships;
  int base = -1;
  const std::vector<int>& selection = save->GetVecSelectShipID();
  for (size_t i = 0; i < selection.size(); ++i) {
    const int id = selection[i];
    const _SHIP_DATA* ship = data->GetShipData(id);
    if (ship && ship->IsBase()) {
      if (base < 0) base = id;
      continue;
    }
    // The confirmed selection keeps its empty base slot first (-1): not a ship slot.
    if (!ship && i == 0) continue;
    // A slot keeps its place: an empty or unknown entry leaves that slot empty.
    const bool repeated = ship && Contains(ships, id);
    ships.push_back(ship && !repeated ? id : -1);
  }
  // Cuts a selection longer than the slots the save allows and pads a shorter one with empty
  // slots.
  ships.resize(size_t(shipSlots), -1);
  // Step -1 makes the base slot, so it is always m_slots[0] and ship slot k is m_slots[k + 1].
  // onTouchBegan and the order saved by ConfirmAndQuit rely on this.
  for (int k = -1; k < shipSlots; ++k) {
    ShipIconCell* slot = ShipIconCell::create();
    const int id = k < 0 ? base : ships[size_t(k)];
    slot->SetBase(k < 0);
    slot->SetIconPos(kv::Vec2(0, 0));
    slot->setPosition(k < 0 ? kBaseSlotPos
                            : kv::Vec2(kShipSlotStartX + kShipSlotPitch * float(k), kSlotY));
    slot->SetLockStatus(id >= 0 ? GetLockStatus(id) : kShopLocked);
    slot->SetShipID(id);
    m_board->addChild(slot);
    m_slots.push_back(slot);
  }
}

// Null when nothing is focused or the id has no record; callers test for it before they use the
// ship.
const _SHIP_DATA* UIShipShop::FocusedShip() const {
  return m_focusedShip >= 0 ? StageData::GetInstance()->GetShipData(m_focusedShip) : nullptr;
}

// Used by the tabs and the property graphs, which TabShow also calls itself; the mute flag keeps
// those inner calls silent. Other sounds are played directly and ignore the flag.
void UIShipShop::PlayClick() const {
  if (!m_soundMuted) SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
}

// --- Lists ---

kv::Size UIShipShop::cellSizeForTable(kv::TableView*) {
  return kv::Size(ShipIconCell::kWidth, ShipIconCell::kHeight);
}

unsigned UIShipShop::numberOfCellsInTableView(kv::TableView* table) {
  return unsigned(table == m_baseTable ? m_baseList.size() : m_shipList.size());
}

// Sets all the flags every time, because a recycled cell still carries those of its former ship.
// The highlight shows only when the focus came from a list, so a ship that is also in a slot is
// lit in one place.
void UIShipShop::FillCell(kv::TableView* table, ShipIconCell* cell, int shipId) const {
  cell->SetBase(table == m_baseTable);
  cell->SetLockStatus(GetLockStatus(shipId));
  cell->SetInSlot(IsShipSelected(shipId));
  cell->SetHighLightShow(shipId == m_focusedShip && !m_focusFromSlot);
  cell->SetShipID(shipId);
}

kv::TableViewCell* UIShipShop::tableCellAtIndex(kv::TableView* table, unsigned idx) {
  auto* cell = dynamic_cast<ShipIconCell*>(table->dequeueCell());
  if (!cell) cell = ShipIconCell::create();
  const std::vector<int>& list = table == m_baseTable ? m_baseList : m_shipList;
  FillCell(table, cell, idx < list.size() ? list[idx] : -1);
  return cell;
}

// Updates the cells that exist now without reloading the table. For an index with no cell the cast
// gives null and is passed over; tableCellAtIndex fills that cell when it is needed.
void UIShipShop::RefreshTable(kv::TableView* table) {
  if (!table) return;
  const std::vector<int>& list = table == m_baseTable ? m_baseList : m_shipList;
  for (unsigned i = 0; i < list.size(); ++i)
    if (auto* cell = dynamic_cast<ShipIconCell*>(table->cellAtIndex(i)))
      FillCell(table, cell, list[i]);
}

void UIShipShop::tableCellTouched(kv::TableView*, kv::TableViewCell* tableCell) {
  auto* cell = dynamic_cast<ShipIconCell*>(tableCell);
  if (!cell || m_closing) return;
  if (cell->GetLockStatus() == kShopLocked) return;
  // A ship focused from its slot can still be tapped here: the details stay the same, but the
  // highlight moves to the list.
  if (cell->GetShipID() == m_focusedShip && !m_focusFromSlot) return;
  Focus(cell->GetShipID(), false);
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
}

// Pressing an owned ship that is in no slot prepares a ghost, before it is known whether the
// finger will tap or drag. The table passes no touch, so the ghost has no finger until
// onTouchBegan, which runs after the table's own handling, gives it one.
void UIShipShop::tableCellHighlight(kv::TableView*, kv::TableViewCell* tableCell) {
  auto* cell = dynamic_cast<ShipIconCell*>(tableCell);
  if (!cell || m_ghost || m_closing) return;
  if (cell->GetLockStatus() != kShopOwned || IsShipSelected(cell->GetShipID())) return;
  StartGhost(cell->GetShipID(), cell->IsBase(), nullptr);
}

// --- Focus ---

void UIShipShop::Focus(int shipId, bool fromSlot) {
  // Both fields must be set before the refreshes, which read them to choose the lit cell and the
  // ship to describe.
  m_focusedShip = shipId;
  m_focusFromSlot = fromSlot;
  RefreshHighlightAll();
  UpdateShipInfo();
}

// An empty slot does nothing, and tapping the slot that already has the focus stays silent.
void UIShipShop::TapSlot(ShipIconCell* slot) {
  if (slot->GetShipID() < 0) return;
  if (slot->GetShipID() == m_focusedShip && m_focusFromSlot) return;
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  Focus(slot->GetShipID(), true);
}

void UIShipShop::RefreshHighlightAll() {
  for (ShipIconCell* slot : m_slots) {
    // The test for a negative id keeps empty slots dark even when no ship is focused.
    slot->SetHighLightShow(slot->GetShipID() >= 0 && slot->GetShipID() == m_focusedShip &&
                           m_focusFromSlot);
    slot->RefreshContent();
  }
  RefreshTable(m_baseTable);
  RefreshTable(m_shipTable);
}

// --- Drag and drop ---

void UIShipShop::StartGhost(int shipId, bool base, ShipIconCell* source) {
  // Only one ghost exists at a time, so an earlier one goes first.
  RemoveGhost();
  m_ghost = ShipIconCell::create();
  m_ghost->SetBase(base);
  // Null for a drag out of a list, otherwise the slot the ship was lifted from; ReleaseGhost takes
  // a different path for each.
  m_ghost->SetSourceSlot(source);
  m_ghost->SetIconPos(kv::Vec2(0, 0));
  m_ghost->SetLockStatus(GetLockStatus(shipId));
  m_ghost->SetShipID(shipId);
  if (source) m_ghost->setPosition(source->getPosition());
  // Stays hidden until the finger moves, so a plain tap never shows it.
  m_ghost->setVisible(false);
  m_board->addChild(m_ghost, kGhostZ);
  m_ghostTouch = -1;
}

void UIShipShop::RemoveGhost() {
  if (m_ghost) m_ghost->removeFromParentAndCleanup(true);
  m_ghost = nullptr;
  m_ghostTouch = -1;
}

// Returns true on all paths, so the layer claims each touch offered to it and layers below get
// none of them.
bool UIShipShop::onTouchBegan(kv::Touch* touch) {
  if (m_closing || !m_board) return true;
  if (m_ghost) {
    // A ghost a table has just started for this finger; any other finger is swallowed.
    if (m_ghostTouch < 0) m_ghostTouch = touch->getID();
    return true;
  }
  const kv::Vec2 point = touch->getLocation();
  // Starts at 1 to leave out the base slot: a base can be replaced by dropping another on it, but
  // not dragged away.
  for (size_t k = 1; k < m_slots.size(); ++k) {
    ShipIconCell* slot = m_slots[k];
    if (slot->GetShipID() < 0 || !slot->GetBoundBox().containsPoint(point)) continue;
    StartGhost(slot->GetShipID(), slot->IsBase(), slot);
    m_ghostTouch = touch->getID();
    break;
  }
  return true;
}

// Follows only the finger that owns the ghost. The touch is converted to board space, as the ghost
// is the board's child, and lifted by 35 points.
void UIShipShop::onTouchMoved(kv::Touch* touch) {
  if (!m_ghost || touch->getID() != m_ghostTouch) return;
  m_ghost->setVisible(true);
  m_ghost->setPosition(m_board->convertToNodeSpace(touch->getLocation()) + kv::Vec2(0, kGhostLift));
}

// With a ghost present, only its own finger ends the drag and other releases are ignored. Without
// one the release is a tap, which is how the base slot gets the focus.
void UIShipShop::onTouchEnded(kv::Touch* touch) {
  if (m_closing) return;
  if (m_ghost) {
    if (touch->getID() == m_ghostTouch) ReleaseGhost();
    return;
  }
  const kv::Vec2 point = touch->getLocation();
  for (ShipIconCell* slot : m_slots)
    if (slot->GetBoundBox().containsPoint(point)) {
      TapSlot(slot);
      break;
    }
}

// The slots stay as they were, because a source slot keeps its ship until ReleaseGhost empties it.
void UIShipShop::onTouchCancelled(kv::Touch* touch) {
  if (m_ghost && touch->getID() == m_ghostTouch) RemoveGhost();
}

// Ends a drag in one of two ways. A ghost from a slot empties that slot once it is clear of it,
// wherever it lands, and otherwise counts as a tap. A ghost from a list fills the first slot of
// its own kind that it touches.
void UIShipShop::ReleaseGhost() {
  // Kept alive through the drop, which may refresh what points at it.
  kv::RefPtr<ShipIconCell> ghost(m_ghost);
  const kv::Rect box = ghost->GetBoundBox();
  if (ShipIconCell* source = ghost->GetSourceSlot()) {
    // Any overlap keeps the ship. A ghost that was never moved still lies on its source, so a
    // simple tap ends in TapSlot.
    if (!box.intersectsRect(source->GetBoundBox())) {
      source->SetHighLightShow(false);
      source->SetShipID(-1);
      SoundArchive::GetInstance()->PlaySFX(kShopDropSound);
      // Only ship slots can be dragged from, so the base list has no mark to update. The focus is
      // not changed, and the details keep showing the removed ship.
      RefreshTable(m_shipTable);
    } else {
      TapSlot(source);
    }
    RemoveGhost();
    return;
  }
  for (ShipIconCell* slot : m_slots) {
    // Overlapping is enough, and with two slots touched the one further left wins, as m_slots runs
    // from left to right. The new ship replaces the old one, which the refresh then shows as free
    // to choose in its list.
    if (slot->IsBase() != ghost->IsBase() || !box.intersectsRect(slot->GetBoundBox())) continue;
    SoundArchive::GetInstance()->PlaySFX(kShopDropSound);
    slot->SetLockStatus(ghost->GetLockStatus());
    slot->SetShipID(ghost->GetShipID());
    RefreshHighlightAll();
    break;
  }
  // No matching slot: the release was a tap, which the list has taken.
  RemoveGhost();
}

// --- Details ---

void UIShipShop::UpdateShipInfo() {
  const _SHIP_DATA* ship = FocusedShip();
  if (!ship) return;
  UpdateShipPropBar();
  const int status = GetLockStatus(m_focusedShip);
  // Asks for a real purchase, because a free ship has the owned status without one. Bases have no
  // upgrades here.
  const bool upgradable = GameData::GetInstance()->IsShipBought(m_focusedShip) && !ship->IsBase();
  m_upgradeTab->setVisible(upgradable);
  // The info tab is forced for a ship without upgrades but m_infoChosen is kept, so going from an
  // upgradable ship to a base and on to another upgradable ship returns to the tab the player
  // chose.
  TabShow(upgradable ? m_infoChosen : true);
  m_buyButton->setVisible(status == kShopForSale);
}

// Redraws the picture, name, price and bars of the focused ship. It is called on a change of focus
// and after an upgrade, so it first removes or resets what the previous call left behind.
void UIShipShop::UpdateShipPropBar() {
  const _SHIP_DATA* ship = FocusedShip();
  const _SHIP_TYPE_DATA* type = TypeOf(ship);
  if (!ship || !type) return;
  const int status = GetLockStatus(m_focusedShip);

  if (m_silhouette) m_silhouette->removeFromParentAndCleanup(true);
  m_silhouette = nullptr;
  kv::SpriteFrame* frame =
      kv::SpriteFrameCache::getInstance()->spriteFrameByName(type->image + ".png");
  m_picture->setVisible(frame != nullptr);
  // The blend mode is set back each time, since a locked ship shown before has left the black one
  // on the shared sprite.
  if (frame) {
    m_picture->setDisplayFrame(frame);
    m_picture->setBlendFunc(
        kv::BlendFunc{kv::BlendFactor::ONE, kv::BlendFactor::ONE_MINUS_SRC_ALPHA});
  }
  if (frame && status == kShopLocked) {
    // The silhouette: the picture drawn black, outlined in grey, the outline darkened.
    m_picture->setBlendFunc(
        kv::BlendFunc{kv::BlendFactor::ZERO, kv::BlendFactor::ONE_MINUS_SRC_ALPHA});
    if (kv::RenderTexture* stroke =
            CommonHelper::createStroke(m_picture, 2, kv::Color3B(128, 128, 128), 200)) {
      if (kv::Sprite* outline = stroke->getSprite()) {
        outline->setColor(kv::Color3B(20, 20, 20));
        outline->setOpacity(200);
      }
      m_silhouette = stroke;
      m_board->addChild(stroke);
    }
    // The silhouette takes the picture's place, so the sprite is hidden once createStroke has used
    // it. The next call shows it again if its frame exists.
    m_picture->setVisible(false);
  }

  m_nameLabel->setString(TextData::GetString(type->nameTextId));
  // The scale goes back to 1 so that a short name is not left squeezed after a long one. A name
  // 250 wide is scaled to 200 / 250 = 0.8, in width only.
  m_nameLabel->setScaleX(1);
  const float width = m_nameLabel->getContentSize().width;
  if (width > kNameMaxWidth) m_nameLabel->setScaleX(kNameMaxWidth / width);

  m_priceBoard->setVisible(status == kShopForSale);
  m_priceLabel->setString(std::to_string(int(type->price)));

  // A ship without a record gets level 0 for each property, so the bars of one not yet bought show
  // its starting values.
  const UnitSaveData* unit = GameData::GetInstance()->GetUnitSaveData(m_focusedShip);
  const float values[kGraphCount] = {
      float(ship->GetBuildMoney(ShopPropertyLevel(unit, kPropertyBuildMoney))),
      float(ship->GetLoad(ShopPropertyLevel(unit, kPropertyLoad))),
      float(ship->GetSpeed(ShopPropertyLevel(unit, kPropertySpeed))),
      float(ship->GetFreeze(ShopPropertyLevel(unit, kPropertyFreeze))),
      float(ship->GetHP(ShopPropertyLevel(unit, kPropertyHP)))};
  for (int i = 0; i < kGraphCount; ++i)
    m_bars[size_t(i)]->setContentSize(kv::Size(BarWidth(values[i], kBarMaxima[i]), kBarHeight));
}

// Lays the five graphs out for the chosen tab. On the info tab graph i counts the weapon slots of
// kind i and cannot be touched; on the upgrade tab it shows the saved level of property i and can
// be picked.
void UIShipShop::TabShow(bool info) {
  const _SHIP_DATA* ship = FocusedShip();
  const _SHIP_TYPE_DATA* type = TypeOf(ship);
  const UnitSaveData* unit = GameData::GetInstance()->GetUnitSaveData(m_focusedShip);
  for (int i = 0; i < kGraphCount; ++i) {
    ShipPropertyGraph* graph = m_graphs[size_t(i)];
    if (info) {
      graph->SetType(i + ShipPropertyGraph::kFirstSlotType);
      const int count =
          type ? int(std::count(type->weaponSlots.begin(), type->weaponSlots.end(), i)) : 0;
      graph->UpdateGraph(count);
      // Two columns with rows 76 apart: graph 3 goes to (836, 129) and graph 4 to (685, 53).
      graph->setPosition(i % 2 == 0 ? 685 : 836, 205 - float(i / 2) * 76);
      graph->SetTouchEnable(false);
    } else {
      graph->SetType(i);
      graph->UpdateGraph(ShopPropertyLevel(unit, i));
      // One row from x 605 in steps of 78, which puts the last graph at 917.
      graph->setPosition(605 + 78.0f * float(i), 98);
      graph->SetTouchEnable(true);
    }
  }
  m_infoTab->setEnabled(!info);
  m_upgradeTab->setEnabled(info);
  // The former value is put back instead of false, so a call made while the screen is still muted
  // does not end that mute.
  const bool muted = m_soundMuted;
  m_soundMuted = true;  // the tab's own click is the only sound
  if (info) {
    // With null the callback returns before it reaches the upgrade button, so the button is hidden
    // here.
    ShipPropertyCallback(nullptr);
    m_upgradeButton->setVisible(false);
  } else {
    ShipPropertyCallback(m_graphs[0]);
    m_graphs[0]->SetEnable(false);
  }
  m_soundMuted = muted;
}

void UIShipShop::InfoTabCallback(kv::Ref*, uint32_t) {
  m_infoChosen = true;
  PlayClick();
  TabShow(true);
}

void UIShipShop::UpgradeTabCallback(kv::Ref*, uint32_t) {
  m_infoChosen = false;
  PlayClick();
  TabShow(false);
}

// Selects a property graph, or none when the info tab passes null; then the offer shows the ship's
// own description without title or price. The selected graph is disabled so it cannot be picked
// twice, and upgradeCallback later reads it to know what to raise.
void UIShipShop::ShipPropertyCallback(kv::Node* node) {
  auto* graph = dynamic_cast<ShipPropertyGraph*>(node);
  if (graph) PlayClick();
  m_selectedGraph = graph;
  for (ShipPropertyGraph* g : m_graphs) g->SetEnable(g != graph);
  const _SHIP_DATA* ship = FocusedShip();
  const _SHIP_TYPE_DATA* type = TypeOf(ship);
  if (!graph) {
    m_offerTitle->setString("");
    m_offerPrice->setString("");
    m_offerDesc->setString(type ? TextData::GetString(type->descTextId) : std::string());
    return;
  }
  if (kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(
          ShipPropertyGraph::IconFrame(graph->GetType())))
    m_panelIcon->setDisplayFrame(frame);
  if (graph->GetType() >= ShipPropertyGraph::kFirstSlotType || !ship) return;
  const int level =
      ShopPropertyLevel(GameData::GetInstance()->GetUnitSaveData(m_focusedShip), graph->GetType());
  // At level 5 there is nothing left to buy, so the button goes.
  m_upgradeButton->setVisible(level < kShopMaxLevel);
  RefreshPropertyItemLabel(graph->GetType(), level);
}

// The type's level list holds one record id for each step: at level 2, entry 2 describes and
// prices the step to level 3. A level past the end of the list, or an id without a record, gives
// the fully upgraded texts and N/A as the price.
void UIShipShop::RefreshPropertyItemLabel(int property, int level) {
  const _SHIP_TYPE_DATA* type = TypeOf(FocusedShip());
  if (!type || property < 0 || property >= kShipPropertyCount) return;
  const std::vector<int>& levels = type->levels[property];
  level = std::max(level, 0);
  const _SHIP_PROPERTY_DATA* record =
      level < int(levels.size())
          ? StageData::GetInstance()->GetShipPropertyData(property, levels[size_t(level)])
          : nullptr;
  if (record) {
    m_offerTitle->setString(TextData::GetString(record->titleTextId));
    m_offerDesc->setString(TextData::GetString(record->descTextId));
    m_offerPrice->setString(std::to_string(int(record->cost)));
  } else {
    m_offerTitle->setString(TextData::GetString(kFullyUpgradedTitle));
    m_offerDesc->setString(TextData::GetString(kFullyUpgradedDesc));
    m_offerPrice->setString("N/A");
  }
}

// Also the observer for experience changes, hence the unused argument. The first entering calls it
// before Build has made the label, so the label is tested. An amount of 1200000 is shown as
// 999999.
void UIShipShop::RefreshMoneyLabel(kv::Ref*) {
  if (m_moneyLabel)
    m_moneyLabel->setString(std::to_string(ShopExpShown(GameData::GetInstance()->GetExp())));
}

// --- Money ---

void UIShipShop::ShowNotEnoughExp() {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  kv::Scene* scene = kv::Director::getInstance()->getRunningScene();
  // The notice hangs on the running scene and not on this layer, one z above it; the parent serves
  // when no scene is running.
  kv::Node* host = scene ? static_cast<kv::Node*>(scene) : getParent();
  if (!host) return;
  UIConfirmMenu* notice =
      UIConfirmMenu::create(1, TextData::GetString(kNoticeTitleText),
                            TextData::GetString(kNotEnoughExpText), nullptr, nullptr);
  notice->setPosition(kv::Director::getInstance()->getVisibleOrigin());
  host->addChild(notice, getZOrder() + 1);
}

// Pays first, then adds the record, and refreshes last, because cells and details read the new
// status from the save. After that the buy button disappears and a ship, unlike a base, gains its
// upgrade tab. The button is visible only for a ship on sale, so the lock status is not asked
// again.
void UIShipShop::BuyCallback(kv::Ref*, uint32_t) {
  GameData* save = GameData::GetInstance();
  const _SHIP_TYPE_DATA* type = TypeOf(FocusedShip());
  if (!type || save->IsShipBought(m_focusedShip)) return;
  const int price = type->price;
  // Exactly the price is enough: 300 buys a ship costing 300 and leaves 0. A negative price is
  // refused, since subtracting it would add experience.
  if (price < 0 || save->GetExp() < price) {
    ShowNotEnoughExp();
    return;
  }
  save->AddExp(-price, true);
  save->AddUnitSaveData(m_focusedShip);
  RefreshHighlightAll();
  UpdateShipInfo();
  SoundArchive::GetInstance()->PlaySFX(kShopBuySound);
}

// Raises the selected property of a bought ship by one level for the cost of that step. All
// lookups are checked before anything is paid.
void UIShipShop::upgradeCallback(kv::Ref*, uint32_t) {
  GameData* save = GameData::GetInstance();
  const _SHIP_TYPE_DATA* type = TypeOf(FocusedShip());
  if (!m_selectedGraph || !type || !save->IsShipBought(m_focusedShip)) return;
  const int property = m_selectedGraph->GetType();
  if (property < 0 || property >= kShipPropertyCount) return;
  // Points into the save's own record, so writing through it changes the save without a further
  // call.
  int* field = ShopPropertyLevelField(save->GetUnitSaveData(m_focusedShip), property);
  if (!field) return;
  // Clamped to 0-5 before it is used as an index. A stored -2 counts as 0, so the step paid is the
  // first and the stored level becomes 1.
  const int level = ShopLevel(*field);
  const std::vector<int>& levels = type->levels[property];
  if (level >= int(levels.size())) return;
  const _SHIP_PROPERTY_DATA* record =
      StageData::GetInstance()->GetShipPropertyData(property, levels[size_t(level)]);
  if (!record) return;
  const int cost = record->cost;
  if (cost < 0 || save->GetExp() < cost) {
    ShowNotEnoughExp();
    return;
  }
  SoundArchive::GetInstance()->PlaySFX(kShopBuySound);
  if (level < kShopMaxLevel) {
    save->AddExp(-cost, true);
    *field = level + 1;
  }
  // The button, graph, offer text and bars are all brought to the level now stored, so the next
  // step and its price show at once.
  const int now = ShopLevel(*field);
  m_upgradeButton->setVisible(now < kShopMaxLevel);
  m_selectedGraph->UpdateGraph(now);
  RefreshPropertyItemLabel(property, now);
  UpdateShipPropBar();
}

void UIShipShop::HelpCallback(kv::Ref*, uint32_t) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  // Without a help opener set, the button only clicks.
  if (!g_openShopHelp) return;
  if (kv::Node* help = g_openShopHelp(kShipyardHelpKind)) {
    help->setPosition(m_board->getPosition());
    addChild(help, kGhostZ);
  }
}

// Leaves at once when a slot holds an oil ship; otherwise it asks first, and the answer comes back
// through OnQuitConfirmed.
void UIShipShop::menuCallback(kv::Ref*, uint32_t) {
  if (m_closing) return;
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  if (IsChosenOilShip()) {
    ConfirmAndQuit();
    return;
  }
  UIConfirmMenu* ask = UIConfirmMenu::create(
      UIConfirmMenu::kConfirm, TextData::GetString(kNoticeTitleText),
      TextData::GetString(kNoOilShipText), this, callfuncN_selector(UIShipShop::OnQuitConfirmed));
  addChild(ask, kGhostZ + 1);
}

void UIShipShop::OnQuitConfirmed(kv::Node* result) {
  // Any other answer leaves the shipyard open with its slots unchanged.
  if (result && result->getTag() == UIConfirmMenu::kConfirm) ConfirmAndQuit();
}

// Writes the slots to the save and slides the board away. The closing flag is set first, so
// touches and a second call do nothing while the animation runs.
void UIShipShop::ConfirmAndQuit() {
  if (m_closing) return;
  m_closing = true;
  RemoveGhost();
  GameData* save = GameData::GetInstance();
  std::vector<int> selection;
  for (const ShipIconCell* slot : m_slots) {
    save->AddUnitSaveData(slot->GetShipID());
    // Empty slots are kept as -1 so that the others hold their place: no base, then ships 4 and 6
    // in three slots give -1, 4, 6, -1. FillSlots expects the base entry in front.
    selection.push_back(slot->GetShipID() >= 0 ? slot->GetShipID() : -1);
  }
  save->SetVecSelectShipID(selection);
  // Saved before the animation starts, so the selection does not depend on the animation
  // finishing.
  save->Save();
  const float height = kv::Director::getInstance()->getVisibleSize().height;
  // The entering animation may still be running; it is stopped and the board put in its place,
  // because the moves below are relative to where it stands. It dips 10 points, rises by a screen
  // height and then calls RemoveShop.
  m_board->stopAllActions();
  m_board->setPosition(m_boardPlace);
  m_board->runAction(kv::Sequence::create(
      kv::MoveBy::create(0.1f, kv::Vec2(0, -10)), kv::MoveBy::create(0.3f, kv::Vec2(0, height)),
      kv::CallFunc::create(this, callfunc_selector(UIShipShop::RemoveShop)), nullptr));
}

// Removing with cleanup also runs cleanup above, which makes the buttons let go of this layer.
void UIShipShop::RemoveShop() { removeFromParentAndCleanup(true); }
