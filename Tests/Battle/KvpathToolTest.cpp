// kvpath as a user runs it: output lines, options, and how bad files and command lines end.

#include <gtest/gtest.h>

#include <fstream>

#include "ProgramRun.h"
#include "TempDir.h"

namespace {

using ToolRun = kv::test::ProgramRun;

// Each test writes its input files into its own temporary directory, runs the real program on them
// and checks exit status, standard output and standard error separately.
class Kvpath : public testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& text) {
    const std::string p = m_dir / name;
    // The temporary stream closes at the end of this statement, so the whole text is on disk
    // before the tool opens it. Binary mode keeps the newlines exactly as given.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // The arguments are joined to the command unquoted, so a path with a space in it would split in
  // two.
  static ToolRun run(const std::string& args) {
    return kv::test::runCommand(std::string(KVPATH_EXE) + " " + args);
  }

  kv::test::TempDir m_dir;
};

// The rock in the middle: equal routes on both sides, the right one wins (worked by hand in the
// search tests). (1,1) is blocked, (3,0) is outside.
constexpr const char* kGrid = "3 3\n000\n010\n000\n";

TEST_F(Kvpath, GridModeLines) {
  const std::string grid = file("rock.grid", kGrid);
  const std::string queries = file("rock.q", "1 0 1 2\n0 0 1 1\n3 0 0 0\n0 0 0 2\n");
  const ToolRun r = run("--grid " + grid + " --queries " + queries);
  EXPECT_EQ(r.status, 0) << r.err;
  // Each line repeats the query, then gives a found flag, the number of points and the points
  // without the start. For 1 0 1 2 that is 1, 2, then (2,1) and (1,2). A blocked or outside end
  // gives 0 0, and the run still exits with 0.
  EXPECT_EQ(r.out,
            "1 0 1 2 1 2 2 1 1 2\n"
            "0 0 1 1 0 0\n"
            "3 0 0 0 0 0\n"
            "0 0 0 2 1 2 0 1 0 2\n");
  EXPECT_EQ(r.err, "");
}

TEST_F(Kvpath, MapModeWithCompressAndStats) {
  const std::string map = file("line.map", "type octile\nheight 2\nwidth 6\nmap\n......\n@@@@@.\n");
  const std::string scen = file("line.map.scen", "version 1\n0\tline.map\t6\t2\t0\t0\t5\t0\t5\n\n");
  ToolRun r = run(map + " " + scen);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0 0 5 0 1 5 1 0 2 0 3 0 4 0 5 0\n");

  // The plain path lists all five tiles after the start. Compressed, the straight run keeps only
  // its first step (1,0) and its end (5,0), so the count falls from 5 to 2. The statistics go to
  // standard error and leave the path lines unmixed.
  r = run("--compress --stats " + map + " " + scen);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "0 0 5 0 1 2 1 0 5 0\n");
  EXPECT_NE(r.err.find("0 0 5 0 expansions "), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("total: searches 1 "), std::string::npos) << r.err;
}

TEST_F(Kvpath, BadFilesNameFileAndLineAndFail) {
  const std::string goodMap = file("ok.map", "type octile\nheight 1\nwidth 3\nmap\n...\n");
  const std::string badMap = file("bad.map", "type octile\nheight 2\nwidth 3\nmap\n...\n..\n");
  const std::string scen = file("ok.scen", "version 1\n0 ok.map 3 1 0 0 2 0 2\n");
  const std::string otherScen = file("other.scen", "version 1\n0 big.map 49 49 0 0 2 0 2\n");
  const std::string hugeGrid = file("huge.grid", "100000 100000\n");
  const std::string queries = file("q", "0 0 1 1\n");
  struct Case {
    std::string args, mentions;
  } cases[] = {
      {badMap + " " + scen, badMap + ":6:"},
      {goodMap + " " + otherScen, otherScen + ":2:"},
      {"--grid " + hugeGrid + " --queries " + queries, hugeGrid + ":1:"},
      {goodMap + " " + (m_dir / "absent.scen"), "absent.scen"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.args;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "") << "nothing is printed for a bad file";
  }
}

// Status 2 marks a wrong command line, while a bad file ends with 1, so a script can tell them
// apart.
TEST_F(Kvpath, BadCommandLinesPrintUsage) {
  const std::string grid = file("g", kGrid);
  for (const std::string& args :
       {std::string(""), std::string("onlyone.map"), "--grid " + grid,
        "--grid " + grid + " --queries " + grid + " extra", std::string("a b --fast")}) {
    const ToolRun r = run(args);
    EXPECT_EQ(r.status, 2) << args;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << args;
  }
}

}  // namespace
