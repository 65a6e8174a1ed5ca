// The settings store: typed round trips, defaults for bad text, damaged files and crashes while
// saving.

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>

#include "Assets/AssetsManager.h"
#include "Assets/UserDefault.h"
#include "AssetsTestSupport.h"
#include "UnreadableEntries.h"

namespace kv::test {
namespace {

// The store is one object for the whole process, so values set by one test would still be there in
// the next. Each test therefore begins with a reload from its own scratch folder.
class UserDefaultTest : public FileUtilsTest {
 protected:
  // The base class has to go first: it sets up the scratch tree that reload() then reads from. In
  // the other order the store would load from the folder of the test before.
  void SetUp() override {
    FileUtilsTest::SetUp();
    store()->reload();
  }
  UserDefault* store() { return UserDefault::getInstance(); }
  std::string filePath() { return writable() + UserDefault::kFileName; }
  // What the next run of the game would see.
  void restart() { store()->reload(); }
};

TEST_F(UserDefaultTest, EveryTypeSurvivesARestartExactly) {
  const int ints[] = {0, 1, -1, INT_MAX, INT_MIN};
  // The hard cases for a trip through text: a negative zero, the largest and smallest values, one
  // below the normal range (FLT_TRUE_MIN), and thirds, which come back exactly only if enough
  // digits are written.
  const float floats[] = {0.1f, -0.0f, FLT_MAX, -FLT_MAX, FLT_MIN, FLT_TRUE_MIN, 1.0f / 3.0f};
  const double doubles[] = {0.1, -0.0, DBL_MAX, DBL_MIN, 4.9e-324, 1.0 / 3.0, -123456789.125};
  // XML turns raw tabs and line ends in an attribute value into spaces and does not allow a byte
  // such as \x01 at all. Values like these survive only if they are written in some escaped form.
  const std::string strings[] = {
      "",
      "   ",
      "  padded \t",
      "two\nlines\r\nand a return\r",
      "<entry key=\"x\" value='y'/> & &amp; ]]>",
      std::string("\x01\x02\x1f\x7f\xff", 5),
      "k\xc3\xb6nig \xe6\xb5\xb7",
      std::string(100000, 'w'),
  };
  store()->setBoolForKey("t", true);
  store()->setBoolForKey("f", false);
  for (size_t i = 0; i < std::size(ints); ++i) store()->setIntegerForKey("i" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) store()->setFloatForKey("f" + std::to_string(i), floats[i]);
  for (size_t i = 0; i < std::size(doubles); ++i) store()->setDoubleForKey("d" + std::to_string(i), doubles[i]);
  for (size_t i = 0; i < std::size(strings); ++i) store()->setStringForKey("s" + std::to_string(i), strings[i]);
  store()->setStringForKey("key with <odd> & \"chars\"\n", "v");
  ASSERT_TRUE(store()->flush());
  restart();

  EXPECT_TRUE(store()->getBoolForKey("t", false));
  EXPECT_FALSE(store()->getBoolForKey("f", true));
  // The default 7 is not in the table, so a lost entry cannot pass for a stored one.
  for (size_t i = 0; i < std::size(ints); ++i) EXPECT_EQ(store()->getIntegerForKey("i" + std::to_string(i), 7), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) {
    float got = store()->getFloatForKey("f" + std::to_string(i), 7.0f);
    // The bytes are compared because == treats -0.0 and 0.0 as equal and would miss a lost sign.
    EXPECT_EQ(std::memcmp(&got, &floats[i], sizeof got), 0) << floats[i] << " read back as " << got;
  }
  for (size_t i = 0; i < std::size(doubles); ++i) {
    double got = store()->getDoubleForKey("d" + std::to_string(i), 7.0);
    EXPECT_EQ(std::memcmp(&got, &doubles[i], sizeof got), 0) << doubles[i] << " read back as " << got;
  }
  for (size_t i = 0; i < std::size(strings); ++i) {
    // The first string is empty, so this also shows that a stored empty value is returned and not
    // replaced by the default.
    EXPECT_EQ(store()->getStringForKey("s" + std::to_string(i), "default"), strings[i]) << i;
  }
  EXPECT_EQ(store()->getStringForKey("key with <odd> & \"chars\"\n"), "v");
}

TEST_F(UserDefaultTest, TextThatDoesNotReadAsTheTypeGivesTheDefault) {
  // The flags say whether the text must read as that type.
  struct Case {
    const char* text;
    bool isInt, isFloat, isBool;
  };
  // The whole text has to fit: no spaces, no trailing letters, no hex, no nan or inf. 99999999999
  // is above INT_MAX (2147483647) but in range for a float. Only the exact words true and false
  // are bools; "1" is not.
  const Case cases[] = {
      {"12", true, true, false},
      {"-3.5", false, true, false},
      {"true", false, false, true},
      {"false", false, false, true},
      {"12abc", false, false, false},
      {" 5", false, false, false},
      {"", false, false, false},
      {"99999999999", false, true, false},  // beyond int
      {"1e60", false, false, false},        // beyond float (and fine as double, checked below)
      {"nan", false, false, false},
      {"inf", false, false, false},
      {"-inf", false, false, false},
      {"0x10", false, false, false},
      {"TRUE", false, false, false},
      {"1", true, true, false},
  };
  for (const Case& c : cases) {
    store()->setStringForKey("k", c.text);
    // None of the texts means -77, so any other result shows that the text was read.
    EXPECT_EQ(store()->getIntegerForKey("k", -77) != -77, c.isInt) << c.text;
    EXPECT_EQ(store()->getFloatForKey("k", -77.0f) != -77.0f, c.isFloat) << c.text;
    // A bool has no spare value to detect the default with, so the key is read with both defaults.
    // "true" gives true twice; "12" gives true and then false, each being just the default passed
    // in.
    EXPECT_EQ(store()->getBoolForKey("k", true) == store()->getBoolForKey("k", false), c.isBool) << c.text;
  }
  store()->setStringForKey("k", "1e60");
  // FLT_MAX is about 3.4e38, so 1e60 is refused as a float but fits a double.
  EXPECT_EQ(store()->getDoubleForKey("k", 0.0), 1e60);
  EXPECT_EQ(store()->getIntegerForKey("absent", 42), 42);
  EXPECT_EQ(store()->getStringForKey("absent", "dflt"), "dflt");
}

TEST_F(UserDefaultTest, NonFiniteNumbersReadBackAsTheDefault) {
  store()->setFloatForKey("music_vol", std::numeric_limits<float>::quiet_NaN());
  store()->setFloatForKey("sfx_vol", std::numeric_limits<float>::infinity());
  store()->setDoubleForKey("d", -std::numeric_limits<double>::infinity());
  // The first pass reads the values from memory, the second after they went through the file; both
  // must give the default.
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(store()->getFloatForKey("music_vol", 1.0f), 1.0f);
    EXPECT_EQ(store()->getFloatForKey("sfx_vol", 1.0f), 1.0f);
    EXPECT_EQ(store()->getDoubleForKey("d", 2.0), 2.0);
    ASSERT_TRUE(store()->flush());
    restart();
  }
}

TEST_F(UserDefaultTest, EmptyKeysAndNulsAreHandled) {
  LogCapture log;
  store()->setIntegerForKey("", 5);
  // The value 5 must not have been stored under the empty key.
  EXPECT_EQ(store()->getIntegerForKey("", -1), -1);
  EXPECT_TRUE(log.contains("empty key"));
  // The length 12 counts the NUL in the middle. The value ends there, and it must do so at once
  // and not only after a reload, or the game would see two different values.
  store()->setStringForKey("nul", std::string("before\0after", 12));
  ASSERT_TRUE(store()->flush());
  EXPECT_EQ(store()->getStringForKey("nul"), "before");
  restart();
  EXPECT_EQ(store()->getStringForKey("nul"), "before");
}

TEST_F(UserDefaultTest, DamagedFileStartsFromDefaultsAndStaysUntilTheNextFlush) {
  store()->setIntegerForKey("CurLanguage", 3);
  store()->setStringForKey("long", std::string(5000, 'x'));
  ASSERT_TRUE(store()->flush());
  const std::string good = readFile(filePath());

  // The second row loses only its last closing tag. Such a file is still refused as a whole, so
  // settings are not taken from half a save.
  const std::pair<const char*, std::string> damaged[] = {
      {"cut short", good.substr(0, good.size() / 2)},
      {"cut before the last tag", good.substr(0, good.rfind("</"))},
      {"empty", ""},
      {"binary", std::string("\x00\xff\xfe\x01garbage", 11)},
      {"other document", "<?xml version=\"1.0\"?><plist><dict/></plist>"},
      {"not xml", "CurLanguage=3\n"},
      {"unclosed entry", "<userDefaultRoot><entry key=\"CurLanguage\" value=\"3\"</userDefaultRoot>"},
  };
  for (const auto& [what, content] : damaged) {
    writeFile(filePath(), content);
    LogCapture log;
    restart();
    // Some of the damaged texts still contain a CurLanguage of 3, which must not be picked out of
    // them.
    EXPECT_EQ(store()->getIntegerForKey("CurLanguage", 0), 0) << what;
    EXPECT_EQ(store()->getStringForKey("long", "d"), "d") << what;
    EXPECT_TRUE(log.contains("damaged")) << what;
    EXPECT_EQ(readFile(filePath()), content) << what << ": the damaged file must stay until a flush";
    // An empty file has no content worth keeping, so no copy is asked for.
    if (!content.empty()) {
      EXPECT_EQ(readFile(filePath() + ".damaged"), content) << what;
    }
  }
  store()->setIntegerForKey("CurLanguage", 1);
  ASSERT_TRUE(store()->flush());
  restart();
  EXPECT_EQ(store()->getIntegerForKey("CurLanguage", 0), 1);
  // The copy holds the last row: each damaged file replaces the copy of the one before, and the
  // successful flush leaves it alone.
  EXPECT_EQ(readFile(filePath() + ".damaged"), damaged[std::size(damaged) - 1].second);
}

// A file that cannot be read cannot be copied: it is itself moved to the damaged copy's name,
// and the store starts from defaults without waiting on it. The next flush writes a new file.
TEST_F(UserDefaultTest, UnreadableFileIsKeptAsTheDamagedCopyAndDefaultsUsed) {
  // make puts an entry of the given kind at a path and returns false if it could not.
  struct Case {
    const char* what;
    std::function<bool(const std::string&)> make;
  };
  std::vector<Case> cases;
  for (const auto& entry : unreadableEntries()) cases.push_back({entry.what, entry.make});
  // The content is a valid document, so only the size, one byte above the limit, can make it
  // unreadable.
  cases.push_back({"larger than a file may be", [](const std::string& path) {
                     writeFile(path, "<userDefaultRoot/>");
                     return truncate(path.c_str(), static_cast<off_t>(FileUtils::kMaxFileSize) +
                                                       1) == 0;  // sparse
                   }});
  for (const Case& c : cases) {
    // Gives the store a value in memory, so that the 0 expected after the restart proves it was
    // dropped.
    store()->setIntegerForKey("CurLanguage", 3);
    ASSERT_TRUE(store()->flush()) << c.what;
    std::filesystem::remove(filePath());
    // remove_all() also clears a folder, in case the copy of the case before is one.
    std::filesystem::remove_all(filePath() + ".damaged");
    ASSERT_TRUE(c.make(filePath())) << c.what;
    // The type of the entry itself, with links not followed. Finding the same type under the
    // copy's name below shows that the entry was moved and not read and rewritten.
    const auto type = std::filesystem::symlink_status(filePath()).type();
    LogCapture log;
    // Opening a FIFO for reading can wait for a writer without end, which would hang the game at
    // its start.
    EXPECT_FALSE(blockedOnFifo(filePath(), [&] { restart(); })) << c.what;
    EXPECT_EQ(store()->getIntegerForKey("CurLanguage", 0), 0) << c.what;
    EXPECT_TRUE(log.contains("damaged")) << c.what;
    EXPECT_EQ(std::filesystem::symlink_status(filePath() + ".damaged").type(), type) << c.what;
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(filePath()))) << c.what;

    store()->setIntegerForKey("CurLanguage", 1);
    ASSERT_TRUE(store()->flush()) << c.what;
    restart();
    EXPECT_EQ(store()->getIntegerForKey("CurLanguage", 0), 1) << c.what;
    // The new file must not disturb the copy: neither the flush nor the next start may replace it.
    EXPECT_EQ(std::filesystem::symlink_status(filePath() + ".damaged").type(), type) << c.what;
  }
}

TEST_F(UserDefaultTest, EntriesWithoutKeysAreSkipped) {
  writeFile(filePath(),
            "<userDefaultRoot><entry value=\"lost\"/><entry key=\"\" value=\"lost\"/>"
            "<entry key=\"a\" value=\"1\"/><other key=\"b\" value=\"2\"/><entry key=\"a\" value=\"3\"/>"
            "<entry key=\"c\"/></userDefaultRoot>");
  restart();
  // Of two entries with the same key the later one wins, so a is 3 and not 1.
  EXPECT_EQ(store()->getIntegerForKey("a", 0), 3);
  EXPECT_EQ(store()->getIntegerForKey("b", 0), 0);
  // An entry without a value counts as present and empty, so the default "d" is not used.
  EXPECT_EQ(store()->getStringForKey("c", "d"), "");
}

TEST_F(UserDefaultTest, LeftoverTemporaryFromACrashIsIgnored) {
  store()->setStringForKey("state", "old");
  ASSERT_TRUE(store()->flush());
  const std::string old = readFile(filePath());
  // A crash after the temporary was (partly) written but before the rename.
  writeFile(filePath() + ".tmp.Ab12Cd", "<userDefaultRoot><entry key=\"state\" value=\"ne");
  // The damaged copy can leave a temporary of its own, and the start has to clear that one as
  // well.
  writeFile(filePath() + ".damaged.tmp.Ef34Gh", "<userDefaultRoot>");
  restart();
  EXPECT_EQ(store()->getStringForKey("state"), "old");
  EXPECT_EQ(listFolder(writable()), std::vector<std::string>{UserDefault::kFileName})
      << "the start removes them";

  // The same crash during the very first save leaves no settings file at all: defaults.
  std::filesystem::remove(filePath());
  restart();
  EXPECT_EQ(store()->getStringForKey("state", "none"), "none");
  store()->setStringForKey("state", "new");
  ASSERT_TRUE(store()->flush());
  restart();
  EXPECT_EQ(store()->getStringForKey("state"), "new");
}

// A child process saves two different full sets of values over and over and is killed at
// arbitrary moments; whatever is on disk afterwards must be one complete set.
TEST_F(UserDefaultTest, KilledWhileSavingLeavesOldOrNewNeverAMix) {
  // 300 values of 600 bytes make 180,000 bytes per save, which gives a kill a fair chance to land
  // in the middle of one.
  const int kKeys = 300;
  int sawA = 0, sawB = 0;
  for (int round = 0; round < 40; ++round) {
    // The child works on its own copy of the store, so the parent's values do not change and what
    // it checks comes from the disk.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Runs until the kill. The value is one letter repeated, B for even i and A for odd, so a
      // single foreign character gives a mix away.
      for (unsigned i = 0;; ++i) {
        std::string value(600, (i % 2) ? 'A' : 'B');
        for (int k = 0; k < kKeys; ++k) store()->setStringForKey("key" + std::to_string(k), value);
        store()->flush();
      }
    }
    // The wait differs by round and stays between 500 and 20,499 microseconds: rounds 0, 1 and 2
    // wait 500, 8419 and 16338.
    usleep(static_cast<useconds_t>(500 + (round * 7919) % 20000));
    kill(child, SIGKILL);
    int status = 0;
    // Only after this is the child surely gone and the file no longer changing.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    if (!std::filesystem::exists(filePath())) continue;  // killed before the first rename
    std::string content = readFile(filePath());
    SettingsMap values;
    ASSERT_TRUE(parseSettingsFile(reinterpret_cast<const uint8_t*>(content.data()), content.size(), values))
        << "round " << round;
    ASSERT_EQ(values.size(), static_cast<size_t>(kKeys)) << "round " << round;
    // The first value decides which set this is, and all the others must then match it. The size
    // check above guarantees that there is a first one.
    char letter = values.begin()->second.at(0);
    for (const auto& [key, value] : values) {
      ASSERT_EQ(value, std::string(600, letter)) << "round " << round << " key " << key;
    }
    (letter == 'A' ? sawA : sawB)++;
  }
  // Only the sum is checked, because timing decides which letter each round ends on.
  EXPECT_GT(sawA + sawB, 0) << "no save ever completed; the test proves nothing";
}

TEST_F(UserDefaultTest, FlushThatCannotWriteFailsAndKeepsValuesInMemory) {
  // The store has read its (missing) file; then a folder takes the file's place.
  writeFile(filePath() + "/blocker", "a folder stands where the file should be");
  store()->setIntegerForKey("CurLanguage", 2);
  LogCapture log;
  // A file cannot be renamed over a non-empty folder, so the save fails at its last step.
  EXPECT_FALSE(store()->flush());
  EXPECT_FALSE(log.lines().empty());
  EXPECT_EQ(store()->getIntegerForKey("CurLanguage", 0), 2);
  // The one name listed is the blocking folder, so the failed save left no temporary beside it.
  EXPECT_EQ(listFolder(writable()), std::vector<std::string>{UserDefault::kFileName});
}

TEST_F(UserDefaultTest, DeleteVersionClearsBothKeysAndSaves) {
  store()->setStringForKey(AssetsManager::kCurrentVersionKey, "1.4.2");
  store()->setStringForKey(AssetsManager::kDownloadedVersionKey, "1.5.0");
  store()->setStringForKey("other", "kept");
  ASSERT_TRUE(store()->flush());
  store()->setStringForKey("other", "changed");

  AssetsManager::deleteVersion();
  restart();
  // The keys are spelled out here instead of using the constants, so renaming a constant fails
  // this test. Getting "" and not "unset" shows that the entries are emptied, not removed.
  EXPECT_EQ(store()->getStringForKey("current-version-code", "unset"), "");
  EXPECT_EQ(store()->getStringForKey("downloaded-version-code", "unset"), "");
  EXPECT_EQ(store()->getStringForKey("other"), "changed");  // the flush saved everything in memory
}

}  // namespace
}  // namespace kv::test
