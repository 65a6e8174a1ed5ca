// The battle input under a script: the layer in script mode (its touches and build bar on, as a
// script's commands turn them on) with the script's control request set directly. A tap near the
// tile the script waits for, the one ship it lets the player select, the one build bar button and
// the one command button it waits for resume the script once and then act as usual; everything
// else the request rules out does nothing.

#include <gtest/gtest.h>

#include <vector>

#include "Battle/BuyUnitButton.h"
#include "Battle/MapLayerHelper.h"
#include "Battle/ShipSelectEffect.h"
#include "Battle/UIBuyUnitMenu.h"
#include "Battle/UIUnitMenu.h"
#include "Battle/UnitMenuButton.h"
#include "Data/GameData.h"
#include "InputTestSupport.h"
#include "Script/ScriptManager.h"
#include "Tmx/TMXTiledMap.h"
#include "UI/Menu.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

constexpr int kClickSound = 19;
// Families of the sample catalogue: 3 the missile rack (kind 4), 4 homing missiles (kind 5).
constexpr int kMissileFamily = 3;
constexpr int kHomingFamily = 4;

// The waiting script's side of the request: counts its resumes, and what the battle looked like
// at each.
class Resumer : public kv::Node {
 public:
  static Resumer* create() { return kv::createAutoreleased<Resumer>(); }
  void Resume() {
    ++count;
    if (MapLayerHelper* layer = MapLayerHelper::Peek()) selectedAtResume = layer->GetSelectUnit();
  }
  int count = 0;
  Vehicle* selectedAtResume = nullptr;
};

class ScriptInputTest : public InputTest {
 protected:
  MapLayerHelper* enterScripted() {
    MapLayerHelper* layer = enterInput();
    layer->CenterMapOn(kv::Vec2(960, 640));
    m_script = ScriptManager::create();
    MapLayerHelperTestAccess::SetScriptManager(*layer, m_script);
    MapLayerHelperTestAccess::SetScriptMode(*layer, true);
    m_resumer = Resumer::create();
    return layer;
  }
  void request(ScriptRequest type, int targetId, const kv::Vec2& tile = kv::Vec2()) {
    ScriptControlManager& control = m_script->GetControl();
    control.controlType = int(type);
    control.targetId = targetId;
    control.targetTile = tile;
    control.target = m_resumer.get();
    control.callback = callfunc_selector(Resumer::Resume);
  }
  int pending() const { return m_script->GetControl().controlType; }
  // Selects the ship the way a script lets the player: a request naming it, then a tap.
  void selectScripted(Vehicle* ship) {
    request(ScriptRequest::kSelectShip, ship->GetID());
    tapMap(ship->getPosition());
    ASSERT_EQ(m_layer->GetSelectUnit(), ship);
    step(30);
  }
  UIUnitMenu* menu() const { return UIUnitMenu::GetMenu(m_layer); }
  UnitMenuButton* commandButton(int tag) const {
    for (UnitMenuButton* button : menu()->GetButtons())
      if (button->getTag() == tag) return button;
    return nullptr;
  }

  ScriptManager* m_script = nullptr;  // a child of the layer
  kv::RefPtr<Resumer> m_resumer;
};

TEST_F(ScriptInputTest, ATapWithinTwoTilesOfTheTargetLandsOnItResumesOnceAndActsAsUsual) {
  const kv::Vec2 target(36, 22);
  const struct Row {
    kv::Vec2 offset;  // tiles from the target
    bool reached;
  } rows[] = {
      {{0, 0}, true},   {{2, 0}, true},  {{0, -2}, true},
      {{1, 1}, true},   {{2, 1}, false},  // sqrt 5 tiles
      {{-3, 0}, false}, {{2, 2}, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(testing::Message() << row.offset.x << ", " << row.offset.y);
    MapLayerHelper* layer = enterScripted();
    Battleship* ship = addMine({30, 20});
    ship->SetID(7);
    selectScripted(ship);
    request(ScriptRequest::kNearTile, -1, target);
    tapMap(tileCentre(target.x + row.offset.x, target.y + row.offset.y));
    if (row.reached) {
      EXPECT_EQ(m_resumer->count, 2) << "the selection's resume, then the tile's";
      EXPECT_EQ(pending(), 0);
      ASSERT_FALSE(ship->GetPath().empty()) << "then a move order, as usual";
      EXPECT_EQ(ship->GetPath().back(), target);
      EXPECT_EQ(layer->GetSelectUnit(), nullptr);
    } else {
      EXPECT_EQ(m_resumer->count, 1);
      EXPECT_EQ(pending(), int(ScriptRequest::kNearTile)) << "the script still waits";
      EXPECT_TRUE(ship->GetPath().empty()) << "no order";
      EXPECT_EQ(layer->GetSelectUnit(), ship) << "and no change of selection";
    }
  }
}

TEST_F(ScriptInputTest, AFarTapOnlyReachesTheDoubleTapTest) {
  MapLayerHelper* layer = enterScripted();
  int64_t now = 5000;
  layer->SetMillisecondClock([&now] { return now; });
  Battleship* ship = addMine({30, 20});
  request(ScriptRequest::kNearTile, -1, kv::Vec2(20, 20));
  tapMap(ship->getPosition());  // 10 tiles away: no selection
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  now += 100;
  tapMap(ship->getPosition());
  EXPECT_TRUE(layer->IsZoomToggleRunning()) << "two far taps 100 ms apart toggle the zoom";
  EXPECT_EQ(m_resumer->count, 0);
}

TEST_F(ScriptInputTest, OnlyTheShipTheScriptNamesCanBeSelectedAndNoOrderIsGivenMeanwhile) {
  MapLayerHelper* layer = enterScripted();
  Battleship* named = addMine({30, 20});
  Battleship* other = addMine({34, 20});
  named->SetID(11);
  other->SetID(12);
  request(ScriptRequest::kSelectShip, 11);
  tapMap(other->getPosition());
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  EXPECT_FALSE(other->IsSelected());
  EXPECT_EQ(m_resumer->count, 0);
  tapMap(named->getPosition());
  EXPECT_EQ(layer->GetSelectUnit(), named);
  EXPECT_NE(menu(), nullptr);
  EXPECT_EQ(m_resumer->count, 1);
  EXPECT_EQ(m_resumer->selectedAtResume, nullptr) << "the script resumes before the selection";

  // The next request names the other ship: the water gives the selected one no order.
  request(ScriptRequest::kSelectShip, 12);
  tapMap(tileCentre(38, 24));
  EXPECT_TRUE(named->GetPath().empty());
  EXPECT_EQ(layer->GetSelectUnit(), named);

  // With no request an own ship cannot be selected at all: the tap on it goes on to the later
  // rules, and orders the selected ship there.
  m_script->GetControl().Clear();
  tapMap(other->getPosition());
  EXPECT_FALSE(other->IsSelected());
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
  ASSERT_FALSE(named->GetPath().empty());
  EXPECT_EQ(named->GetPath().back(), kv::Vec2(34, 20));
}

TEST_F(ScriptInputTest, WaitingForACommandButtonMapTapsGiveNoSelectionAndNoOrder) {
  MapLayerHelper* layer = enterScripted();
  ArmedShip* ship = addArmed({30, 20}, {menuLauncher(0, kMissileFamily)});
  ship->SetID(21);
  Battleship* other = addMine({34, 20});
  other->SetID(22);
  Battleship* enemy = addEnemy({40, 22});
  selectScripted(ship);
  request(ScriptRequest::kCommandButton, 0);
  tapMap(other->getPosition());
  tapMap(enemy->getPosition());
  tapMap(tileCentre(38, 24));
  EXPECT_EQ(layer->GetSelectUnit(), ship);
  EXPECT_EQ(layer->GetSelectEffect()->GetUnit(), ship) << "the enemy was not inspected";
  EXPECT_TRUE(ship->GetPath().empty());
  EXPECT_EQ(m_resumer->count, 1);
}

TEST_F(ScriptInputTest, OnlyTheCommandButtonTheScriptNamesTakesAPressThenAsUsual) {
  MapLayerHelper* layer = enterScripted();
  ArmedShip* ship =
      addArmed({30, 20}, {menuLauncher(0, kMissileFamily), menuLauncher(1, kHomingFamily)});
  ship->SetID(21);
  selectScripted(ship);
  const int resumes = m_resumer->count;
  clearSounds();

  request(ScriptRequest::kCommandButton, 1);
  tap(centreOf(commandButton(0)));
  tap(centreOf(menu()->GetCancelButton()));
  EXPECT_FALSE(commandButton(0)->IsSelectedButton());
  EXPECT_EQ(layer->GetUnitMenuStatus(), 0);
  EXPECT_NE(menu(), nullptr) << "the cancel button was not named";
  EXPECT_EQ(soundPlays(kClickSound), 0);
  EXPECT_EQ(m_resumer->count, resumes);

  // The named weapon while it reloads: ignored, and the script waits on.
  ship->launchers[1].reloadLeft = 30;
  step();
  tap(centreOf(commandButton(1)));
  EXPECT_EQ(m_resumer->count, resumes);
  EXPECT_EQ(layer->GetUnitMenuStatus(), 0);
  ship->launchers[1].reloadLeft = 0;
  step();
  tap(centreOf(commandButton(1)));
  EXPECT_EQ(m_resumer->count, resumes + 1);
  EXPECT_TRUE(commandButton(1)->IsSelectedButton());
  EXPECT_EQ(layer->GetUnitMenuStatus(), 2) << "the homing missile waits for an enemy";
  EXPECT_EQ(soundPlays(kClickSound), 1);
  tap(centreOf(commandButton(1)));  // no request now: a press does nothing
  EXPECT_TRUE(commandButton(1)->IsSelectedButton());

  // The cancel button, named, takes its press whatever its state.
  menu()->SetEnableIndex(0);  // the cancel button greys too
  request(ScriptRequest::kCommandButton, UnitMenuButton::kCancelTag);
  tap(centreOf(menu()->GetCancelButton()));
  EXPECT_EQ(m_resumer->count, resumes + 2);
  EXPECT_NE(menu(), nullptr) << "a disabled cancel button resumes the script, then does nothing";
  menu()->SetEnableIndex(2);
  request(ScriptRequest::kCommandButton, UnitMenuButton::kCancelTag);
  tap(centreOf(menu()->GetCancelButton()));
  EXPECT_EQ(m_resumer->count, resumes + 3);
  EXPECT_EQ(menu(), nullptr);
  EXPECT_EQ(layer->GetSelectUnit(), nullptr);
}

TEST_F(ScriptInputTest, OnlyTheBuyButtonTheScriptNamesTakesAPressThenThePurchaseProceeds) {
  MapLayerHelper* layer = enterScripted();
  UIBuyUnitMenu* bar = layer->GetBuyUnitMenu();
  BuyUnitButton* frigate = bar->GetButton(102);
  BuyUnitButton* tanker = bar->GetButton(101);
  ASSERT_NE(frigate, nullptr);
  ASSERT_NE(tanker, nullptr);
  clearSounds();

  tap(centreOf(tanker));  // no request
  request(ScriptRequest::kBuyButton, 101);
  tap(centreOf(frigate));  // not the one named
  EXPECT_FALSE(layer->IsPlacing());
  EXPECT_EQ(soundPlays(kClickSound), 0);
  EXPECT_EQ(m_resumer->count, 0);

  // The named button without the coins for it: ignored, the script waits on.
  GameData::GetInstance()->SetCoin(tanker->GetCost() - 1);
  bar->RefreshButtonEnable(nullptr);
  tap(centreOf(tanker));
  EXPECT_FALSE(layer->IsPlacing());
  EXPECT_EQ(m_resumer->count, 0);
  GameData::GetInstance()->SetCoin(5000);
  bar->RefreshButtonEnable(nullptr);

  tap(centreOf(tanker));
  EXPECT_EQ(m_resumer->count, 1);
  EXPECT_EQ(pending(), 0);
  EXPECT_TRUE(layer->IsPlacing());
  EXPECT_EQ(layer->GetPlacingShipID(), 101);
  EXPECT_TRUE(tanker->IsSelect());
  EXPECT_EQ(soundPlays(kClickSound), 1);

  // Placing waits for the script's tile: a tap before it reaches only the double-tap test.
  const size_t ships = layer->GetMyForce().size();
  tapMap(tileCentre(36, 22));
  EXPECT_TRUE(layer->IsPlacing());
  EXPECT_EQ(layer->GetMyForce().size(), ships);
  request(ScriptRequest::kNearTile, -1, kv::Vec2(36, 22));
  tapMap(tileCentre(37, 23));
  EXPECT_EQ(m_resumer->count, 2);
  EXPECT_FALSE(layer->IsPlacing());
  ASSERT_EQ(layer->GetMyForce().size(), ships + 1);
  const Vehicle* bought = layer->GetMyForce().front();
  ASSERT_FALSE(bought->GetPath().empty());
  EXPECT_EQ(bought->GetPath().back(), kv::Vec2(36, 22)) << "sent to the script's tile";
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), 5000 - tanker->GetCost());
}

TEST_F(ScriptInputTest, AimingUnderAScriptWaitsForTheScriptsTile) {
  MapLayerHelper* layer = enterScripted();
  ArmedShip* ship = addArmed({30, 20}, {menuLauncher(0, kMissileFamily)});
  ship->SetID(21);
  selectScripted(ship);
  request(ScriptRequest::kCommandButton, 0);
  tap(centreOf(commandButton(0)));
  ASSERT_EQ(layer->GetUnitMenuStatus(), 1);
  tapMap(tileCentre(38, 24));  // no tile asked for: the weapon waits on
  EXPECT_EQ(layer->GetUnitMenuStatus(), 1);
  request(ScriptRequest::kSelectShip, 21);
  tapMap(tileCentre(38, 24));
  EXPECT_EQ(layer->GetUnitMenuStatus(), 1);
  EXPECT_EQ(m_resumer->count, 2);
}

}  // namespace
}  // namespace kv::test
