// The save file under failure: a write cut short by a full disk, and identity texts longer than
// their fields. Each case has a folder of its own.
#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <filesystem>
#include <string>

#include "Assets/FileUtils.h"
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "DataTestUtil.h"
#include "LogCapture.h"
#include "Platform/MessageBox.h"
#include "TempDir.h"

namespace {

class SaveFailureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    kv::FileUtils::getInstance()->setWritablePath(dir.path());
    game->Init();
    kv::clearRecordedMessageBoxes();
  }

  std::vector<uint8_t> saveFile() const { return kv::test::readFileBytes(dir / "savedata.bin"); }

  GameData* game = GameData::GetInstance();
  kv::test::TempDir dir;
};

// Every write past the file-size limit fails (EFBIG), as on a full disk; the signal it would
// raise is ignored for the duration.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ok_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  bool ok() const { return ok_; }

 private:
  rlimit old_{};
  void (*oldHandler_)(int) = nullptr;
  bool ok_ = false;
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

}  // namespace
