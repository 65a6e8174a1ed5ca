// Name resolution, whole-file reads, the path rule, atomic writes and tree removal.

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "AssetsTestSupport.h"

namespace kv::test {
namespace {

using FileUtilsResolve = FileUtilsTest;

// Each step removes the copy that won the step before, so every level of the order is seen
// winning over all the levels behind it.
TEST_F(FileUtilsResolve, SearchOrderIsUpdateFolderThenSearchPathsThenRoot) {
  // A second scratch folder, so that its copy is reachable only through the absolute entry in the
  // search paths.
  TempDir outside;
  writeFile(writable() + "update_dlc/data/a.txt", "update");
  writeFile(root() + "iphone/data/a.txt", "iphone");
  writeFile(outside / "data/a.txt", "absolute");
  writeFile(root() + "common/data/a.txt", "common");
  writeFile(root() + "data/a.txt", "root");
  // The relative entries, one without and one with a closing slash, must both be taken as folders
  // under root(). The absolute one stands between them to show that it keeps its place in the
  // order instead of being tried first or last.
  files()->setSearchPaths({"iphone", outside.path(), "common/"});

  // Each row is a path and the content written there, in the order the copies must win. The
  // content names its level, so the right path with the wrong bytes still fails.
  const std::string order[][2] = {
      {writable() + "update_dlc/data/a.txt", "update"},
      {root() + "iphone/data/a.txt", "iphone"},
      {outside / "data/a.txt", "absolute"},
      {root() + "common/data/a.txt", "common"},
      {root() + "data/a.txt", "root"},
  };
  for (const auto& [path, content] : order) {
    EXPECT_EQ(files()->fullPathForFilename("data/a.txt"), path);
    std::vector<uint8_t> data = files()->getFileData("data/a.txt");
    EXPECT_EQ(std::string(data.begin(), data.end()), content);
    // Deleting the winner lets the next level show. The lookup has to look at the disk again on
    // every pass: an answer remembered from the pass before would now name a file that is gone.
    std::filesystem::remove(path);
  }
  // All five copies are deleted by now, and a name without a match gives an empty string.
  EXPECT_EQ(files()->fullPathForFilename("data/a.txt"), "");
  EXPECT_FALSE(files()->isFileExist("data/a.txt"));
}

TEST_F(FileUtilsResolve, UpdateFolderStaysFirstWhenTheListIsReplaced) {
  writeFile(writable() + "update_dlc/b.bin", "update");
  writeFile(root() + "iphone/b.bin", "iphone");
  // This entry must be dropped by the next call, which replaces the list instead of adding to it.
  // The update folder is searched first all the same, yet getSearchPaths() does not report it.
  files()->addSearchPath("other");
  files()->setSearchPaths({"iphone"});
  EXPECT_EQ(files()->getSearchPaths(), std::vector<std::string>{"iphone"});
  EXPECT_EQ(files()->fullPathForFilename("b.bin"), writable() + "update_dlc/b.bin");

  // Once the update folder is deleted, packaged files are used again.
  ASSERT_TRUE(files()->removeDirectory(writable() + "update_dlc"));
  EXPECT_EQ(files()->fullPathForFilename("b.bin"), root() + "iphone/b.bin");
}

TEST_F(FileUtilsResolve, OnlyRegularFilesMatch) {
  std::filesystem::create_directories(root() + "iphone/x.png");  // a folder with a file's name
  writeFile(root() + "x.png", "file");
  writeFile(root() + "target.txt", "linked");
  // The link and its target lie in different folders, so the result below shows which of the two
  // paths was returned.
  ASSERT_EQ(symlink((root() + "target.txt").c_str(), (root() + "iphone/link.txt").c_str()), 0);
  files()->setSearchPaths({"iphone"});

  // The folder iphone/x.png comes earlier in the order but must be passed over, not end the
  // search.
  EXPECT_EQ(files()->fullPathForFilename("x.png"), root() + "x.png");
  // A link to a regular file counts as a match, and the answer is the link's own path, not the
  // path it leads to.
  EXPECT_EQ(files()->fullPathForFilename("link.txt"), root() + "iphone/link.txt");
  EXPECT_EQ(files()->fullPathForFilename("iphone"), "");
  // An empty name joined to a folder names the folder itself, so it must not match either.
  EXPECT_EQ(files()->fullPathForFilename(""), "");
}

TEST_F(FileUtilsResolve, AbsoluteNamesAreTakenAsTheyAre) {
  TempDir outside;
  writeFile(outside / "abs.txt", "abs");
  // A decoy: a lookup that put the root in front of an absolute name would land on this copy.
  writeFile(root() + outside.path() + "abs.txt", "must not be found under the root");
  EXPECT_EQ(files()->fullPathForFilename(outside / "abs.txt"), outside / "abs.txt");
  EXPECT_EQ(files()->fullPathForFilename(outside / "missing.txt"), "");
}

TEST_F(FileUtilsResolve, MissingOrUnreadableFilesGiveEmptyDataAndALogLine) {
  writeFile(root() + "empty.txt", "");
  std::filesystem::create_directories(root() + "folder");
  LogCapture log;
  EXPECT_TRUE(files()->getFileData("nothing/here.bin").empty());
  EXPECT_TRUE(log.contains("nothing/here.bin"));
  // The folder is named by its full path, so this goes past the search and tests the read itself.
  EXPECT_TRUE(files()->getFileData(root() + "folder").empty());
  EXPECT_TRUE(files()->getFileData("empty.txt").empty());
  // An empty file and a failed read both give an empty vector; only isFileExist() tells them
  // apart.
  EXPECT_TRUE(files()->isFileExist("empty.txt"));
}

TEST_F(FileUtilsResolve, WholeFileIsReadByteForByte) {
  std::string bytes;
  // 7919 is odd, so the low byte runs through all 256 values every 256 steps (i = 0, 1, 2 give 0,
  // 239, 222). NUL bytes and line ends are therefore included, and a read that stops at or
  // converts one of them fails. The product stays below INT_MAX.
  for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>((i * 7919) & 0xff));
  writeFile(root() + "blob.bin", bytes);
  std::vector<uint8_t> data = files()->getFileData("blob.bin");
  EXPECT_EQ(std::string(data.begin(), data.end()), bytes);
}

TEST_F(FileUtilsResolve, WritablePathEndsWithSlashAndIsCreated) {
  // Several levels are missing, so creating just the last folder would not be enough. The name has
  // no closing slash, which getWritablePath() must add.
  std::string dir = m_dir / "deep/er/save";
  files()->setWritablePath(dir);
  EXPECT_EQ(files()->getWritablePath(), dir + "/");
  struct stat info;
  ASSERT_EQ(stat(dir.c_str(), &info), 0);
  EXPECT_TRUE(S_ISDIR(info.st_mode));

  LogCapture log;
  files()->setWritablePath("");  // refused, the previous one stays
  EXPECT_EQ(files()->getWritablePath(), dir + "/");
  EXPECT_FALSE(log.lines().empty());
}

TEST(FileUtilsPathRule, NamesBuiltFromData) {
  struct Case {
    // A std::string and not a const char*, because one case carries a NUL byte that has to reach
    // the check.
    std::string name;
    bool safe;
  };
  // Two dots in a row are refused anywhere, even in "a..b" where they are no path step, while a
  // leading "./" is accepted. Spaces, percent signs, backslashes, colons, control characters and
  // bytes above ASCII are refused too.
  const Case cases[] = {
      {"map/battle_01.tmx", true},
      {"sound/bgm-3.mp3", true},
      {"a", true},
      {"./data/x.bin", true},
      {"icon/ship.v2.png", true},
      {"", false},
      {"/etc/passwd", false},
      {"../secret", false},
      {"map/../../x", false},
      {"map/..", false},
      {"a..b", false},
      {"map\\x.tmx", false},
      {"c:x", false},
      {std::string("a\0b", 3), false},
      {"tab\there", false},
      {"new\nline", false},
      {"sp ace.png", false},
      {"percent%s", false},
      {"caf\xc3\xa9.png", false},
      {"~/x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FileUtils::isSafeRelativeName(c.name), c.safe) << "'" << c.name << "'";
  }
}

using FileUtilsWrite = FileUtilsTest;

TEST_F(FileUtilsWrite, ReplacesTheFileAndLeavesNoTemporary) {
  std::string path = m_dir / "save.bin";
  ASSERT_TRUE(files()->writeFileAtomically(path, "old", 3));
  ASSERT_TRUE(files()->writeFileAtomically(path, "brand new", 9));
  EXPECT_EQ(readFile(path), "brand new");
  // A null pointer is valid when the size is 0. Going from nine bytes to none also shows that
  // nothing of the old content remains.
  ASSERT_TRUE(files()->writeFileAtomically(path, nullptr, 0));
  EXPECT_EQ(readFile(path), "");
  // "root" belongs to the fixture's tree; another name here would be a leftover temporary.
  EXPECT_EQ(listFolder(m_dir.path()), (std::vector<std::string>{"root", "save.bin"}));
}

TEST_F(FileUtilsWrite, FailureLeavesTheOldFileAndNoTemporary) {
  std::string folderTarget = m_dir / "taken";
  writeFile(folderTarget + "/inside.txt", "keep");
  LogCapture log;
  // The rename fails: the target is a non-empty folder.
  EXPECT_FALSE(files()->writeFileAtomically(folderTarget, "x", 1));
  EXPECT_EQ(readFile(folderTarget + "/inside.txt"), "keep");
  // The folder does not exist: no temporary can be made.
  EXPECT_FALSE(files()->writeFileAtomically(m_dir / "no/such/folder/f.bin", "x", 1));
  EXPECT_FALSE(files()->writeFileAtomically("", "x", 1));
  // Null data with a size above 0 must be refused, and the listing below shows that f.bin was not
  // created.
  EXPECT_FALSE(files()->writeFileAtomically(m_dir / "f.bin", nullptr, 5));
  EXPECT_EQ(listFolder(m_dir.path()), (std::vector<std::string>{"root", "taken"}));
  EXPECT_FALSE(log.lines().empty());
}

// A file-size limit makes write() fail part-way, as a full disk would. Run in a child process so
// the limit does not outlive the case.
TEST_F(FileUtilsWrite, WriteFailingPartWayKeepsTheOldFile) {
  std::string path = m_dir / "savedata.bin";
  // The old content is written before the fork, while no size limit applies.
  ASSERT_TRUE(files()->writeFileAtomically(path, "old content", 11));
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Going over the limit raises SIGXFSZ, which kills the process by default. When it is ignored,
    // write() returns an error instead, and that is the path under test.
    signal(SIGXFSZ, SIG_IGN);
    // 4096 bytes fit and the remaining 95,904 of the 100,000 do not, so the failure comes after
    // part of the data is written.
    struct rlimit limit = {4096, 4096};
    setrlimit(RLIMIT_FSIZE, &limit);
    // The log lines arise in the child's memory, where the parent cannot see them, so the child
    // checks them itself and reports through its exit code.
    LogCapture refusal;
    std::string big(100000, 'n');
    const bool written = files()->writeFileAtomically(path, big.data(), big.size());
    // _exit() skips destructors and exit handlers; a normal exit could run clean-up that belongs
    // to the parent.
    _exit(!written && refusal.containsAt(LogLevel::Error, "cannot write") ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the write should have reported failure, and logged it";
  EXPECT_EQ(readFile(path), "old content");
  EXPECT_EQ(listFolder(m_dir.path()), (std::vector<std::string>{"root", "savedata.bin"}));
}

// Only the exact names an interrupted write of that target leaves, and only regular files: a
// link is never followed nor removed, and the target and its other neighbours stay.
TEST_F(FileUtilsWrite, StaleTemporariesOfATargetAreRemovedAndNothingElse) {
  TempDir outside;
  writeFile(outside / "linked.txt", "outside");
  const std::string target = m_dir / "savedata.bin";
  writeFile(target, "the save");
  // The flag says whether the file must be gone afterwards. Each near miss breaks one part of the
  // pattern: the length or characters of the ending, the case of ".tmp.", or the target's name in
  // front.
  const std::pair<const char*, bool> names[] = {
      {"savedata.bin.tmp.Ab12Cd", true},   {"savedata.bin.tmp.zzzzzz", true},
      {"savedata.bin.tmp.Ab12C", false},    // five characters
      {"savedata.bin.tmp.Ab12Cde", false},  // seven
      {"savedata.bin.tmp.Ab-2Cd", false},   // not a character mkstemp uses
      {"savedata.bin.tmp.", false},        {"savedata.bin.tmp", false},
      {"savedata.bin.bad.1", false},       {"xsavedata.bin.tmp.Ab12Cd", false},
      {"other.bin.tmp.Ab12Cd", false},     {"savedata.bin.TMP.Ab12Cd", false},
  };
  for (const auto& [name, removed] : names) writeFile(m_dir / name, "partial");
  // The names of this link and of the folder and FIFO below fit the pattern exactly, so only their
  // type can save them.
  ASSERT_EQ(symlink((outside / "linked.txt").c_str(), (m_dir / "savedata.bin.tmp.Link01").c_str()),
            0);
  ASSERT_EQ(mkdir((m_dir / "savedata.bin.tmp.Fold01").c_str(), 0755), 0);
  ASSERT_EQ(mkfifo((m_dir / "savedata.bin.tmp.Fifo01").c_str(), 0600), 0);

  files()->removeStaleTemporaries(target);
  // Existing and removed must be opposites, hence EXPECT_NE.
  for (const auto& [name, removed] : names)
    EXPECT_NE(std::filesystem::exists(m_dir / name), removed) << name;
  EXPECT_TRUE(std::filesystem::is_symlink(m_dir / "savedata.bin.tmp.Link01"));
  EXPECT_EQ(readFile(outside / "linked.txt"), "outside");
  EXPECT_TRUE(std::filesystem::is_directory(m_dir / "savedata.bin.tmp.Fold01"));
  EXPECT_TRUE(std::filesystem::is_fifo(m_dir / "savedata.bin.tmp.Fifo01"));
  EXPECT_EQ(readFile(target), "the save");
  files()->removeStaleTemporaries(m_dir /
                                  "absent/savedata.bin");  // a missing folder is nothing to do
}

using FileUtilsRemove = FileUtilsTest;

TEST_F(FileUtilsRemove, RemovesTheTreeButNothingALinkPointsTo) {
  TempDir outside;
  writeFile(outside / "keep/precious.txt", "precious");
  writeFile(outside / "alone.txt", "alone");
  std::string tree = m_dir / "update_dlc";
  writeFile(tree + "/a.txt", "a");
  writeFile(tree + "/sub/deeper/b.txt", "b");
  // A removal that walked through this link would delete precious.txt outside the tree.
  ASSERT_EQ(symlink((outside / "keep").c_str(), (tree + "/sub/dirlink").c_str()), 0);
  ASSERT_EQ(symlink((outside / "alone.txt").c_str(), (tree + "/filelink").c_str()), 0);
  // A check that follows links would take this one for absent, leave it, and then fail to remove
  // the folder around it.
  ASSERT_EQ(symlink("/nonexistent/target", (tree + "/dangling").c_str()), 0);
  // Opening a FIFO can block until the other end is opened, so it has to be unlinked without being
  // opened.
  ASSERT_EQ(mkfifo((tree + "/sub/fifo").c_str(), 0600), 0);

  EXPECT_TRUE(files()->removeDirectory(tree + "/"));
  // symlink_status() looks at the entry itself, so a link left behind would count as existing.
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tree)));
  EXPECT_EQ(readFile(outside / "keep/precious.txt"), "precious");
  EXPECT_EQ(readFile(outside / "alone.txt"), "alone");
}

TEST_F(FileUtilsRemove, ALinkGivenAsTheTreeIsRemovedNotFollowed) {
  TempDir outside;
  writeFile(outside / "keep/precious.txt", "precious");
  std::string link = m_dir / "update_dlc";
  ASSERT_EQ(symlink((outside / "keep").c_str(), link.c_str()), 0);
  // With a closing slash the system resolves the link to the folder behind it. The slash must be
  // dropped before the entry is examined, or the folder's content would be at risk.
  EXPECT_TRUE(files()->removeDirectory(link + "/"));
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(link)));
  EXPECT_EQ(readFile(outside / "keep/precious.txt"), "precious");
}

TEST_F(FileUtilsRemove, AbsentTreeIsSuccessAndOtherThingsAreRefused) {
  // Nothing to delete already is the wanted state, so callers need not check first.
  EXPECT_TRUE(files()->removeDirectory(m_dir / "never_was"));
  writeFile(m_dir / "file.txt", "file");
  LogCapture log;
  EXPECT_FALSE(files()->removeDirectory(m_dir / "file.txt"));
  EXPECT_EQ(readFile(m_dir / "file.txt"), "file");
  EXPECT_FALSE(files()->removeDirectory(""));
  EXPECT_FALSE(files()->removeDirectory("/"));
  // Repeated slashes still mean the file system's root folder.
  EXPECT_FALSE(files()->removeDirectory("///"));
}

}  // namespace
}  // namespace kv::test
