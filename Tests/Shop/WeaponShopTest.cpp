// The armory over a plain scene: slot arrangements, fitting by load and kind through the real
// table and the layer's handler, what is stored, the list's stamps and stats, and closing.

#include <gtest/gtest.h>

#include <functional>

#include "Common/Notifications.h"
#include "Core/Director.h"
#include "Core/NotificationCenter.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Data/StageData.h"
#include "Dialog/UIConfirmMenu.h"
#include "Shop/ShopKinds.h"
#include "Shop/UIShipShop.h"
#include "Shop/UIWeaponShop.h"
#include "Shop/WeaponCell.h"
#include "Shop/WeaponSlot.h"
#include "ShopTestSupport.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteFrameCache.h"
#include "Text/LabelTTF.h"
#include "UI/ControlButton.h"
#include "UI/TableView.h"

namespace kv::test {
namespace {

class WeaponShopTest : public ShopTest {
 protected:
  // The destroyer (slot list 0, 1, 1, 3) owned with capacity 100 and 90 used: five deck guns
  // (10 each) in the first group, a missile of 30 and a hover weapon of 10 in the second.
  UnitSaveData* fitDestroyer(std::vector<int> weaponsB = {10, 13}) {
    GameData* save = GameData::GetInstance();
    UnitSaveData* unit = save->AddUnitSaveData(103);
    unit->loadLevel = 1;
    unit->weaponsA = {1, 1, 1, 1, 1};
    unit->weaponsB = std::move(weaponsB);
    save->SetVecSelectShipID({103});
    return unit;
  }
  WeaponCell* cell(UIWeaponShop* shop, int weapon) {
    const std::vector<int>& list = shop->GetWeaponList(shop->GetCurrentKind());
    const int i = indexOf(list, weapon);
    return i < 0 ? nullptr : dynamic_cast<WeaponCell*>(shop->GetTable()->cellAtIndex(unsigned(i)));
  }
  // A finger from a list cell onto a slot (the ghost is lifted 35 points).
  void dragToSlot(UIWeaponShop* shop, int weapon, WeaponSlot* slot) {
    WeaponCell* from = cell(shop, weapon);
    ASSERT_NE(from, nullptr);
    const kv::Vec2 start = centreOf(from->GetBoundBox());
    const kv::Vec2 to = centreOf(slot->GetBoundBox()) - kv::Vec2(0, 35);
    touch(kv::TouchPhase::Began, 1, start);
    touch(kv::TouchPhase::Moved, 1, (start + to) * 0.5f);
    touch(kv::TouchPhase::Moved, 1, to);
    touch(kv::TouchPhase::Ended, 1, to);
  }
};

TEST_F(WeaponShopTest, SlotListsShowTheirBatteryAndLauncherSlots) {
  struct Case {
    int ship;
    int batteries;
    std::vector<int> launcherKinds;  // of the shown launcher slots, in order
  };
  const Case cases[] = {
      {103, 1, {1, 1, 3}},           // 0, 1, 1, 3
      {102, 2, {1, 4}},              // 0, 0, 1, 4, 7: the 7 shows no slot
      {121, 0, {1, 2, 3, 4, 1, 2}},  // seven launchers: six slots
      {101, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ship);
    GameData::GetInstance()->AddUnitSaveData(c.ship);
    GameData::GetInstance()->SetVecSelectShipID({c.ship});
    UIWeaponShop* shop = openArmory(0);
    ASSERT_EQ(shop->GetCurrentShip(), c.ship);
    for (int j = 0; j < UIWeaponShop::kBatterySlots; ++j)
      EXPECT_EQ(shop->GetBatterySlot(j)->isVisible(), j < c.batteries) << "battery " << j;
    for (int j = 0; j < UIWeaponShop::kLauncherSlots; ++j) {
      WeaponSlot* slot = shop->GetLauncherSlot(j);
      const bool shown = j < int(c.launcherKinds.size());
      EXPECT_EQ(slot->isVisible(), shown) << "launcher " << j;
      if (shown) {
        EXPECT_EQ(slot->GetKind(), c.launcherKinds[size_t(j)]) << "launcher " << j;
      }
    }
    shop->removeFromParentAndCleanup(true);
  }
}

TEST_F(WeaponShopTest, AWeaponFitsWhenItsExtraLoadFitsAndTheKindMatches) {
  GameData* save = GameData::GetInstance();
  UnitSaveData* unit = fitDestroyer();
  save->BuyWeapon(11);  // a missile of 40
  UIWeaponShop* shop = openArmory(0);
  ASSERT_EQ(shop->GetLoadCapacity(), 100);
  ASSERT_EQ(shop->GetUsedLoad(), 90);
  EXPECT_EQ(shop->GetLoadLabel()->getString(), "90/100");
  ASSERT_EQ(shop->GetCurrentKind(), 1);
  ASSERT_EQ(shop->GetLauncherSlot(0)->GetWeaponID(), 10);
  ASSERT_EQ(shop->GetLauncherSlot(2)->GetWeaponID(), 13);

  clearAudio();
  dragToSlot(shop, 11, shop->GetLauncherSlot(1));
  EXPECT_EQ(effectPlays(20), 1) << "40 into an empty slot does not fit in 10";
  EXPECT_EQ(shop->GetLauncherSlot(1)->GetWeaponID(), -1);
  dragToSlot(shop, 11, shop->GetLauncherSlot(2));
  EXPECT_EQ(effectPlays(20), 2) << "a missile on a hover slot";
  EXPECT_EQ(shop->GetLauncherSlot(2)->GetWeaponID(), 13);
  EXPECT_EQ(unit->weaponsB, (std::vector<int>{10, 13}));

  clearAudio();
  dragToSlot(shop, 11, shop->GetLauncherSlot(0));
  EXPECT_EQ(effectPlays(22), 1) << "40 replacing 30 needs 10";
  EXPECT_EQ(shop->GetLauncherSlot(0)->GetWeaponID(), 11);
  EXPECT_EQ(unit->weaponsB, (std::vector<int>{11, -1, 13}));
  EXPECT_EQ(shop->GetUsedLoad(), 100);
  EXPECT_EQ(shop->GetGhost(), nullptr);
  EXPECT_FALSE(readSaveFile(*std::make_unique<SaveImage>())) << "the file waits for the close";
}

TEST_F(WeaponShopTest, DraggingOutStoresMinusOneAndKeepsWhatNoSlotShows) {
  // The jet (kind 2) has no slot on the destroyer: kept after the slots.
  UnitSaveData* unit = fitDestroyer({10, 13, 12});
  UIWeaponShop* shop = openArmory(0);
  EXPECT_EQ(shop->GetUsedLoad(), 110) << "the kept jet counts";
  WeaponSlot* missile = shop->GetLauncherSlot(0);
  const kv::Vec2 at = centreOf(missile->GetBoundBox());
  clearAudio();
  touch(kv::TouchPhase::Began, 1, at);
  ASSERT_NE(shop->GetGhost(), nullptr);
  touch(kv::TouchPhase::Moved, 1, at + kv::Vec2(300, 0));
  touch(kv::TouchPhase::Ended, 1, at + kv::Vec2(300, 0));
  EXPECT_EQ(effectPlays(22), 1);
  EXPECT_EQ(missile->GetWeaponID(), -1);
  EXPECT_EQ(unit->weaponsB, (std::vector<int>{-1, -1, 13, 12}));

  // A battery slot cannot be dragged; a tap on it focuses its gun.
  const kv::Vec2 gun = centreOf(shop->GetBatterySlot(0)->GetBoundBox());
  touch(kv::TouchPhase::Began, 1, gun);
  EXPECT_EQ(shop->GetGhost(), nullptr);
  touch(kv::TouchPhase::Ended, 1, gun);
  EXPECT_EQ(shop->GetFocusedWeapon(), 1);
  EXPECT_TRUE(shop->IsFocusFromSlot());
  EXPECT_TRUE(shop->GetBatterySlot(0)->IsHighLight());
}

TEST_F(WeaponShopTest, AShipNotOwnedHasNoCapacityAndStoresNothing) {
  GameData* save = GameData::GetInstance();
  save->BuyWeapon(11);
  save->SetVecSelectShipID({112});
  UIWeaponShop* shop = openArmory(0);
  ASSERT_EQ(shop->GetCurrentShip(), 112);
  EXPECT_EQ(shop->GetLoadCapacity(), 0);
  clearAudio();
  dragToSlot(shop, 11, shop->GetLauncherSlot(1));
  EXPECT_EQ(effectPlays(20), 1);
  EXPECT_EQ(save->GetUnitSaveData(112), nullptr);
  shop->SetGameData();
  EXPECT_EQ(save->GetUnitSaveData(112), nullptr);
}

TEST_F(WeaponShopTest, ANegativeFamilyLoadCountsAsNothing) {
  EXPECT_EQ(UIWeaponShop::WeaponLoad(15), 0);
  EXPECT_EQ(UIWeaponShop::WeaponLoad(11), 40);
  EXPECT_EQ(UIWeaponShop::WeaponLoad(999), 0);
  fitDestroyer({15, 13});
  UIWeaponShop* shop = openArmory(0);
  EXPECT_EQ(shop->GetUsedLoad(), 60) << "50 + 0 + 10";
}

TEST_F(WeaponShopTest, StatTexts) {
  struct Case {
    int weapon;
    std::array<std::string, 6> texts;
  };
  const Case cases[] = {
      {10, {"N/A", "N/A", "2", "480", "1.50s", "30"}},
      {11, {"120", "SINGLE", "1", "520", "7.00s", "40"}},
      {12, {"20", "MULTI", "3", "600", "15.00s", "20"}},
      {15, {"20", "MULTI", "3", "600", "1.00s", "N/A"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    const _WEAPON_DATA* weapon = StageData::GetInstance()->GetWeaponData(c.weapon);
    ASSERT_NE(weapon, nullptr);
    EXPECT_EQ(UIWeaponShop::StatTexts(*weapon), c.texts);
  }
  fitDestroyer();
  UIWeaponShop* shop = openArmory(0);
  ASSERT_EQ(shop->GetFocusedWeapon(), 10) << "the kind's first weapon";
  EXPECT_EQ(shop->GetStatLabel(4)->getString(), "1.50s");
}

TEST_F(WeaponShopTest, ListStampsAndLockStatus) {
  GameData* save = GameData::GetInstance();
  fitDestroyer({10, 13});
  save->BuyWeapon(15);
  struct Case {
    int kind;
    int weapon;
    int status;
    const char* stamp;
  };
  const Case cases[] = {
      {1, 10, 1, "wshop_stamp_E.png"},     // for sale, fitted by default
      {1, 11, 0, "wshop_stamp_lock.png"},  // needs 10 bought
      {1, 15, 2, ""},                      // owned, not fitted
      {2, 12, 2, ""},                      // free
      {3, 13, 0, "wshop_stamp_lock.png"},  // needs stage 1 in free mode; fitted all the same
      {4, 14, 1, "wshop_stamp_sale.png"},
  };
  UIWeaponShop* shop = openArmory(0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.weapon);
    tap(shop->GetKindButton(c.kind));
    ASSERT_EQ(shop->GetCurrentKind(), c.kind);
    EXPECT_EQ(UIWeaponShop::GetLockStatus(c.weapon), c.status);
    WeaponCell* shown = cell(shop, c.weapon);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetStampFrame(), c.stamp);
    EXPECT_TRUE(shown->GetRating()->isVisible());
  }
  EXPECT_EQ(shop->GetWeaponList(0), (std::vector<int>{1})) << "the battery gun is listed";
  EXPECT_EQ(shop->GetWeaponList(1), (std::vector<int>{10, 11, 15}));
  save->BuyWeapon(10);
  EXPECT_EQ(UIWeaponShop::GetLockStatus(11), 1) << "its requirement is bought";
}

TEST_F(WeaponShopTest, AnEmptyKindFocusesNothingAndBuyingNeedsExperience) {
  GameData* save = GameData::GetInstance();
  save->SetExp(150);
  UIWeaponShop* shop = openArmory(1);  // lists only weapon 10
  EXPECT_EQ(shop->GetWeaponList(1), (std::vector<int>{10}));
  tap(shop->GetKindButton(2));
  EXPECT_EQ(shop->GetTable()->getNumberOfCells(), 0u);
  EXPECT_EQ(shop->GetFocusedWeapon(), -1);
  EXPECT_FALSE(shop->GetBuyButton()->isVisible());

  tap(shop->GetKindButton(1));
  ASSERT_EQ(shop->GetFocusedWeapon(), 10);
  EXPECT_TRUE(shop->GetBuyButton()->isVisible());
  clearAudio();
  tap(shop->GetBuyButton());
  EXPECT_TRUE(save->IsBoughtWeapon(10));
  EXPECT_EQ(save->GetExp(), 50);
  EXPECT_EQ(effectPlays(26), 1);
  EXPECT_FALSE(shop->GetBuyButton()->isVisible());
  EXPECT_EQ(shop->GetMoneyLabel()->getString(), "50");

  // Not enough for the next: the notice above the armory.
  save->SetExp(0);
  tap(shop->GetKindButton(1));
  shop->BuyCallback(nullptr, 0);  // the weapon is owned now: buying it again still asks for money
  bool notice = false;
  for (kv::Node* child : director()->getRunningScene()->getChildren())
    if (auto* menu = dynamic_cast<UIConfirmMenu*>(child))
      notice = menu->getZOrder() == shop->getZOrder() + 1;
  EXPECT_TRUE(notice);
}

TEST_F(WeaponShopTest, ClosingSavesSlidesOutAndStopsObserving) {
  fitDestroyer();
  UIWeaponShop* shop = openArmory(0);
  kv::RefPtr<UIWeaponShop> keep(shop);
  // A screen below 768 points high raises the board.
  EXPECT_EQ(UIWeaponShop::BoardPlace(kv::Size(1280, 720)), kv::Vec2(640, 372));
  EXPECT_EQ(UIWeaponShop::BoardPlace(kv::Size(1024, 768)), kv::Vec2(512, 384));
  EXPECT_EQ(shop->GetBoard()->getPosition(), kv::Vec2(640, 372)) << "settled after the slide";
  EXPECT_TRUE(kv::NotificationCenter::getInstance()->hasObserver(shop, kNotificationUpdateWExp));
  clearAudio();
  tap(shop->GetDoneButton());
  EXPECT_EQ(effectPlays(19), 1);
  SaveImage image;
  ASSERT_TRUE(readSaveFile(image));
  step(40);
  EXPECT_EQ(shop->getParent(), nullptr);
  EXPECT_FALSE(kv::NotificationCenter::getInstance()->hasObserver(shop, kNotificationUpdateWExp));
  GameData::GetInstance()->AddExp(10, true);
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// Leaving the scene ends the observing even when the layer is kept (removed without cleanup, as
// a screen that is taken away to be shown again): a later experience change calls nothing.
TEST_F(WeaponShopTest, BothShopsStopObservingWhenTheyLeaveTheScene) {
  struct Case {
    const char* name;
    std::function<kv::Node*()> open;
  };
  const Case cases[] = {
      {"shipyard", [this] { return static_cast<kv::Node*>(openShipyard(0)); }},
      {"armory", [this] { return static_cast<kv::Node*>(openArmory(0)); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    kv::RefPtr<kv::Node> shop(c.open());
    ASSERT_TRUE(
        kv::NotificationCenter::getInstance()->hasObserver(shop.get(), kNotificationUpdateWExp));
    shop->removeFromParentAndCleanup(false);
    EXPECT_FALSE(
        kv::NotificationCenter::getInstance()->hasObserver(shop.get(), kNotificationUpdateWExp));
    GameData::GetInstance()->AddExp(10, true);
    // Shown again: its sheets and its experience display come back.
    director()->getRunningScene()->addChild(shop.get(), 10);
    EXPECT_TRUE(
        kv::NotificationCenter::getInstance()->hasObserver(shop.get(), kNotificationUpdateWExp));
    EXPECT_NE(kv::SpriteFrameCache::getInstance()->spriteFrameByName("icon_ship_lock.png"),
              nullptr);
    step();
    shop->removeFromParentAndCleanup(true);
  }
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// The help buttons open the menus' help screen on the shop's kind (the armory's is kind 0) at the
// board's place, above the shop; the tables and buttons share the shop's touch priority.
TEST_F(WeaponShopTest, HelpOpensTheShopsKindAndEveryHandlerSharesTheShopsPriority) {
  std::vector<int> kinds;
  g_openShopHelp = [&kinds](int kind) {
    kinds.push_back(kind);
    return kv::Node::create();
  };
  kv::Scene* scene = UIShipShop::scene(0);
  director()->runWithScene(scene);
  step(30);
  ASSERT_EQ(scene->getChildren().size(), 1u);
  auto* shipyard = dynamic_cast<UIShipShop*>(scene->getChildren().front());
  ASSERT_NE(shipyard, nullptr);
  shipyard->removeFromParentAndCleanup(true);

  UIShipShop* shop = openShipyard(0, 12);
  EXPECT_EQ(shop->getTouchPriority(), -12);
  EXPECT_EQ(shop->GetShipTable()->getTouchPriority(), -12);
  EXPECT_EQ(shop->GetBaseTable()->getTouchPriority(), -12);
  EXPECT_EQ(shop->GetDoneButton()->getTouchPriority(), -12);
  tap(shop->GetHelpButton());
  shop->removeFromParentAndCleanup(true);
  UIWeaponShop* armory = openArmory(0, 14);
  EXPECT_EQ(armory->GetTable()->getTouchPriority(), -14);
  const size_t before = armory->getChildren().size();
  tap(armory->GetHelpButton());
  EXPECT_EQ(armory->getChildren().size(), before + 1);
  EXPECT_EQ(armory->getChildren().back()->getZOrder(), 200);
  EXPECT_EQ(kinds, (std::vector<int>{1, 0}));
  g_openShopHelp = nullptr;
}

}  // namespace
}  // namespace kv::test

namespace kv::test {
namespace {

// What an edited save can hold: ships and weapons the catalogue lacks are skipped, a load level
// below 0 reads the load at 0 and one past 5 the load at 5.
TEST_F(WeaponShopTest, UnknownShipsAndWeaponsAreSkippedAndLevelsAreBounded) {
  struct Case {
    const char* name;
    int loadLevel;
    int capacity;
  };
  // The destroyer's own load is 0 and its load levels are 100 and 120; a level past its list reads
  // the ship's own value, as the battle does.
  const Case cases[] = {{"level -1", -1, 0}, {"level 2", 2, 120}, {"level 9 as 5", 9, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    UnitSaveData* unit = fitDestroyer({777, 10, -1});
    unit->loadLevel = c.loadLevel;
    GameData::GetInstance()->SetVecSelectShipID({555, 103, -1, 103});
    UIWeaponShop* shop = openArmory(0);
    ASSERT_EQ(shop->GetShipButtons().size(), 1u) << "one button for the one known ship";
    EXPECT_EQ(shop->GetShipButtons()[0]->getTag(), 103);
    EXPECT_EQ(shop->GetLoadCapacity(), c.capacity);
    EXPECT_EQ(shop->GetLauncherSlot(0)->GetWeaponID(), 10) << "the unknown weapon takes no slot";
    EXPECT_EQ(shop->GetUsedLoad(), 80) << "five guns and the missile";
    shop->removeFromParentAndCleanup(true);
  }
}

}  // namespace
}  // namespace kv::test
