#include "Shop/UIWeaponShop.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Actions/Actions.h"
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
#include "Shop/ShopKinds.h"
#include "Shop/WeaponCell.h"
#include "Shop/WeaponSlot.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"

namespace {

constexpr const char* kBoardImage = "menu/weapon_shop_board.png";
constexpr const char* kNumberFont = "fonts/Impact.ttf";
constexpr int kBuyText = 2092;
constexpr int kGhostZ = 200;
constexpr float kGhostLift = 35;
constexpr float kNameMaxWidth = 280;
constexpr const char* kKindIcons[] = {"wshop_icon_missile2.png", "wshop_icon_jet2.png",
                                      "wshop_icon_hover2.png", "wshop_icon_base2.png"};
constexpr const char* kKindIconsSelected[] = {"wshop_icon_missile.png", "wshop_icon_jet.png",
                                              "wshop_icon_hover.png", "wshop_icon_base.png"};

const _WEAPON_DATA* WeaponOf(int id) {
  return id >= 0 ? StageData::GetInstance()->GetWeaponData(id) : nullptr;
}
const _WEAPON_INFO_DATA* FamilyOf(int id) {
  const _WEAPON_DATA* weapon = WeaponOf(id);
  return weapon ? weapon->family : nullptr;
}
bool Contains(const std::vector<int>& list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}
std::string NumberOrNA(int value) { return value < 0 ? "N/A" : std::to_string(value); }

}  // namespace

UIWeaponShop* UIWeaponShop::create(int shopId) {
  return kv::createAutoreleased<UIWeaponShop>(shopId);
}

kv::Scene* UIWeaponShop::scene(int shopId) {
  kv::Scene* scene = kv::Scene::create();
  scene->addChild(create(shopId));
  return scene;
}

bool UIWeaponShop::init(int shopId) {
  if (!kv::Layer::init()) return false;
  m_shopId = shopId;
  return true;
}

int UIWeaponShop::GetLockStatus(int weaponId) {
  GameData* save = GameData::GetInstance();
  if (save->IsBoughtWeapon(weaponId)) return kShopOwned;
  const _SHOP_DATA* rule = StageData::GetInstance()->GetWeaponShopData(weaponId);
  if (!rule) return kShopLocked;
  if (rule->conditional == 0) {
    const _WEAPON_INFO_DATA* family = FamilyOf(weaponId);
    if (!WeaponOf(weaponId)) return kShopForSale;
    return family && int(family->price) <= 0 ? kShopOwned : kShopForSale;
  }
  if (rule->requirements.empty()) return kShopLocked;
  if (rule->ruleKind == 0) {
    for (int id : rule->requirements)
      if (!save->IsBoughtWeapon(id)) return kShopLocked;
    return kShopForSale;
  }
  if (rule->ruleKind == 1) {
    for (int id : rule->requirements)
      if (!save->IsInFreeMode(id)) return kShopLocked;
    return kShopForSale;
  }
  return kShopLocked;
}

int UIWeaponShop::WeaponLoad(int weaponId) {
  const _WEAPON_INFO_DATA* family = FamilyOf(weaponId);
  return family ? std::max(int(family->load), 0) : 0;
}

std::array<std::string, UIWeaponShop::kStatCount> UIWeaponShop::StatTexts(
    const _WEAPON_DATA& weapon) {
  std::array<std::string, kStatCount> texts;
  texts[0] = NumberOrNA(weapon.damage);
  texts[1] = weapon.multiHit < 0 ? "N/A" : weapon.multiHit == 0 ? "SINGLE" : "MULTI";
  texts[2] = NumberOrNA(weapon.magazine);
  texts[3] = NumberOrNA(weapon.range);
  char reload[32];
  std::snprintf(reload, sizeof reload, "%.2fs", double(weapon.reload) / 60.0);
  texts[4] = reload;
  texts[5] = weapon.family ? NumberOrNA(weapon.family->load) : "N/A";
  return texts;
}

kv::Vec2 UIWeaponShop::BoardPlace(const kv::Size& visible) {
  const float h = visible.height;
  return kv::Vec2(visible.width / 2, h < 768 ? h * 0.5f + (768 - h) * 0.25f : h / 2);
}

void UIWeaponShop::registerWithTouchDispatcher() {
  setTouchMode(kv::TouchMode::OneByOne);
  setSwallowsTouches(true);
  setTouchPriority(-getZOrder());
  kv::Layer::registerWithTouchDispatcher();
}

void UIWeaponShop::onEnter() {
  // Again on every entering: leaving unloads them.
  LoadShopSheets();
  if (!m_built) {
    setTouchMode(kv::TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchPriority(-getZOrder());
    setTouchEnabled(true);
  }
  kv::Layer::onEnter();
  kv::NotificationCenter::getInstance()->addObserver(
      this, notification_selector(UIWeaponShop::RefreshMoneyLabel), kNotificationUpdateWExp,
      nullptr);
  RefreshMoneyLabel();
  if (m_built) return;
  m_built = true;
  FillLists();
  Build();
  BuildShipButtons();
  if (!m_shipButtons.empty()) SelectShip(m_shipButtons.front());
  SelectKind(m_kindButtons[0]);
  RefreshMoneyLabel();
  const float height = kv::Director::getInstance()->getVisibleSize().height;
  m_board->setPosition(m_boardPlace + kv::Vec2(0, height));
  m_board->runAction(kv::Sequence::create(kv::MoveTo::create(0.3f, m_boardPlace - kv::Vec2(0, 10)),
                                          kv::MoveTo::create(0.1f, m_boardPlace), nullptr));
  m_soundMuted = false;
}

void UIWeaponShop::onExit() {
  kv::NotificationCenter::getInstance()->removeObserver(this, kNotificationUpdateWExp);
  kv::Layer::onExit();
  UnloadShopSheets();
}

void UIWeaponShop::cleanup() {
  // The buttons retain their target: let go so a removed armory is freed.
  for (const auto& [button, action] : m_buttons)
    button->removeTargetWithActionForControlEvents(this, action, kv::ControlEvent::TouchUpInside);
  m_buttons.clear();
  kv::Layer::cleanup();
}

void UIWeaponShop::FillLists() {
  GameData* save = GameData::GetInstance();
  for (const _SHOP_DATA& rule : StageData::GetInstance()->GetCatalogue().weaponShops) {
    if (!save->IsBoughtWeapon(rule.id) && !Contains(rule.shopIds, m_shopId)) continue;
    const _WEAPON_INFO_DATA* family = FamilyOf(rule.id);
    if (!family || family->kind < 0 || family->kind >= kSlotKindCount) continue;
    std::vector<int>& list = m_lists[size_t(family->kind)];
    if (!Contains(list, rule.id)) list.push_back(rule.id);
  }
}

kv::ControlButton* UIWeaponShop::MakeButton(kv::Node* title, const std::string& normal,
                                            const std::string& second, kv::ControlState secondState,
                                            const kv::Size& size, kv::SEL_CCControlHandler action) {
  kv::ControlButton* button =
      kv::ControlButton::create(title, kv::Scale9Sprite::createWithSpriteFrameName(normal));
  if (!second.empty())
    button->setBackgroundSpriteForState(kv::Scale9Sprite::createWithSpriteFrameName(second),
                                        secondState);
  button->setPreferredSize(size);
  button->setTouchPriority(-getZOrder());
  button->addTargetWithActionForControlEvents(this, action, kv::ControlEvent::TouchUpInside);
  m_buttons.emplace_back(button, action);
  return button;
}

void UIWeaponShop::Build() {
  kv::Director* director = kv::Director::getInstance();
  const kv::Size visible = director->getVisibleSize();
  addChild(kv::LayerColor::create(kv::Color4B(0, 0, 0, 220)), -3);
  m_board = kv::Sprite::create(kBoardImage);
  kv::TextureCache::getInstance()->removeTextureForKey(kBoardImage);
  m_boardPlace = director->getVisibleOrigin() + BoardPlace(visible);
  m_board->setPosition(m_boardPlace);
  addChild(m_board, -1);
  const kv::Size board = m_board->getContentSize();

  kv::ControlButton* help = m_helpButton = MakeButton(
      kv::Sprite::createWithSpriteFrameName("com_icon_wenhao.png"), "shop_button_help.png", "",
      kv::ControlState::Normal, kv::Size(78, 78), cccontrol_selector(UIWeaponShop::HelpCallback));
  help->setPosition(710, board.height - 39);
  m_board->addChild(help);

  kv::Sprite* expBoard = kv::Sprite::createWithSpriteFrameName("com_board_r.png");
  expBoard->setAnchorPoint(kv::Vec2(1, 1));
  expBoard->setPosition(board.width, board.height);
  m_board->addChild(expBoard);
  const kv::Size expSize = expBoard->getContentSize();
  kv::Sprite* expIcon = kv::Sprite::createWithSpriteFrameName("com_icon_exp.png");
  expIcon->setPosition(expSize.width / 6, expSize.height / 2);
  expBoard->addChild(expIcon);
  m_moneyLabel = kv::LabelTTF::create("0", kNumberFont, kFontTTFNormalSize);
  m_moneyLabel->setPosition(expSize.width * 2 / 3, expSize.height / 2);
  expBoard->addChild(m_moneyLabel);

  m_shipPicture = kv::Sprite::create();
  m_shipPicture->setPosition(155, 200);
  m_board->addChild(m_shipPicture);
  m_shipName = kv::LabelTTF::create("", kFontTTFName, 30);
  m_shipName->setPosition(155, 402);
  m_board->addChild(m_shipName);
  m_loadBar =
      kv::ProgressTimer::create(kv::Sprite::createWithSpriteFrameName("wshop_load_bar.png"));
  m_loadBar->setType(kv::ProgressTimerType::Bar);
  m_loadBar->setMidpoint(kv::Vec2(0, 0.5f));
  m_loadBar->setBarChangeRate(kv::Vec2(1, 0));
  m_loadBar->setAnchorPoint(kv::Vec2(0, 0));
  m_loadBar->setPosition(10, 20);
  m_board->addChild(m_loadBar);
  m_loadLabel = kv::LabelTTF::create("0/0", kFontTTFName, kFontTTFNormalSize);
  m_loadLabel->setPosition(155, 31);
  m_board->addChild(m_loadLabel, 1);

  const kv::Vec2 batteryPos[kBatterySlots] = {{158, 331}, {158, 88}};
  for (int j = 0; j < kBatterySlots; ++j) {
    WeaponSlot* slot = WeaponSlot::create();
    slot->SetKind(kSlotBattery);
    slot->setPosition(batteryPos[j]);
    slot->setVisible(false);
    m_board->addChild(slot);
    m_batterySlots[size_t(j)] = slot;
  }
  for (int j = 0; j < kLauncherSlots; ++j) {
    WeaponSlot* slot = WeaponSlot::create();
    slot->setPosition(j % 2 == 0 ? 268 : 42, 331 - float(j / 2) * 92);
    slot->setVisible(false);
    m_board->addChild(slot);
    m_launcherSlots[size_t(j)] = slot;
  }

  for (int kind = 1; kind <= 4; ++kind) {
    kv::Sprite* icon = kv::Sprite::createWithSpriteFrameName(kKindIcons[kind - 1]);
    kv::ControlButton* button =
        MakeButton(icon, "wshop_type_btn.png", "wshop_type_btn_sel.png", kv::ControlState::Disabled,
                   kv::Size(64, 70), cccontrol_selector(UIWeaponShop::TypeBtnCallback));
    button->setTag(kind);
    button->setPosition(346, 429 - 80.0f * float(kind - 1));
    m_board->addChild(button);
    m_kindButtons[size_t(kind - 1)] = button;
  }

  m_table = kv::TableView::create(this, kv::Size(252, 446));
  m_table->setDirection(kv::ScrollViewDirection::Vertical);
  m_table->setVerticalFillOrder(kv::TableViewVerticalFillOrder::TopDown);
  m_table->setDelegate(this);
  m_table->setPosition(390, 21);
  // The same priority as the layer, registered after it: asked first, never swallowing.
  m_table->setTouchPriority(-getZOrder());
  m_board->addChild(m_table);

  kv::Sprite* bigBoard = kv::Sprite::createWithSpriteFrameName("icon_weapon_board.png");
  bigBoard->setPosition(806, 434);
  m_board->addChild(bigBoard);
  m_weaponIcon = kv::Sprite::create();
  m_weaponIcon->setPosition(806, 434);
  m_board->addChild(m_weaponIcon, 1);
  m_weaponName = kv::LabelTTF::create("", kFontTTFName, kFontTTFNormalSize);
  m_weaponName->setPosition(806, 382);
  m_board->addChild(m_weaponName);
  m_weaponDesc = kv::LabelTTF::create("", kFontTTFName, 20);
  m_weaponDesc->setDimensions(kv::Size(286, 0));
  m_weaponDesc->setAnchorPoint(kv::Vec2(0, 1));
  m_weaponDesc->setPosition(663, 212 + 144);
  m_board->addChild(m_weaponDesc);
  for (int i = 1; i <= kStatCount; ++i) {
    kv::LabelTTF* label = kv::LabelTTF::create("", kFontTTFName, 20);
    label->setPosition(758 + 138.0f * float((i - 1) % 2), 175 - 40.0f * float((i - 1) / 2));
    m_board->addChild(label);
    m_stats[size_t(i - 1)] = label;
  }
  kv::Scale9Sprite* pressed = kv::Scale9Sprite::createWithSpriteFrameName("shop_button_yellow.png");
  pressed->setColor(kv::Color3B(128, 128, 128));
  m_buyButton = MakeButton(kv::LabelTTF::create(TextData::GetString(kBuyText), kFontTTFName, 24),
                           "shop_button_yellow.png", "", kv::ControlState::Normal,
                           kv::Size(132, 54), cccontrol_selector(UIWeaponShop::BuyCallback));
  m_buyButton->setBackgroundSpriteForState(pressed, kv::ControlState::Highlighted);
  m_buyButton->setPosition(805, 42);
  m_board->addChild(m_buyButton);
  m_doneButton =
      MakeButton(kv::Sprite::createWithSpriteFrameName("com_icon_done.png"), "com_btn9_red.png",
                 "com_btn9_red_hl.png", kv::ControlState::Highlighted, kv::Size(120, 60),
                 cccontrol_selector(UIWeaponShop::CloseCallback));
  m_doneButton->setPosition(board.width - 68, -36);
  m_board->addChild(m_doneButton);
}

void UIWeaponShop::BuildShipButtons() {
  const StageData* data = StageData::GetInstance();
  std::vector<int> ships;
  int base = -1;
  for (int id : GameData::GetInstance()->GetVecSelectShipID()) {
    const _SHIP_DATA* ship = data->GetShipData(id);
    if (!ship || !ship->GetShipTypeData() || Contains(ships, id) || id == base) continue;
    if (ship->IsBase() && base < 0)
      base = id;
    else
      ships.push_back(id);
  }
  auto add = [&](int id, const kv::Vec2& at) {
    const _SHIP_TYPE_DATA* type = data->GetShipData(id)->GetShipTypeData();
    kv::ControlButton* button =
        MakeButton(nullptr, type->shopImage + ".png", "", kv::ControlState::Normal,
                   kv::Size(80, 76), cccontrol_selector(UIWeaponShop::ShipsCallback));
    button->setTag(id);
    button->setPosition(at);
    m_board->addChild(button);
    m_shipButtons.push_back(button);
  };
  if (base >= 0) add(base, kv::Vec2(50, 525));
  for (size_t j = 0; j < ships.size(); ++j) add(ships[j], kv::Vec2(163 + 88.0f * float(j), 525));
  m_selectCorner = kv::Sprite::createWithSpriteFrameName("shop_select_corner.png");
  m_selectCorner->setVisible(false);
  m_board->addChild(m_selectCorner, 2);
}

void UIWeaponShop::PlayClick() const {
  if (!m_soundMuted) SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
}

// --- Ships and kinds ---

void UIWeaponShop::ShipsCallback(kv::Ref* sender, uint32_t) {
  if (auto* button = dynamic_cast<kv::ControlButton*>(sender)) SelectShip(button);
}

void UIWeaponShop::SelectShip(kv::ControlButton* button) {
  PlayClick();
  m_selectCorner->setVisible(true);
  m_selectCorner->setPosition(button->getPosition());
  m_currentShip = button->getTag();
  m_usedLoad = 0;
  m_loadCapacity = 0;
  m_keptWeapons.clear();
  GameData* save = GameData::GetInstance();
  const _SHIP_DATA* ship = StageData::GetInstance()->GetShipData(m_currentShip);
  const _SHIP_TYPE_DATA* type = ship ? ship->GetShipTypeData() : nullptr;
  if (!type) return;

  kv::SpriteFrame* frame =
      kv::SpriteFrameCache::getInstance()->spriteFrameByName(type->image + ".png");
  m_shipPicture->setVisible(frame != nullptr);
  if (frame) m_shipPicture->setDisplayFrame(frame);
  m_shipName->setString(TextData::GetString(type->nameTextId));
  m_shipName->setScaleX(1);
  const float width = m_shipName->getContentSize().width;
  if (width > kNameMaxWidth) m_shipName->setScaleX(kNameMaxWidth / width);

  std::vector<int> launchers;
  int batteries = 0;
  for (int kind : type->weaponSlots) {
    if (kind == kSlotBattery)
      ++batteries;
    else
      launchers.push_back(kind);
  }

  const UnitSaveData* unit =
      save->IsShipBought(m_currentShip) ? save->GetUnitSaveData(m_currentShip) : nullptr;
  const std::vector<int>& weaponsA = unit ? unit->weaponsA : ship->weaponsA;
  const std::vector<int>& weaponsB = unit ? unit->weaponsB : ship->weaponsB;
  if (unit) m_loadCapacity = ship->GetLoad(ShopPropertyLevel(unit, kPropertyLoad));

  for (int j = 0; j < kBatterySlots; ++j) {
    WeaponSlot* slot = m_batterySlots[size_t(j)];
    const bool shown = j < batteries;
    slot->setVisible(shown);
    int id = -1;
    if (shown && j < int(weaponsA.size()) && FamilyOf(weaponsA[size_t(j)])) {
      id = weaponsA[size_t(j)];
      m_usedLoad += WeaponLoad(id);
    }
    slot->SetWeaponID(id);
  }
  for (int j = 0; j < kLauncherSlots; ++j) {
    WeaponSlot* slot = m_launcherSlots[size_t(j)];
    const int kind = j < int(launchers.size()) ? launchers[size_t(j)] : -1;
    const bool shown = kind >= kSlotMissile && kind <= kSlotBase;
    slot->setVisible(shown);
    slot->SetKind(shown ? kind : -1);
    slot->SetWeaponID(-1);
  }
  for (int id : weaponsB) {
    const _WEAPON_INFO_DATA* family = FamilyOf(id);
    if (!family) continue;
    WeaponSlot* place = nullptr;
    for (WeaponSlot* slot : m_launcherSlots)
      if (slot->isVisible() && slot->GetWeaponID() < 0 && slot->GetKind() == family->kind) {
        place = slot;
        break;
      }
    m_usedLoad += WeaponLoad(id);
    if (place)
      place->SetWeaponID(id);
    else
      m_keptWeapons.push_back(id);
  }
  RefreshWeaponHighlight();
  UpdateWeaponInfoPanel();
  RefreshShipLoad();
  RefreshWeaponTableView();
}

void UIWeaponShop::TypeBtnCallback(kv::Ref* sender, uint32_t) {
  if (auto* button = dynamic_cast<kv::ControlButton*>(sender)) SelectKind(button);
}

void UIWeaponShop::SelectKind(kv::ControlButton* chosen) {
  PlayClick();
  kv::SpriteFrameCache* cache = kv::SpriteFrameCache::getInstance();
  for (int k = 1; k <= 4; ++k) {
    kv::ControlButton* button = m_kindButtons[size_t(k - 1)];
    const bool selected = button == chosen;
    button->setEnabled(!selected);
    if (auto* icon = dynamic_cast<kv::Sprite*>(button->getTitleLabel()))
      if (kv::SpriteFrame* frame =
              cache->spriteFrameByName(selected ? kKindIconsSelected[k - 1] : kKindIcons[k - 1]))
        icon->setDisplayFrame(frame);
  }
  m_kind = chosen->getTag();
  if (!m_focusFromSlot) {
    const std::vector<int>& list = m_lists[size_t(m_kind)];
    m_focusedWeapon = list.empty() ? -1 : list.front();
  }
  m_table->reloadData();
  UpdateWeaponInfoPanel();
}

// --- Load and storing ---

bool UIWeaponShop::IsWeaponEquiped(int weaponId) const {
  if (m_currentShip < 0 || weaponId < 0) return false;
  GameData* save = GameData::GetInstance();
  if (save->IsShipBought(m_currentShip)) {
    const UnitSaveData* unit = save->GetUnitSaveData(m_currentShip);
    return unit && Contains(unit->weaponsB, weaponId);
  }
  const _SHIP_DATA* ship = StageData::GetInstance()->GetShipData(m_currentShip);
  return ship && Contains(ship->weaponsB, weaponId);
}

bool UIWeaponShop::IsWeaponCanEquip(int newWeapon, int oldWeapon) const {
  if (!FamilyOf(newWeapon)) return false;
  return WeaponLoad(newWeapon) - WeaponLoad(oldWeapon) <= m_loadCapacity - m_usedLoad;
}

void UIWeaponShop::RefreshShipLoad() {
  GameData* save = GameData::GetInstance();
  if (save->IsShipBought(m_currentShip)) {
    if (const UnitSaveData* unit = save->GetUnitSaveData(m_currentShip)) {
      m_usedLoad = 0;
      for (int id : unit->weaponsB) m_usedLoad += WeaponLoad(id);
      for (int id : unit->weaponsA) m_usedLoad += WeaponLoad(id);
    }
  }
  m_loadLabel->setString(std::to_string(m_usedLoad) + "/" + std::to_string(m_loadCapacity));
  float fraction = 0;
  if (m_loadCapacity > 0)
    fraction = std::clamp(float(m_usedLoad) / float(m_loadCapacity), 0.0f, 1.0f);
  else
    fraction = m_usedLoad > 0 ? 1.0f : 0.0f;
  m_loadBar->setPercentage(fraction * 100);
}

void UIWeaponShop::SetGameData() {
  GameData* save = GameData::GetInstance();
  if (!save->IsShipBought(m_currentShip)) return;
  UnitSaveData* unit = save->GetUnitSaveData(m_currentShip);
  if (!unit) return;
  unit->weaponsB.clear();
  for (const WeaponSlot* slot : m_launcherSlots)
    if (slot->isVisible()) unit->weaponsB.push_back(slot->GetWeaponID());
  // What no shown slot can display stays fitted.
  unit->weaponsB.insert(unit->weaponsB.end(), m_keptWeapons.begin(), m_keptWeapons.end());
}

void UIWeaponShop::StoreChange() {
  SetGameData();
  RefreshWeaponTableView();
  RefreshShipLoad();
}

// --- List ---

kv::Size UIWeaponShop::cellSizeForTable(kv::TableView*) {
  return kv::Size(WeaponCell::kWidth, WeaponCell::kHeight);
}

unsigned UIWeaponShop::numberOfCellsInTableView(kv::TableView*) {
  return m_kind >= 0 && m_kind < kSlotKindCount ? unsigned(m_lists[size_t(m_kind)].size()) : 0;
}

kv::TableViewCell* UIWeaponShop::tableCellAtIndex(kv::TableView* table, unsigned idx) {
  auto* cell = dynamic_cast<WeaponCell*>(table->dequeueCell());
  if (!cell) cell = WeaponCell::create();
  const std::vector<int>& list = m_lists[size_t(m_kind)];
  const int id = idx < list.size() ? list[idx] : -1;
  cell->Set(id, GetLockStatus(id), IsWeaponEquiped(id), id == m_focusedWeapon && !m_focusFromSlot);
  return cell;
}

void UIWeaponShop::RefreshWeaponTableView() {
  if (!m_table) return;
  const std::vector<int>& list = m_lists[size_t(m_kind)];
  for (unsigned i = 0; i < list.size(); ++i)
    if (auto* cell = dynamic_cast<WeaponCell*>(m_table->cellAtIndex(i)))
      cell->Set(list[i], GetLockStatus(list[i]), IsWeaponEquiped(list[i]),
                list[i] == m_focusedWeapon && !m_focusFromSlot);
}

void UIWeaponShop::RefreshWeaponHighlight() {
  for (WeaponSlot* slot : m_batterySlots)
    slot->SetHighLight(m_focusFromSlot && slot->GetWeaponID() >= 0 &&
                       slot->GetWeaponID() == m_focusedWeapon);
  for (WeaponSlot* slot : m_launcherSlots)
    slot->SetHighLight(m_focusFromSlot && slot->GetWeaponID() >= 0 &&
                       slot->GetWeaponID() == m_focusedWeapon);
  RefreshWeaponTableView();
}

void UIWeaponShop::tableCellTouched(kv::TableView*, kv::TableViewCell* tableCell) {
  auto* cell = dynamic_cast<WeaponCell*>(tableCell);
  if (!cell || m_closing) return;
  PlayClick();
  Focus(cell->GetWeaponID(), false);
}

void UIWeaponShop::tableCellHighlight(kv::TableView*, kv::TableViewCell* tableCell) {
  auto* cell = dynamic_cast<WeaponCell*>(tableCell);
  if (!cell || m_ghost || m_closing) return;
  if (cell->GetLockStatus() != kShopOwned || IsWeaponEquiped(cell->GetWeaponID())) return;
  StartGhost(cell->GetWeaponID(), m_kind, nullptr);
}

void UIWeaponShop::Focus(int weaponId, bool fromSlot) {
  m_focusedWeapon = weaponId;
  m_focusFromSlot = fromSlot;
  RefreshWeaponHighlight();
  UpdateWeaponInfoPanel();
}

void UIWeaponShop::UpdateWeaponInfoPanel() {
  const _WEAPON_DATA* weapon = WeaponOf(m_focusedWeapon);
  const _WEAPON_INFO_DATA* family = weapon ? weapon->family : nullptr;
  m_buyButton->setVisible(weapon && GetLockStatus(m_focusedWeapon) == kShopForSale);
  kv::SpriteFrame* icon =
      family ? kv::SpriteFrameCache::getInstance()->spriteFrameByName(family->icon + ".png")
             : nullptr;
  m_weaponIcon->setVisible(icon != nullptr);
  if (icon) m_weaponIcon->setDisplayFrame(icon);
  m_weaponName->setString(family ? TextData::GetString(family->nameTextId) : std::string());
  m_weaponDesc->setString(family ? TextData::GetString(family->descTextId) : std::string());
  const std::array<std::string, kStatCount> texts =
      weapon ? StatTexts(*weapon) : std::array<std::string, kStatCount>{};
  for (int i = 0; i < kStatCount; ++i) m_stats[size_t(i)]->setString(texts[size_t(i)]);
}

void UIWeaponShop::RefreshMoneyLabel(kv::Ref*) {
  if (m_moneyLabel)
    m_moneyLabel->setString(std::to_string(ShopExpShown(GameData::GetInstance()->GetExp())));
}

// --- Drag and drop ---

void UIWeaponShop::StartGhost(int weaponId, int kind, WeaponSlot* source) {
  RemoveGhost();
  m_ghost = WeaponSlot::create();
  m_ghost->SetKind(kind);
  m_ghost->SetWeaponID(weaponId);
  m_ghost->SetSourceSlot(source);
  if (source) m_ghost->setPosition(source->getPosition());
  m_ghost->setVisible(false);
  m_board->addChild(m_ghost, kGhostZ);
  m_ghostTouch = -1;
}

void UIWeaponShop::RemoveGhost() {
  if (m_ghost) m_ghost->removeFromParentAndCleanup(true);
  m_ghost = nullptr;
  m_ghostTouch = -1;
}

bool UIWeaponShop::onTouchBegan(kv::Touch* touch) {
  if (m_closing || !m_board) return true;
  if (m_ghost) {
    // A ghost the table has just started for this finger; any other finger is swallowed.
    if (m_ghostTouch < 0) m_ghostTouch = touch->getID();
    return true;
  }
  for (WeaponSlot* slot : m_launcherSlots) {
    if (!slot->isVisible() || slot->GetWeaponID() < 0 ||
        !slot->GetBoundBox().containsPoint(touch->getLocation()))
      continue;
    StartGhost(slot->GetWeaponID(), slot->GetKind(), slot);
    m_ghostTouch = touch->getID();
    break;
  }
  return true;
}

void UIWeaponShop::onTouchMoved(kv::Touch* touch) {
  if (!m_ghost || touch->getID() != m_ghostTouch) return;
  m_ghost->setVisible(true);
  m_ghost->setPosition(m_board->convertToNodeSpace(touch->getLocation()) + kv::Vec2(0, kGhostLift));
}

void UIWeaponShop::onTouchEnded(kv::Touch* touch) {
  if (m_closing) return;
  if (m_ghost) {
    if (touch->getID() == m_ghostTouch) ReleaseGhost();
    return;
  }
  TapAt(touch->getLocation());
}

void UIWeaponShop::onTouchCancelled(kv::Touch* touch) {
  if (m_ghost && touch->getID() == m_ghostTouch) RemoveGhost();
}

void UIWeaponShop::TapAt(const kv::Vec2& point) {
  auto hit = [&](const WeaponSlot* slot) {
    return slot->isVisible() && slot->GetWeaponID() >= 0 &&
           slot->GetBoundBox().containsPoint(point);
  };
  for (WeaponSlot* slot : m_launcherSlots)
    if (hit(slot)) {
      SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
      Focus(slot->GetWeaponID(), true);
      return;
    }
  for (WeaponSlot* slot : m_batterySlots)
    if (hit(slot)) {
      SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
      Focus(slot->GetWeaponID(), true);
      return;
    }
}

void UIWeaponShop::ReleaseGhost() {
  kv::RefPtr<WeaponSlot> ghost(m_ghost);
  const kv::Rect box = ghost->GetBoundBox();
  if (WeaponSlot* source = ghost->GetSourceSlot()) {
    if (!box.intersectsRect(source->GetBoundBox())) {
      source->SetWeaponID(-1);
      source->SetHighLight(false);
      SoundArchive::GetInstance()->PlaySFX(kShopDropSound);
      StoreChange();
    } else {
      RemoveGhost();
      TapAt(source->GetBoundBox().origin + kv::Vec2(WeaponSlot::kHalfBox, WeaponSlot::kHalfBox));
      return;
    }
    RemoveGhost();
    return;
  }
  for (WeaponSlot* slot : m_launcherSlots) {
    if (!slot->isVisible() || !box.intersectsRect(slot->GetBoundBox())) continue;
    if (slot->GetKind() == ghost->GetKind() &&
        IsWeaponCanEquip(ghost->GetWeaponID(), slot->GetWeaponID())) {
      slot->SetWeaponID(ghost->GetWeaponID());
      SoundArchive::GetInstance()->PlaySFX(kShopDropSound);
      StoreChange();
      RefreshWeaponHighlight();
    } else {
      SoundArchive::GetInstance()->PlaySFX(SoundArchive::kErrorSound);
    }
    break;
  }
  RemoveGhost();
}

// --- Buying and closing ---

void UIWeaponShop::BuyCallback(kv::Ref*, uint32_t) {
  const _WEAPON_INFO_DATA* family = FamilyOf(m_focusedWeapon);
  if (!family) return;
  GameData* save = GameData::GetInstance();
  const int price = family->price;
  if (price < 0 || save->GetExp() < price) {
    SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
    kv::Scene* scene = kv::Director::getInstance()->getRunningScene();
    kv::Node* host = scene ? static_cast<kv::Node*>(scene) : getParent();
    if (!host) return;
    UIConfirmMenu* notice =
        UIConfirmMenu::create(1, TextData::GetString(kNoticeTitleText),
                              TextData::GetString(kNotEnoughExpText), nullptr, nullptr);
    notice->setPosition(kv::Director::getInstance()->getVisibleOrigin());
    host->addChild(notice, getZOrder() + 1);
    return;
  }
  save->AddExp(-price, true);
  save->BuyWeapon(m_focusedWeapon);
  RefreshWeaponHighlight();
  UpdateWeaponInfoPanel();
  SoundArchive::GetInstance()->PlaySFX(kShopBuySound);
}

void UIWeaponShop::HelpCallback(kv::Ref*, uint32_t) {
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  if (!g_openShopHelp) return;
  if (kv::Node* help = g_openShopHelp(kArmoryHelpKind)) {
    help->setPosition(m_board->getPosition());
    addChild(help, kGhostZ);
  }
}

void UIWeaponShop::CloseCallback(kv::Ref*, uint32_t) {
  if (m_closing) return;
  m_closing = true;
  RemoveGhost();
  SoundArchive::GetInstance()->PlaySFX(SoundArchive::kClickSound);
  GameData::GetInstance()->Save();
  const float height = kv::Director::getInstance()->getVisibleSize().height;
  m_board->stopAllActions();
  m_board->setPosition(m_boardPlace);
  m_board->runAction(kv::Sequence::create(
      kv::MoveBy::create(0.1f, kv::Vec2(0, -10)), kv::MoveBy::create(0.3f, kv::Vec2(0, height)),
      kv::CallFunc::create(this, callfunc_selector(UIWeaponShop::RemoveShop)), nullptr));
}

void UIWeaponShop::RemoveShop() { removeFromParentAndCleanup(true); }
