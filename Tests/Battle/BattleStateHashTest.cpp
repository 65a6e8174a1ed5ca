// The battle hash over states built by hand: the hash function, the canonical image byte by byte,
// and that every field of the state reaches it.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "Battle/BattleStateHash.h"

namespace {

// Builds one battle state by hand and checks its hash from three sides. The hash function is first
// held against known FNV-1a values. The byte image of the sample state is then compared with hex
// written out by hand, which fixes the widths, the order and the bit patterns. Last, changes to
// fresh copies of the sample must each move the hash. The later tests share SampleState, so a new
// value there needs the same edit in the expected image, and must not equal what a change case
// sets, or that case changes nothing.
std::string Hex(const std::vector<uint8_t>& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string text;
  for (uint8_t b : bytes) {
    // The high half goes first, so the byte 181 reads b5. The bytes keep their order in memory, so
    // a 32-bit 181 comes out as b5000000.
    text += digits[b >> 4];
    text += digits[b & 15];
  }
  return text;
}

// Hashes the characters alone, without the terminating zero: "foobar" is six bytes.
uint64_t Fnv(const std::string& text) {
  return Fnv1a64(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

TEST(BattleStateHash, FnvMatchesThePublishedVectors) {
  // With no bytes to mix in, the result is FNV-1a's 64-bit offset basis itself.
  EXPECT_EQ(Fnv(""), 0xcbf29ce484222325ull);
  EXPECT_EQ(Fnv("a"), 0xaf63dc4c8601ec8cull);
  EXPECT_EQ(Fnv("foobar"), 0x85944171f73967e8ull);
  // Continuing from a hash is hashing the joined bytes.
  const std::string tail = "bar";
  // The third argument is the hash to go on from. This works because the running state of FNV-1a
  // is the hash itself, with no length or closing step mixed in, so "foo" followed by "bar" ends
  // where "foobar" does.
  EXPECT_EQ(Fnv1a64(reinterpret_cast<const uint8_t*>(tail.data()), tail.size(), Fnv("foo")),
            Fnv("foobar"));
}

// Values whose bytes are easy to tell apart in the image.
BattleHashState SampleState() {
  BattleHashState s;
  BattleHashFields& f = s.fields;
  f.state = 3;
  f.stateCounter = 181;
  f.battleOver = true;
  f.waveIndex = 1;
  f.spawnIndex = 2;
  // 258 is 0x0102, so two different bytes show the byte order: 02010000 in the image.
  f.waveFrameCounter = 258;
  // A negative value pins the signed form, ffffffff.
  f.coins = -1;
  f.expGained = 300;
  f.myShipNum = 4;
  f.crateCoins = 50;
  f.crateExp = 120;
  f.crateCoinChance = 0.5f;
  // Wider than 32 bits, so a generator state cut to four bytes would show. The image holds eight
  // bytes, the last two zero.
  f.generatorState = 0x123456789abcull;

  BattleHashUnit mine;
  mine.serial = 7;
  mine.type = 12;
  // The side and control flags share one byte in the image: 03 here with both set, 00 for the
  // enemy with neither.
  mine.myForce = true;
  mine.control = true;
  mine.moveState = 3;
  mine.hp = 20;
  mine.maxHp = 40;
  mine.position = kv::Vec2(1.0f, -2.0f);
  // Negative zero compares equal to 0.0f but has its sign bit set, so the image must show 00000080
  // and not four zero bytes.
  mine.rotation = -0.0f;
  mine.speed = 40.0f;
  mine.pathLength = 2;
  mine.frontWaypoint = kv::Vec2(3, 4);
  mine.acePoints = 25;
  mine.aceLevel = 1;
  // The launchers and batteries of the units lie in flat lists on the state. These counts say how
  // many entries belong to this unit, and the image writes them as the length in front of its
  // entries.
  mine.launcherCount = 1;
  mine.batteryCount = 1;
  s.myUnits.push_back(mine);
  // In order: reload left, shots left, launch wait, volley index, salvo left.
  s.launchers.push_back({30.5f, 1, 120, 2, 3});
  s.batteries.push_back({30.0f, 1});

  // Position, speed, path and ace values are left unset here, and the expected image has zeros for
  // them, so the defaults are checked too.
  BattleHashUnit enemy;
  enemy.serial = 8;
  enemy.type = 5;
  enemy.moveState = 5;
  enemy.hp = 0;
  enemy.maxHp = 1;
  enemy.rotation = 90.0f;
  enemy.killCredited = true;
  s.enemyUnits.push_back(enemy);

  BattleHashCrate crate;
  crate.position = kv::Vec2(100, 200);
  crate.coins = 50;
  crate.coinChance = 1.0f;
  crate.touchable = true;
  s.crates.push_back(crate);

  s.coolDowns.emplace_back(2, 1.5f);

  BattleHashProjectile homing;
  homing.kind = kHashTrackingMissile;
  homing.side = 2;
  homing.position = kv::Vec2(10, 20);
  homing.heading = 180;
  homing.flightMode = 3;
  homing.shooter = 7;
  homing.target = 8;
  s.projectiles.push_back(homing);
  // These two are plain numbers that close the image. They need not agree with the lists: one
  // projectile is present while the registry counts 2.
  s.registrySize = 2;
  s.laserListSize = 1;
  return s;
}

TEST(BattleStateHash, TheImageIsTheDocumentedLittleEndianLayout) {
  // Each list is preceded by its length in four bytes, so an empty one still leaves 00000000.
  // Floats appear as their IEEE bits, low byte first: 0.5 is 0x3f000000 and reads 0000003f.
  const std::string expected =
      std::string("02000000")  // layout version
                               // battle fields
      + "03000000" + "b5000000" + "01" + "01000000" + "02000000" + "02010000" + "ffffffff" +
      "2c010000" + "04000000" + "32000000" + "78000000" +
      "0000003f"
      // generator
      + "bc9a785634120000"
      // the player's list: one unit
      + "01000000" + "07000000" + "0c000000" + "03" + "03000000" + "14000000" + "28000000" +
      "0000803f" + "000000c0" + "00000080" + "00002042" + "02000000" + "00004040" + "00008040" +
      "19000000" + "01000000" +
      "00"
      // its launcher: reload left, shots left, launch wait, volley index, salvo left
      + "01000000" + "0000f441" + "01000000" + "78000000" + "02000000" +
      "03000000"
      // its battery: charge frames, interceptions
      + "01000000" + "0000f041" +
      "01000000"
      // the enemy list: one unit
      + "01000000" + "08000000" + "05000000" + "00" + "05000000" + "00000000" + "01000000" +
      "00000000" + "00000000" + "0000b442" + "00000000" + "00000000" + "00000000" + "00000000" +
      "00000000" + "00000000" +
      "01"
      // no launchers, no batteries
      + "00000000" +
      "00000000"
      // crates
      + "01000000" + "0000c842" + "00004843" + "32000000" + "00000000" + "0000803f" +
      "01"
      // cool-downs
      + "01000000" + "02000000" +
      "0000c03f"
      // projectiles: kind, side, x, y, heading, flight mode, shooter, target, life
      + "01000000" + "04" + "02000000" + "00002041" + "0000a041" + "00003443" + "03000000" +
      "07000000" + "08000000" +
      "00000000"
      // the registry's and the laser list's sizes
      + "02000000" + "01000000";
  std::vector<uint8_t> image;
  const uint64_t hash = HashBattleState(SampleState(), &image);
  // Compared as text, so a mismatch prints both images in readable form.
  EXPECT_EQ(Hex(image), expected);
  // The hash is FNV-1a over the image and nothing else, so two states with the same image have the
  // same hash.
  EXPECT_EQ(hash, Fnv1a64(image.data(), image.size()));
  // Keeping the image does not change the hash.
  EXPECT_EQ(HashBattleState(SampleState()), hash);
}

TEST(BattleStateHash, EveryFieldAndTheListsOrderReachTheHash) {
  using Change = std::function<void(BattleHashState&)>;
  // Each case makes one change that must move the hash. The new value has to differ from the
  // sample's, or the case fails without telling anything about the hash. The x case moves by a
  // single float step, which a rounded position would lose.
  const struct {
    const char* what;
    Change change;
  } kCases[] = {
      {"state", [](BattleHashState& s) { s.fields.state = 4; }},
      {"state counter", [](BattleHashState& s) { s.fields.stateCounter += 1; }},
      {"battle over", [](BattleHashState& s) { s.fields.battleOver = false; }},
      {"wave index", [](BattleHashState& s) { s.fields.waveIndex += 1; }},
      {"spawn index", [](BattleHashState& s) { s.fields.spawnIndex += 1; }},
      {"wave frame counter", [](BattleHashState& s) { s.fields.waveFrameCounter += 1; }},
      {"coins", [](BattleHashState& s) { s.fields.coins = 0; }},
      {"experience gained", [](BattleHashState& s) { s.fields.expGained += 1; }},
      {"ship count", [](BattleHashState& s) { s.fields.myShipNum += 1; }},
      {"crate coins", [](BattleHashState& s) { s.fields.crateCoins += 1; }},
      {"crate experience", [](BattleHashState& s) { s.fields.crateExp += 1; }},
      {"crate chance", [](BattleHashState& s) { s.fields.crateCoinChance = 0.25f; }},
      {"generator", [](BattleHashState& s) { s.fields.generatorState += 1; }},
      {"serial", [](BattleHashState& s) { s.myUnits[0].serial = 9; }},
      {"type", [](BattleHashState& s) { s.myUnits[0].type += 1; }},
      {"side", [](BattleHashState& s) { s.myUnits[0].myForce = false; }},
      {"control", [](BattleHashState& s) { s.myUnits[0].control = false; }},
      {"move state", [](BattleHashState& s) { s.myUnits[0].moveState = 1; }},
      {"hp", [](BattleHashState& s) { s.myUnits[0].hp -= 1; }},
      {"max hp", [](BattleHashState& s) { s.myUnits[0].maxHp += 1; }},
      {"x", [](BattleHashState& s) { s.myUnits[0].position.x = std::nextafter(1.0f, 2.0f); }},
      {"y", [](BattleHashState& s) { s.myUnits[0].position.y += 1; }},
      {"rotation's sign of zero", [](BattleHashState& s) { s.myUnits[0].rotation = 0.0f; }},
      {"speed", [](BattleHashState& s) { s.myUnits[0].speed = 41; }},
      {"path length", [](BattleHashState& s) { s.myUnits[0].pathLength = 3; }},
      {"front waypoint", [](BattleHashState& s) { s.myUnits[0].frontWaypoint.y = 5; }},
      {"ace points", [](BattleHashState& s) { s.myUnits[0].acePoints += 1; }},
      {"ace level", [](BattleHashState& s) { s.myUnits[0].aceLevel += 1; }},
      {"kill credit", [](BattleHashState& s) { s.enemyUnits[0].killCredited = false; }},
      {"a unit on the other list",
       [](BattleHashState& s) {
         // Put in front of the enemy, the unit keeps its place in the overall order and its
         // launcher entry. Only the list lengths change, from 1 and 1 to 0 and 2. The copy must
         // come before the clear, which destroys the source.
         s.enemyUnits.insert(s.enemyUnits.begin(), s.myUnits[0]);
         s.myUnits.clear();
       }},
      {"crate position", [](BattleHashState& s) { s.crates[0].position.x += 1; }},
      {"crate contents", [](BattleHashState& s) { s.crates[0].exp = 1; }},
      {"crate chance of coins", [](BattleHashState& s) { s.crates[0].coinChance = 0.5f; }},
      {"crate landed", [](BattleHashState& s) { s.crates[0].touchable = false; }},
      {"no crate", [](BattleHashState& s) { s.crates.clear(); }},
      {"cool-down ship", [](BattleHashState& s) { s.coolDowns[0].first = 3; }},
      {"cool-down left", [](BattleHashState& s) { s.coolDowns[0].second = 1.0f; }},
      {"another cool-down", [](BattleHashState& s) { s.coolDowns.emplace_back(4, 0.0f); }},
      {"reload left", [](BattleHashState& s) { s.launchers[0].reloadLeft = 30.0f; }},
      {"shots left", [](BattleHashState& s) { s.launchers[0].shotsLeft = 0; }},
      {"launch wait", [](BattleHashState& s) { s.launchers[0].launchWait -= 1; }},
      {"volley index", [](BattleHashState& s) { s.launchers[0].volleyIndex = 0; }},
      {"salvo left", [](BattleHashState& s) { s.launchers[0].salvoLeft = 2; }},
      {"charge", [](BattleHashState& s) { s.batteries[0].chargeFrames = 0; }},
      {"interceptions", [](BattleHashState& s) { s.batteries[0].interceptCount = 0; }},
      {"the launcher on the other unit",
       [](BattleHashState& s) {
         // The flat launcher list stays as it is and only the counts move, so the same entry is
         // now written after the enemy. The hash must tell whose launcher it is.
         s.myUnits[0].launcherCount = 0;
         s.enemyUnits[0].launcherCount = 1;
       }},
      {"projectile kind", [](BattleHashState& s) { s.projectiles[0].kind = kHashTorpedo; }},
      {"projectile side", [](BattleHashState& s) { s.projectiles[0].side = 1; }},
      {"projectile x", [](BattleHashState& s) { s.projectiles[0].position.x += 1; }},
      {"projectile heading", [](BattleHashState& s) { s.projectiles[0].heading = 181; }},
      {"flight mode", [](BattleHashState& s) { s.projectiles[0].flightMode = 0; }},
      {"shooter", [](BattleHashState& s) { s.projectiles[0].shooter = 0; }},
      {"target", [](BattleHashState& s) { s.projectiles[0].target = kHashTargetIsWeapon | 8; }},
      {"life", [](BattleHashState& s) { s.projectiles[0].life = 1; }},
      {"no projectile", [](BattleHashState& s) { s.projectiles.clear(); }},
      {"registry", [](BattleHashState& s) { s.registrySize = 1; }},
      {"laser list", [](BattleHashState& s) { s.laserListSize = 0; }},
  };
  const uint64_t base = HashBattleState(SampleState());
  for (const auto& c : kCases) {
    // A fresh state for each case, so changes do not pile up and hide one that has no effect.
    BattleHashState s = SampleState();
    c.change(s);
    EXPECT_NE(HashBattleState(s), base) << c.what;
  }
}

TEST(BattleStateHash, TheOrderWithinAListCounts) {
  BattleHashState a = SampleState();
  // The enemy unit has no launchers or batteries, so after the swap the single entries still
  // belong to the same unit and only the order in the list differs.
  a.myUnits.push_back(a.enemyUnits[0]);
  BattleHashState b = a;
  std::swap(b.myUnits[0], b.myUnits[1]);
  EXPECT_NE(HashBattleState(a), HashBattleState(b));
}

}  // namespace
