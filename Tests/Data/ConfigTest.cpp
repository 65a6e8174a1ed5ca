#include <gtest/gtest.h>

#include "Data/ConfigFile.h"
#include "Data/GameConfigData.h"
#include "DataTestSupport.h"
#include "LogCapture.h"

namespace {

Config_Value intValue(int v) {
  Config_Value c;
  c.type = 0;
  c.intValue = v;
  return c;
}

Config_Value floatValue(float v) {
  Config_Value c;
  c.type = 1;
  c.floatValue = v;
  return c;
}

Config_Value arrayValue(std::vector<int> v) {
  Config_Value c;
  c.type = 2;
  c.array = std::move(v);
  return c;
}

bool load(const std::vector<ConfigRecord>& records) {
  return GameConfigData::GetInstance()->LoadFromBuffer(writeConfigFile(records));
}

TEST(GameConfigData, ExperiencePercentsAreClamped) {
  struct Case {
    int easy, hard;
    float easyRate, hardRate;
  };
  // Stored percents come back as rates divided by 100. Easy mode stops at 1.0, so 150 gives 1.0,
  // while hard mode lets 250 through as 2.5; in both, -5 becomes 0.
  const Case cases[] = {{150, 250, 1.0f, 2.5f}, {-5, -5, 0.0f, 0.0f}, {50, 100, 0.5f, 1.0f}};
  for (const Case& c : cases) {
    ASSERT_TRUE(load({{"ACE_TO_EXP_EASY", intValue(c.easy)}, {"ACE_TO_EXP_HARD", intValue(c.hard)}}));
    EXPECT_FLOAT_EQ(GameConfigData::GetInstance()->GetAceToExpEasyModeRate(), c.easyRate) << c.easy;
    EXPECT_FLOAT_EQ(GameConfigData::GetInstance()->GetAceToExpHardModeRate(), c.hardRate) << c.hard;
  }
}

TEST(GameConfigData, KeptValuesAndTheirDefaults) {
  GameConfigData* config = GameConfigData::GetInstance();
  ASSERT_TRUE(load({{"ACE1_TO_EXP", floatValue(9.0f)},  // a float record gives 0 experience
                    {"ACE2_TO_EXP", intValue(50)},
                    {"ACE3_TO_EXP", intValue(10)},
                    {"ACE3_TO_EXP", intValue(100)},  // a later record replaces an earlier one
                    {"", intValue(1)},               // an empty name is dropped
                    {"ODD", Config_Value{7, 0, 0.0f, {}}},
                    {"TUTORIAL_SHIP_ID", arrayValue({5, 6})}}));
  // No record covers index 0 or 4, so both read 0, the same result as the float record at index 1.
  EXPECT_EQ(config->GetAceToExp(0), 0);
  EXPECT_EQ(config->GetAceToExp(1), 0);
  EXPECT_EQ(config->GetAceToExp(2), 50);
  EXPECT_EQ(config->GetAceToExp(3), 100);
  EXPECT_EQ(config->GetAceToExp(4), 0);
  EXPECT_TRUE(config->GetDefaultShipsID().empty());
  EXPECT_EQ(config->GetTutorialShipID(), (std::vector<int>{5, 6}));
  // The named map is gone once the load is over.
  EXPECT_EQ(config->GetConfigValueInt("ACE2_TO_EXP", 7), 7);
}

TEST(GameConfigData, DamagedFileFailsWithKeptValuesZero) {
  GameConfigData* config = GameConfigData::GetInstance();
  std::vector<uint8_t> good = writeConfigFile({{"ACE2_TO_EXP", intValue(50)}});
  ASSERT_TRUE(config->LoadFromBuffer(good));
  ASSERT_EQ(config->GetAceToExp(2), 50);

  std::vector<std::vector<uint8_t>> damaged;
  std::vector<uint8_t> flipped = good;
  flipped[6] ^= 1;
  damaged.push_back(flipped);
  // A forged file whose name width runs past the end, and one with a huge record count.
  damaged.push_back(withTrailer(DigestKind::Scrambled, [](FileDataWriter& w) {
    w.writeInt(1);
    w.writeInt(1000);
  }));
  damaged.push_back(withTrailer(DigestKind::Scrambled, [](FileDataWriter& w) { w.writeInt(0x7fffffff); }));
  damaged.push_back(withTrailer(DigestKind::Plain, [](FileDataWriter& w) { w.writeInt(0); }));  // wrong kind
  damaged.push_back({});
  for (size_t i = 0; i < damaged.size(); ++i) {
    ASSERT_TRUE(config->LoadFromBuffer(good));
    kv::test::LogCapture refusal;
    EXPECT_FALSE(config->LoadFromBuffer(damaged[i])) << "case " << i;
    EXPECT_EQ(refusal.linesAt(kv::LogLevel::Error).size(), 1u) << "case " << i;
    EXPECT_EQ(config->GetAceToExp(2), 0) << "case " << i;
  }
}

TEST(GameConfigData, SampleConfiguration) {
  std::vector<uint8_t> file = sampleFile("data/config.bin");
  if (file.empty()) GTEST_SKIP() << "the content build has not run";
  GameConfigData* config = GameConfigData::GetInstance();
  ASSERT_TRUE(config->LoadFromBuffer(file));
  EXPECT_EQ(config->GetAceToExp(1), 20);
  EXPECT_EQ(config->GetDefaultShipsID(), (std::vector<int>{100, 101, 102}));
}

}  // namespace
