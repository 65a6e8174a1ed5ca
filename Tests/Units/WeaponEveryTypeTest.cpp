// Every weapon the battle can build, taken from the sample catalogue by family, fired on each side
// that may fire it at a foe standing beside a friend of the shooter: the foe is hurt within the
// frames its row allows, and neither the friend nor the shooter's base loses a hit point. Types
// that fire on their own are left to do so; the rest are fired as the player's aiming fires them.
// Two weapons hurt no ship: a mine slows the foe instead, and the anti-missile battery shoots down
// the foe's aircraft.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "Data/StageData.h"
#include "Units/AntiAirMissile.h"
#include "Units/Battleship.h"
#include "Units/LaunchAt.h"
#include "WeaponTestSupport.h"

namespace {

using kv::test::WeaponTest;

enum Side { kMine, kEnemy };

struct Case {
  const char* family;  // the sample catalogue's family of the weapon under test
  int type;            // its launcher type, or 100 + a battery's kind
  Side side;
  bool commanded;  // fired through the aiming call once, else left to its automatic fire
  int frames;      // the foe is hurt within this many frames
};

// Automatic types on both sides (the barrage, heavy missile and sweep fire only for the enemy),
// order-only types from the player, who alone gives orders.
const Case kCases[] = {
    {"light_gun", 100, kMine, false, 120},      {"light_gun", 100, kEnemy, false, 120},
    {"deck_gun", 121, kMine, false, 120},       {"deck_gun", 121, kEnemy, false, 120},
    {"twin_cannon", 122, kMine, false, 180},    {"twin_cannon", 122, kEnemy, false, 180},
    {"harpoon", 0, kMine, false, 240},          {"harpoon", 0, kEnemy, false, 240},
    {"guided_missile", 1, kMine, false, 300},   {"guided_missile", 1, kEnemy, false, 300},
    {"laser_cpb", 4, kMine, false, 120},        {"laser_cpb", 4, kEnemy, false, 120},
    {"all_fire", 6, kMine, true, 240},          {"nuclear", 7, kMine, true, 900},
    {"barrage", 12, kEnemy, false, 1200},       {"heavy_missile", 13, kEnemy, false, 240},
    {"sweep", 19, kEnemy, false, 900},          {"salvo", 25, kMine, false, 300},
    {"salvo", 25, kEnemy, false, 300},          {"harpoon", 0, kMine, true, 240},
    {"heavy_missile", 13, kMine, true, 240},    {"point_defence", 123, kMine, false, 600},
    {"point_defence", 123, kEnemy, false, 600}, {"hornet", 2, kMine, false, 900},
    {"hornet", 2, kEnemy, false, 900},          {"spirit", 3, kMine, true, 1200},
    {"submarine", 5, kMine, true, 600},         {"cobra", 8, kMine, false, 900},
    {"cobra", 8, kEnemy, false, 900},           {"tiger", 9, kMine, false, 900},
    {"tiger", 9, kEnemy, false, 900},           {"rafale", 10, kMine, false, 900},
    {"rafale", 10, kEnemy, false, 900},         {"stratofortress", 11, kMine, true, 1500},
    {"flanker", 14, kMine, true, 900},          {"seaflanker", 15, kMine, true, 900},
    {"stealth", 16, kMine, true, 900},          {"zhi10", 17, kMine, true, 900},
    {"apache", 18, kMine, true, 900},           {"minelayer", 24, kMine, true, 900},
    {"harrier", 26, kMine, false, 900},         {"harrier", 26, kEnemy, false, 900},
    {"sentry", 27, kMine, true, 1500},
};

constexpr int kMineLayer = 24;
constexpr int kAntiMissile = 123;

std::string Name(const testing::TestParamInfo<Case>& info) {
  return std::string(info.param.family) + (info.param.side == kMine ? "_mine" : "_enemy") +
         (info.param.commanded ? "_ordered" : "");
}

// The open sea with fire point group 0: one point at (608, 480), due at once; the barrage's.
std::string BarrageMap() {
  std::string map = kv::test::openSeaMap();
  map.insert(map.rfind("</map>"),
             " <objectgroup id=\"9\" name=\"fp0\">\n"
             "  <object id=\"1\" x=\"608\" y=\"480\"><properties><property name=\"time\" "
             "value=\"0\"/></properties><point/></object>\n"
             " </objectgroup>\n");
  return map;
}

class WeaponEveryTypeTest : public WeaponTest, public testing::WithParamInterface<Case> {
 protected:
  // The weapon of the sample catalogue whose family has this name.
  static int WeaponOf(const std::string& family) {
    for (const auto& [id, weapon] : StageData::GetInstance()->GetCatalogue().weapons)
      if (weapon.family && weapon.family->name == family) return id;
    return -1;
  }
};

TEST_P(WeaponEveryTypeTest, HurtsTheFoeAndSparesTheFriendAndTheShootersBase) {
  const Case& c = GetParam();
  enterArmedSea(1, c.type == 12 ? BarrageMap() : "");
  const int weapon = WeaponOf(c.family);
  ASSERT_GE(weapon, 0) << "the sample catalogue has no family " << c.family;
  // The all-missiles order makes every ship of the player fire its missiles: the shooter carries
  // one, and fires it only on the order.
  std::vector<int> weapons{weapon};
  if (c.type == 6) weapons.push_back(WeaponOf("old_rocket"));
  const bool mine = c.side == kMine;
  // The player's base stands at (5, 15); the enemy's base (the raiders' fort, unarmed) behind the
  // enemy shooter. The foe is 6 tiles from the shooter, the friend 2 tiles from the foe.
  const kv::Vec2 shooterTile = mine ? kv::Vec2(12, 15) : kv::Vec2(30, 15);
  const kv::Vec2 foeTile = mine ? kv::Vec2(18, 15) : kv::Vec2(24, 15);
  Battleship* shooter = mine ? addMine(shooterTile, armedRecord(weapons))
                             : addEnemy(shooterTile, armedRecord(weapons));
  // The anti-missile battery's foe sends a fighter wing at it.
  const _SHIP_DATA foeRecord =
      c.type == kAntiMissile ? armedRecord({WeaponOf("hornet")}) : shipRecord(kv::test::kCruiser);
  Battleship* foe = mine ? addEnemy(foeTile, foeRecord) : addMine(foeTile, foeRecord);
  Battleship* friendShip = mine
                               ? addMine(foeTile + kv::Vec2(0, 2), shipRecord(kv::test::kCruiser))
                               : addEnemy(foeTile + kv::Vec2(0, 2), shipRecord(kv::test::kCruiser));
  Battleship* ownBase = base();
  if (!mine) {
    _SHIP_DATA fort = shipRecord(201);
    fort.weaponsA.clear();
    fort.weaponsB.clear();
    ownBase = addEnemy({34, 15}, fort);
  }
  ASSERT_TRUE(shooter && foe && friendShip && ownBase);
  ASSERT_TRUE(ownBase->IsBase());
  // The barrage fires at its fire point and the sweep along its beams: the foe stands on them.
  if (c.type == 12) {
    const FirePointGroup* group = m_layer->GetFirePointGroup(0);
    ASSERT_NE(group, nullptr);
    foe->setPosition(group->points[0].position);
    friendShip->setPosition(group->points[0].position + kv::Vec2(0, -64));
  }
  if (c.type == 19) {
    // The first beam leaves at the start angle of the sweep's list.
    const _WEAPON_DATA* record = StageData::GetInstance()->GetWeaponData(weapon);
    ASSERT_FALSE(record->extra.size() < 2);
    const float a = float(record->extra[1]) * 3.14159265f / 180;
    foe->setPosition(shooter->getPosition() + kv::Vec2(std::cos(a), std::sin(a)) * 192);
    friendShip->setPosition(foe->getPosition() + kv::Vec2(-64, -64));
  }
  if (c.commanded) {
    shooter->SetLauncherAutoFireEnable(false);
    ASSERT_NE(shooter->GetLauncher(0), nullptr);
    LaunchAt(*shooter, 0, foe->getPosition(), foe);
  }
  const int foeHp = foe->GetHp(), friendHp = friendShip->GetHp(), baseHp = ownBase->GetHp();
  const float foeSpeed = foe->GetSpeed(), friendSpeed = friendShip->GetSpeed();
  // The foe's aircraft on the map: homing weapons of its side that are no anti-air missiles.
  auto foeAircraft = [&] {
    int n = 0;
    for (TrackingMissile* weapon : projectiles<TrackingMissile>())
      if (!dynamic_cast<AntiAirMissile*>(weapon) && weapon->IsMyForce() != mine) ++n;
    return n;
  };
  int peak = 0;
  auto answered = [&] {
    if (c.type == kMineLayer) return foe->GetSpeed() < foeSpeed;
    if (c.type == kAntiMissile) {
      const int flying = foeAircraft();
      peak = std::max(peak, flying);
      return flying < peak;
    }
    return foe->GetHp() < foeHp;
  };
  int frames = 0;
  while (frames < c.frames && !answered()) {
    step(1);
    ++frames;
  }
  EXPECT_TRUE(answered()) << "no answer within " << c.frames << " frames";
  if (c.type == kAntiMissile) return;  // the foe's fighters, not the battery, may hurt others
  if (c.type == kMineLayer) {
    EXPECT_EQ(foe->GetHp(), foeHp) << "a mine does no damage";
    EXPECT_EQ(friendShip->GetSpeed(), friendSpeed) << "a mine slowed a friend of its layer";
  }
  // Whatever is still flying lands too before the friend and the base are counted.
  step(120);
  EXPECT_EQ(friendShip->GetHp(), friendHp) << "a friend of the shooter was hurt";
  EXPECT_EQ(ownBase->GetHp(), baseHp) << "the shooter's base was hurt";
}

INSTANTIATE_TEST_SUITE_P(Arsenal, WeaponEveryTypeTest, testing::ValuesIn(kCases), Name);

}  // namespace
