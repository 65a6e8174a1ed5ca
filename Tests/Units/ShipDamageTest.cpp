// Ships taking damage and sinking: hit point rules, who is credited with a kill, the frames of a
// death and its wreck, the rewards, and the hit point floor of both data paths.

#include <gtest/gtest.h>

#include <set>

#include "Base/Ref.h"
#include "Battle/MapLayerHelper.h"
#include "Common/Notifications.h"
#include "Core/NotificationCenter.h"
#include "Data/GameData.h"
#include "ShipTestSupport.h"
#include "Sprites/Sprite.h"
#include "Sprites/SpriteBatchNode.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/BattleEffects.h"
#include "Units/Battleship.h"

namespace kv::test {
namespace {

// Fixture for blows and sinkings on the open sea. A killing blow marks the ship dead and settles
// the kill count and ace points at once; the next frame posts the death, unlists the ship, pays
// the coins and leaves the wreck. The tests therefore check some results before a step and others
// after it. Coins and kills are running totals in a singleton, so they are compared with values
// read just before the blow.
class ShipDamageTest : public ShipTest {
 protected:
  static int coins() { return GameData::GetInstance()->GetCoin(); }
  static int kills(int typeId) { return GameData::GetInstance()->GetKillNum(typeId); }
  // Builds a throwaway explosion to learn whether creation succeeds; tests that count explosions
  // skip themselves when it returns null.
  static bool effectsBuilt() {
    return ExplodeEffectNode::create(kv::Vec2(), "explode_small", false) != nullptr;
  }
};

// Records what the battle can see of each unit when "UnitDead" reaches it.
class DeathWatch : public kv::Ref {
 public:
  static DeathWatch* create() { return kv::createAutoreleased<DeathWatch>(); }
  bool init() { return true; }
  // A failed ASSERT leaves just this handler, before posts is raised, so the test's check for
  // exactly one post fails as well.
  void OnUnitDead(kv::Ref* object) {
    auto* ship = dynamic_cast<Battleship*>(object);
    ASSERT_NE(ship, nullptr);
    MapLayerHelper* layer = MapLayerHelper::Peek();
    ASSERT_NE(layer, nullptr);
    // The two sides have separate lists, so the ship has to be looked up in the one for its own
    // side.
    const UnitList& list = ship->IsMyForce() ? layer->GetMyForce() : layer->GetEnemyForce();
    listedWhenPosted = std::find(list.begin(), list.end(), ship) != list.end();
    deadWhenPosted = ship->IsDead();
    onMapWhenPosted = ship->getParent() != nullptr;
    posts += 1;
  }
  bool listedWhenPosted = false;
  bool deadWhenPosted = false;
  bool onMapWhenPosted = false;
  int posts = 0;
};

// A base loses one point whatever the amount, even for a blow of 0, while a cruiser loses the
// amount itself. The lock overrides both rules.
TEST_F(ShipDamageTest, ABaseLosesOnePerHitAndLockedHitPointsLoseNothing) {
  enterOpenSea();
  Battleship* home = base();
  ASSERT_NE(home, nullptr);
  Battleship* cruiser = addMine({10, 10}, shipRecord(kCruiser));
  struct Case {
    Battleship* ship;
    bool locked;
    int amount;
    int lost;
  };
  const Case cases[] = {
      {home, false, 500, 1},    {home, false, 0, 1},    {home, true, 500, 0},
      {cruiser, false, 30, 30}, {cruiser, true, 30, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.ship == home ? "base" : "cruiser") << " locked "
                                    << c.locked << " amount " << c.amount);
    c.ship->SetLockHp(c.locked);
    // The same two ships serve several cases and their losses add up, so the loss is measured from
    // the value just before the blow.
    const int before = c.ship->GetHp();
    c.ship->Damage(c.amount, nullptr, false);
    EXPECT_EQ(before - c.ship->GetHp(), c.lost);
    EXPECT_FLOAT_EQ(c.ship->GetHpPercent(), float(c.ship->GetHp()) / float(c.ship->GetMaxHp()));
  }
}

// The first blow, which the cruiser survives, shows what a visible hit adds: two nodes. The second
// asks for a hit effect too but kills, and must add none. The count is taken without a step, since
// the explosion of the death itself comes on the next frame.
TEST_F(ShipDamageTest, AKillingBlowShowsNoHitEffect) {
  if (!effectsBuilt()) GTEST_SKIP() << "the battle effects are not built yet";
  enterOpenSea();
  Battleship* enemy = addEnemy({10, 10}, shipRecord(kCruiser));
  kv::SpriteBatchNode* effects = m_layer->GetEffectBatch();
  const size_t before = effects->getChildrenCount();
  enemy->Damage(10, nullptr, true);
  EXPECT_EQ(effects->getChildrenCount(), before + 2) << "explosion and bang";
  enemy->Damage(1000, nullptr, true);
  EXPECT_TRUE(enemy->IsDead());
  EXPECT_EQ(effects->getChildrenCount(), before + 2);
}

// After the first 500 the raider is dead but still listed, so the second blow does reach it. It
// must not count another kill or add to the hunter's 2 ace points.
TEST_F(ShipDamageTest, TwoHitsInOneFrameGiveOneKillAndOneAceAward) {
  enterOpenSea();
  Battleship* hunter = addMine({10, 10}, shipRecord(kCruiser));
  Battleship* raider = addEnemy({14, 10}, shipRecord(kRaider));
  step();
  const int coinsBefore = coins();
  const int killsBefore = kills(kRaiderType);
  raider->Damage(500, hunter, true);
  raider->Damage(500, hunter, true);
  EXPECT_EQ(kills(kRaiderType), killsBefore + 1);
  EXPECT_EQ(hunter->GetAcePoints(), 2);
  step();
  EXPECT_EQ(coins(), coinsBefore + 40);
  // A second frame shows that the 40 coins are paid once and not again while the wreck burns.
  step();
  EXPECT_EQ(coins(), coinsBefore + 40);
}

// Credit and ace points are separate rules. A kill with no attacker, or by a listed player's ship
// or base, is credited; an NPC or a ship no longer listed earns nothing. Of the credited
// attackers, just the living ship gains ace points: the dead one and the base get 0.
TEST_F(ShipDamageTest, TheKillIsCreditedToNoAttackerOrToThePlayersShipsOnly) {
  enum Attacker { kNone, kPlayers, kNpc, kGone, kDeadShip, kBase };
  struct Case {
    Attacker attacker;
    bool credited;
    int acePoints;  // of the attacker
  };
  const Case cases[] = {
      {kNone, true, 0},  {kPlayers, true, 2},  {kNpc, false, 0},
      {kGone, false, 0}, {kDeadShip, true, 0}, {kBase, true, 0},
  };
  enterOpenSea();
  std::vector<std::string> deaths;
  // The listener is set on the class, not on one layer, and holds a reference to the local deaths;
  // it has to be cleared before this test returns.
  MapLayerHelper::SetEventListener([&deaths](const std::string& kind, const std::string& fields) {
    if (kind == "dead") deaths.push_back(fields);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "attacker kind " << c.attacker);
    deaths.clear();
    Battleship* attacker = nullptr;
    if (c.attacker == kPlayers || c.attacker == kGone || c.attacker == kDeadShip)
      attacker = addMine({10, 12}, shipRecord(kCruiser));
    if (c.attacker == kNpc) attacker = addNpc({10, 12}, shipRecord(kCruiser));
    if (c.attacker == kBase) attacker = base();
    // Holds the attacker through its removal from the list or its own death, so its points and
    // serial can still be read. It is null in the first case, which is allowed.
    kv::RefPtr<Battleship> keep(attacker);
    // Taken off the list but left on the map: credit depends on the list, not on whether the node
    // still exists.
    if (c.attacker == kGone) m_layer->RemoveUnitFromList(true, attacker);
    Battleship* raider = addEnemy({14, 10}, shipRecord(kRaider));
    const uint32_t raiderSerial = raider->GetBattleSerial();  // the raider is gone after it sinks
    step();
    // Done after the step, because a frame between this and the blow would unlist the ship and
    // turn the case into kGone.
    if (c.attacker == kDeadShip) attacker->SetDead();  // still listed until its next frame
    const int coinsBefore = coins();
    const int killsBefore = kills(kRaiderType);

    raider->Damage(1000, attacker, false);
    EXPECT_EQ(raider->IsKillCredited(), c.credited);
    // The kill is counted within the blow, but the coins below need one more frame.
    EXPECT_EQ(kills(kRaiderType) - killsBefore, c.credited ? 1 : 0);
    if (attacker) {
      EXPECT_EQ(attacker->GetAcePoints(), c.acePoints);
    }
    step();
    EXPECT_EQ(coins() - coinsBefore, c.credited ? 40 : 0);
    EXPECT_FALSE(listed(m_layer->GetEnemyForce(), raider));
    // The battle's event line names the player-side unit that dealt the blow, and what was paid.
    const bool named = attacker && c.attacker != kGone;
    // The opening fields of the line, such as "#12 side=enemy by=none coins=40". An NPC is named
    // although it earns no credit, so its line has a serial and coins=0.
    const std::string expected =
        "#" + std::to_string(raiderSerial) +
        " side=enemy by=" + (named ? "#" + std::to_string(attacker->GetBattleSerial()) : "none") +
        " coins=" + (c.credited ? "40" : "0");
    // rfind from position 0 is a prefix test, so fields after the coins do not matter. Exactly one
    // line must match, which also rules out a death reported twice.
    EXPECT_EQ(std::count_if(deaths.begin(), deaths.end(),
                            [&](const std::string& line) { return line.rfind(expected, 0) == 0; }),
              1)
        << ::testing::PrintToString(deaths);

    // The next case puts its attacker on the same tile, so this one leaves both map and list. The
    // dead ship may already have gone by itself, hence the two checks; the base stays, as it is
    // part of the battle.
    if (attacker && attacker != base() && attacker->getParent())
      attacker->removeFromParentAndCleanup(true);
    if (attacker && listed(m_layer->GetMyForce(), attacker) && attacker != base())
      m_layer->RemoveUnitFromList(true, attacker);
  }
  MapLayerHelper::SetEventListener(nullptr);
}

// Each case sets one obstacle alone: a victory or defeat state with the battle not over, then the
// over flag in a state that otherwise takes damage. A blow of 1000 would sink the ship if either
// were overlooked.
TEST_F(ShipDamageTest, DamageIsIgnoredInTheCountdownsAndAfterTheEnd) {
  enterOpenSea();
  Battleship* enemy = addEnemy({14, 10}, shipRecord(kCruiser));
  struct Case {
    int state;
    bool over;
  };
  for (const Case& c : {Case{kBattleVictory, false}, Case{kBattleDefeat, false},
                        Case{kBattleWaiting, true}, Case{kBattleSpawning, true}}) {
    SCOPED_TRACE(testing::Message() << "state " << c.state << " over " << c.over);
    MapLayerHelperTestAccess::SetBattleState(m_layer, c.state);
    MapLayerHelperTestAccess::SetBattleOver(m_layer, c.over);
    enemy->Damage(1000, nullptr, false);
    EXPECT_EQ(enemy->GetHp(), 100);
    EXPECT_FALSE(enemy->IsDead());
  }
  // With both obstacles lifted the same ship loses 30 of its 100, so it was the state and the flag
  // that had stopped the earlier blows.
  MapLayerHelperTestAccess::SetBattleState(m_layer, kBattleWaiting);
  MapLayerHelperTestAccess::SetBattleOver(m_layer, false);
  enemy->Damage(30, nullptr, false);
  EXPECT_EQ(enemy->GetHp(), 70);
}

TEST_F(ShipDamageTest, TheDeathFramesPostWhileListedThenLeaveAWreckAtTheUnitsDepth) {
  enterOpenSea();
  kv::TMXTiledMap* map = m_layer->GetMapNode();
  Battleship* enemy = addEnemy({14, 10}, shipRecord(kCruiser));
  // This angle and the depth of 4 below are set by hand so that a wreck with default values cannot
  // pass for one that took them from the ship.
  enemy->SetRotation(30);
  map->reorderChild(enemy, 4);
  step();
  kv::RefPtr<DeathWatch> watch(DeathWatch::create());
  auto* center = kv::NotificationCenter::getInstance();
  center->addObserver(watch.get(), notification_selector(DeathWatch::OnUnitDead),
                      kNotificationUnitDead, nullptr);
  const std::vector<kv::Node*> childrenBefore = map->getChildren();
  // The children before the blow; whatever is on the map later and not in this set was added by
  // the death.
  const std::set<kv::Node*> before(childrenBefore.begin(), childrenBefore.end());
  // Read while the ship is still on the map, to compare with the wreck's place afterwards.
  const kv::Vec2 position = enemy->getPosition();
  // The death frame takes the ship off the list and the map; this reference keeps it valid for the
  // checks that follow.
  kv::RefPtr<Battleship> keep(enemy);

  enemy->Damage(1000, nullptr, false);
  EXPECT_TRUE(enemy->IsDead());
  // The blow marks the ship dead but posts nothing yet. Observers hear of it on the next frame,
  // while the ship is still listed and on the map, so they can still look it up.
  EXPECT_EQ(watch->posts, 0);
  EXPECT_TRUE(listed(m_layer->GetEnemyForce(), enemy)) << "removed only on the next frame";
  step();
  // The center is shared and outlives the test, so the observer is taken off before its owner lets
  // it go.
  center->removeObserver(watch.get(), kNotificationUnitDead);
  EXPECT_EQ(watch->posts, 1);
  EXPECT_TRUE(watch->listedWhenPosted);
  EXPECT_TRUE(watch->deadWhenPosted);
  EXPECT_TRUE(watch->onMapWhenPosted);
  EXPECT_FALSE(listed(m_layer->GetEnemyForce(), enemy));
  EXPECT_EQ(enemy->getParent(), nullptr);

  kv::Sprite* wreck = nullptr;
  for (kv::Node* child : map->getChildren())
    if (!before.count(child)) wreck = dynamic_cast<kv::Sprite*>(child);
  ASSERT_NE(wreck, nullptr);
  EXPECT_EQ(wreck->getZOrder(), 4);
  EXPECT_EQ(wreck->getPosition(), position);
  EXPECT_FLOAT_EQ(wreck->getRotation(), 30);
  EXPECT_EQ(wreck->getColor(), kv::Color3B(220, 220, 220));

  // 48 x 128 points: five small bursts 0.3 s apart, then the large one darkens it; it fades out
  // over 1.2 s after another 0.3 s.
  kv::RefPtr<kv::Sprite> keepWreck(wreck);
  // 0.3 s is 18 frames, so 73 frames cover the four gaps between the five small bursts and one
  // frame more, with the colour unchanged. The next 18 reach the large burst.
  step(4 * 18 + 1);
  EXPECT_EQ(wreck->getColor(), kv::Color3B(220, 220, 220));
  step(18);
  EXPECT_EQ(wreck->getColor(), kv::Color3B(128, 128, 128));
  EXPECT_EQ(wreck->getOpacity(), 220);
  // 18 frames of waiting, 72 for the 1.2 s fade and 2 to spare, after which the wreck has removed
  // itself.
  step(18 + 72 + 2);
  EXPECT_EQ(wreck->getParent(), nullptr);
}

// The death blow asks for no hit effect, so the explosion found is the death's own. It must lie 6
// points left of and 5 above the ship's last position, at depth 3.
TEST_F(ShipDamageTest, TheDeathExplosionIsOffsetFromTheShip) {
  if (!effectsBuilt()) GTEST_SKIP() << "the battle effects are not built yet";
  enterOpenSea();
  Battleship* enemy = addEnemy({14, 10}, shipRecord(kCruiser));
  step();
  // Taken before the blow, since the ship is off the map by the time the explosion is looked for.
  const kv::Vec2 position = enemy->getPosition();
  kv::SpriteBatchNode* effects = m_layer->GetEffectBatch();
  const std::vector<kv::Node*> childrenBefore = effects->getChildren();
  const std::set<kv::Node*> before(childrenBefore.begin(), childrenBefore.end());
  enemy->Damage(1000, nullptr, false);
  step();
  int found = 0;
  for (kv::Node* child : effects->getChildren())
    if (!before.count(child) && dynamic_cast<ExplodeEffectNode*>(child) &&
        child->getPosition() == position + kv::Vec2(-6, 5)) {
      EXPECT_EQ(child->getZOrder(), 3);
      ++found;
    }
  EXPECT_EQ(found, 1);
}

// The count stays between two and five: 200 x 200 gives no more than 61 x 100. A zero size and a
// NaN width both give two; converting NaN to an integer is undefined in C++, so the count must not
// be taken from it.
TEST_F(ShipDamageTest, WreckBurstsGrowWithTheWrecksSize) {
  struct Case {
    kv::Size size;
    int bursts;
  };
  for (const Case& c : {Case{{30, 80}, 2}, Case{{40, 90}, 3}, Case{{61, 100}, 5},
                        Case{{200, 200}, 5}, Case{{0, 0}, 2}, Case{{NAN, 10}, 2}})
    EXPECT_EQ(Battleship::WreckBurstCount(c.size), c.bursts)
        << c.size.width << " x " << c.size.height;
}

// On easy, 1 hit point times 0.6 is 0.6, which would truncate to 0 and leave a ship afloat with
// nothing to lose and a zero divisor in its percentage. The floor of 1 must hold for a ship built
// from a record and for one added by its type id.
TEST_F(ShipDamageTest, HitPointsAreAtLeastOneOnBothDataPaths) {
  enterOpenSea(0);  // easy: enemies keep 60 % of their hit points
  ASSERT_FLOAT_EQ(m_layer->GetEnemyHpFactor(), 0.6f);
  _SHIP_DATA weak = shipRecord(kCruiser);
  weak.hp = 1;
  Battleship* scaled = addEnemy({14, 10}, weak);
  EXPECT_EQ(scaled->GetMaxHp(), 1);
  EXPECT_EQ(scaled->GetHp(), 1);
  EXPECT_FLOAT_EQ(scaled->GetHpPercent(), 1);

  Battleship* hollow = m_layer->AddMyUnit({10, 10}, kHollowCruiser, false);
  ASSERT_NE(hollow, nullptr);
  EXPECT_EQ(hollow->GetMaxHp(), 1);
  EXPECT_EQ(hollow->GetHp(), 1);

  step(30);  // the burning check divides by maxHp every frame
  // One point is the whole of it, so the smallest blow sinks the ship and the percentage ends at
  // 0, not below.
  hollow->Damage(1, nullptr, false);
  EXPECT_TRUE(hollow->IsDead());
  EXPECT_FLOAT_EQ(hollow->GetHpPercent(), 0);
  step();
}

// Role 1 is granted even with a factor of 0 and a draw near 1. For the others the draw must be
// below half the factor: 0.5 gives a limit of 0.25, so 0.2499 passes and 0.25 does not. Factors of
// 3 and -2 behave like 1, with a limit of 0.5. The draw is a parameter, which makes the exact
// limits testable.
TEST_F(ShipDamageTest, ATargetEnemyAlwaysGrantsItsExperienceAndOthersByTheDropFactor) {
  struct Case {
    int role;
    float factor;
    double draw;
    bool granted;
  };
  const Case cases[] = {
      {1, 1.0f, 0.0, true},   {1, 0.0f, 0.999999, true}, {0, 0.5f, 0.2499, true},
      {0, 0.5f, 0.25, false}, {0, 1.0f, 0.4999, true},   {0, 1.0f, 0.5, false},
      {0, 3.0f, 0.5, false},  {0, -2.0f, 0.4999, true},  {0, -2.0f, 0.5, false},
      {0, 0.0f, 0.0, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Battleship::KillExpGranted(c.role, c.factor, c.draw), c.granted)
        << "role " << c.role << " factor " << c.factor << " draw " << c.draw;
}

TEST_F(ShipDamageTest, ACreditedKillPaysItsCoinsAndExperienceOnTheDeathFrame) {
  enterOpenSea();
  GameData* data = GameData::GetInstance();
  const int expProbe = data->GetExp();
  // A trial grant shows whether experience is paid at all; the old value is then put back so the
  // trial does not count in the result.
  m_layer->GrantKillExperience(1, kv::Vec2());
  const bool expGranting = data->GetExp() != expProbe;
  data->SetExp(expProbe);

  _SHIP_DATA target = shipRecord(kRaider);
  target.roleType = 1;  // a target enemy: its experience always drops
  Battleship* raider = addEnemy({14, 10}, target);
  step();
  const int coinsBefore = coins();
  const int expBefore = data->GetExp();
  raider->Damage(1000, nullptr, false);
  // Still unpaid in the frame of the blow; the reward belongs to the death frame.
  EXPECT_EQ(coins(), coinsBefore);
  step();
  EXPECT_EQ(coins(), coinsBefore + 40);
  // Placed after the coin check, so that part is tested even when the experience part has to be
  // skipped.
  if (!expGranting) GTEST_SKIP() << "the layer's experience grant is not built yet";
  EXPECT_EQ(data->GetExp(), expBefore + 10);
}

// Script mode withholds the kill count and the coins, though not the death: the raider must still
// leave the list.
TEST_F(ShipDamageTest, NoKillIsCreditedInScriptMode) {
  enterOpenSea();
  m_layer->SetScriptMode(true, "test");
  // Held here because the credit flag is read after the raider has sunk.
  kv::RefPtr<Battleship> raider(addEnemy({14, 10}, shipRecord(kRaider)));
  step();
  const int coinsBefore = coins();
  const int killsBefore = kills(kRaiderType);
  raider->Damage(1000, nullptr, false);
  step();
  EXPECT_FALSE(raider->IsKillCredited());
  EXPECT_EQ(kills(kRaiderType), killsBefore);
  EXPECT_EQ(coins(), coinsBefore);
  EXPECT_FALSE(listed(m_layer->GetEnemyForce(), raider.get()));
}

// A ship with no type record still has to sail, take damage and die. With no picture to turn, its
// rotation reads 0 in spite of the 45 set, and its rectangle shrinks to a point at its position.
TEST_F(ShipDamageTest, AShipOfATypeWithoutARecordHasNoPictureAndLeavesNoWreck) {
  enterOpenSea();
  _SHIP_DATA record = shipRecord(kCruiser);
  record.typeId = kUnknownType;
  record.type = nullptr;
  Battleship* ghost = addEnemy({14, 10}, record);
  ASSERT_NE(ghost, nullptr);
  ghost->SetRotation(45);
  step();
  EXPECT_EQ(ghost->GetPicture(), nullptr);
  EXPECT_FLOAT_EQ(ghost->GetRotation(), 0);
  const kv::Rect rect = ghost->Rect();
  EXPECT_EQ(rect.origin, ghost->getPosition());
  EXPECT_EQ(rect.size, kv::Size(0, 0));
  EXPECT_EQ(ghost->GetImageName(), "");

  ASSERT_TRUE(ghost->MoveTo(kv::Vec2(16, 10), true));
  step(30);
  // Counted just before the blow, so the one frame that follows must account for the difference:
  // one child fewer for the ship, and none added for a wreck.
  const size_t children = m_layer->GetMapNode()->getChildrenCount();
  ghost->Damage(1000, nullptr, true);
  step();
  EXPECT_EQ(m_layer->GetMapNode()->getChildrenCount(), children - 1) << "gone, with no wreck";
  EXPECT_FALSE(listed(m_layer->GetEnemyForce(), ghost));
}

}  // namespace
}  // namespace kv::test
