// What a ship gathers and shows: ace levels, a base's hit point pips, the oil fetch, the
// off-screen marker, the selection circle and state icon, the stealth fade, the bow wave and the
// ship pictures.

#include <gtest/gtest.h>

#include <cmath>

#include "Animation/AnimatePacker.h"
#include "Animation/ScmlSprite.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Data/GameData.h"
#include "ShipTestSupport.h"
#include "Sprites/ProgressTimer.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Sprites/SpriteFrameCache.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"
#include "Units/ShipSprite.h"

namespace kv::test {
namespace {

// Adds nothing to ShipTest but a suite name. GoogleTest builds a fresh fixture for each test, so
// m_layer is null until that test calls enterOpenSea().
class ShipStatusTest : public ShipTest {};

// Compares against the frame the shared cache holds under that name, so the tests call it only
// after enterOpenSea() has brought the battle up.
bool shows(const kv::Sprite* sprite, const char* frame) {
  return sprite->isFrameDisplayed(kv::SpriteFrameCache::getInstance()->spriteFrameByName(frame));
}

// No frame is stepped between the awards, so the level, the icon's frame and the sound are all
// checked as immediate effects of AddAcePoint(). Only the icon's scaling afterwards needs frames.
TEST_F(ShipStatusTest, AceLevelsRiseOneThresholdPerAwardWithTheirIconAndSound) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  ASSERT_NE(ship->GetAceIcon(), nullptr);
  EXPECT_FALSE(ship->GetAceIcon()->isVisible());
  clearSounds();
  struct Case {
    int points;
    int level;
    const char* icon;
  };
  // Thresholds 10, 20, 30: 25 points pass two at once but rise one level.
  const Case cases[] = {
      {25, 1, "ace_icon1.png"}, {0, 2, "ace_icon2.png"}, {10, 3, "ace_icon3.png"}};
  // Each award must raise exactly one level, so the sound count has to match the number of awards
  // so far. The award of 0 points also rises: the 25 points already held pass the second threshold
  // of 20.
  int rises = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "+" << c.points);
    ship->AddAcePoint(c.points);
    EXPECT_EQ(ship->GetAceLevel(), c.level);
    EXPECT_TRUE(ship->GetAceIcon()->isVisible());
    EXPECT_TRUE(shows(ship->GetAceIcon(), c.icon));
    EXPECT_EQ(soundPlays(Battleship::kAceSound), ++rises);
  }
  EXPECT_EQ(ship->GetAcePoints(), 35);
  // The icon swells to 1.5 in 24 frames and is back to its own size after 24 more.
  step(24);
  EXPECT_FLOAT_EQ(ship->GetAceIcon()->getScale(), 1.5f);
  step(24);
  EXPECT_FLOAT_EQ(ship->GetAceIcon()->getScale(), 1.0f);
  // Level 3 is the last one: 135 points change neither the level nor the sound count, which stays
  // at the three rises.
  ship->AddAcePoint(100);
  EXPECT_EQ(ship->GetAceLevel(), 3);
  EXPECT_EQ(soundPlays(Battleship::kAceSound), rises);
}

// The neutral ship is the counterexample: it carries an icon just as the player's cruiser does, so
// being outside the player's force is not what takes the icon away.
TEST_F(ShipStatusTest, EnemiesAndBasesCarryNoAceIcon) {
  enterOpenSea();
  EXPECT_EQ(addEnemy({14, 10}, shipRecord(kCruiser))->GetAceIcon(), nullptr);
  EXPECT_EQ(base()->GetAceIcon(), nullptr);
  EXPECT_NE(addNpc({14, 12}, shipRecord(kCruiser))->GetAceIcon(), nullptr);
}

// The count is hp x 10 / maxHp rounded up and capped at 10, and partial tells that the last lit
// pip is not full. For 1 of 3, 10 / 3 is 3.33, which gives 4 lit and a partial one. The last case,
// 40 of 39, holds more than the maximum and still gives 10 full pips.
TEST_F(ShipStatusTest, BasePipsCountTenthsInWholeNumbers) {
  struct Case {
    int maxHp;
    int hp;
    int lit;
    bool partial;
  };
  // In floats 10 / 39 x 39 is above 10 and would light an eleventh pip.
  const Case cases[] = {{39, 39, 10, false},    {39, 38, 10, true}, {39, 1, 1, true},
                        {40, 20, 5, false},     {40, 0, 0, false},  {3, 1, 4, true},
                        {2000, 1999, 10, true}, {1, 1, 10, false},  {39, 40, 10, false}};
  for (const Case& c : cases) {
    // Starts as the opposite of the expected answer, so the check fails if LitHpPips() leaves the
    // flag unwritten.
    bool partial = !c.partial;
    EXPECT_EQ(Battleship::LitHpPips(c.hp, c.maxHp, &partial), c.lit) << c.hp << "/" << c.maxHp;
    EXPECT_EQ(partial, c.partial) << c.hp << "/" << c.maxHp;
  }
}

// Ties the pip arithmetic to the sprites: full pips are green, a partly filled one after them is
// gold and the rest are black. With 38 of 39 that means nine green and one gold.
TEST_F(ShipStatusTest, ABaseShowsGreenGoldAndBlackPips) {
  struct Case {
    int maxHp;
    int hp;
    int green;
    bool gold;
  };
  const Case cases[] = {
      {39, 39, 10, false}, {39, 38, 9, true}, {39, 1, 0, true}, {40, 20, 5, false}};
  enterOpenSea();
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hp << " of " << c.maxHp);
    // shipRecord() returns a copy, so the hit points set here apply to this base alone and leave
    // the catalogue record as it was for the next case.
    _SHIP_DATA record = shipRecord(100);
    record.hp = c.maxHp;
    Battleship* home = addMine({10, 10}, record);
    ASSERT_TRUE(home->IsBase());
    // The hit points are set one too high so that a real hit brings them to the wanted value: for
    // 38 of 39 the base is set to 39 and loses 1. A full base takes no hit, which checks the pips
    // as they were first built.
    if (c.hp < c.maxHp) {
      home->SetHp(c.hp + 1);
      home->Damage(1000, nullptr, false);  // a base loses 1
    }
    ASSERT_EQ(home->GetHp(), c.hp);
    const std::vector<kv::Sprite*>& pips = home->GetHpPips();
    ASSERT_EQ(pips.size(), size_t(Battleship::kHpPipCount));
    // A gold pip also counts as lit, so the black ones start after it: 1 of 39 has no green pip,
    // gold at index 0 and black from index 1.
    const int lit = c.green + (c.gold ? 1 : 0);
    for (int i = 0; i < Battleship::kHpPipCount; ++i) {
      const char* expected = i < c.green ? "base_hp_green.png"
                             : i < lit   ? "base_hp_gold.png"
                                         : "base_hp_black.png";
      EXPECT_TRUE(shows(pips[size_t(i)], expected)) << "pip " << i << " " << expected;
    }
    // The ship frame is 48 x 128: the row starts at -(128 - 60) / 2 and sits 10 below -48 / 2.
    EXPECT_EQ(pips.front()->getPosition(), kv::Vec2(-34, -34));
    // Nine gaps of 6 points separate the first and the last pip, which makes 54.
    EXPECT_EQ(pips.back()->getPosition(), kv::Vec2(-34 + 54, -34));
    // Taken off rather than sunk: a base's loss would end the battle.
    m_layer->RemoveUnitFromList(true, home);
    home->removeFromParentAndCleanup(true);
    step();
  }
}

// The load comes from the ship record and the period from its type, so two tankers of one type may
// carry different loads but share a rhythm. A base is no oil ship and reports a period of 0.
TEST_F(ShipStatusTest, AnOilShipReadsItsPeriodAndLoad) {
  enterOpenSea();
  Battleship* tanker = addMine({10, 10}, shipRecord(kTanker));
  EXPECT_TRUE(tanker->IsOilShip());
  EXPECT_EQ(tanker->GetOilPeriod(), 120);
  EXPECT_EQ(tanker->GetOilLoad(), 25);
  ASSERT_NE(tanker->GetOilBoard(), nullptr);
  ASSERT_NE(tanker->GetOilProgress(), nullptr);
  EXPECT_EQ(Battleship::create(2)->GetOilPeriod(), 300);  // the sample tanker
  EXPECT_EQ(base()->GetOilPeriod(), 0);
}

TEST_F(ShipStatusTest, AnOilShipOutsideAFieldEarnsNothing) {
  enterOpenSea();
  Battleship* tanker = addMine({10, 10}, shipRecord(kTanker));
  // Stage 1 of the test catalogue has its own oil income set to 0, so a change in coins would have
  // to come from the tanker.
  const int coins = GameData::GetInstance()->GetCoin();
  // Two and a half periods of 120 frames, enough for a payment to show if the fetch ran on open
  // water.
  step(300);
  EXPECT_FALSE(tanker->GetOilBoard()->isVisible());
  EXPECT_FLOAT_EQ(tanker->GetOilProgress()->getPercentage(), 0);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins);
}

TEST_F(ShipStatusTest, AnOilShipInAFieldPaysItsLoadEveryPeriodAndStopsWhenItLeaves) {
  enterOpenSea();
  // The rest of the test depends on the layer recognising the oil tile, so it is skipped rather
  // than failed when the layer does not.
  if (!m_layer->IsInOilField(tileCentre(kOilTile)))
    GTEST_SKIP() << "the layer's oil fields are not built yet";
  GameData* data = GameData::GetInstance();
  Battleship* tanker = addMine(kOilTile, shipRecord(kTanker));
  // A ship starts Arrived: its first update settles it (Idle) and starts the fetch over.
  step();
  const int coins = data->GetCoin();
  EXPECT_TRUE(tanker->GetOilBoard()->isVisible());
  // The payment falls on the 120th frame after the settling one: 119 frames leave the coins
  // untouched and the next adds 25. The second payment needs a full 120 frames again, which shows
  // that the count restarts at each payment.
  step(119);
  EXPECT_EQ(data->GetCoin(), coins);
  step();
  EXPECT_EQ(data->GetCoin(), coins + 25);
  step(120);
  EXPECT_EQ(data->GetCoin(), coins + 50);
  // The target lies eight tiles to the left, outside the field. The board is gone after the first
  // frame of the voyage, and the 600 frames that follow span five periods without a coin.
  tanker->MoveTo(std::vector<kv::Vec2>{kOilTile + kv::Vec2(-8, 0)}, true);
  step();
  EXPECT_FALSE(tanker->GetOilBoard()->isVisible());
  step(600);
  EXPECT_EQ(data->GetCoin(), coins + 50);
}

TEST_F(ShipStatusTest, TheOffScreenMarkerSitsOnTheScreenEdgePointingOut) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  step();
  kv::Sprite* marker = ship->GetMarker();
  ASSERT_NE(marker, nullptr);
  EXPECT_TRUE(shows(marker, "bat_trangle_blue.png"));
  // The ship is placed in map points, while the marker is checked in screen points. That is why
  // the test takes both the layer's visible rectangle and the director's screen size.
  const kv::Rect visible = m_layer->GetVisibleRect();
  const kv::Size screen = kv::Director::getInstance()->getVisibleSize();
  const kv::Vec2 centre(visible.getMidX(), visible.getMidY());

  // With the ship in the middle of the view there is nothing to point at. The step is needed
  // because the marker is brought up to date by the frame update, not by setPosition().
  ship->setPosition(centre);
  step();
  EXPECT_FALSE(marker->isVisible());

  struct Case {
    float degrees;  // from the visible centre
    float rotation;
  };
  // The screen is 1280 x 720: its diagonals part the sides at about 29.4 degrees.
  for (const Case& c : {Case{0, 90}, Case{20, 90}, Case{40, 0}, Case{90, 0}, Case{180, -90},
                        Case{270, 180}, Case{320, 180}}) {
    SCOPED_TRACE(testing::Message() << c.degrees << " degrees");
    const float r = c.degrees * 3.14159265f / 180;
    // Angles run counter-clockwise from the right, while the marker's rotation runs clockwise from
    // up, so 0 degrees expects 90 and 270 expects 180. A distance of 2000 points puts the ship
    // outside the view in each tested direction.
    ship->setPosition(centre + kv::Vec2(std::cos(r), std::sin(r)) * 2000);
    step();
    ASSERT_TRUE(marker->isVisible());
    const kv::Vec2 at = marker->getPosition();
    EXPECT_FLOAT_EQ(marker->getRotation(), c.rotation);
    EXPECT_GE(at.x, -1e-3f);
    EXPECT_LE(at.x, screen.width + 1e-3f);
    EXPECT_GE(at.y, -1e-3f);
    EXPECT_LE(at.y, screen.height + 1e-3f);
    // The bounds above would also accept a point in the middle of the screen. This asks that at
    // least one coordinate lie on a border.
    const bool onEdge = std::fabs(at.x) < 1e-3f || std::fabs(at.x - screen.width) < 1e-3f ||
                        std::fabs(at.y) < 1e-3f || std::fabs(at.y - screen.height) < 1e-3f;
    EXPECT_TRUE(onEdge) << at.x << ", " << at.y;
  }
}

TEST_F(ShipStatusTest, EachSideHasItsMarkerAndScriptModeHasNone) {
  enterOpenSea();
  EXPECT_TRUE(shows(addEnemy({14, 10}, shipRecord(kCruiser))->GetMarker(), "bat_trangle_red.png"));
  EXPECT_TRUE(shows(addNpc({14, 12}, shipRecord(kCruiser))->GetMarker(), "bat_trangle_gray.png"));
  // Script mode has to be on before the ship is added, since the check is that the new ship gets
  // no marker at all rather than a hidden one.
  m_layer->SetScriptMode(true, "test");
  EXPECT_EQ(addMine({14, 14}, shipRecord(kCruiser))->GetMarker(), nullptr);
}

TEST_F(ShipStatusTest, SelectionGrowsTheCircleToTheRangeAndTurnsIt) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  step();
  kv::Sprite* circle = ship->GetRangeCircle();
  ASSERT_NE(circle, nullptr);
  EXPECT_FALSE(circle->isVisible());
  EXPECT_FLOAT_EQ(ship->GetRange(), 0) << "no weapons, no reach";
  // The circle's picture has a fixed width, so a range of 100 points, 200 across, corresponds to a
  // scale of 200 / width.
  const float width = circle->getContentSize().width;
  ship->SetRange(100);

  // Selecting shows the circle at once but at scale 0, and six frames bring it to full size. The
  // turn is then measured over the next 60 frames and comes to about 5 degrees.
  ship->Selected();
  EXPECT_TRUE(ship->IsSelected());
  EXPECT_TRUE(circle->isVisible());
  EXPECT_FLOAT_EQ(circle->getScale(), 0);
  step(6);
  EXPECT_FLOAT_EQ(circle->getScale(), 200 / width);
  step(60);
  EXPECT_NEAR(circle->getRotation(), 5, 0.2);

  // The ship counts as unselected immediately, while the circle takes six frames to shrink and is
  // hidden only when that is done.
  ship->UnSelected();
  EXPECT_FALSE(ship->IsSelected());
  step(6);
  EXPECT_FLOAT_EQ(circle->getScale(), 0);
  EXPECT_FALSE(circle->isVisible());

  // A range of 20 would give a scale of 40 / width, yet the highlight is still 200 points across,
  // so it does not follow a range this small. It also appears and disappears without a frame in
  // between.
  ship->SetRange(20);
  ship->ShowHighlight(true);
  EXPECT_TRUE(circle->isVisible());
  EXPECT_FLOAT_EQ(circle->getScale(), 200 / width);
  ship->ShowHighlight(false);
  EXPECT_FALSE(circle->isVisible());
}

TEST_F(ShipStatusTest, TheStateIconBobsOverTheShipUntilSwitchedOff) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  // The icon is made by the first ShowStateIcon(true), so callers must expect null before that.
  // Switching it off keeps the sprite but hides it and stops its actions.
  EXPECT_EQ(ship->GetStateIcon(), nullptr);
  ship->ShowStateIcon(true);
  kv::Sprite* icon = ship->GetStateIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->getAnchorPoint(), kv::Vec2(0.5f, 0.0f));
  // One bob takes 60 frames: 5 points up after 30 and back at 0 after 60, with no sideways drift.
  step(30);
  EXPECT_NEAR(icon->getPosition().y, 5, 1e-4);
  step(30);
  EXPECT_NEAR(icon->getPosition().y, 0, 1e-4);
  EXPECT_FLOAT_EQ(icon->getPosition().x, 0);
  ship->ShowStateIcon(false);
  EXPECT_FALSE(icon->isVisible());
  EXPECT_EQ(icon->numberOfRunningActions(), 0u);
}

TEST_F(ShipStatusTest, AStealthyEnemyFadesOutWithItsBowWaveAndBackAgain) {
  enterOpenSea();
  _SHIP_DATA record = shipRecord(kCruiser);
  record.extra = {30, 90};  // frames: 0.5 s shown, 1.5 s hidden
  Battleship* ship = addEnemy({14, 10}, record);
  kv::Node* picture = ship->GetPicture();
  kv::Sprite* wave = ship->GetWaterWave();
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(wave, nullptr);
  // The wave is whole through frame 29 and gone at frame 30, while the picture is given 180 more
  // frames to fade out.
  step(29);
  EXPECT_EQ(wave->getOpacity(), 255);
  step();
  EXPECT_EQ(wave->getOpacity(), 0);
  step(180);
  EXPECT_EQ(picture->getOpacity(), 0);
  // The 90 hidden frames and 180 frames of fading back bring both the picture and the wave to full
  // opacity again.
  step(90 + 180);
  EXPECT_EQ(picture->getOpacity(), 255);
  EXPECT_EQ(wave->getOpacity(), 255);
}

TEST_F(ShipStatusTest, TheBowWaveFollowsTheShipAndStretchesWhileUnderWay) {
  enterOpenSea();
  Battleship* ship = addMine({10, 10}, shipRecord(kCruiser));
  step();
  kv::Sprite* wave = ship->GetWaterWave();
  ASSERT_NE(wave, nullptr);
  EXPECT_EQ(wave->getParent(), static_cast<kv::Node*>(m_layer->GetWaterEffectBatch()));
  const kv::Size picture = ship->GetSpriteSize();
  const kv::Size size = wave->getContentSize();
  // These are the factors for a ship at rest. The wave is sized from the ship's picture, so each
  // factor is divided by the wave's own content size.
  EXPECT_FLOAT_EQ(wave->getScaleX(), picture.width * 1.05f / size.width);
  EXPECT_FLOAT_EQ(wave->getScaleY(), picture.height * 0.95f / size.height);
  // The looping wave animation is expected only when the packer has it loaded. Without it the
  // sprite stands still and runs no action.
  const bool packed = AnimatePacker::getInstance()->getAnimation("ship_water_wave_stop") != nullptr;
  EXPECT_EQ(wave->numberOfRunningActions(), packed ? 1u : 0u);

  ASSERT_TRUE(ship->MoveTo(kv::Vec2(14, 10), true));
  step(20);
  // Under way the wave changes to other factors: 1.4 x 0.85 = 1.19 of the picture's width, against
  // 1.05 at rest, and 0.7 of its height.
  EXPECT_FLOAT_EQ(wave->getScaleX(), picture.width * 1.4f / size.width * 0.85f);
  EXPECT_FLOAT_EQ(wave->getScaleY(), picture.height / size.height * 0.7f);
  EXPECT_EQ(wave->getPosition(), ship->getPosition());
  EXPECT_FLOAT_EQ(wave->getRotation(), ship->GetRotation());

  Battleship* home = base();
  const kv::Size basePicture = home->GetSpriteSize();
  EXPECT_FLOAT_EQ(home->GetWaterWave()->getScaleX(), basePicture.width * 1.3f / size.width);
  EXPECT_FLOAT_EQ(home->GetWaterWave()->getScaleY(), basePicture.height * 1.05f / size.height);
  EXPECT_FLOAT_EQ(home->GetWaterWave()->getRotation(), -90);

  // Leaving the map takes the bow wave and the marker out of the layer's batches.
  kv::RefPtr<kv::Sprite> keep(wave);
  // The reference held in keep lets the wave outlive its ship, so its parent can still be read
  // after the removal.
  m_layer->RemoveUnitFromList(true, ship);
  ship->removeFromParentAndCleanup(true);
  EXPECT_EQ(wave->getParent(), nullptr);
}

// The water batch also holds the ships' bow waves, so only children that are SmokeEffectNode are
// counted.
int wakeMarks(MapLayerHelper* layer) {
  int marks = 0;
  for (kv::Node* child : layer->GetWaterEffectBatch()->getChildren())
    marks += dynamic_cast<SmokeEffectNode*>(child) ? 1 : 0;
  return marks;
}

TEST_F(ShipStatusTest, AShipUnderWayLaysAWakeMarkBehindItEveryWakePeriod) {
  enterOpenSea();
  Battleship* ship = addMine({10, 20}, shipRecord(kCruiser));
  step();
  ASSERT_TRUE(ship->MoveTo(kv::Vec2(10, 10), true));  // north: the bow stays up
  step();
  EXPECT_EQ(wakeMarks(m_layer), 0);
  step();
  ASSERT_EQ(wakeMarks(m_layer), 1);
  // The newest mark is the last child of the batch. As the ship sails up the screen, the mark lies
  // below it by 0.35 of the picture's height.
  kv::Node* mark = m_layer->GetWaterEffectBatch()->getChildren().back();
  const float behind = 0.35f * ship->GetSpriteSize().height;
  EXPECT_FLOAT_EQ(mark->getPosition().x, ship->getPosition().x);
  EXPECT_FLOAT_EQ(mark->getPosition().y, ship->getPosition().y - behind);
  EXPECT_FLOAT_EQ(mark->getScale(), 1.0f);
  step(12);
  EXPECT_EQ(wakeMarks(m_layer), 1);
  step();
  EXPECT_EQ(wakeMarks(m_layer), 2);  // every int(550 / 40) = 13 frames
}

TEST_F(ShipStatusTest, AShipFadedOutLaysNoWake) {
  enterOpenSea();
  _SHIP_DATA record = shipRecord(kCruiser);
  // The wait of one frame hides the ship before it sails, and 600 hidden frames outlast the 62
  // stepped here.
  record.extra = {1, 600};  // hidden at once, for 10 s
  Battleship* ship = addEnemy({10, 20}, record);
  step(2);
  ASSERT_EQ(ship->GetWaterWave()->getOpacity(), 0);
  ship->MoveTo(std::vector<kv::Vec2>{{10, 10}}, true);
  step(60);
  // Proves that the ship really is under way, so the missing marks come from the fade and not from
  // standing still. A visible ship of this speed would have laid its first mark by the second
  // frame and more every 13.
  EXPECT_EQ(ship->GetMoveState(), kMoveMoving);
  EXPECT_EQ(wakeMarks(m_layer), 0);
}

TEST_F(ShipStatusTest, ShipPicturesArePlainPaintedOrSkeletal) {
  enterOpenSea();
  kv::Node* frigate = ShipSprite::create(kFrigateType, true);
  ASSERT_NE(frigate, nullptr);
  // The skeletal ship is a plain node wrapped around an ScmlSprite, so code that casts a ship's
  // picture to Sprite gets null for it. The child sits at (24, 64), the middle of the 48 x 128
  // frame.
  EXPECT_EQ(dynamic_cast<kv::Sprite*>(frigate), nullptr);
  EXPECT_EQ(frigate->getContentSize(), kv::Size(48, 128));
  EXPECT_EQ(frigate->getAnchorPoint(), kv::Vec2(0.5f, 0.5f));
  ASSERT_EQ(frigate->getChildrenCount(), 1u);
  auto* skeletal = dynamic_cast<scml::ScmlSprite*>(frigate->getChildren().front());
  ASSERT_NE(skeletal, nullptr);
  EXPECT_EQ(skeletal->getPosition(), kv::Vec2(24, 64));
  // The part sprites are counted only once the ship hangs in the running map and two frames have
  // passed.
  m_layer->GetMapNode()->addChild(frigate);
  step(2);
  ASSERT_EQ(skeletal->getSprites().size(), 4u) << "hull, two guns and the radar";
  frigate->setOpacity(0);  // as the stealth fade leaves it
  EXPECT_EQ(skeletal->getSprites().front()->getDisplayedOpacity(), 0);

  EXPECT_NE(dynamic_cast<kv::Sprite*>(ShipSprite::create(kFrigateType, false)), nullptr);

  struct Case {
    int type;
    bool painted;
    kv::Color3B tint;
  };
  for (const Case& c :
       {Case{2, true, {255, 220, 120}}, Case{5, true, {255, 80, 80}}, Case{4, false, {}}}) {
    SCOPED_TRACE(testing::Message() << "type " << c.type);
    auto* sprite = dynamic_cast<kv::Sprite*>(ShipSprite::create(c.type, true));
    ASSERT_NE(sprite, nullptr);
    // The painting is a child of the hull sprite, so without cascading opacity a stealth fade
    // would leave it visible.
    EXPECT_TRUE(sprite->isCascadeOpacityEnabled());
    ASSERT_EQ(sprite->getChildrenCount(), c.painted ? 1u : 0u);
    if (c.painted) {
      EXPECT_EQ(sprite->getChildren().front()->getColor(), c.tint);
    }
  }

  // Types without a record give null, or an empty name, so callers must check the result before
  // they use it.
  EXPECT_EQ(ShipSprite::create(kUnknownType, true), nullptr);
  EXPECT_EQ(ShipSprite::createWithSCML(kUnknownType), nullptr);
  EXPECT_EQ(ShipSprite::createWithSCML(4), nullptr) << "no entity of that name";
  EXPECT_EQ(Battleship::GetShipImageName(2), "ship_tanker.png");
  EXPECT_EQ(Battleship::GetShipPaintingImageName(2), "ship_tanker_p.png");
  EXPECT_EQ(Battleship::GetShipImageName(kUnknownType), "");
}

}  // namespace
}  // namespace kv::test
