// The save file under failure: a write cut short by a full disk, identity texts longer than their
// fields, a save that cannot be read, and how rejected saves are set aside. Each case has a folder
// of its own.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Assets/FileUtils.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "DataTestSupport.h"
#include "LogCapture.h"
#include "Platform/MessageBox.h"
#include "TempDir.h"
#include "UnreadableEntries.h"

namespace {

class SaveFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::FileUtils::getInstance()->setWritablePath(dir.path());
    game->Init();
    kv::clearRecordedMessageBoxes();
  }

  std::vector<uint8_t> saveFile() const { return kv::test::readFileBytes(dir / "savedata.bin"); }
  // What a launch with this file as the save does.
  int loadFrom(const std::string& file) {
    writeBytes(dir / "savedata.bin", file);
    kv::clearRecordedMessageBoxes();
    game->Init();
    return game->Load();
  }
  static void writeBytes(const std::string& path, const std::string& bytes) {
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  static std::vector<std::string> listFolder(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
      names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

  GameData* game = GameData::GetInstance();
  kv::test::TempDir dir;
};

// Every write past the file-size limit fails (EFBIG), as on a full disk; the signal it would
// raise is ignored for the duration.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &m_old);
    m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = m_old;
    limit.rlim_cur = bytes;
    m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &m_old);
    std::signal(SIGXFSZ, m_oldHandler);
  }
  bool ok() const { return m_ok; }

 private:
  rlimit m_old{};
  void (*m_oldHandler)(int) = nullptr;
  bool m_ok = false;
};

TEST_F(SaveFailureTest, AWriteCutShortKeepsThePreviousSave) {
  game->SetExp(111);
  game->ChapterPass(3);
  ASSERT_TRUE(game->Save());
  std::vector<uint8_t> previous = saveFile();
  ASSERT_GT(previous.size(), 100u);

  game->SetExp(222);
  game->ChapterPass(4);
  {
    FileSizeLimit full(100);  // the new file stops after 100 bytes
    ASSERT_TRUE(full.ok());
    kv::test::LogCapture refusal;
    EXPECT_FALSE(game->Save());
    EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "the previous save is kept"));
  }
  EXPECT_EQ(saveFile(), previous);
  for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().filename(), "savedata.bin") << "left behind by the failed save";

  game->Init();
  EXPECT_EQ(game->Load(), 1);
  EXPECT_TRUE(kv::recordedMessageBoxes().empty());
  EXPECT_EQ(game->GetExp(), 111);
  EXPECT_TRUE(game->IsChapterPass(3));
  EXPECT_FALSE(game->IsChapterPass(4));
}

TEST_F(SaveFailureTest, LongIdentityTextsAreCutToTheirFields) {
  const std::string longId(200, 'u');
  const std::string accented = std::string(62, 'd') + "\xC3\xA9";  // would end inside the character
  game->SetIdentityTexts(longId, "virtual", accented);
  game->SetExp(5);
  ASSERT_TRUE(game->Save());
  std::vector<uint8_t> first = saveFile();
  ASSERT_GE(first.size(), kMinSaveFileSize);
  // The three fields end exactly where the digest starts: nothing spilled over.
  SaveImage image;
  std::string error;
  ASSERT_TRUE(parseSaveFile(first, image, error)) << error;
  EXPECT_EQ(image.identity[0], std::string(63, 'u'));
  EXPECT_EQ(image.identity[1], "virtual");
  EXPECT_EQ(image.identity[2], std::string(62, 'd'));
  EXPECT_EQ(image.exp, 5);

  game->Init();
  ASSERT_EQ(game->Load(), 1);
  EXPECT_TRUE(kv::recordedMessageBoxes().empty());
  ASSERT_TRUE(game->Save());
  EXPECT_EQ(saveFile(), first);  // the cut texts are stable across save, load, save
}

// Only a missing file is a first run. Whatever else stands at the save's name is taken as a
// damaged save: the player is told once, it is set aside, and the next save does not replace it.
// The launch never waits on it.
TEST_F(SaveFailureTest, ASaveThatCannotBeReadIsSetAsideNotTakenForAFirstRun) {
  kv::test::LogCapture refusals;
  std::vector<kv::test::UnreadableEntry> entries = kv::test::unreadableEntries();
  entries.push_back({"larger than the save buffer", [](const std::string& path) {
                       writeBytes(path, "");
                       return truncate(path.c_str(), static_cast<off_t>(kSaveBufferSize) + 1) == 0;
                     }});
  for (const auto& entry : entries) {
    kv::test::TempDir folder;
    kv::FileUtils::getInstance()->setWritablePath(folder.path());
    const std::string path = folder / "savedata.bin";
    ASSERT_TRUE(entry.make(path)) << entry.what;
    const auto type = std::filesystem::symlink_status(path).type();
    kv::clearRecordedMessageBoxes();
    game->Init();
    game->SetExp(7);
    int loaded = -1;
    EXPECT_FALSE(kv::test::blockedOnFifo(path, [&] { loaded = game->Load(); })) << entry.what;
    EXPECT_EQ(loaded, 1) << entry.what;
    EXPECT_EQ(kv::recordedMessageBoxes().size(), 1u) << entry.what;
    for (const auto& box : kv::recordedMessageBoxes())
      EXPECT_EQ(box.text, kCorruptSaveText) << entry.what;
    EXPECT_EQ(game->GetExp(), 7) << entry.what << ": the values stay as they were";

    EXPECT_TRUE(game->Save()) << entry.what;
    EXPECT_EQ(std::filesystem::symlink_status(folder / "savedata.bin.bad.1").type(), type)
        << entry.what;
    EXPECT_EQ(listFolder(folder.path()),
              (std::vector<std::string>{"savedata.bin", "savedata.bin.bad.1"}))
        << entry.what;
    game->Init();
    EXPECT_EQ(game->Load(), 1) << entry.what;
    EXPECT_EQ(game->GetExp(), 7) << entry.what << ": the save written after the rejection loads";
  }
  EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Error, "save: the file cannot be read"));
  kv::FileUtils::getInstance()->setWritablePath(dir.path());
}

// Every rejected save gets the next number, so none replaces an earlier one; past the limit the
// lowest numbers (the oldest) go first. Names the game did not give are not touched.
TEST_F(SaveFailureTest, RejectedSavesAreKeptUnderNumberedNamesOldestDroppedFirst) {
  kv::test::LogCapture refusals;
  const std::string other = "the player's own";
  for (const char* name :
       {"savedata.bin.bad", "savedata.bin.bad.x", "savedata.bin.bad.1.old", "savedata.bin.bak"})
    writeBytes(dir / name, other);
  const int rejections = GameData::kKeptRejectedSaves + 2;
  for (int i = 1; i <= rejections; ++i) {
    const std::string damaged = "damaged save " + std::to_string(i);
    ASSERT_EQ(loadFrom(damaged), 1) << i;
    EXPECT_EQ(kv::recordedMessageBoxes().size(), 1u) << i;
    EXPECT_EQ(kv::test::readFile(dir / ("savedata.bin.bad." + std::to_string(i))), damaged) << i;
  }
  std::vector<std::string> expected = {"savedata.bin.bad", "savedata.bin.bad.1.old",
                                       "savedata.bin.bad.x", "savedata.bin.bak"};
  for (int i = rejections - GameData::kKeptRejectedSaves + 1; i <= rejections; ++i)
    expected.push_back("savedata.bin.bad." + std::to_string(i));
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(listFolder(dir.path()), expected);
  for (int i = rejections - GameData::kKeptRejectedSaves + 1; i <= rejections; ++i)
    EXPECT_EQ(kv::test::readFile(dir / ("savedata.bin.bad." + std::to_string(i))),
              "damaged save " + std::to_string(i));
  for (const char* name :
       {"savedata.bin.bad", "savedata.bin.bad.x", "savedata.bin.bad.1.old", "savedata.bin.bak"})
    EXPECT_EQ(kv::test::readFile(dir / name), other) << name;
}

// Restores the working folder when it goes.
class WorkingFolder {
 public:
  explicit WorkingFolder(const std::string& folder) : m_old(std::filesystem::current_path()) {
    std::filesystem::current_path(folder);
  }
  ~WorkingFolder() { std::filesystem::current_path(m_old); }

 private:
  std::filesystem::path m_old;
};

// The working folder is the user's: a damaged save found there is reported and left as it is,
// and the game's own save goes to the writable folder.
TEST_F(SaveFailureTest, ADamagedSaveInTheWorkingFolderIsLeftWhereItIs) {
  kv::test::LogCapture refusals;
  kv::test::TempDir here;
  const std::string damaged = "a damaged save in the working folder";
  writeBytes(here / "savedata.bin", damaged);
  WorkingFolder cd(here.path());
  game->SetExp(9);
  EXPECT_EQ(game->Load(), 1);
  EXPECT_EQ(kv::recordedMessageBoxes().size(), 1u);
  EXPECT_TRUE(game->Save());
  EXPECT_EQ(listFolder(here.path()), std::vector<std::string>{"savedata.bin"});
  EXPECT_EQ(kv::test::readFile(here / "savedata.bin"), damaged);
  EXPECT_EQ(listFolder(dir.path()), std::vector<std::string>{"savedata.bin"});
  game->Init();
  EXPECT_EQ(game->Load(), 1);
  EXPECT_EQ(game->GetExp(), 9);
}

}  // namespace
