// kvsim as a user runs it: the same run twice and side by side prints the same lines, the seed
// matters, the output has its form, bad input ends with the documented status and reason, and
// the run writes nothing outside a folder of its own.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <regex>
#include <sstream>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Data/GameData.h"
#include "KvsimSweep.h"
#include "ProgramRun.h"
#include "TempDir.h"

namespace {

using kv::test::ProgramRun;

// Gives each test a folder of its own through m_dir. Input files go straight into it and the
// program's temporary files into its tmp subfolder, so a test can look for leftovers there without
// meeting its own inputs.
class Kvsim : public testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& text) {
    const std::string path = m_dir / name;
    // The stream is a temporary, so the file is flushed and closed when the statement ends, before
    // a child process opens it. Binary mode keeps every byte as given, which the save file needs.
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // Each run gets a temporary folder of the test's own, so what it leaves behind shows.
  ProgramRun run(const std::string& args) {
    // An existing folder is no error here, so one test can call run many times. The two threads of
    // the side-by-side test find it already made by the run before them.
    std::filesystem::create_directories(tmp());
    // The assignment in front sets TMPDIR for this one command and leaves the test process's own
    // environment alone.
    return kv::test::runCommand("TMPDIR=" + tmp() + " " + KVSIM_EXE + " " + args);
  }
  std::string tmp() const { return m_dir / "tmp"; }

  kv::test::TempDir m_dir;
};

// A final newline adds no empty entry, so back() is the last printed line. Empty text gives an
// empty vector, so callers check the size before they index.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(Kvsim, TheSameArgumentsPrintTheSameLinesAndTheSeedMatters) {
  const std::string orders = file("o.txt", "30..600/30 damage enemies 5\n100 wave\n");
  const std::string args = "--stage 1 --frames 600 --autopilot --orders " + orders;
  const ProgramRun first = run(args);
  // Two failed runs could both print nothing and compare equal, so the status is settled before
  // the outputs are compared.
  ASSERT_EQ(first.status, 0) << first.err;
  const ProgramRun second = run(args);
  ASSERT_EQ(second.status, 0) << second.err;
  EXPECT_EQ(first.out, second.out);

  const ProgramRun other = run(args + " --seed 2");
  ASSERT_EQ(other.status, 0) << other.err;
  const std::vector<std::string> a = Lines(first.out);
  const std::vector<std::string> b = Lines(other.out);
  ASSERT_GE(a.size(), 2u);
  ASSERT_GE(b.size(), 2u);
  // Options that were not passed show their defaults, and the orders file appears without its
  // folder, so the line does not depend on where the temporary folder lies.
  EXPECT_EQ(b[0], "kvsim stage=1 hard=1 free=0 seed=2 autopilot=1 orders=o.txt");
  // The generator is part of the state: the very first hash tells the seeds apart.
  const auto firstHash = [](const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      if (line.rfind("hash ", 0) == 0) return line;
    // If neither run printed a hash, both sides are empty and the inequality below fails instead
    // of passing by accident.
    return std::string();
  };
  EXPECT_NE(firstHash(a), firstHash(b));
}

TEST_F(Kvsim, TwoProcessesSideBySidePrintWhatEachPrintsAlone) {
  const std::string args = "--stage 2 --frames 900 --autopilot --hash-every 30";
  const ProgramRun alone = run(args);
  ASSERT_EQ(alone.status, 0) << alone.err;
  // The async policy forces a thread for each call; the default one may put a call off until
  // get(), and the runs would then follow each other. Both children share one TMPDIR, so a clash
  // over a fixed folder name would show too.
  std::future<ProgramRun> left = std::async(std::launch::async, [&] { return run(args); });
  std::future<ProgramRun> right = std::async(std::launch::async, [&] { return run(args); });
  const ProgramRun l = left.get();
  const ProgramRun r = right.get();
  EXPECT_EQ(l.status, 0) << l.err;
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(l.out, alone.out);
  EXPECT_EQ(r.out, alone.out);
}

TEST_F(Kvsim, ASweepPrintsEachSeedsEndLineInSeedOrderWhateverTheWorkers) {
  const std::string orders = file("o.txt", "30..900/30 damage enemies 5\n");
  const std::string args = "--stage 2 --frames 900 --autopilot --orders " + orders;
  const ProgramRun one = run(args + " --seeds 3..8 --jobs 1");
  ASSERT_EQ(one.status, 0) << one.err;
  const ProgramRun four = run(args + " --seeds 3..8 --jobs 4");
  ASSERT_EQ(four.status, 0) << four.err;
  EXPECT_EQ(one.out, four.out);

  // Each seed's line is the end line of that seed played alone.
  const std::vector<std::string> lines = Lines(four.out);
  // Six seeds, 3 to 8, and the closing sweep line.
  ASSERT_EQ(lines.size(), 7u) << four.out;
  std::vector<kvsim::SeedResult> results;
  for (uint32_t seed = 3; seed <= 8; ++seed) {
    const ProgramRun alone = run(args + " --seed " + std::to_string(seed));
    ASSERT_EQ(alone.status, 0) << alone.err;
    const std::vector<std::string> own = Lines(alone.out);
    ASSERT_FALSE(own.empty());
    EXPECT_EQ(lines[seed - 3], "end seed=" + std::to_string(seed) + own.back().substr(3));
    kvsim::SeedResult r;
    // A single run's end line carries no seed, so it is filled in by hand.
    r.seed = seed;
    ASSERT_TRUE(kvsim::ReadEndLine(own.back(), &r)) << own.back();
    results.push_back(r);
  }
  // Not every seed plays the same battle.
  EXPECT_NE(lines[0].substr(lines[0].find("hash=")), lines[1].substr(lines[1].find("hash=")));
  // The summary is built a second time in this process, from the six single runs. The options must
  // name the same stage and seed range as the command line for the two texts to match.
  kvsim::Options options;
  options.stage = 2;
  options.seedFirst = 3;
  options.seedLast = 8;
  EXPECT_EQ(lines.back(), kvsim::SweepLine(options, results));
  EXPECT_TRUE(std::filesystem::is_empty(tmp())) << "a worker's folder was left behind";
}

TEST_F(Kvsim, ASweepRefusesBadValuesAndEndsWithAFailingWorkersStatus) {
  const struct {
    std::string args;
    int status;
    // Searched for anywhere in the error text, so a prefix does no harm. For the missing file the
    // join with m_dir glues the message onto the path, which gives the folder, then "/missing.txt:
    // cannot be read".
    std::string reason;
  } kCases[] = {
      {"--stage 1 --seeds 9..2", 2, "--seeds wants A..B with A at most B, not '9..2'"},
      {"--stage 1 --seeds one..two", 2, "--seeds wants A..B, two whole numbers"},
      {"--stage 1 --seeds 1..4 --jobs 0", 2, "--jobs wants a whole number from 1 to 1024"},
      {"--stage 1 --seeds 1..4 --jobs x", 2, "--jobs wants a whole number"},
      {"--stage 1 --seeds 1..4 --orders " + (m_dir / "missing.txt"), 2,
       m_dir / "missing.txt: cannot be read"},
      // Each worker finds the stage missing; the sweep ends with their status and no sweep line.
      {"--stage 99 --seeds 1..3 --jobs 2", 3, "seed 1: kvsim: stage 99 is not in the catalogue"},
  };
  // The checks are EXPECTs, so one failing case does not hide those after it.
  for (const auto& c : kCases) {
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, c.status) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST_F(Kvsim, OutputLinesHaveTheirFormAndHashesComeEveryNFramesAndAtTheLast) {
  // 250 is no multiple of 100, so the hash at the last frame has to come on top of the regular
  // ones at 100 and 200.
  const ProgramRun r = run("--stage -2 --frames 250 --hash-every 100");
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> lines = Lines(r.out);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "kvsim stage=-2 hard=1 free=0 seed=1 autopilot=0 orders=none");
  std::vector<std::string> hashFrames;
  const std::regex hash("hash ([0-9]+) [0-9a-f]{16}");
  const std::regex event("event [0-9]+ [a-z]+( .*)?");
  const std::regex end(
      "end frames=250 outcome=timeout coins=-?[0-9]+ exp=-?[0-9]+ kills=[0-9]+ lost=[0-9]+ "
      "waves=[0-9]+/[0-9]+ shots=[0-9]+ peak=[0-9]+ hash=[0-9a-f]{16}");
  // Leaves out the header and the end line, which have forms of their own. A line between them
  // that is not a hash must be an event, so stray output fails the test.
  for (size_t i = 1; i + 1 < lines.size(); ++i) {
    std::smatch m;
    if (std::regex_match(lines[i], m, hash)) {
      hashFrames.push_back(m[1]);
    } else {
      EXPECT_TRUE(std::regex_match(lines[i], event)) << lines[i];
    }
  }
  EXPECT_EQ(hashFrames, (std::vector<std::string>{"100", "200", "250"}));
  EXPECT_TRUE(std::regex_match(lines.back(), end)) << lines.back();
  // The end line's hash is the last hash line's.
  EXPECT_EQ(lines.back().substr(lines.back().size() - 16),
            lines[lines.size() - 2].substr(lines[lines.size() - 2].size() - 16));
  EXPECT_TRUE(std::filesystem::is_empty(tmp())) << "the run's folder was left behind";
}

TEST_F(Kvsim, BadArgumentsAndOrdersExit2NamingTheFileAndLine) {
  const std::string orders = file("bad.txt", "# fine\n30 wave\n60 buy 3 x 4\n");
  const struct {
    std::string args;
    std::string reason;
  } kCases[] = {
      {"--stage 1 --orders " + orders, orders + ":3: the tile wants COL ROW"},
      {"--stage 1 --orders " + (m_dir / "missing.txt"), m_dir / "missing.txt: cannot be read"},
      {"--stage 1 --save " + (m_dir / "missing.bin"), m_dir / "missing.bin: not a readable file"},
      {"--stage 1 --resources " + (m_dir / "nowhere"), "the resource folder"},
      {"--stage x", "--stage wants a whole number, not 'x'"},
      {"--stage 1 --hard 5", "--hard wants 0, 1 or 2"},
      {"", "--stage is required"},
  };
  for (const auto& c : kCases) {
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_EQ(r.out, "") << c.args;
  }
}

TEST_F(Kvsim, ContentThatDoesNotLoadExits3WithTheReason) {
  namespace fs = std::filesystem;
  // The folder exists but holds nothing, so it gets past the argument check that ends a wrong
  // folder with status 2 and fails only while loading.
  fs::create_directories(m_dir / "empty/iphone");
  // A save that can be read but not understood ends with 3, while a missing one ends with 2.
  const std::string rejected = file("rejected.bin", "not a save file");
  // The built content without its battle maps.
  fs::create_directories(m_dir / "nomaps/iphone");
  // Links everything except the map folder. KV_BINARY_DIR has to be absolute, since a relative
  // target would be looked up from the link's own folder.
  for (const fs::directory_entry& entry :
       fs::directory_iterator(std::string(KV_BINARY_DIR) + "/Resources/iphone"))
    if (entry.path().filename() != "map")
      fs::create_symlink(entry.path(),
                         m_dir / ("nomaps/iphone/" + entry.path().filename().string()));
  const struct {
    std::string args;
    std::string reason;
  } kCases[] = {
      {"--stage 99", "kvsim: stage 99 is not in the catalogue"},
      {"--stage 1 --resources " + (m_dir / "empty"), "the content did not load from"},
      {"--stage 1 --save " + rejected, "the save file " + rejected + " was refused"},
      {"--stage 1 --resources " + (m_dir / "nomaps"), "kvsim: the map of stage 1 did not load"},
  };
  for (const auto& c : kCases) {
    const ProgramRun r = run(c.args);
    EXPECT_EQ(r.status, 3) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.args << "\n" << r.err;
    // Only the end line is ruled out here, not all output as for bad arguments.
    EXPECT_EQ(r.out.find("end "), std::string::npos) << c.args;
  }
}

TEST_F(Kvsim, ASaveFileIsReadButNeverWritten) {
  // A save of the new-game values, made by the game's own writer.
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setResourceRoot(std::string(KV_BINARY_DIR) + "/Resources/");
  files->setSearchPaths({"iphone"});
  ASSERT_TRUE(ContentLoading::LoadAll(false));
  std::vector<uint8_t> bytes;
  ASSERT_TRUE(GameData::GetInstance()->SaveToBuffer(bytes));
  // FileUtils is one shared instance, so the search path is cleared again for whatever runs later
  // in this process.
  files->setSearchPaths({});
  const std::string save = file("savedata.bin", std::string(bytes.begin(), bytes.end()));
  // A run that opens the file for writing now fails, unless the tests run as root; the time and
  // the bytes checked below cover that case.
  std::filesystem::permissions(save, std::filesystem::perms::owner_read);
  const auto written = std::filesystem::last_write_time(save);

  const ProgramRun r = run("--stage 1 --frames 120 --autopilot --save " + save);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(std::filesystem::last_write_time(save), written);
  std::ifstream in(save, std::ios::binary);
  // The bytes are compared too, because a write within the clock's resolution could leave the time
  // unchanged.
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            std::string(bytes.begin(), bytes.end()));
  EXPECT_TRUE(std::filesystem::is_empty(tmp())) << "the run's folder was left behind";
}

}  // namespace
