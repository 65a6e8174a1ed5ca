/*
 * Checks how GameData keeps, saves and reloads a player's progress, using a small catalogue and
 * configuration built in memory. The fixture loads those first, then resets the GameData
 * singleton, whose new-game units are built from them. Most tests turn the state into bytes or a
 * SaveImage, load it back and compare; the last one goes through savedata.bin in a temporary
 * folder. Damaged input is made by altering a good save, often with a fresh digest so that the
 * parser itself has to refuse it.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>

#include "Assets/FileUtils.h"
#include "Data/CatalogueFile.h"
#include "Data/ConfigFile.h"
#include "Data/GameConfigData.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Data/StageData.h"
#include "DataTestSupport.h"
#include "LogCapture.h"
#include "Platform/MessageBox.h"
#include "TempDir.h"

namespace {

// Ships 100 (a base), 101 and 102; weapons 1 and 2; ship type 5 scores 7 per kill, type 6 a lot.
void loadCatalogueAndConfig() {
  Catalogue c;
  for (int id : {1, 2}) {
    _WEAPON_DATA w;
    w.id = id;
    c.weapons[id] = w;
  }
  _SHIP_TYPE_DATA base, boat, fort;
  base.id = 1;
  base.role = 1;
  boat.id = 5;
  boat.killScore = 7;
  fort.id = 6;
  fort.killScore = INT_MAX / 2;
  // Two kills of type 6 still fit in an int, but not on top of other scores; CountersAndRecords
  // uses this to reach the saturation point.
  c.shipTypes = {{1, base}, {5, boat}, {6, fort}};
  _SHIP_DATA s;
  s.id = 100;
  s.typeId = 1;
  c.ships[100] = s;
  s.id = 101;
  s.typeId = 5;
  c.ships[101] = s;
  s.id = 102;
  s.weaponsA = {1, 99};  // 99 is not a weapon: dropped from new units
  s.weaponsB = {2};
  c.ships[102] = s;
  // The data passes through the real writer and loader, so it is checked like a packaged file. A
  // failed ASSERT leaves just this helper, not the test that called it.
  ASSERT_TRUE(StageData::GetInstance()->LoadFromBuffer(writeCatalogueFile(c)));
  Config_Value ships;
  ships.type = 2;
  // The order matters: a new game selects the ships as {102, 100}, and 100, being the base,
  // becomes the selected base.
  ships.array = {102, 100};
  ASSERT_TRUE(GameConfigData::GetInstance()->LoadFromBuffer(writeConfigFile({{"DEFAULT_SHIPS_ID", ships}})));
}

class SaveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Must come before Init, which looks up the default ships and their weapons in this data.
    loadCatalogueAndConfig();
    kv::FileUtils::getInstance()->setWritablePath(dir.path());
    // GameData is a singleton shared by the tests, so progress left by an earlier one has to be
    // cleared here.
    game->Init();
    kv::clearRecordedMessageBoxes();
  }
  std::vector<uint8_t> saved() const {
    std::vector<uint8_t> bytes;
    EXPECT_TRUE(game->SaveToBuffer(bytes));
    return bytes;
  }

  // Plays a little: something in every saved field.
  void makeProgress() {
    // Gains and losses differ on purpose: 500 - 120 leaves 380 experience, while the total gained
    // stays at 500.
    game->AddExp(500, false);
    game->AddExp(-120, false);
    game->AddShipKillNum(6);
    game->AddShipKillNum(5);
    game->AddShipKillNum(5);
    game->AddVictoryNum();
    game->AddLoseNum();
    game->SetCurChapterID(2);
    game->SetCurRoundID(3);
    game->ZhouMuPlus();
    game->ChapterPass(1);
    game->SetVecSelectShipID({100, 101});
    game->ShipUnlock(101);
    game->BuyWeapon(2);
    game->SetFreeModeStage(4, 2, 1);
    game->UnlockStage(1);
    game->UnlockStage(2);
    game->SetStageStar(1, 3, false);
    // Ship 101 is not a default ship, so its record is created here; 102 already has one from Init
    // and is merely changed. With 100 that makes three units in the save.
    game->AddUnitSaveData(101)->hpLevel = 2;
    game->GetUnitSaveData(102)->buildMoneyLevel = 5;
    game->SetIdentityTexts("chain", "virtual", "device-1234");
  }

  GameData* game = GameData::GetInstance();
  kv::test::TempDir dir;
};

TEST_F(SaveTest, NewGameValues) {
  makeProgress();
  game->Init();  // a reset clears everything, owned ships included
  // Just the default ships 102 and 100 remain; the record for 101 added by makeProgress is gone.
  ASSERT_EQ(game->GetVecUnitSaveDData().size(), 2u);
  EXPECT_EQ(game->GetUnitSaveData(102)->weaponsA, std::vector<int>{1});
  EXPECT_EQ(game->GetUnitSaveData(102)->weaponsB, std::vector<int>{2});
  EXPECT_EQ(game->GetUnitSaveData(101), nullptr);
  EXPECT_EQ(game->GetVecSelectShipID(), (std::vector<int>{102, 100}));
  EXPECT_EQ(game->GetSelectBaseID(), 100);
  EXPECT_EQ(game->GetExp(), 0);
  EXPECT_EQ(game->GetTotalKillNum(), 0);
  EXPECT_EQ(game->GetCurChapterID(), -1);
  EXPECT_EQ(game->GetShipSlotNum(), 4);
  EXPECT_FALSE(game->IsBoughtWeapon(2));
  // Ship 555 is not in the catalogue, so no record is made and null comes back.
  EXPECT_EQ(game->AddUnitSaveData(555), nullptr);
}

// Identical bytes alone would not reveal a field that is never written, so the reloaded image is
// also checked against the values makeProgress set.
TEST_F(SaveTest, SaveThenLoadGivesBackEveryField) {
  makeProgress();
  std::vector<uint8_t> first = saved();
  // Taken before Init wipes the state, as the reference for the fields compared with before below.
  SaveImage before = game->MakeImage();
  game->Init();
  ASSERT_EQ(game->LoadFromBuffer(first), GameData::LoadResult::Loaded);
  EXPECT_EQ(saved(), first);  // save -> load -> save: identical bytes
  SaveImage after = game->MakeImage();
  EXPECT_EQ(after.kills, before.kills);
  EXPECT_EQ(after.exp, 380);
  EXPECT_EQ(after.totalExpGained, 500);
  EXPECT_EQ(after.victories, 1);
  EXPECT_EQ(after.defeats, 1);
  EXPECT_EQ(after.curChapterId, 2);
  EXPECT_EQ(after.curRoundId, 3);
  EXPECT_EQ(after.zhoumu, 1);
  EXPECT_EQ(after.passedChapters, std::vector<int>{1});
  EXPECT_EQ(after.selectedShips, (std::vector<int>{100, 101}));
  EXPECT_EQ(after.unlockedShips, std::vector<int>{101});
  EXPECT_EQ(after.boughtWeapons, std::vector<int>{2});
  ASSERT_EQ(after.stages.size(), 2u);
  EXPECT_EQ(after.stages[0].stars, 3);
  ASSERT_EQ(after.freeModeStages.size(), 1u);
  EXPECT_EQ(after.freeModeStages[0].state, 2);
  ASSERT_EQ(after.units.size(), 3u);
  EXPECT_EQ(game->GetUnitSaveData(101)->hpLevel, 2);
  EXPECT_EQ(game->GetUnitSaveData(102)->buildMoneyLevel, 5);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(after.identity[i], before.identity[i]);
}

TEST_F(SaveTest, ShipSlotsAreClampedOnLoad) {
  // Pairs of stored and expected slot counts: the range is 4 to 6, so 9 becomes 6 and -8 becomes
  // 4. An out-of-range count is corrected, not a reason to reject the save.
  const std::pair<int, int> cases[] = {{9, 6}, {7, 6}, {6, 6}, {5, 5}, {4, 4}, {3, 4}, {2, 4}, {-8, 4}};
  for (auto [stored, loaded] : cases) {
    SaveImage image;
    image.shipSlots = stored;
    std::vector<uint8_t> file;
    ASSERT_TRUE(writeSaveFile(image, file));
    ASSERT_EQ(game->LoadFromBuffer(file), GameData::LoadResult::Loaded);
    EXPECT_EQ(game->GetShipSlotNum(), loaded) << "stored " << stored;
  }
}

TEST_F(SaveTest, LoadedUnitsMergeWithTheDefaultShips) {
  SaveImage image;
  UnitSaveData upgraded;
  upgraded.shipId = 102;
  upgraded.hpLevel = 3;
  UnitSaveData bought;
  bought.shipId = 101;
  image.units = {upgraded, bought};  // no record of the default ship 100
  std::vector<uint8_t> file;
  ASSERT_TRUE(writeSaveFile(image, file));
  ASSERT_EQ(game->LoadFromBuffer(file), GameData::LoadResult::Loaded);
  // Two loaded records plus the default ship 100, which the file lacks: the load adds to the units
  // Init made and replaces those with the same ship id.
  ASSERT_EQ(game->GetVecUnitSaveDData().size(), 3u);
  EXPECT_TRUE(game->IsShipBought(100));
  EXPECT_EQ(game->GetUnitSaveData(102)->hpLevel, 3);
  EXPECT_TRUE(game->GetUnitSaveData(102)->weaponsA.empty());  // the loaded record replaced Init's
  EXPECT_TRUE(game->IsShipBought(101));
}

TEST_F(SaveTest, DamagedSavesKeepTheNewGameValuesAndTellThePlayer) {
  makeProgress();
  std::vector<uint8_t> good = saved();
  std::vector<std::pair<std::string, std::vector<uint8_t>>> cases;
  // Samples one byte in 37 across the body, stopping before the 64-byte digest at the end. A
  // single changed bit must be enough for a refusal.
  for (size_t pos = 0; pos < good.size() - 64; pos += 37) {
    std::vector<uint8_t> flipped = good;
    flipped[pos] ^= 0x10;
    cases.push_back({"byte " + std::to_string(pos) + " flipped", flipped});
  }
  for (size_t size : {size_t(0), size_t(63), size_t(64), kMinSaveFileSize - 1}) {
    // Builds a file of exactly the wanted size: zeros first, then the 64-byte trailer. For size 64
    // the body is empty and the file is the trailer alone.
    std::vector<uint8_t> tiny(size - std::min<size_t>(size, 64), 0);
    appendTrailer(tiny, DigestKind::Scrambled);  // a valid digest does not make a short file whole
    // Sizes 0 and 63 cannot hold the whole trailer, so it is cut down to them.
    if (size < 64) tiny.resize(size);
    cases.push_back({std::to_string(size) + " bytes", tiny});
  }
  // Forged digests over inconsistent bodies: the parse must not leave a half-loaded save.
  std::vector<uint8_t> version = good;
  version[0] = 0x33;
  // The digest is recomputed after the change; otherwise the mismatch would reject the file before
  // the version was looked at.
  retrailer(version, DigestKind::Scrambled);
  cases.push_back({"another version", version});
  std::vector<uint8_t> count = good;
  count[8] = 0xff;  // kills count
  retrailer(count, DigestKind::Scrambled);
  cases.push_back({"kill count too large", count});
  std::vector<uint8_t> extra = good;
  // The file ends with 192 bytes of identity fields (three of 64) and the 64-byte digest. Four
  // extra bytes just before them leave the body longer than its lists account for.
  extra.insert(extra.end() - 64 - 192, {0, 0, 0, 0});
  retrailer(extra, DigestKind::Scrambled);
  cases.push_back({"bytes before the identity fields", extra});
  std::vector<uint8_t> shortBody = good;
  // The opposite case: four bytes are removed at the same place, so the last list runs short.
  shortBody.erase(shortBody.end() - 64 - 192 - 4, shortBody.end() - 64 - 192);
  retrailer(shortBody, DigestKind::Scrambled);
  cases.push_back({"reserved list cut", shortBody});

  for (const auto& [name, file] : cases) {
    game->Init();
    // The saved form of an untouched new game; comparing it after the refusal shows whether a
    // partly parsed file changed any saved value.
    std::vector<uint8_t> fresh = saved();
    kv::clearRecordedMessageBoxes();
    kv::test::LogCapture refusal;
    EXPECT_EQ(game->LoadFromBuffer(file), GameData::LoadResult::Rejected) << name;
    // One error line and one message box per refusal: the player must not be told twice about the
    // same file.
    EXPECT_EQ(refusal.linesAt(kv::LogLevel::Error).size(), 1u) << name;
    EXPECT_EQ(saved(), fresh) << name << ": the new-game values changed";
    ASSERT_EQ(kv::recordedMessageBoxes().size(), 1u) << name;
    EXPECT_EQ(kv::recordedMessageBoxes()[0].text, kCorruptSaveText);
    EXPECT_EQ(kv::recordedMessageBoxes()[0].title, "Error");
  }
}

TEST_F(SaveTest, CountersAndRecords) {
  game->AddExp(-50, false);
  EXPECT_EQ(game->GetExp(), -50);
  EXPECT_EQ(game->GetTotalExpGained(), 0);
  game->SetExp(INT_MAX - 1);
  game->AddExp(10, false);
  EXPECT_EQ(game->GetExp(), INT_MAX);  // saturates
  // From 0 this lands exactly on INT_MIN, so the next subtraction has to stay there instead of
  // wrapping round.
  game->AddCoin(INT_MIN, false);
  game->AddCoin(-5, false);
  EXPECT_EQ(game->GetCoin(), INT_MIN);

  game->UnlockStage(3);
  game->SetStageStar(3, 3, false);
  // A worse result does not lower the record: the stage keeps its 3 stars, and below its hard
  // level stays 2 when 1 is offered.
  game->SetStageStar(3, 2, false);
  EXPECT_EQ(game->GetStage(3)->stars, 3);
  // Stage 9 was never unlocked, so the stars are dropped and no record appears.
  game->SetStageStar(9, 2, false);
  EXPECT_EQ(game->GetStage(9), nullptr);
  game->SetCompleteHardLevel(3, 2, false);
  game->SetCompleteHardLevel(3, 1, false);
  EXPECT_EQ(game->GetStage(3)->hardLevel, 2);
  game->UnlockStage(1200);
  game->SetStageStar(1200, 2, false);
  // Stage 3 gives 3 and stage 1200 gives 2: ids of 1000 and above count towards the stars though
  // not towards the highest unlocked stage.
  EXPECT_EQ(game->GetTotalStar(), 5);
  EXPECT_EQ(game->GetUnlockStageMaxID(), 3);  // ids of 1000 and above are not campaign stages
  game->SetFreeModeStage(3, 1, 0);
  game->SetFreeModeStage(3, 3, 2);
  // Lower than the second call in both values, so the stars stay 3 and the hard level 2.
  game->SetFreeModeStage(3, 2, 1);
  EXPECT_EQ(game->GetFreeModeStage(3)->stars, 3);
  EXPECT_EQ(game->GetFreeModeStage(3)->hardLevel, 2);
  EXPECT_TRUE(game->IsInFreeMode(3));
  // Clears the campaign stages but leaves the free-mode ones, unlike Init.
  game->SpInit();
  EXPECT_EQ(game->GetStage(3), nullptr);
  EXPECT_TRUE(game->IsInFreeMode(3));

  // A type id of -1 is ignored and does not add to the total.
  game->AddShipKillNum(-1);
  EXPECT_EQ(game->GetTotalKillNum(), 0);
  for (int i = 0; i < 3; ++i) game->AddShipKillNum(5);
  game->AddShipKillNum(1);  // kill score 0: counted, not scored
  EXPECT_EQ(game->GetKillNum(5), 3);
  // Three kills of type 5 at 7 points each; the kill of type 1 adds nothing.
  EXPECT_EQ(game->GetTotalKillScore(), 21);
  // Starting from 21, the first kill gives 1073741844 and the second would give 2147483667, past
  // INT_MAX (2147483647), so the score stops there and the third leaves it unchanged.
  for (int i = 0; i < 3; ++i) game->AddShipKillNum(6);  // 3 x INT_MAX / 2 would overflow
  EXPECT_EQ(game->GetTotalKillScore(), INT_MAX);
}

TEST_F(SaveTest, SaveFileOnDisk) {
  // Load returns 0 when there is no save and 1 when one was found, even if it is then rejected, as
  // at the end of this test.
  EXPECT_EQ(game->Load(), 0);  // first run: no file
  makeProgress();
  ASSERT_TRUE(game->Save());
  std::vector<uint8_t> first = kv::test::readFileBytes((dir / "savedata.bin"));
  EXPECT_EQ(first, saved());

  // A crash between writing the temporary file and the rename leaves a stray partial file and
  // the previous save, which still loads; the next launch removes the stray file.
  std::vector<uint8_t> partial(first.begin(), first.begin() + first.size() / 2);
  // The name follows the pattern of the temporary files, savedata.bin.tmp. plus a suffix, which is
  // how the launch recognises the leftover.
  FILE* stray = std::fopen((dir / "savedata.bin.tmp.abc123").c_str(), "wb");
  ASSERT_NE(stray, nullptr);
  std::fwrite(partial.data(), 1, partial.size(), stray);
  std::fclose(stray);
  game->Init();
  EXPECT_EQ(game->Load(), 1);
  EXPECT_EQ(saved(), first);
  EXPECT_TRUE(kv::recordedMessageBoxes().empty());
  EXPECT_FALSE(std::filesystem::exists(dir / "savedata.bin.tmp.abc123"));

  // A record too large for the save buffer is refused and the old file kept.
  game->GetUnitSaveData(102)->weaponsA.assign(140000, 1);
  {
    kv::test::LogCapture refusal;
    EXPECT_FALSE(game->Save());
    EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "does not fit"));
  }
  // The refusal came before the file on disk was touched, so the earlier save is still there byte
  // for byte.
  EXPECT_EQ(kv::test::readFileBytes((dir / "savedata.bin")), first);

  // A rejected file is set aside, so the next save does not destroy the evidence.
  std::vector<uint8_t> damaged = first;
  // One changed bit in the body with the old digest left in place, so the digest check is what
  // refuses the file.
  damaged[10] ^= 1;
  FILE* f = std::fopen((dir / "savedata.bin").c_str(), "wb");
  std::fwrite(damaged.data(), 1, damaged.size(), f);
  std::fclose(f);
  game->Init();
  kv::test::LogCapture refusal;
  EXPECT_EQ(game->Load(), 1);
  EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "digest does not match"));
  EXPECT_EQ(kv::recordedMessageBoxes().size(), 1u);
  // The number is 1 because nothing was rejected in this folder before; the copy must hold the
  // damaged bytes unchanged.
  EXPECT_EQ(kv::test::readFileBytes((dir / "savedata.bin.bad.1")), damaged);
}

}  // namespace
