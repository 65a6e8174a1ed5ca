// What a tap on the map does: the rotated hit test, the rules in their order (each earlier rule
// winning over a later one), selecting ships and ordering them.

#include <gtest/gtest.h>

#include <cmath>

#include "Battle/AirPackage.h"
#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "Data/GameData.h"
#include "InputTestSupport.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/Menu.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

// The tests count plays of this sound: one for each selection or inspection, and none for a second
// tap on a ship that is already selected.
constexpr int kSelectSound = 18;
// The three colours are read from the marker's bar frame: green for a selected own ship, yellow
// for a friendly ship the player does not control, red for an enemy.
const kv::Color3B kGreen(0, 255, 42);
const kv::Color3B kYellow(255, 255, 0);
const kv::Color3B kRed(255, 0, 0);

// A tap can change several things that are held apart: the layer's selected unit, the ship's own
// selected flag, the marker, the unit menu and the build bar. The tests check them separately,
// because an inspected ship gets the marker without becoming the selected unit.
class TapRulesTest : public InputTest {
 protected:
  // Puts the view near tile (30, 20), where most tests place their ship: tiles are 32 points wide,
  // so that tile's centre is at x = 30 * 32 + 16 = 976, 16 points from the view's centre.
  MapLayerHelper* enterCentred() {
    MapLayerHelper* layer = enterInput();
    layer->CenterMapOn(kv::Vec2(960, 640));
    return layer;
  }
  ShipSelectEffect* marker() const { return m_layer->GetSelectEffect(); }
  // Both halves are needed: a marker that still holds the unit but has its ring hidden does not
  // count as showing it.
  bool markerShows(const Vehicle* unit) const {
    return marker()->GetUnit() == unit && marker()->GetRing()->isVisible();
  }
  // Counts the refusal effects that are direct children of the map node at this moment, so a
  // caller compares the count before and after its tap. Each successful cast adds 1, each null
  // adds 0.
  size_t refusals() const {
    size_t n = 0;
    for (kv::Node* child : m_layer->GetMapNode()->getChildren())
      n += dynamic_cast<TouchDisableEffect*>(child) != nullptr;
    return n;
  }
  // Reads the visible flag only, so it is already true while the bar is still sliding in from
  // below the screen.
  bool barShown() const { return m_layer->GetBuyUnitMenu()->GetMenuNode()->isVisible(); }
};

TEST_F(TapRulesTest, TheTouchRectangleTurnsWithTheUnit) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addEnemy({30, 20});
  const kv::Rect rect = ship->TouchRect();
  // With an empty rectangle the "in" probes would lie outside it, and the table would prove
  // nothing.
  ASSERT_GT(rect.size.width, 0);
  const float halfW = rect.size.width / 2;
  const float halfH = rect.size.height / 2;
  const kv::Vec2 centre(rect.getMidX(), rect.getMidY());
  struct Probe {
    const char* name;
    kv::Vec2 local;  // in the picture's own frame, from its centre
    bool inside;
  };
  // Each edge is probed one point to either side, so an error of more than a point in the half
  // width or half height shows up. The corner probes stand two points off on both axes.
  const Probe probes[] = {
      {"right edge in", {halfW - 1, 0}, true},     {"right edge out", {halfW + 1, 0}, false},
      {"left edge in", {-halfW + 1, 0}, true},     {"left edge out", {-halfW - 1, 0}, false},
      {"top edge in", {0, halfH - 1}, true},       {"top edge out", {0, halfH + 1}, false},
      {"bottom edge in", {0, -halfH + 1}, true},   {"bottom edge out", {0, -halfH - 1}, false},
      {"corner in", {halfW - 2, halfH - 2}, true}, {"corner out", {halfW + 2, halfH + 2}, false},
  };
  // The negative angle covers a counter-clockwise turn, where a wrong sign in the hit test would
  // show.
  for (float rotation : {0.0f, 45.0f, 90.0f, -30.0f}) {
    ship->SetRotation(rotation);
    ASSERT_EQ(ship->GetRotation(), rotation);
    // The picture turns clockwise by its rotation.
    const float a = rotation * float(M_PI) / 180;
    for (const Probe& probe : probes) {
      SCOPED_TRACE(testing::Message() << rotation << " degrees, " << probe.name);
      // Turns the probe clockwise with y pointing up. At 90 degrees the right edge point (halfW -
      // 1, 0) becomes (0, -(halfW - 1)), straight below the centre.
      const kv::Vec2 p =
          centre + kv::Vec2(probe.local.x * std::cos(a) + probe.local.y * std::sin(a),
                            -probe.local.x * std::sin(a) + probe.local.y * std::cos(a));
      EXPECT_EQ(MapLayerHelper::IsPointInTouchRect(*ship, p), probe.inside);
    }
  }
  // The ship is still turned by -30 degrees here, but its centre does not move with rotation. The
  // enemy lookup finds it and the own-ship lookup does not.
  EXPECT_EQ(layer->CheckTouchEnemyShip(centre), ship);
  EXPECT_EQ(layer->CheckTouchShip(centre), nullptr);
}

TEST_F(TapRulesTest, OfOverlappingUnitsTheNewestIsHit) {
  MapLayerHelper* layer = enterCentred();
  Battleship* older = addMine({30, 20});
  // Same tile, so both ships cover the tapped point and only the order of creation can decide.
  Battleship* newer = addMine({30, 20});
  tapMap(older->getPosition());
  EXPECT_EQ(layer->GetSelectUnit(), newer);
  EXPECT_FALSE(older->IsSelected());
}

TEST_F(TapRulesTest, ALandedCrateTakesTheTapBeforeTheShipUnderIt) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  const kv::Vec2 at = ship->getPosition();
  AirPackage* falling = AirPackage::create(100, 0, 1.0f);
  layer->AddPackage(falling);
  falling->FallTo(at + kv::Vec2(0, 300), at);
  tapMap(at);
  EXPECT_EQ(layer->GetSelectUnit(), ship) << "a falling crate is not hit";
  EXPECT_EQ(layer->GetAirPackages().size(), 1u);
  tapMap(at);  // the ship is selected: a second tap on it does nothing
  step(90);
  ASSERT_TRUE(falling->HasLanded());
  // Unselect (the cancel button), then tap the crate over the ship.
  tap(centreOf(UIUnitMenu::GetMenu(layer)->GetCancelButton()));
  ASSERT_EQ(layer->GetSelectUnit(), nullptr);
  // Read just before the tap, so the difference is the crate's 100 coins alone.
  const int coins = GameData::GetInstance()->GetCoin();
  tapMap(at);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + 100);
  EXPECT_TRUE(layer->GetAirPackages().empty());
  EXPECT_EQ(layer->GetSelectUnit(), nullptr) << "the crate took the tap";
  // With the crate gone, the same point now reaches the ship beneath it.
  tapMap(at);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + 100) << "paid once";
  EXPECT_EQ(layer->GetSelectUnit(), ship);
}

TEST_F(TapRulesTest, PlacingABoughtShipTakesTheTapBeforeAShip) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  BuyUnitButton* button = layer->GetBuyUnitMenu()->GetButton(102);
  ASSERT_NE(button, nullptr);
  tap(centreOf(button));
  ASSERT_TRUE(layer->IsPlacing());
  // Counted after the button press, so the extra ship can only come from the tap on the map.
  const size_t ships = layer->GetMyForce().size();
  tapMap(ship->getPosition());
  EXPECT_FALSE(layer->IsPlacing());
  EXPECT_EQ(layer->GetMyForce().size(), ships + 1) << "bought, sent to the ship's tile";
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_FALSE(ship->IsSelected());
}

TEST_F(TapRulesTest, AWeaponWaitingForItsTargetTakesTheTapBeforeAShip) {
  for (int status : {1, 2}) {
    SCOPED_TRACE(status);
    MapLayerHelper* layer = enterCentred();
    Battleship* first = addMine({30, 20});
    Battleship* second = addMine({34, 20});
    tapMap(first->getPosition());
    ASSERT_EQ(layer->GetSelectUnit(), first);
    // Sets the waiting state without pressing a weapon button. Were the ship rule tried first, the
    // next tap would select the second ship.
    layer->SetUnitMenuStatus(status);
    tapMap(second->getPosition());
    EXPECT_EQ(layer->GetSelectUnit(), first);
    EXPECT_FALSE(second->IsSelected());
    // The aim's own handling: no launcher was chosen (the status was set directly), so the menu
    // lets go and nothing fires.
    EXPECT_EQ(layer->GetUnitMenuStatus(), 0);
    ASSERT_NE(UIUnitMenu::GetMenu(layer), nullptr);
    EXPECT_EQ(UIUnitMenu::GetMenu(layer)->GetUnit(), first);
  }
}

TEST_F(TapRulesTest, AnOwnShipWinsOverAnEnemyUnderItAndAnEnemyAloneIsInspected) {
  MapLayerHelper* layer = enterCentred();
  Battleship* mine = addMine({30, 20});
  // Added after the own ship on the same tile, so it is the newer of the two: the side decides
  // before age does.
  Battleship* under = addEnemy({30, 20});
  tapMap(mine->getPosition());
  EXPECT_EQ(layer->GetSelectUnit(), mine);
  EXPECT_TRUE(markerShows(mine));
  (void)under;

  Battleship* enemy = addEnemy({40, 22});
  // Drops the play from selecting the own ship, so the count below belongs to the inspection.
  clearSounds();
  tapMap(enemy->getPosition());
  EXPECT_EQ(layer->GetSelectUnit(), nullptr) << "the enemy ends the selection";
  EXPECT_FALSE(mine->IsSelected());
  EXPECT_TRUE(markerShows(enemy));
  EXPECT_EQ(marker()->GetBarFrame()->getColor(), kRed);
  EXPECT_EQ(soundPlays(kSelectSound), 1);
  EXPECT_EQ(UIUnitMenu::GetMenu(layer), nullptr);
  EXPECT_TRUE(barShown());
  EXPECT_TRUE(mine->GetPath().empty()) << "no order";
}

TEST_F(TapRulesTest, AnUncontrolledFriendlyShipIsInspectedInYellow) {
  MapLayerHelper* layer = enterCentred();
  Battleship* npc = addNpc({30, 20});
  tapMap(npc->getPosition());
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_FALSE(npc->IsSelected());
  EXPECT_TRUE(markerShows(npc));
  EXPECT_EQ(marker()->GetBarFrame()->getColor(), kYellow);
  EXPECT_EQ(soundPlays(kSelectSound), 1);
}

TEST_F(TapRulesTest, SelectingAShipOpensItsMenuInPlaceOfTheBuildBar) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  tapMap(ship->getPosition());
  EXPECT_EQ(layer->GetSelectUnit(), ship);
  EXPECT_TRUE(ship->IsSelected());
  UIUnitMenu* menu = UIUnitMenu::GetMenu(layer);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->getTag(), 100);
  EXPECT_EQ(menu->getParent(), layer);
  EXPECT_EQ(menu->GetUnit(), ship);
  EXPECT_FALSE(barShown());
  EXPECT_TRUE(markerShows(ship));
  EXPECT_EQ(marker()->GetBarFrame()->getColor(), kGreen);
  EXPECT_EQ(marker()->GetRing()->getColor(), kv::Color3B(255, 255, 255));
  EXPECT_EQ(soundPlays(kSelectSound), 1);

  // Again: nothing more.
  tapMap(ship->getPosition());
  EXPECT_EQ(layer->GetSelectUnit(), ship);
  EXPECT_EQ(UIUnitMenu::GetMenu(layer), menu);
  EXPECT_TRUE(ship->GetPath().empty());
  EXPECT_EQ(soundPlays(kSelectSound), 1);
}

TEST_F(TapRulesTest, AWaterTapSendsTheSelectedShipThereAndTheBuildBarSlidesBack) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  tapMap(ship->getPosition());
  tapMap(tileCentre(36, 23));
  ASSERT_FALSE(ship->GetPath().empty());
  EXPECT_EQ(ship->GetPath().back(), kv::Vec2(36, 23));
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_FALSE(ship->IsSelected());
  EXPECT_EQ(marker()->GetUnit(), nullptr);
  EXPECT_FALSE(marker()->GetRing()->isVisible());
  EXPECT_EQ(UIUnitMenu::GetMenu(layer), nullptr);
  kv::Menu* bar = layer->GetBuyUnitMenu()->GetMenuNode();
  EXPECT_TRUE(bar->isVisible());
  EXPECT_LT(bar->getPosition().y, 0);
  // Pins the end of the slide to one frame: after 28 steps the bar is still below zero, and the
  // next step brings it to exactly 0.
  step(28);
  EXPECT_LT(bar->getPosition().y, 0) << "30 frames of slide";
  step();
  EXPECT_EQ(bar->getPosition().y, 0);
}

TEST_F(TapRulesTest, AnOrderOutsideTheTouchableAreaIsRefusedAndKeepsTheSelection) {
  MapLayerHelper* layer = enterInput();
  layer->CenterMapOn(kv::Vec2(400, 640));
  // Tile 12 has its centre at x = 12 * 32 + 16 = 400, the middle of this view, which leaves the
  // border tile 224 points to the left.
  Battleship* ship = addMine({12, 20});
  tapMap(ship->getPosition());
  const kv::Vec2 border = tileCentre(5, 20);  // x 176: inside the 240-point border
  ASSERT_FALSE(layer->IsInTouchableArea(border));
  const size_t before = refusals();
  tapMap(border);
  EXPECT_EQ(refusals(), before + 1);
  EXPECT_EQ(layer->GetSelectUnit(), ship);
  EXPECT_TRUE(ship->GetPath().empty());
  EXPECT_NE(UIUnitMenu::GetMenu(layer), nullptr);
}

TEST_F(TapRulesTest, ABaseTappedThenTheWaterIsLetGoWithoutMoving) {
  MapLayerHelper* layer = enterInput();
  Vehicle* base = nullptr;
  for (Vehicle* unit : layer->GetMyForce())
    if (unit->IsBase()) base = unit;
  ASSERT_NE(base, nullptr);
  const kv::Vec2 at = base->getPosition();
  tapMap(at);
  ASSERT_EQ(layer->GetSelectUnit(), base);
  // Five tiles to the right of the base. The tap ends the selection as a move order would, but the
  // base gets no path.
  tapMap(at + kv::Vec2(160, 0));
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_TRUE(base->GetPath().empty());
  EXPECT_EQ(base->getPosition(), at);
  EXPECT_EQ(UIUnitMenu::GetMenu(layer), nullptr);
}

TEST_F(TapRulesTest, TheSelectedShipsDeathClearsSelectionMarkerAndMenuInTheFrameItIsPosted) {
  MapLayerHelper* layer = enterCentred();
  Battleship* ship = addMine({30, 20});
  tapMap(ship->getPosition());
  ASSERT_NE(UIUnitMenu::GetMenu(layer), nullptr);
  ship->SetDead();  // it sinks, posting "UnitDead", in the next frame
  // Marking the ship dead changes nothing yet; the selection is cleared during the following step.
  EXPECT_EQ(layer->GetSelectUnit(), ship);
  step();
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_EQ(marker()->GetUnit(), nullptr);
  EXPECT_FALSE(marker()->GetRing()->isVisible());
  EXPECT_EQ(UIUnitMenu::GetMenu(layer), nullptr);
  EXPECT_TRUE(barShown());
}

TEST_F(TapRulesTest, AnInspectedShipsDeathHidesTheMarker) {
  MapLayerHelper* layer = enterCentred();
  Battleship* enemy = addEnemy({30, 20});
  // An enemy is never the selected unit, so the marker has to be cleared by the death itself and
  // not by the end of a selection.
  tapMap(enemy->getPosition());
  ASSERT_TRUE(markerShows(enemy));
  enemy->SetDead();
  step();
  EXPECT_EQ(marker()->GetUnit(), nullptr);
  EXPECT_FALSE(marker()->GetBar()->isVisible());
  EXPECT_TRUE(layer->GetEnemyForce().empty());
}

}  // namespace
}  // namespace kv::test
