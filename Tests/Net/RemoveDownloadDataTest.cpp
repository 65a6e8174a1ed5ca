// Removing downloaded update data: the folder goes with everything in it, a link inside never
// leads the removal outside, and the version records are cleared on disk.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "Assets/AssetsManager.h"
#include "Assets/FileUtils.h"
#include "Assets/UserDefault.h"
#include "Net/GameUpdateScene.h"

namespace fs = std::filesystem;

class RemoveDownloadData : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/kv-update-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    root = pattern;
    fs::create_directories(root + "/writable");
    kv::FileUtils::getInstance()->setWritablePath(root + "/writable/");
    // The store is one instance shared by all tests, so it is reloaded once the new writable path
    // is set and before records are written. The flush below puts them on disk, where the tests
    // expect them to change.
    store()->reload();
    store()->setStringForKey(kv::AssetsManager::kCurrentVersionKey, "12");
    store()->setStringForKey(kv::AssetsManager::kDownloadedVersionKey, "13");
    store()->setStringForKey("unrelated", "kept");
    ASSERT_TRUE(store()->flush());
  }
  void TearDown() override { fs::remove_all(root); }

  static kv::UserDefault* store() { return kv::UserDefault::getInstance(); }
  std::string updateFolder() const { return root + "/writable/update_dlc"; }

  void expectRecordsClearedOnDisk() {
    store()->reload();  // as the next launch reads it
    // The fallback differs from the expected value, so a record that had vanished altogether would
    // fail here as well.
    EXPECT_EQ(store()->getStringForKey(kv::AssetsManager::kCurrentVersionKey, "absent"), "");
    EXPECT_EQ(store()->getStringForKey(kv::AssetsManager::kDownloadedVersionKey, "absent"), "");
    // Shows that only the two version records are touched, not the whole store.
    EXPECT_EQ(store()->getStringForKey("unrelated"), "kept");
  }

  std::string root;
};

// Having nothing to remove counts as success, and the records are still cleared.
TEST_F(RemoveDownloadData, WithoutTheFolderOnlyClearsTheRecords) {
  EXPECT_TRUE(GameUpdateScene::RemoveDownloadData());
  EXPECT_FALSE(fs::exists(updateFolder()));
  expectRecordsClearedOnDisk();
}

TEST_F(RemoveDownloadData, RemovesTheFolderButNothingALinkInsidePointsTo) {
  fs::create_directories(updateFolder() + "/data/script");
  std::ofstream(updateFolder() + "/data/config.bin") << "downloaded";
  std::ofstream(updateFolder() + "/data/script/a.txt") << "downloaded";
  fs::create_directories(root + "/outside");
  std::ofstream(root + "/outside/precious.txt") << "keep me";
  // One link leads to a folder and sits deep in the tree, the other leads to a file and sits at
  // the top. A removal that descended through the first would delete precious.txt.
  fs::create_directory_symlink(root + "/outside", updateFolder() + "/data/link-to-folder");
  fs::create_symlink(root + "/outside/precious.txt", updateFolder() + "/link-to-file");

  EXPECT_TRUE(GameUpdateScene::RemoveDownloadData());
  // symlink_status looks at the entry itself. Plain exists() follows links, so it would report a
  // leftover dangling link as gone.
  EXPECT_FALSE(fs::exists(fs::symlink_status(updateFolder())));
  EXPECT_TRUE(fs::exists(root + "/outside/precious.txt"));
  std::ifstream in(root + "/outside/precious.txt");
  std::string text;
  std::getline(in, text);
  EXPECT_EQ(text, "keep me");
  expectRecordsClearedOnDisk();
}

// Here the top folder itself is the link, so a check made only on entries found inside it would
// come too late.
TEST_F(RemoveDownloadData, UpdateFolderThatIsALinkIsUnlinkedNotFollowed) {
  fs::create_directories(root + "/outside");
  std::ofstream(root + "/outside/precious.txt") << "keep me";
  fs::create_directory_symlink(root + "/outside", updateFolder());
  EXPECT_TRUE(GameUpdateScene::RemoveDownloadData());
  EXPECT_FALSE(fs::exists(fs::symlink_status(updateFolder())));
  EXPECT_TRUE(fs::exists(root + "/outside/precious.txt"));
  expectRecordsClearedOnDisk();
}
