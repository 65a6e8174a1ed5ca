// The build bar, driven by touches: its buttons, choosing a ship and placing it on the water, the
// battle's cool-down it shows, what enables a button, the tutorial's ships, each refusal of the
// purchase as the bar sees it, and its observers after the battle.

#include <gtest/gtest.h>

#include "Base/Ref.h"
#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/MenuButtonParts.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "Common/Notifications.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "InputTestSupport.h"
#include "Script/ScriptManager.h"
#include "Shop/UIShipPortrait.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Scale9Sprite.h"
#include "Sprites/Sprite.h"
#include "Text/LabelTTF.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/Menu.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

using Access = ::MapLayerHelperTestAccess;

// Plays battles through touches and checks what the build bar shows and does. A press on a button
// starts placing a ship, and a tap on the map then buys it or is refused. The layer keeps the
// coins check, the cool-downs and the placing state, and the buttons reflect them. Most tests
// enter through enterCentred, which the helpers rely on for the current layer. Frames matter: a
// tap runs a frame of its own, so the cool-down checks count taps as well as steps.
constexpr int kClickSound = 19;
constexpr int kFrigate = 102;  // cost 100, freeze 120 frames
constexpr int kTanker = 101;   // cost 150, freeze 300 frames

class BuildBarTest : public InputTest {
 protected:
  // Enters a battle and scrolls the map so that the tiles the tests tap lie on the screen. The
  // default 5000 coins leave money out of the question unless a test passes its own sum.
  MapLayerHelper* enterCentred(const TestMap& map = TestMap(), int coins = 5000) {
    MapLayerHelper* layer = enterInput(map, coins);
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }
  UIBuyUnitMenu* bar() const { return m_layer->GetBuyUnitMenu(); }
  BuyUnitButton* button(int shipId) const { return bar()->GetButton(shipId); }
  // The centre is worked out anew at each press, because a chosen button stands 20 higher than one
  // at rest. The ship must have a button.
  void press(int shipId) { tap(centreOf(button(shipId))); }
  std::vector<int> buttonIds() const {
    std::vector<int> ids;
    for (BuyUnitButton* b : bar()->GetButtons()) ids.push_back(b->GetShipID());
    return ids;
  }
  // Counts the refusal markers now on the map. Tests compare the count before and after a tap,
  // since earlier markers may still be there.
  size_t refusals() const {
    size_t n = 0;
    for (kv::Node* child : m_layer->GetMapNode()->getChildren())
      n += dynamic_cast<TouchDisableEffect*>(child) != nullptr;
    return n;
  }
  bool anySelected() const {
    for (BuyUnitButton* b : bar()->GetButtons())
      if (b->IsSelect()) return true;
    return false;
  }
};

TEST_F(BuildBarTest, TheBarHasAButtonPerSelectedShipThatMayBeBoughtInSavedOrder) {
  GameData* save = GameData::GetInstance();
  save->AddUnitSaveData(103);
  // A duplicate, an id the catalogue lacks, one the save lacks (200), -1 and the base: one button
  // each for 103, 102 and 101.
  save->SetVecSelectShipID({100, 103, -1, 102, 999, 200, 103, 101});
  // Levels below 0 count as 0.
  save->GetUnitSaveData(kFrigate)->buildMoneyLevel = -4;
  // With the level counted as 0, the full freeze of 120 frames is expected below, 2 seconds at 60
  // frames a second.
  save->GetUnitSaveData(kFrigate)->freezeLevel = -2;
  enterCentred();
  EXPECT_EQ(buttonIds(), (std::vector<int>{103, kFrigate, kTanker}));
  const std::vector<BuyUnitButton*>& buttons = bar()->GetButtons();
  const kv::Size size = buttons[0]->getContentSize();
  // Buttons stand 5 from the left and bottom edges with 5 between them. For a width of 100 the
  // centres would be at x 55, 160 and 265.
  for (size_t k = 0; k < buttons.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(buttons[k]->getTag(), buttons[k]->GetShipID());
    EXPECT_EQ(buttons[k]->getPosition(),
              kv::Vec2(size.width / 2 + 5 + float(k) * (size.width + 5), size.height / 2 + 5));
  }
  BuyUnitButton* frigate = button(kFrigate);
  EXPECT_EQ(frigate->GetCostLabel()->getString(), "$ 100");
  EXPECT_EQ(frigate->GetNameLabel()->getString(), "Frigate");
  EXPECT_FLOAT_EQ(frigate->GetCoolDownTotal(), 2.0f);
  ASSERT_NE(frigate->GetPortrait(), nullptr);
  EXPECT_EQ(frigate->GetPortrait()->GetTypeID(), 3);
  EXPECT_EQ(frigate->GetPortrait()->getContentSize(), kv::Size(size.width, size.height * 0.6f));
  // The space left beside the buttons: it begins at the last button's right edge and runs to the
  // right edge of the 1280-wide screen. Its height is a button plus the 5 below and 5 above it.
  const kv::Rect strip = bar()->GetSpaceRect();
  EXPECT_EQ(strip.origin.x, buttons.back()->getPosition().x + size.width / 2);
  EXPECT_EQ(strip.origin.y, 0);
  EXPECT_EQ(strip.size.height, size.height + 10);
  EXPECT_EQ(strip.getMaxX(), 1280);
}

TEST_F(BuildBarTest, ThePlayViewShowsAndHidesTheBarWithTheUIRoot) {
  MapLayerHelper* layer = enterCentred();
  layer->ShowPlayView(false);
  EXPECT_FALSE(layer->GetUIRoot()->isVisible());
  EXPECT_FALSE(bar()->isVisible());
  tap(centreOf(button(kFrigate)));
  EXPECT_FALSE(layer->IsPlacing()) << "a hidden bar takes no press";
  layer->ShowPlayView(true);
  EXPECT_TRUE(layer->GetUIRoot()->isVisible());
  EXPECT_TRUE(bar()->IsShown());
}

TEST_F(BuildBarTest, PressingAButtonRaisesItPlaysTheClickAndStartsPlacing) {
  MapLayerHelper* layer = enterCentred();
  BuyUnitButton* frigate = button(kFrigate);
  // Taken before the press, as the place the button must return to when another one takes over.
  const kv::Vec2 rest = frigate->getPosition();
  press(kFrigate);
  EXPECT_TRUE(layer->IsPlacing());
  EXPECT_EQ(layer->GetPlacingShipID(), kFrigate);
  EXPECT_TRUE(frigate->IsSelect());
  EXPECT_TRUE(frigate->GetSelectFrame()->isVisible());
  EXPECT_EQ(frigate->getPosition(), rest + kv::Vec2(0, 20));
  EXPECT_EQ(soundPlays(kClickSound), 1);

  // Another button takes over; the same one again lets go.
  press(kTanker);
  EXPECT_EQ(layer->GetPlacingShipID(), kTanker);
  EXPECT_FALSE(frigate->IsSelect());
  EXPECT_EQ(frigate->getPosition(), rest);
  press(kTanker);
  EXPECT_FALSE(layer->IsPlacing());
  EXPECT_FALSE(anySelected());
  // Three clicks for three presses: letting go of a ship sounds the same as choosing it.
  EXPECT_EQ(soundPlays(kClickSound), 3);
}

TEST_F(BuildBarTest, AWaterTapBuysThePlacedShipAndItsButtonCoolsDownForTheFreeze) {
  MapLayerHelper* layer = enterCentred(TestMap(), 250);
  press(kFrigate);
  // The count before the purchase, which includes the base.
  const size_t ships = layer->GetMyForce().size();
  tapMap(tileCentre(36, 22));
  EXPECT_FALSE(layer->IsPlacing());
  EXPECT_FALSE(anySelected());
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 150);
  ASSERT_EQ(layer->GetMyForce().size(), ships + 1);
  // The bought ship is expected at the front of the list. Its path is in tiles, not map points,
  // and ends on the tapped tile.
  const Vehicle* ship = layer->GetMyForce().front();
  ASSERT_FALSE(ship->GetPath().empty());
  EXPECT_EQ(ship->GetPath().back(), kv::Vec2(36, 22));
  // The base and the new frigate, out of a limit of five.
  EXPECT_EQ(Access::ShipNumLabel(*layer)->getString(), "2/5");
  // 150 coins left: the tanker's 150 still buys, the frigate cools down.
  EXPECT_TRUE(button(kTanker)->IsEnable());
  // Being enabled depends on coins and the ship limit, not on the cool-down: 150 coins cover the
  // frigate's 100, so it stays enabled while it refuses presses.
  EXPECT_TRUE(button(kFrigate)->IsEnable());
  kv::ProgressTimer* cooling = button(kFrigate)->GetCoolDownBar();
  EXPECT_FLOAT_EQ(cooling->getPercentage(), 100) << "drawn full in the purchase's frame";

  // The freeze is 120 frames, the purchase's own frame the first: after 119 more frames a press
  // still does nothing, after the 120th it chooses the ship again.
  float last = 100;
  // These are 118 steps. With the purchase's frame before them and the press's frame after them
  // they make the 120 of the freeze. The bar must fall in each one, by about 0.83 of a percent.
  for (int frame = 2; frame <= 119; ++frame) {
    step();
    ASSERT_LT(cooling->getPercentage(), last) << frame;
    last = cooling->getPercentage();
  }
  // Forgets the click of the first press, so the counts below start from zero.
  clearSounds();
  press(kFrigate);  // the 120th frame
  EXPECT_FALSE(layer->IsPlacing()) << "still cooling";
  EXPECT_EQ(soundPlays(kClickSound), 0);
  press(kFrigate);
  EXPECT_TRUE(layer->IsPlacing());
  EXPECT_EQ(cooling->getPercentage(), 0);
  EXPECT_EQ(soundPlays(kClickSound), 1);
}

TEST_F(BuildBarTest, AShipWithoutAFreezeHasNoCoolDown) {
  m_editCatalogue = [](nlohmann::ordered_json& catalogue) {
    catalogue["ships"].push_back(nlohmann::ordered_json::parse(
        R"({"id": 105, "type": 3, "hp": 300, "speed": 60, "build_money": 100, "freeze": 0,
            "load": 4})"));
  };
  // The selection alone gives no button: the ship must also be in the catalogue and in the save.
  GameData::GetInstance()->SetVecSelectShipID({105});
  // Runs after the layer is set up and before it enters, so the save has an entry for the ship by
  // the time the bar is looked at.
  m_beforeEnter = [](MapLayerHelper&) { GameData::GetInstance()->AddUnitSaveData(105); };
  MapLayerHelper* layer = enterCentred();
  ASSERT_NE(button(105), nullptr);
  EXPECT_EQ(button(105)->GetCoolDownTotal(), 0);
  press(105);
  tapMap(tileCentre(36, 22));
  ASSERT_FALSE(layer->IsPlacing());
  // With a total of 0 there is no share left to work out, so the bar must read empty outright.
  EXPECT_EQ(button(105)->GetCoolDownBar()->getPercentage(), 0);
  press(105);
  EXPECT_TRUE(layer->IsPlacing()) << "at once";
}

TEST_F(BuildBarTest, OnTheTutorialMapABoughtShipsButtonTakesPressesAgainAfterItsFreeze) {
  MapLayerHelper* layer = enterBattle(-1);  // no director frame runs there; the cool-downs do
  ASSERT_NE(layer, nullptr);
  // Entered through enterBattle and not enterCentred, so the layer is put here by hand for bar()
  // and the touch helpers.
  m_layer = layer;
  step(30);
  ASSERT_NE(button(kFrigate), nullptr);
  // The row comes from the map's own height, since this stage is not built from a TestMap.
  layer->CenterMapOn(tileCentre(40, float(layer->GetMapTileCount().height / 2)));
  press(kFrigate);
  tapMap(tileCentre(40, float(layer->GetMapTileCount().height / 2)));
  ASSERT_FALSE(layer->IsPlacing());
  ASSERT_GT(layer->GetShipCoolDown(kFrigate), 0);
  step(119);  // with the purchase's frame, the 120 of the freeze
  press(kFrigate);
  EXPECT_TRUE(layer->IsPlacing());
}

TEST_F(BuildBarTest, CoinsReachingTheCostEnableAButtonAndTheShipLimitDisablesAll) {
  // Exactly the frigate's cost, so the boundary is tested: 100 coins enable it, and 99 after the
  // next change do not.
  MapLayerHelper* layer = enterCentred(TestMap(), 100);
  EXPECT_TRUE(button(kFrigate)->IsEnable());
  EXPECT_FALSE(button(kTanker)->IsEnable());
  EXPECT_TRUE(button(kTanker)->GetDisabledOverlay()->isVisible());
  EXPECT_EQ(button(kTanker)->getColor(), kv::Color3B(128, 128, 128));
  GameData::GetInstance()->AddCoin(-1, true);
  EXPECT_FALSE(button(kFrigate)->IsEnable());
  // From 99 to 150, exactly the tanker's cost. No frame runs between the change and the checks, so
  // the buttons must follow the coins at once.
  GameData::GetInstance()->AddCoin(51, true);
  EXPECT_TRUE(button(kFrigate)->IsEnable());
  EXPECT_TRUE(button(kTanker)->IsEnable());
  EXPECT_FALSE(button(kTanker)->GetDisabledOverlay()->isVisible());

  // A disabled button does nothing and plays nothing.
  GameData::GetInstance()->AddCoin(-100, true);
  clearSounds();
  press(kTanker);
  EXPECT_FALSE(layer->IsPlacing());
  EXPECT_EQ(soundPlays(kClickSound), 0);

  // Five ships (the base counts): every button off, whatever the coins.
  GameData::GetInstance()->AddCoin(10000, true);
  // Four ships and the base make five, the limit.
  for (int row : {10, 12, 14, 16}) addMine({30, float(row)});
  // The bar looks at its buttons again on this notice. It is posted once the four ships are in, so
  // the check sees the full count.
  kv::NotificationCenter::getInstance()->postNotification(kNotificationUpdateBuyUnit, nullptr);
  ASSERT_TRUE(layer->IsReachMaxShips());
  EXPECT_FALSE(button(kFrigate)->IsEnable());
  EXPECT_FALSE(button(kTanker)->IsEnable());
}

TEST_F(BuildBarTest, TheTutorialOffersItsConfiguredShipsAtLevelZeroOwnedOrNot) {
  GameData* save = GameData::GetInstance();
  // Emptied before entering, so the buttons found below cannot come from ships the player owns.
  save->GetVecUnitSaveDData().clear();  // the player owns no ship but the base...
  save->AddUnitSaveData(100);
  save->SetVecSelectShipID({100});
  m_beforeEnter = [](MapLayerHelper& layer) { Access::SetTutorialShips(layer, true); };
  MapLayerHelper* layer = enterCentred(TestMap(), 1000);
  EXPECT_EQ(buttonIds(), (std::vector<int>{kTanker, kFrigate}));  // ...the configuration's
  EXPECT_EQ(button(kFrigate)->GetCost(), 100);
  press(kFrigate);
  tapMap(tileCentre(36, 22));
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 900);
  EXPECT_EQ(layer->GetMyForce().front()->GetPath().back(), kv::Vec2(36, 22));

  // Owned at a level with a cheaper build (90), a tutorial ship is still the fresh one.
  save->AddUnitSaveData(kFrigate)->buildMoneyLevel = 1;
  // The set-up hook is still in place, so this second battle offers tutorial ships too. Paying 100
  // leaves 900 coins, where the player's own level would leave 910.
  layer = enterCentred(TestMap(), 1000);
  EXPECT_EQ(button(kFrigate)->GetCost(), 100);
  press(kFrigate);
  tapMap(tileCentre(36, 22));
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 900);
}

TEST_F(BuildBarTest, APlayingScriptsOwnTutorialShipsReplaceTheConfiguredOnes) {
  // A script manager whose story lists the destroyer, a base and a ship the catalogue lacks.
  class StoryScript : public ScriptManager {
   public:
    using ScriptManager::init;
    // Takes the story's ships before running the base class's init. The using declaration above
    // keeps that init visible, which this overload would otherwise hide.
    bool init(std::vector<int> ships) {
      m_tutorialShips = std::move(ships);
      return init();
    }
  };
  // The object is created autoreleased, so the RefPtr keeps it alive until the layer takes it.
  kv::RefPtr<ScriptManager> script(
      kv::createAutoreleased<StoryScript>(std::vector<int>{103, 100, 999}));
  // The hook holds the local pointer by reference, so it may only run while this test's body does.
  m_beforeEnter = [&script](MapLayerHelper& layer) {
    Access::SetTutorialShips(layer, true);
    Access::SetScriptManager(layer, script.get());
  };
  enterCentred(TestMap(), 1000);
  // The base and the ship the catalogue lacks get no button, and neither do the configured 101 and
  // 102.
  EXPECT_EQ(buttonIds(), std::vector<int>{103});
  EXPECT_EQ(button(103)->GetCost(), 250) << "at level 0";
}

TEST_F(BuildBarTest, EachRefusalOfThePurchaseAsTheBarSeesIt) {
  // What happens between choosing the ship and tapping the water.
  enum class Before { kNothing, kSpendCoins, kBuyMeanwhile };
  struct Case {
    const char* name;
    kv::Vec2 tile;  // where the player taps
    // Makes the tapped tile the launch tile, so the ship would start where it is sent.
    bool launchTileThere;
    // Turns column 59 to land in each row. The tapped tile itself stays water and is still
    // refused.
    bool lastColumnLand;
    Before before;
    // Whether the tap leaves a refusal marker on the map.
    bool marker;
    // Whether the ship is still chosen after the tap, so the player can try another place.
    bool keepsPlacing;
  };
  // The cases fall into two groups. A bad place shows a marker and keeps the ship chosen; a
  // purchase that fails for coins or cool-down shows none and ends the placing.
  const Case cases[] = {
      {"outside the touchable area", {5, 20}, false, false, Before::kNothing, true, true},
      {"land", {36, 22}, false, false, Before::kNothing, true, true},
      {"no route (the launch tile itself)", {40, 22}, true, false, Before::kNothing, true, true},
      {"a last column of land", {38, 22}, false, true, Before::kNothing, true, true},
      {"coins spent meanwhile", {38, 22}, false, false, Before::kSpendCoins, false, false},
      {"cooling meanwhile", {38, 22}, false, false, Before::kBuyMeanwhile, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestMap map;
    // Land in each case, but only the land case taps it.
    map.land = {kv::Vec2(36, 22)};
    if (c.launchTileThere) map.launch = {c.tile};
    for (int row = 0; c.lastColumnLand && row < map.rows; ++row)
      map.land.push_back(kv::Vec2(59, float(row)));
    MapLayerHelper* layer = enterCentred(map);
    press(kFrigate);
    ASSERT_TRUE(layer->IsPlacing());
    // Leaves 50 of the 5000 coins, too few for the frigate's 100.
    if (c.before == Before::kSpendCoins) GameData::GetInstance()->AddCoin(-4950, true);
    // Buys a frigate directly on the layer while the bar still has one chosen. 4900 coins remain,
    // so the cool-down alone can refuse the tap.
    if (c.before == Before::kBuyMeanwhile) {
      ASSERT_EQ(layer->BuyShip(kFrigate, tileCentre(30, 15)), PurchaseOutcome::kBought);
    }
    const kv::Vec2 at = tileCentre(c.tile.x, c.tile.y);
    // The tapped tile is not near the first view in each case, so the map is moved to bring it on
    // the screen.
    layer->CenterMapOn(at);
    // Counted after the purchase made meanwhile, so its ship and its cost do not look like effects
    // of the tap.
    const size_t before = refusals();
    const size_t ships = layer->GetMyForce().size();
    const int coins = GameData::GetInstance()->GetCoin();
    tapMap(at);
    EXPECT_EQ(refusals(), before + (c.marker ? 1 : 0));
    EXPECT_EQ(layer->IsPlacing(), c.keepsPlacing);
    EXPECT_EQ(anySelected(), c.keepsPlacing) << "the buttons reset when placing ends";
    EXPECT_EQ(layer->GetMyForce().size(), ships);
    EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins);
  }
}

TEST_F(BuildBarTest, ACoolDownRunsOnWhileTheBarIsHiddenAndStandsStillWhileTheMapIsPaused) {
  MapLayerHelper* layer = enterCentred();
  press(kFrigate);
  tapMap(tileCentre(36, 22));
  ASSERT_FLOAT_EQ(layer->GetShipCoolDown(kFrigate), 2.0f - 1.0f / 60);
  Battleship* ship = addMine({30, 20});
  // Selecting a ship of one's own puts the unit menu in the bar's place.
  tapMap(ship->getPosition());
  ASSERT_FALSE(bar()->IsShown());
  step(29);
  // The purchase's frame, the tap on the ship and 29 steps make 31 frames, which leaves about
  // 1.483 of the 2 seconds.
  const float left = 2.0f - 31.0f / 60;
  EXPECT_NEAR(layer->GetShipCoolDown(kFrigate), left, 1e-4) << "hidden, it ran on";
  layer->MapPause();
  step(30);
  EXPECT_NEAR(layer->GetShipCoolDown(kFrigate), left, 1e-4) << "paused, it stood still";
  layer->MapResume();
  // Cancelling the unit menu brings the bar back. Its drawing must then agree with the layer's
  // cool-down, which ran on without it; the tolerance of 1 percent is a little over one frame's
  // share.
  tap(centreOf(UIUnitMenu::GetMenu(layer)->GetCancelButton()));
  EXPECT_TRUE(bar()->IsShown());
  step(30);
  EXPECT_NEAR(button(kFrigate)->GetCoolDownBar()->getPercentage(),
              layer->GetShipCoolDown(kFrigate) / 2.0f * 100, 1.0f);
}

TEST_F(BuildBarTest, ATouchThatBeginsOnTheBarAndEndsOnTheMapIsTheBarsAlone) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  const kv::Vec2 on = centreOf(button(kFrigate));
  touch(kv::TouchPhase::Began, 1, on);
  step();
  // Ends over a ship, which the map would select if it took the touch.
  touch(kv::TouchPhase::Moved, 1, screenOf(ship->getPosition()));
  touch(kv::TouchPhase::Ended, 1, screenOf(ship->getPosition()));
  step();
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_FALSE(layer->IsPlacing()) << "lifted off the button: no press";
  // The map has not kept the touch as one of its own either, so no finger is left counted as down.
  EXPECT_EQ(layer->GetActiveTouchCount(), 0u);
}

TEST_F(BuildBarTest, ANameWiderThanTheButtonIsSqueezedTo098OfItsWidth) {
  enterCentred();
  for (BuyUnitButton* b : bar()->GetButtons()) {
    const float width = b->getContentSize().width;
    kv::LabelTTF* name = b->GetNameLabel();
    name->setString("A very long ship name indeed, far wider than any button");
    // Only the horizontal scale is looked at. The result must lie between 0.97 and 0.98 of the
    // width, so squeezing too far fails as well.
    FitLabelWidth(name, width * 0.98f);
    EXPECT_LE(name->getContentSize().width * name->getScaleX(), width * 0.98f);
    EXPECT_GT(name->getContentSize().width * name->getScaleX(), width * 0.97f);
    // A short name must return to full scale, so the squeeze of the long one may not stick to the
    // label.
    name->setString("Frigate");
    FitLabelWidth(name, width * 0.98f);
    EXPECT_EQ(name->getScaleX(), 1.0f);
  }
}

TEST_F(BuildBarTest, AfterTheBattleLeavesNoNoticeReachesTheBar) {
  MapLayerHelper* layer = enterCentred();
  // Keeps the bar alive after the layer is gone, so a registration left behind would still have an
  // object to call.
  kv::RefPtr<UIBuyUnitMenu> kept(bar());
  auto* center = kv::NotificationCenter::getInstance();
  // Without this, the check after the removal would also pass for a bar that had never registered.
  ASSERT_TRUE(center->hasObserver(kept.get(), kNotificationUpdateBuyUnit));
  // Taken out without the clean-up that would end registrations of its own accord.
  layer->removeFromParentAndCleanup(false);
  EXPECT_FALSE(center->hasObserver(kept.get(), kNotificationUpdateBuyUnit));
  layer->cleanup();
  MapLayerHelper::PurgeInstance();
  // The fixture's helpers must not reach for a layer that has been given up.
  m_layer = nullptr;
  step();
  // Nothing is expected of these calls but that they do no harm: a notice that still reached the
  // bar would make it look at a battle that has ended.
  center->postNotification(kNotificationUpdateBuyUnit, nullptr);
  center->postNotification(kNotificationUpdateCoin, nullptr);
  center->postNotification(kNotificationUnitDead, nullptr);
  GameData::GetInstance()->AddCoin(10, true);
}

}  // namespace
}  // namespace kv::test
