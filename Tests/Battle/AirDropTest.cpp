// Air drops and crates: the role-4 record's contents and charge, the drawn drop point, and a
// crate's fall, its one payment and its life.

#include <gtest/gtest.h>

#include "Battle/AirPackage.h"
#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "DirectorTestSupport.h"
#include "RandomDraws.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/AirPackageDropper.h"

namespace kv::test {
namespace {

using Access = ::MapLayerHelperTestAccess;

// Builds a stage with a single record in its only wave. `extra` is JSON text put in unchanged, so
// it must be a complete array: its first entry is the chance in percent, its second the charge in
// updates, 60 to the second. "[50, 120]" thus means a chance of 0.5 and a charge of 2 seconds.
std::string dropStage(const std::string& extra, const std::string& more = "") {
  return stage(R"([{"wait": 1, "entrances": [], "units": [{"id": 0, "time": 0, "role": 4,
                    "coins": 100, "exp": 7, "extra": )" +
                   extra + "}]}]",
               more);
}

class AirDropTest : public DirectorTest {
 protected:
  // Puts the points in a row at y 500, 100 apart: three points lie at x 400, 500 and 600. With 0
  // the map has no drop points at all.
  TestMap mapWithDrops(int points) {
    TestMap map = twoRouteMap();
    for (int i = 0; i < points; ++i) map.airDrops.push_back(kv::Vec2(400 + 100 * i, 500));
    return map;
  }
};

TEST_F(AirDropTest, ARecordOf50And120ChargesTwoSecondsAndDropsWithChanceOneHalf) {
  useMap(mapWithDrops(1));
  useStages(dropStage("[50, 120]"));
  MapLayerHelper* layer = enterBattle(1);
  kv::Sprite* indicator = Access::AirDropIndicator(*layer);
  EXPECT_FALSE(indicator->isVisible());
  step(63);  // the wave begins on update 62 and takes the record on 63
  EXPECT_FLOAT_EQ(layer->GetAirDropChance(), 0.5f);
  EXPECT_FLOAT_EQ(layer->GetAirDropCharge(), 2.0f);
  EXPECT_EQ(layer->GetAirDropCoins(), 100);
  EXPECT_EQ(layer->GetAirDropExp(), 7);
  EXPECT_TRUE(indicator->isVisible());
  // The charge of two seconds is 120 updates. After 119 of them nothing has dropped yet; the next
  // one completes the charge.
  step(119);
  EXPECT_TRUE(events("airdrop").empty());
  step();
  EXPECT_EQ(events("airdrop"),
            std::vector<std::string>{"point=0 coins=100 exp=7 chance=0.5 transport=plane"});
  EXPECT_TRUE(layer->GetAirPackages().empty()) << "the transport is on its way";
  step(30);
  EXPECT_EQ(indicator->getOpacity(), 0);
  // Five times the charge goes by without a second drop, so a record is used up by its first one.
  step(600);
  EXPECT_EQ(events("airdrop").size(), 1u);
}

TEST_F(AirDropTest, WithoutDropPointsOrWithoutAChargeNothingHappens) {
  struct Case {
    const char* name;
    int points;
    const char* extra;
    // The two entries are read together: "[50, 0]" gives 0.5, while "[50]" leaves the chance at 1.
    // The coins are taken from the record in every case, even when no drop can follow.
    float chance;
  };
  const Case cases[] = {
      {"no drop points", 0, "[50, 120]", 0.5f},
      {"a charge of 0", 1, "[50, 0]", 0.5f},
      {"a negative charge", 1, "[50, -60]", 0.5f},
      {"one entry: no charge, the chance kept", 1, "[50]", 1.0f},
      {"no entries", 1, "[]", 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The event log belongs to the fixture and outlives a battle, so it is emptied for each case;
    // otherwise the checks would count drops of the case before.
    m_events.clear();
    useMap(mapWithDrops(c.points));
    useStages(dropStage(c.extra));
    MapLayerHelper* layer = enterBattle(1);
    step(63);
    EXPECT_FLOAT_EQ(layer->GetAirDropChance(), c.chance);
    EXPECT_EQ(layer->GetAirDropCoins(), 100);
    EXPECT_FALSE(Access::AirDropIndicator(*layer)->isVisible());
    step(400);
    EXPECT_TRUE(events("airdrop").empty());
  }
}

TEST_F(AirDropTest, TheDropsTransportCarriesTheCrateToTheDrawnPoint) {
  const struct Case {
    int coins;
    size_t crates;
  } cases[] = {{100, 1}, {0, 0}};  // experience alone drops no crate
  for (const Case& c : cases) {
    SCOPED_TRACE(c.coins);
    m_events.clear();
    useMap(mapWithDrops(2));
    useStages(stage(R"([{"wait": 1, "entrances": [], "units": [{"id": 0, "time": 0, "role": 4,
                        "coins": )" +
                    std::to_string(c.coins) + R"(, "exp": 7, "extra": [50, 120]}]}])"));
    MapLayerHelper* layer = enterBattle(1);
    step(183);  // the record on frame 63, the drop two seconds later
    const std::vector<std::string> drops = events("airdrop");
    ASSERT_EQ(drops.size(), 1u);
    // Takes the single digit after "point=", which is enough for the two points of this map but
    // would misread an index of 10 or more.
    const size_t index = size_t(drops[0][std::string("point=").size()] - '0');
    ASSERT_LT(index, layer->GetAirDropPoints().size());
    std::vector<AirPackageDropper*> transports;
    for (kv::Node* child : layer->GetMapNode()->getChildren())
      if (auto* t = dynamic_cast<AirPackageDropper*>(child)) transports.push_back(t);
    ASSERT_EQ(transports.size(), 1u);
    EXPECT_EQ(transports[0]->getZOrder(), 8);
    // Holds a reference of its own: the transport leaves the map during the loop, and its parent
    // and dropped flag are still asked for afterwards.
    kv::RefPtr<AirPackageDropper> transport = transports[0];
    // Runs until the transport has left the map. The limit of 1500 updates turns one that never
    // leaves into a failed check instead of an endless loop.
    for (int frame = 0; frame < 1500 && transport->getParent(); ++frame) step();
    EXPECT_EQ(transport->getParent(), nullptr) << "across the map and off it";
    EXPECT_TRUE(transport->HasDropped());
    ASSERT_EQ(layer->GetAirPackages().size(), c.crates);
    if (c.crates == 0) continue;
    AirPackage* crate = layer->GetAirPackages()[0];
    EXPECT_TRUE(crate->HasLanded());
    EXPECT_EQ(crate->getPosition(), layer->GetAirDropPoints()[index]);
    EXPECT_EQ(crate->GetCoins(), 100);
    EXPECT_EQ(crate->GetExp(), 7);
    EXPECT_FLOAT_EQ(crate->GetCoinChance(), 0.5f);
  }
}

TEST_F(AirDropTest, TheChanceIsClampedToZeroAndOne) {
  // 150 percent would be 1.5 and is held at 1; -20 percent would be -0.2 and is held at 0. The
  // charge of 60 is above zero, so it plays no part in the result.
  const std::pair<const char*, float> cases[] = {{"[150, 60]", 1.0f}, {"[-20, 60]", 0.0f}};
  for (const auto& [extra, chance] : cases) {
    SCOPED_TRACE(extra);
    useMap(mapWithDrops(1));
    useStages(dropStage(extra));
    MapLayerHelper* layer = enterBattle(1);
    step(63);
    EXPECT_FLOAT_EQ(layer->GetAirDropChance(), chance);
  }
}

TEST_F(AirDropTest, TheDropPointIsTheDrawSpreadOverAHundredTimesThePointsModuloTheirNumber) {
  const double draws[] = {0.0, 0.5, 0.999};
  struct Case {
    int points;
    int index[3];  // at each draw
  };
  const Case cases[] = {{1, {0, 0, 0}}, {2, {0, 0, 1}}, {3, {0, 1, 1}}, {5, {0, 0, 4}}};
  // No waves, so no record starts a drop of its own and the one event per round comes from the
  // direct call below.
  useStages(stage("[]"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.points);
    useMap(mapWithDrops(c.points));
    MapLayerHelper* layer = enterBattle(1);
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(draws[i]);
      m_events.clear();
      setUpcomingDraw(0, draws[i]);
      layer->AirPackageDrop();
      ASSERT_EQ(events("airdrop").size(), 1u);
      // rfind with position 0 tests only the start of the text. The space after the number makes
      // the match exact, so an expected 1 does not also accept 10.
      EXPECT_EQ(events("airdrop")[0].rfind("point=" + std::to_string(c.index[i]) + " ", 0), 0u)
          << events("airdrop")[0];
    }
  }
}

class CrateTest : public DirectorTest {
 protected:
  void SetUp() override {
    DirectorTest::SetUp();
    useMap(twoRouteMap());
  }

  // A crate of 100 coins or 30 experience at even chance, falling from above onto m_ground.
  AirPackage* dropCrate(MapLayerHelper* layer) {
    // The chance of 0.5 decides between the two payments: a crate pays its coins or its
    // experience, never both.
    AirPackage* crate = AirPackage::create(100, 30, 0.5f);
    layer->AddPackage(crate);
    crate->FallTo(m_ground + kv::Vec2(0, 300), m_ground);
    return crate;
  }
  // Each crate adds one marker here. The batch may hold other children, so tests compare with a
  // count taken before the drop.
  size_t markersInTheUIBatch(MapLayerHelper* layer) const {
    return layer->GetUIBatch()->getChildrenCount();
  }

  const kv::Vec2 m_ground{800, 600};
};

TEST_F(CrateTest, ACrateCannotBeTouchedWhileItFallsAndPaysOnceByTheDrawAfterLanding) {
  struct Case {
    double draw;
    int coins;
    int exp;
  };
  // Coins when the chance (0.5) is at least the draw, else experience; the battle's cap of 0
  // does not hold crates back.
  const Case cases[] = {{0.4, 100, 0}, {0.5, 100, 0}, {0.6, 0, 30}};
  // An experience cap of 0 would stop any gain that counts against the battle's limit, so the 30
  // points of the last case can only arrive if crates bypass it.
  useStages(R"([{"id": 1, "map": "director.tmx", "coin": 500, "exp_max": 0, "waves": []}])");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.draw);
    m_events.clear();
    MapLayerHelper* layer = enterBattle(1);
    ASSERT_EQ(layer->GetExpCap(), 0);
    const size_t markers = markersInTheUIBatch(layer);
    AirPackage* crate = dropCrate(layer);
    ASSERT_EQ(layer->GetAirPackages().size(), 1u);
    EXPECT_EQ(crate->getParent(), layer->GetMapNode());
    EXPECT_EQ(markersInTheUIBatch(layer), markers + 1);
    const int coins = GameData::GetInstance()->GetCoin();
    const int exp = GameData::GetInstance()->GetExp();
    // The fall takes 90 updates. On the 89th the crate is not yet touchable, even when the tap
    // hits it exactly; the next update lands it.
    step(89);
    EXPECT_FALSE(layer->TouchAirPackage(crate->getPosition()));
    step();
    EXPECT_TRUE(crate->IsTouchable());
    EXPECT_EQ(crate->getPosition(), m_ground);
    EXPECT_FALSE(layer->TouchAirPackage(m_ground + kv::Vec2(25, 0))) << "beside the picture";
    // Set right before the touch, so that this draw is the one that decides the payment.
    setUpcomingDraw(0, c.draw);
    // The tap area is a box around the crate: 23 across and 23 down still hits, while 25 to the
    // side, tried above, does not.
    EXPECT_TRUE(layer->TouchAirPackage(m_ground + kv::Vec2(23, -23)));
    EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + c.coins);
    EXPECT_EQ(GameData::GetInstance()->GetExp(), exp + c.exp);
    // Stays 0 even when the crate pays 30 experience: the player's total rises, but the battle's
    // own gain does not.
    EXPECT_EQ(layer->GetExpGained(), 0);
    EXPECT_TRUE(layer->GetAirPackages().empty());
    EXPECT_EQ(crate->getParent(), nullptr);
    EXPECT_EQ(markersInTheUIBatch(layer), markers);
    EXPECT_EQ(events("crate"), std::vector<std::string>{"coins=" + std::to_string(c.coins) +
                                                        " exp=" + std::to_string(c.exp)});
    step(30);
    EXPECT_FALSE(layer->TouchAirPackage(m_ground));
    EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + c.coins);
    EXPECT_EQ(events("crate").size(), 1u);
  }
}

TEST_F(CrateTest, AnUntouchedCrateIsGoneThirtySecondsAfterLandingHavingPaidNothing) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  const size_t markers = markersInTheUIBatch(layer);
  dropCrate(layer);
  const int coins = GameData::GetInstance()->GetCoin();
  const int exp = GameData::GetInstance()->GetExp();
  // 90 updates of falling and 1799 on the ground, one short of the 1800 that make thirty seconds.
  // The life is counted from the landing, not from the drop.
  step(90 + 1799);
  EXPECT_EQ(layer->GetAirPackages().size(), 1u);
  step();
  EXPECT_TRUE(layer->GetAirPackages().empty());
  EXPECT_EQ(markersInTheUIBatch(layer), markers);
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins);
  EXPECT_EQ(GameData::GetInstance()->GetExp(), exp);
  EXPECT_TRUE(events("crate").empty());
  EXPECT_FALSE(layer->TouchAirPackage(m_ground));
}

TEST_F(CrateTest, ACrateTakenOffTheMapAnyOtherWayLeavesTheListWithItsMarker) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  const size_t markers = markersInTheUIBatch(layer);
  AirPackage* crate = dropCrate(layer);
  step(90);
  // Goes around the layer and removes the node directly. The list and the marker are checked
  // before any update runs, so the removal itself has to clear both.
  crate->removeFromParentAndCleanup(true);
  EXPECT_TRUE(layer->GetAirPackages().empty());
  EXPECT_EQ(markersInTheUIBatch(layer), markers);
  step();
  EXPECT_FALSE(layer->TouchAirPackage(m_ground));
}

TEST_F(CrateTest, OfTwoCratesUnderOneTapOnlyTheFirstPays) {
  useStages(stage("[]"));
  MapLayerHelper* layer = enterBattle(1);
  dropCrate(layer);
  // Both crates fall to the same point together, so one tap lies on both of them.
  dropCrate(layer);
  step(90);
  // 0.1 is below the chance of 0.5, so the crate pays its 100 coins. The draw is set again before
  // the second tap, since each payment makes its own.
  setUpcomingDraw(0, 0.1);
  const int coins = GameData::GetInstance()->GetCoin();
  EXPECT_TRUE(layer->TouchAirPackage(m_ground));
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + 100);
  EXPECT_EQ(layer->GetAirPackages().size(), 1u);
  step(30);
  setUpcomingDraw(0, 0.1);
  EXPECT_TRUE(layer->TouchAirPackage(m_ground));
  EXPECT_EQ(GameData::GetInstance()->GetCoin(), coins + 200);
  EXPECT_TRUE(layer->GetAirPackages().empty());
}

}  // namespace
}  // namespace kv::test
