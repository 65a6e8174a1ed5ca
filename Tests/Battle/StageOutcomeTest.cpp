// Whole battles of the sample content, played by kvsim as a user runs it: each sample stage is a
// real fight that the autopilot wins and an idle player loses, stage 1 soon enough for a person,
// and the proving ground, played from its save with its launch orders, sees a shot of every
// launcher type.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "Data/GameData.h"
#include "Data/StageData.h"
#include "FileContents.h"
#include "ProgramRun.h"
#include "TempDir.h"

namespace {

constexpr int kProvingGround = 90;

// What a run's end line says.
struct End {
  std::string outcome;
  int frames = -1;
};

class StageOutcome : public testing::Test {
 protected:
  kv::test::ProgramRun run(const std::string& args) {
    const std::string tmp = m_dir / "tmp";
    std::filesystem::create_directories(tmp);
    return kv::test::runCommand("TMPDIR=" + tmp + " " + KVSIM_EXE + " " + args);
  }
  static End endOf(const std::string& out) {
    std::smatch m;
    static const std::regex kEnd("\nend frames=([0-9]+) outcome=([a-z]+) ");
    End end;
    if (std::regex_search(out, m, kEnd)) {
      end.frames = std::stoi(m[1]);
      end.outcome = m[2];
    }
    return end;
  }
  kv::test::TempDir m_dir;
};

TEST_F(StageOutcome, TheAutopilotWinsEachSampleStageOnNormalAndAnIdlePlayerLosesIt) {
  struct Case {
    int stage;
    bool autopilot;
    int seed;
    const char* outcome;
  };
  const Case kCases[] = {
      {1, true, 1, "victory"}, {1, true, 2, "victory"}, {1, true, 7, "victory"},
      {2, true, 1, "victory"}, {2, true, 2, "victory"}, {2, true, 7, "victory"},
      {3, true, 1, "victory"}, {3, true, 2, "victory"}, {3, true, 7, "victory"},
      {1, false, 1, "defeat"}, {2, false, 1, "defeat"}, {3, false, 1, "defeat"},
  };
  for (const Case& c : kCases) {
    const std::string args = "--stage " + std::to_string(c.stage) + " --seed " +
                             std::to_string(c.seed) + (c.autopilot ? " --autopilot" : "") +
                             " --hash-every 100000";
    SCOPED_TRACE(args);
    const kv::test::ProgramRun r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    const End end = endOf(r.out);
    EXPECT_EQ(end.outcome, c.outcome);
    // Ten minutes is kvsim's limit; a battle that ends is well within it.
    EXPECT_LT(end.frames, 36000);
    // A person with the mouse wins the first stage in under five minutes: the autopilot does.
    if (c.stage == 1 && c.autopilot) {
      EXPECT_LT(end.frames, 5 * 60 * 60);
    }
  }
}

// The launcher types in the `fire` events of a run, and the all-missiles order (which puts
// nothing on the map itself, but makes other launchers fire) by the `launch` event it fired.
std::set<int> TypesFired(const std::string& out) {
  std::set<int> types;
  static const std::regex kFire("event [0-9]+ fire #[0-9]+ index=[0-9]+ type=([0-9]+) ");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), kFire); it != std::sregex_iterator();
       ++it)
    types.insert(std::stoi((*it)[1]));
  if (out.find(" type=6 fired=1 ") != std::string::npos) types.insert(6);
  return types;
}

// The launcher types of the orders the launchers refused.
std::set<int> TypesRefused(const std::string& out) {
  std::set<int> types;
  static const std::regex kRefused(
      "event [0-9]+ launch #[0-9]+ index=[0-9]+ type=(-?[0-9]+) fired=0 ");
  for (auto it = std::sregex_iterator(out.begin(), out.end(), kRefused);
       it != std::sregex_iterator(); ++it)
    types.insert(std::stoi((*it)[1]));
  return types;
}

class ProvingGround : public StageOutcome {
 protected:
  // Plays it; the types fired and those whose orders were refused.
  void play(std::set<int>* fired, std::set<int>* refused) {
    const kv::test::ProgramRun r =
        run("--stage " + std::to_string(kProvingGround) + " --save " + PROVING_SAVE + " --orders " +
            PROVING_ORDERS + " --frames 3600 --hash-every 100000");
    ASSERT_EQ(r.status, 0) << r.err;
    *fired = TypesFired(r.out);
    *refused = TypesRefused(r.out);
  }
};

TEST_F(ProvingGround, ItsSavesSelectedShipsCarryEveryTypeTheCommandMenuOffers) {
  ASSERT_TRUE(StageData::GetInstance()->LoadFromBuffer(
      kv::test::readFileBytes(std::string(KV_BINARY_DIR) + "/Resources/iphone/data/stage.bin")));
  GameData* save = GameData::GetInstance();
  ASSERT_EQ(save->LoadFromBuffer(kv::test::readFileBytes(PROVING_SAVE)),
            GameData::LoadResult::Loaded);
  std::set<int> offered;
  for (int ship : save->GetVecSelectShipID()) {
    const UnitSaveData* unit = save->GetUnitSaveData(ship);
    ASSERT_NE(unit, nullptr) << "selected ship " << ship << " has no record";
    for (const auto* list : {&unit->weaponsA, &unit->weaponsB})
      for (int id : *list) {
        const _WEAPON_DATA* weapon = StageData::GetInstance()->GetWeaponData(id);
        ASSERT_TRUE(weapon && weapon->family) << "weapon " << id;
        if (weapon->family->kind >= 4) offered.insert(weapon->kind);
      }
  }
  EXPECT_EQ(offered, (std::set<int>{0,  1,  2,  3,  4,  5,  6,  7,  8,  9, 10,
                                    11, 14, 15, 16, 17, 18, 24, 25, 26, 27}));
}

TEST_F(ProvingGround, ItsMissilesLasersAndSpecialWeaponsAllFire) {
  std::set<int> fired, refused;
  play(&fired, &refused);
  for (int type : {0, 1, 4, 6, 7, 12, 13, 19, 25}) {
    EXPECT_EQ(fired.count(type), 1u) << "type " << type << " never fired";
    EXPECT_EQ(refused.count(type), 0u) << "an order of type " << type << " was refused";
  }
}

TEST_F(ProvingGround, ItsAircraftAndSubmarinesAllFly) {
  std::set<int> fired, refused;
  play(&fired, &refused);
  for (int type : {2, 3, 5, 8, 9, 10, 11, 14, 15, 16, 17, 18, 24, 26, 27}) {
    EXPECT_EQ(fired.count(type), 1u) << "type " << type << " never fired";
    EXPECT_EQ(refused.count(type), 0u) << "an order of type " << type << " was refused";
  }
}

}  // namespace
