/*
 * Checks how a story file becomes chapters, rounds and a lookup from stage to map pot, and how the
 * next chapter is chosen from the player's progress. Most tests build a small story in memory,
 * serialise it with writeStoryFile and load it back through the StoryData singleton. That
 * singleton and GameData outlive a test, so each test loads the story it needs before looking at
 * it.
 */
#include <gtest/gtest.h>

#include "Data/GameData.h"
#include "Data/StoryData.h"
#include "DataTestSupport.h"
#include "LogCapture.h"

#include <cmath>
#include <set>

namespace {

MapPotData pot(int type, int stage, int nameText) {
  MapPotData p;
  p.type = type;
  p.targetId = stage;
  p.nameTextId = nameText;
  // The description id follows the name id, so a pot named 110 is expected to be described by 111.
  p.descTextId = nameText + 1;
  return p;
}

StoryFile twoChapters() {
  StoryFile story;
  ChapterData one;
  one.id = 10;
  RoundData round;
  round.id = 1;
  round.pots = {pot(0, 5, 100), pot(2, 6, 200), pot(3, 7, 300)};
  one.rounds.push_back(round);
  // push_back stored a copy, so the same variable can be refilled for the second round.
  round.id = 2;
  round.pots = {pot(5, 5, 110), pot(9, 8, 400)};  // a later pot for stage 5 replaces the index entry
  one.rounds.push_back(round);
  ChapterData two;
  two.id = 20;
  // Chapter 20 opens through stage 5, which the next-chapter test uses to tell an unlocked stage
  // from one with a star.
  two.gated = 1;
  two.requiredStages = {5};
  story.chapters = {one, two};
  return story;
}

TEST(StoryData, ChaptersRoundsAndTheStageIndex) {
  StoryData* story = StoryData::GetInstance();
  ASSERT_TRUE(story->LoadFromBuffer(1, writeStoryFile(twoChapters())));
  ASSERT_NE(story->GetMapPotStageData(5), nullptr);
  // Stage 5 has a pot in round 1 (name 100) and one in round 2 (name 110); the later one must win.
  EXPECT_EQ(story->GetMapPotStageData(5)->nameTextId, 110);
  EXPECT_EQ(story->GetMapPotStageData(5)->descTextId, 111);
  EXPECT_EQ(story->GetMapPotStageData(6), nullptr);  // shipyard
  EXPECT_EQ(story->GetMapPotStageData(7), nullptr);  // armory
  EXPECT_EQ(story->GetMapPotStageData(8), nullptr);  // plain marker
  EXPECT_NE(story->GetRoundData(10, 2), nullptr);
  EXPECT_EQ(story->GetRoundData(10, 3), nullptr);
  EXPECT_EQ(story->GetRoundData(99, 1), nullptr);
  EXPECT_FALSE(story->IsLastChapter(10));
  EXPECT_TRUE(story->IsLastChapter(20));

  // Loading a story without chapters succeeds and must also empty the stage index, not just the
  // chapter list.
  ASSERT_TRUE(story->LoadFromBuffer(2, writeStoryFile(StoryFile())));
  EXPECT_TRUE(story->GetChapterVecData().empty());
  EXPECT_TRUE(story->IsLastChapter(10));
  EXPECT_EQ(story->GetMapPotStageData(5), nullptr);
}

TEST(StoryData, DamagedFilesLeaveNoChapters) {
  StoryData* story = StoryData::GetInstance();
  std::vector<uint8_t> good = writeStoryFile(twoChapters());
  StoryFile nan = twoChapters();
  // The value is set before the file is written, so the digest fits and the refusal has to come
  // from checking the number itself.
  nan.chapters[0].rounds[0].pots[0].anchorX = std::nanf("");
  std::vector<uint8_t> flipped = good;
  flipped[20] ^= 4;
  // 63 zero bytes are one short of the 64-byte trailer.
  for (const auto& file : {writeStoryFile(nan), flipped, std::vector<uint8_t>(63, 0)}) {
    // Reloaded for each file, so the empty list below shows that the refusal cleared a story that
    // was there.
    ASSERT_TRUE(story->LoadFromBuffer(1, good));
    kv::test::LogCapture refusal;
    EXPECT_FALSE(story->LoadFromBuffer(1, file));
    EXPECT_EQ(refusal.linesAt(kv::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(story->GetChapterVecData().empty());
    EXPECT_EQ(story->GetMapPotStageData(5), nullptr);
  }
}

TEST(StoryData, NextChapterFollowsPassesAndStars) {
  ASSERT_TRUE(StoryData::GetInstance()->LoadFromBuffer(1, writeStoryFile(twoChapters())));
  GameData* game = GameData::GetInstance();
  // Progress is shared by the whole process, so it is reset before the steps below build on each
  // other.
  game->Init();
  EXPECT_EQ(game->GetNextChapter(), 10);
  game->ChapterPass(10);
  EXPECT_EQ(game->GetNextChapter(), -1);  // chapter 20 needs a star on stage 5
  // Unlocking stage 5 gives it no star, so the gate stays shut until the star is set below.
  game->UnlockStage(5);
  EXPECT_EQ(game->GetNextChapter(), -1);
  game->SetStageStar(5, 1, false);
  EXPECT_EQ(game->GetNextChapter(), 20);
}

TEST(StoryData, SampleStory) {
  std::vector<uint8_t> file = sampleFile("data/story1.bin");
  if (file.empty()) GTEST_SKIP() << "the content build has not run";
  StoryData* story = StoryData::GetInstance();
  ASSERT_TRUE(story->LoadFromBuffer(1, file));
  std::set<int> types;
  for (const auto& c : story->GetChapterVecData())
    for (const auto& r : c.rounds)
      for (const auto& p : r.pots) types.insert(p.type);
  EXPECT_EQ(story->GetChapterVecData().size(), 2u);
  EXPECT_TRUE(types.count(0) && types.count(1) && types.count(2) && types.count(3) && types.count(4) && types.count(5));
  EXPECT_NE(story->GetMapPotStageData(3), nullptr);
}

}  // namespace
