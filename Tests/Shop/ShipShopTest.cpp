// The shipyard over a plain scene: its lists and lock statuses, its slots, drag and drop through
// the real table views and the layer's own handler, money and levels, and leaving.

#include <gtest/gtest.h>

#include "Animation/ColorSprite.h"
#include "Common/Notifications.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Data/TextData.h"
#include "Dialog/UIConfirmMenu.h"
#include "LogCapture.h"
#include "Shop/ShipIconCell.h"
#include "Shop/ShipPropertyGraph.h"
#include "Shop/UIShipShop.h"
#include "ShopTestSupport.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"
#include "UI/TableView.h"

namespace kv::test {
namespace {

// Gestures are built from the shop fixture's single-frame touch calls, so a test can look at the
// shop's state between any two phases of a drag. In the slot vectors compared below, index 0 is
// the base slot, indexes 1 to 4 are ship slots, and -1 stands for an empty slot.
class ShipShopTest : public ShopTest {
 protected:
  // A finger from a list cell to a slot, released there (the ghost is lifted 35 points).
  void dragCellToSlot(kv::TableView* table, int shipIndex, ShipIconCell* slot) {
    ShipIconCell* cell = shipCell(table, unsigned(shipIndex));
    // A fatal assertion returns from this helper alone, and the calling test runs on. The slot
    // checks after a drag are therefore still needed to notice a cell that was not shown.
    ASSERT_NE(cell, nullptr);
    const kv::Vec2 from = centreOf(cell->GetBoundBox());
    // Aiming 35 points below the slot's centre puts the lifted ghost right on that centre: for a
    // slot centred at y 300 the finger stops at 265 and the ghost at 300.
    const kv::Vec2 to = centreOf(slot->GetBoundBox()) - kv::Vec2(0, 35);
    touch(kv::TouchPhase::Began, 1, from);
    // A stop halfway makes the drag span several frames, and the last move already rests on the
    // target, so the release adds no movement of its own.
    touch(kv::TouchPhase::Moved, 1, (from + to) * 0.5f);
    touch(kv::TouchPhase::Moved, 1, to);
    touch(kv::TouchPhase::Ended, 1, to);
  }
  // Reads the ids from the slot cells themselves and not from the save, so it shows an arrangement
  // that has not been confirmed yet.
  std::vector<int> slotShips(const UIShipShop* shop) {
    std::vector<int> ships;
    for (const ShipIconCell* slot : shop->GetSlots()) ships.push_back(slot->GetShipID());
    return ships;
  }
  // Searches direct children only and returns the first menu found. The caller must know where a
  // menu is attached: the notice about missing experience hangs on the running scene, while the
  // question asked on leaving hangs on the shop.
  UIConfirmMenu* confirmIn(kv::Node* parent) {
    for (kv::Node* child : parent->getChildren())
      if (auto* menu = dynamic_cast<UIConfirmMenu*>(child)) return menu;
    return nullptr;
  }
};

// Three statuses come back: 0 for locked, 1 for available but still to be bought, 2 for owned or
// free to use. The cases differ in their rule entries, so a failure points at one branch of the
// decision.
TEST_F(ShipShopTest, LockStatusFollowsTheRules) {
  GameData* save = GameData::GetInstance();
  // Ships 113 and 114 have the same rule, conditional with no requirements. This call is the whole
  // difference between them, which is why 113 expects 1 and 114 expects 0.
  save->ShipUnlock(113);
  // Rule kind 1 of ship 117 lists stages 1 and 2, and both must be in free mode before the ship
  // becomes available.
  save->SetFreeModeStage(1, 1, 0);
  save->SetFreeModeStage(2, 1, 0);
  struct Case {
    const char* name;
    int ship;
    int status;
  };
  // Ships 115 and 116 both need 100, which is owned from the start. 115 also needs 101, owned too,
  // and gives 1; 116 also needs 112, which is priced and not owned, and gives 0.
  const Case cases[] = {
      {"owned", 100, 2},
      {"no rule", 110, 0},
      {"unconditional, not in the catalogue", 999, 1},
      {"unconditional and free", 111, 2},
      {"unconditional and priced", 112, 1},
      {"conditional and unlocked by a win", 113, 1},
      {"kind 0 with an empty list", 114, 0},
      {"kind 0, all owned", 115, 1},
      {"kind 0, one missing", 116, 0},
      {"kind 1, all stages in free mode", 117, 1},
      {"another kind", 118, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UIShipShop::GetLockStatus(c.ship), c.status);
  }
  save->SetFreeModeStage(2, 0, 0);
  GameData::GetInstance()->Init();
  EXPECT_EQ(UIShipShop::GetLockStatus(117), 0) << "stage 2 is no longer in free mode";
}

TEST_F(ShipShopTest, ListsKeepRuleOrderWithLockedShipsLastAndOnlyInTheirShops) {
  struct Case {
    int shop;
    std::vector<int> bases;
    std::vector<int> ships;
  };
  // Ships 113, 114, 116, 117 and 118 are locked and their rules name no shop, so neither list has
  // them. 110 has no rule, and 999 has a rule but no ship entry, so both stay out as well. Ship
  // 115 is in because its two requirements are owned by default.
  const Case cases[] = {
      // 119 is first in the rules but locked: after all others, and only in shops 1 and 3.
      {3, {100, 120}, {101, 102, 103, 111, 112, 115, 121, 119}},
      {0, {100, 120}, {101, 102, 103, 111, 112, 115, 121}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shop);
    UIShipShop* shop = openShipyard(c.shop);
    EXPECT_EQ(shop->GetBaseList(), c.bases);
    EXPECT_EQ(shop->GetShipList(), c.ships);
    EXPECT_EQ(shop->GetFocusedShip(), c.ships.front()) << "the first ship is focused";
    EXPECT_FALSE(shop->IsFocusFromSlot());
    // The first cell shows the first ship with its status; a locked cell the lock icon.
    ShipIconCell* first = shipCell(shop->GetShipTable(), 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetShipID(), c.ships.front());
    EXPECT_TRUE(first->IsHighLightShown());
    // Owned in colour, for sale in greyscale, locked as the lock icon in colour.
    struct Look {
      int ship;
      bool colour;
      const char* frame;
    };
    const Look looks[] = {{102, true, "shop_frigate.png"},
                          {103, false, "shop_destroyer.png"},
                          {119, true, "icon_ship_lock.png"}};
    for (const Look& look : looks) {
      const int i = indexOf(shop->GetShipList(), look.ship);
      // Shop 0 does not list 119, so the lookup gives -1 there. It has to be caught before the
      // cast to unsigned, which would turn it into a huge cell index.
      if (i < 0) continue;
      ShipIconCell* shown = shipCell(shop->GetShipTable(), unsigned(i));
      if (!shown) continue;  // scrolled out of the view
      SCOPED_TRACE(look.ship);
      EXPECT_EQ(shown->GetIcon()->normalColor, look.colour);
      EXPECT_TRUE(shown->GetIcon()->isFrameDisplayed(
          kv::SpriteFrameCache::getInstance()->spriteFrameByName(look.frame)));
    }
    // openShipyard reuses the running scene, so without this the next case would open its shop
    // beside the old one, at the same z order.
    shop->removeFromParentAndCleanup(true);
  }
}

TEST_F(ShipShopTest, SlotsFillFromTheSelectionBaseSlotFirst) {
  struct Case {
    const char* name;
    std::vector<int> selection;
    std::vector<int> slots;  // base slot, then four ship slots
  };
  // A base found later in the selection moves to slot 0 and the ships close up: {102, 100, 101}
  // becomes 100, 102, 101. Without a base, a leading -1 is taken as the empty base slot, and later
  // -1 entries keep their places. An unknown id also leaves a gap instead of pulling the next ship
  // forward, and a fifth ship such as 112 is dropped.
  const Case cases[] = {
      {"the new-game selection", {100, 101, 102}, {100, 101, 102, -1, -1}},
      {"the base later in the list", {102, 100, 101}, {100, 102, 101, -1, -1}},
      {"a confirmed selection without a base", {-1, 102, -1, 101, -1}, {-1, 102, -1, 101, -1}},
      {"ships unknown to the catalogue are empty slots",
       {100, 555, 102, 777},
       {100, -1, 102, -1, -1}},
      {"more ships than slots", {100, 101, 102, 103, 111, 112}, {100, 101, 102, 103, 111}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameData::GetInstance()->SetVecSelectShipID(c.selection);
    UIShipShop* shop = openShipyard(0);
    EXPECT_EQ(slotShips(shop), c.slots);
    EXPECT_TRUE(shop->GetSlots()[0]->IsBase());
    shop->removeFromParentAndCleanup(true);
  }
}

TEST_F(ShipShopTest, TheInfoTabCountsWeaponSlotsAndTheOpeningIsSilent) {
  GameData::GetInstance()->SetVecSelectShipID({100, 102});
  // Cleared just before the shop is built, so that the zero below covers its construction and its
  // slide.
  clearAudio();
  UIShipShop* shop = openShipyard(0);
  EXPECT_EQ(effectPlays(19), 0) << "building the screen clicks nothing";
  EXPECT_FALSE(shop->IsSoundMuted());
  // The frigate (slot list 0, 0, 1, 4, 7): a tap on its slot focuses it.
  tap(shop->GetSlots()[1]->GetIcon());
  ASSERT_EQ(shop->GetFocusedShip(), 102);
  EXPECT_TRUE(shop->IsFocusFromSlot());
  EXPECT_TRUE(shop->GetSlots()[1]->IsHighLightShown());
  EXPECT_EQ(effectPlays(19), 1);
  // An owned ship opens on the upgrade tab: the chosen tab's button is the disabled one.
  EXPECT_TRUE(shop->GetInfoTab()->isEnabled());
  EXPECT_FALSE(shop->GetUpgradeTab()->isEnabled());
  tap(shop->GetInfoTab());
  // The sounds are not cleared in between, so the 2 is the slot tap plus this tab press.
  EXPECT_EQ(effectPlays(19), 2) << "the first tab press clicks";
  // Row i counts the entries equal to i in the ship type's slot list. For 0, 0, 1, 4, 7 that is
  // two 0s, one 1, no 2, no 3 and one 4; the 7 has no row and lights nothing.
  const int counts[] = {2, 1, 0, 0, 1};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    // Both tabs use the same five graphs. On the info tab their types run from 5 to 9, which tells
    // the weapon counts from the upgrade rows.
    EXPECT_EQ(shop->GetGraph(i)->GetType(), i + 5);
    EXPECT_EQ(shop->GetGraph(i)->GetLitPips(), counts[i]);
  }
  EXPECT_FALSE(shop->GetUpgradeButton()->isVisible());
  // 1013 is the description text of ship type 3, the type of ship 102.
  EXPECT_EQ(shop->GetOfferDesc()->getString(), TextData::GetString(1013));
}

TEST_F(ShipShopTest, PipsNeverPassTheirRowWhateverTheSaveOrTheSlotsSay) {
  GameData* save = GameData::GetInstance();
  UnitSaveData* frigate = save->GetUnitSaveData(102);
  ASSERT_NE(frigate, nullptr);
  // Both levels lie outside 0 to 5 on purpose, one on each side, and are written before the shop
  // opens.
  frigate->hpLevel = -1;
  frigate->freezeLevel = 9;
  save->AddUnitSaveData(120);  // a base of four battery slots
  save->SetVecSelectShipID({120, 102});
  UIShipShop* shop = openShipyard(0);
  tap(shop->GetSlots()[1]->GetIcon());
  ASSERT_EQ(shop->GetFocusedShip(), 102);
  ASSERT_FALSE(shop->GetUpgradeTab()->isEnabled()) << "the upgrade tab is shown";
  EXPECT_EQ(shop->GetGraph(0)->GetLitPips(), 0) << "level -1 counts as 0";
  EXPECT_EQ(shop->GetGraph(1)->GetLitPips(), 5) << "level 9 shows as 5";
  // Level -1 offers the first upgrade, not an entry before the list.
  EXPECT_EQ(shop->GetOfferTitle()->getString(), TextData::GetString(1201));
  // Text 1201 is the title of the first and also of the fourth HP entry. The price settles which
  // one is offered: 100 belongs to the first, 250 to the fourth.
  EXPECT_EQ(shop->GetOfferPrice()->getString(), "100");

  tap(shop->GetSlots()[0]->GetIcon());
  ASSERT_EQ(shop->GetFocusedShip(), 120);
  // No tab is pressed after this tap, yet the rows already hold weapon counts, so an owned base
  // opens on the info tab, unlike an owned ship. Its slot list 0, 0, 0, 0, 4 gives row 0 four
  // entries, cut to three pips, and row 4 one.
  EXPECT_EQ(shop->GetGraph(0)->GetLitPips(), 3) << "four battery slots light three pips";
  EXPECT_EQ(shop->GetGraph(4)->GetLitPips(), 1);
}

TEST_F(ShipShopTest, BarsAreAFractionOfTheirFullWidthButNeverThinner) {
  struct Case {
    float value;
    float maximum;
    float width;
  };
  // The full width is 86 and the least is 8. Half the maximum gives 0.5 * 86 = 43, 4000 of 3000 is
  // cut to 86, and zero or a negative value still shows 8.
  const Case cases[] = {{0, 3000, 8}, {1500, 3000, 43}, {4000, 3000, 86}, {-5, 80, 8}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(UIShipShop::BarWidth(c.value, c.maximum), c.width);

  // The destroyer at level 0: build money 1500 / 3000, load 0, speed 200 / 80, freeze 1800 /
  // 3600, HP 500 / 1000; the bars bottom to top.
  UIShipShop* shop = openShipyard(0);
  shipCell(shop->GetShipTable(), 2);
  // Index 2 is ship 103, because shop 0 lists 101, 102, 103 first.
  tap(shipCell(shop->GetShipTable(), 2)->GetIcon());
  ASSERT_EQ(shop->GetFocusedShip(), 103);
  // Build money is 1500 / 3000 * 86 = 43, load 0 falls back to 8, speed 200 / 80 is over the
  // maximum and gives 86, and freeze and HP are both half full at 43.
  const float widths[] = {43, 8, 86, 43, 43};
  for (int bar = 0; bar < 5; ++bar) {
    SCOPED_TRACE(bar);
    EXPECT_FLOAT_EQ(shop->GetBar(bar)->getContentSize().width, widths[bar]);
    EXPECT_FLOAT_EQ(shop->GetBar(bar)->getPosition().y, 17 + 48.0f * float(bar));
  }
  EXPECT_TRUE(shop->GetBuyButton()->isVisible()) << "a ship for sale";
  EXPECT_FALSE(shop->GetUpgradeTab()->isVisible()) << "only an owned ship is upgraded";
}

TEST_F(ShipShopTest, DragAndDropThroughTheTables) {
  GameData* save = GameData::GetInstance();
  save->AddUnitSaveData(111);
  // Ship 103 has a price, so without a unit record it would start no drag and the first drop below
  // would change nothing.
  save->AddUnitSaveData(103);
  save->SetVecSelectShipID({100, 101, 102});
  UIShipShop* shop = openShipyard(0);
  const std::vector<ShipIconCell*>& slots = shop->GetSlots();
  kv::TableView* ships = shop->GetShipTable();
  const int destroyer = indexOf(shop->GetShipList(), 103);

  clearAudio();
  // List → empty slot.
  dragCellToSlot(ships, destroyer, slots[3]);
  EXPECT_EQ(slotShips(shop), (std::vector<int>{100, 101, 102, 103, -1}));
  EXPECT_EQ(effectPlays(22), 1);
  EXPECT_EQ(shop->GetGhost(), nullptr);
  EXPECT_TRUE(shipCell(ships, unsigned(destroyer))->IsInSlot()) << "its badge";

  // List → occupied slot: replaced, nothing swapped, the old ship loses its badge.
  const int free = indexOf(shop->GetShipList(), 111);
  dragCellToSlot(ships, free, slots[3]);
  EXPECT_EQ(slotShips(shop), (std::vector<int>{100, 101, 102, 111, -1}));
  // The badge follows the slots: ship 103 is still owned but sits in no slot any more, so its cell
  // in the list must drop the mark.
  EXPECT_FALSE(shipCell(ships, unsigned(destroyer))->IsInSlot());
  EXPECT_TRUE(shipCell(ships, unsigned(free))->IsInSlot());

  // A base onto a ship slot: nothing.
  save->AddUnitSaveData(120);
  // The base became owned after the shop had opened, so the table is reloaded before the drag asks
  // it for the cell.
  shop->GetBaseTable()->reloadData();
  dragCellToSlot(shop->GetBaseTable(), indexOf(shop->GetBaseList(), 120), slots[4]);
  EXPECT_EQ(slotShips(shop)[4], -1);

  // Out of a slot: emptied with sound 22.
  clearAudio();
  const kv::Vec2 at = centreOf(slots[3]->GetBoundBox());
  touch(kv::TouchPhase::Began, 1, at);
  // The ghost exists right after the press, before any movement, and remembers the slot it came
  // from. The release needs that slot to decide between emptying it and treating the gesture as a
  // tap.
  ASSERT_NE(shop->GetGhost(), nullptr);
  EXPECT_EQ(shop->GetGhost()->GetSourceSlot(), slots[3]);
  // 200 points down, less the lift of 35, leaves the ghost 165 points below the slot's centre,
  // away from it.
  touch(kv::TouchPhase::Moved, 1, at + kv::Vec2(0, -200));
  touch(kv::TouchPhase::Ended, 1, at + kv::Vec2(0, -200));
  EXPECT_EQ(slotShips(shop)[3], -1);
  EXPECT_EQ(effectPlays(22), 1);
  EXPECT_FALSE(shipCell(ships, unsigned(free))->IsInSlot());

  // Released over its own slot: a tap, which focuses the ship from the slot.
  const kv::Vec2 own = centreOf(slots[2]->GetBoundBox());
  touch(kv::TouchPhase::Began, 1, own);
  // The finger moves by (4, -30), and with the lift of 35 the ghost ends at (4, 5) from the
  // centre, still over its own slot.
  touch(kv::TouchPhase::Moved, 1, own + kv::Vec2(4, -30));
  touch(kv::TouchPhase::Ended, 1, own + kv::Vec2(4, -30));
  EXPECT_EQ(slotShips(shop)[2], 102);
  EXPECT_EQ(shop->GetFocusedShip(), 102);
  EXPECT_TRUE(shop->IsFocusFromSlot());
  EXPECT_EQ(shop->GetGhost(), nullptr);
}

TEST_F(ShipShopTest, ASecondFingerIsSwallowedAndALockedOrUnownedShipStartsNoDrag) {
  GameData::GetInstance()->SetVecSelectShipID({100, 101, 102});
  kv::Scene* scene = runScene();
  // A handler under the shipyard that would claim every touch.
  struct Below : public kv::Layer {
    int began = 0;
    // Counts the touch and then claims it, so one touch that got through the shop would show in
    // the counter.
    bool onTouchBegan(kv::Touch*) override { return ++began, true; }
  };
  Below* below = kv::createAutoreleased<Below>();
  below->setTouchMode(kv::TouchMode::OneByOne);
  below->setTouchEnabled(true);
  // At z 1 the layer lies under the shop, which openShipyard adds at z 10 to this same running
  // scene.
  scene->addChild(below, 1);
  UIShipShop* shop = openShipyard(0);
  const std::vector<ShipIconCell*>& slots = shop->GetSlots();

  const kv::Vec2 at = centreOf(slots[1]->GetBoundBox());
  touch(kv::TouchPhase::Began, 1, at);
  ShipIconCell* ghost = shop->GetGhost();
  ASSERT_NE(ghost, nullptr);
  // The first finger is still down here, so the shop has a drag in progress when the second one
  // arrives.
  touch(kv::TouchPhase::Began, 2, centreOf(slots[2]->GetBoundBox()));
  EXPECT_EQ(shop->GetGhost(), ghost) << "the second finger starts nothing";
  touch(kv::TouchPhase::Ended, 2, centreOf(slots[2]->GetBoundBox()));
  touch(kv::TouchPhase::Ended, 1, at);
  // Checked after both fingers are up, so it covers the finger that started a drag and the one
  // that was ignored.
  EXPECT_EQ(below->began, 0) << "nothing reaches the screen below";
  EXPECT_EQ(shop->GetGhost(), nullptr);

  // The destroyer is for sale, not owned: touching it starts no ghost.
  ShipIconCell* forSale =
      shipCell(shop->GetShipTable(), unsigned(indexOf(shop->GetShipList(), 103)));
  ASSERT_NE(forSale, nullptr);
  touch(kv::TouchPhase::Began, 1, centreOf(forSale->GetBoundBox()));
  EXPECT_EQ(shop->GetGhost(), nullptr);
  touch(kv::TouchPhase::Ended, 1, centreOf(forSale->GetBoundBox()));
  EXPECT_EQ(shop->GetFocusedShip(), 103) << "but a tap focuses it";
}

TEST_F(ShipShopTest, BuyingTakesThePriceOrTellsThePlayer) {
  GameData* save = GameData::GetInstance();
  struct Watcher : public kv::Ref {
    int exp = 0, wexp = 0;
    void OnExp(kv::Ref*) { ++exp; }
    void OnWExp(kv::Ref*) { ++wexp; }
  };
  kv::RefPtr<Watcher> watcher(new Watcher);
  // The new object starts with one reference and the RefPtr adds its own. Dropping the first
  // leaves the RefPtr as the sole owner, and the watcher is freed when the test ends.
  watcher->release();
  kv::NotificationCenter* centre = kv::NotificationCenter::getInstance();
  centre->addObserver(watcher.get(), notification_selector(Watcher::OnExp), kNotificationUpdateExp,
                      nullptr);
  centre->addObserver(watcher.get(), notification_selector(Watcher::OnWExp),
                      kNotificationUpdateWExp, nullptr);

  // Ship 103 costs 800, so 500 is too little: the press clicks, a notice appears, and neither the
  // experience nor the ownership changes.
  save->SetExp(500);
  UIShipShop* shop = openShipyard(0);
  tap(shipCell(shop->GetShipTable(), unsigned(indexOf(shop->GetShipList(), 103)))->GetIcon());
  ASSERT_EQ(shop->GetFocusedShip(), 103);
  clearAudio();
  tap(shop->GetBuyButton());
  EXPECT_EQ(effectPlays(19), 1);
  EXPECT_EQ(save->GetExp(), 500);
  EXPECT_FALSE(save->IsShipBought(103));
  UIConfirmMenu* notice = confirmIn(director()->getRunningScene());
  ASSERT_NE(notice, nullptr);
  // The shop is at z 10, so the notice goes to 11 on the same scene and covers it.
  EXPECT_EQ(notice->getZOrder(), shop->getZOrder() + 1);
  tap(buttonOf(notice, 2));
  EXPECT_EQ(confirmIn(director()->getRunningScene()), nullptr);

  save->SetExp(1000);
  clearAudio();
  tap(shop->GetBuyButton());
  // 1000 less the price of 800.
  EXPECT_EQ(save->GetExp(), 200);
  EXPECT_TRUE(save->IsShipBought(103));
  EXPECT_NE(save->GetUnitSaveData(103), nullptr);
  EXPECT_EQ(effectPlays(26), 1);
  // At least one notification of each kind is required. The exact number is left open, since one
  // purchase may post more than once.
  EXPECT_GE(watcher->exp, 1);
  EXPECT_GE(watcher->wexp, 1);
  EXPECT_EQ(shop->GetMoneyLabel()->getString(), "200") << "the display follows the experience";
  EXPECT_FALSE(shop->GetBuyButton()->isVisible());
  // The watcher leaves the centre before the experience changes again and before it is destroyed
  // at the end of the test.
  centre->removeAllObservers(watcher.get());

  save->SetExp(1234566);
  save->AddExp(1, true);
  // The total of 1234567 has seven digits, and the label stops at 999999.
  EXPECT_EQ(shop->GetMoneyLabel()->getString(), "999999");
}

TEST_F(ShipShopTest, UpgradesChargeUpToLevelFiveThenOfferNothing) {
  GameData* save = GameData::GetInstance();
  // Ship 102 is owned from the start, so its record exists and can be written directly. Level 4
  // leaves one HP upgrade.
  save->GetUnitSaveData(102)->hpLevel = 4;
  save->SetVecSelectShipID({100, 102});
  save->SetExp(10000);
  UIShipShop* shop = openShipyard(0);
  tap(shop->GetSlots()[1]->GetIcon());
  ASSERT_EQ(shop->GetFocusedShip(), 102);
  ASSERT_EQ(shop->GetSelectedGraph(), shop->GetGraph(0)) << "HP is chosen first";
  // The level is the index of the next entry: level 4 picks the fifth HP entry, which costs 500,
  // and buying it leaves 10000 - 500 = 9500.
  EXPECT_EQ(shop->GetOfferPrice()->getString(), "500");
  EXPECT_TRUE(shop->GetUpgradeButton()->isVisible());
  clearAudio();
  tap(shop->GetUpgradeButton());
  EXPECT_EQ(save->GetUnitSaveData(102)->hpLevel, 5);
  EXPECT_EQ(save->GetExp(), 9500);
  EXPECT_EQ(effectPlays(26), 1);
  EXPECT_FALSE(shop->GetUpgradeButton()->isVisible());
  EXPECT_EQ(shop->GetGraph(0)->GetLitPips(), 5);
  EXPECT_EQ(shop->GetOfferTitle()->getString(), TextData::GetString(2229));
  EXPECT_EQ(shop->GetOfferDesc()->getString(), TextData::GetString(2230));
  EXPECT_EQ(shop->GetOfferPrice()->getString(), "N/A");

  // Speed has one level: the button stays while the level is below 5, and does nothing.
  tap(shop->GetGraph(2)->GetButton());
  ASSERT_EQ(shop->GetSelectedGraph(), shop->GetGraph(2));
  tap(shop->GetUpgradeButton());
  EXPECT_EQ(save->GetUnitSaveData(102)->speedLevel, 1);
  tap(shop->GetUpgradeButton());
  EXPECT_EQ(save->GetUnitSaveData(102)->speedLevel, 1);
  EXPECT_TRUE(shop->GetUpgradeButton()->isVisible());
  EXPECT_EQ(shop->GetOfferPrice()->getString(), "N/A");

  // The first load upgrade costs 200, so 10 is refused with a click and a notice, and the level
  // stays at 0.
  save->SetExp(10);
  tap(shop->GetGraph(3)->GetButton());
  clearAudio();
  tap(shop->GetUpgradeButton());
  EXPECT_EQ(save->GetUnitSaveData(102)->loadLevel, 0);
  EXPECT_EQ(effectPlays(19), 1);
  EXPECT_NE(confirmIn(director()->getRunningScene()), nullptr) << "not enough experience";
}

TEST_F(ShipShopTest, DoneAsksWithoutAnOilShipAndSavesTheSlotsInOrder) {
  GameData* save = GameData::GetInstance();
  // Neither ship is a tanker (101 is the catalogue's one ship of that role), which is what makes
  // the shop ask before it closes.
  save->SetVecSelectShipID({100, 102});
  UIShipShop* shop = openShipyard(0);
  // A free ship that is not owned yet, into the second ship slot.
  dragCellToSlot(shop->GetShipTable(), indexOf(shop->GetShipList(), 111), shop->GetSlots()[3]);
  ASSERT_EQ(shop->GetSlots()[3]->GetShipID(), 111);
  EXPECT_FALSE(save->IsShipBought(111));
  tap(shop->GetDoneButton());
  UIConfirmMenu* ask = confirmIn(shop);
  ASSERT_NE(ask, nullptr) << "no tanker is chosen";
  // No save can be read while the question is open, so writing has to wait for the answer.
  EXPECT_FALSE(readSaveFile(*std::make_unique<SaveImage>())) << "nothing saved yet";
  tap(buttonOf(ask, UIConfirmMenu::kConfirm));
  // The empty slots are kept as -1, so 111 stays at index 3 and the next opening can rebuild the
  // same arrangement.
  EXPECT_EQ(save->GetVecSelectShipID(), (std::vector<int>{100, 102, -1, 111, -1}));
  EXPECT_TRUE(save->IsShipBought(111)) << "a free ship confirmed is owned";
  SaveImage image;
  ASSERT_TRUE(readSaveFile(image));
  EXPECT_EQ(image.selectedShips, (std::vector<int>{100, 102, -1, 111, -1}));
  // Removal from the scene drops the scene's reference. This one keeps the shop alive so that its
  // parent can still be read afterwards.
  kv::RefPtr<UIShipShop> keep(shop);
  step(40);
  EXPECT_EQ(shop->getParent(), nullptr) << "slid out and removed";
}

TEST_F(ShipShopTest, DoneWithAnOilShipClosesAtOnceAndLeavingStopsObserving) {
  // 101 is the tanker, so the Done button closes the shop without a question.
  GameData::GetInstance()->SetVecSelectShipID({100, 101});
  UIShipShop* shop = openShipyard(0);
  kv::RefPtr<UIShipShop> keep(shop);
  EXPECT_TRUE(kv::NotificationCenter::getInstance()->hasObserver(shop, kNotificationUpdateWExp));
  tap(shop->GetDoneButton());
  EXPECT_EQ(confirmIn(shop), nullptr);
  step(40);
  EXPECT_EQ(shop->getParent(), nullptr);
  EXPECT_FALSE(kv::NotificationCenter::getInstance()->hasObserver(shop, kNotificationUpdateWExp));
  // Changes the experience once more with the shop gone from the scene and from the observers; it
  // must pass without the shop taking part.
  GameData::GetInstance()->AddExp(10, true);
}

}  // namespace
}  // namespace kv::test
