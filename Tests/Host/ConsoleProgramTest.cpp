// The built program's developer console: --exec lines run as typed, traced with --trace.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "HostTestSupport.h"

namespace {

using kv::test::runKorvane;
using kv::test::RunResult;
using kv::test::ScratchDir;
using kv::test::splitLines;

// Each test gets a new fixture and with it a scratch folder of its own. The tests see the program
// only from outside, through its exit code, its output and its error text.
class ConsoleProgram : public ::testing::Test {
 protected:
  // The fixed seed keeps runs alike, and --trace gives the output lines the tests search. The
  // --writable pair goes last, so a test's own arguments must not end in an option still waiting
  // for its value.
  RunResult run(std::vector<std::string> args) {
    args.insert(args.begin(), {"--headless", "--trace", "--seed", "5"});
    args.push_back("--writable");
    args.push_back(dir.path() + "/writable");
    return runKorvane(args, dir.path());
  }
  static std::vector<std::string> linesStarting(const std::string& out, const std::string& prefix) {
    std::vector<std::string> found;
    for (const std::string& line : splitLines(out)) {
      // rfind with position 0 can match only at the start of the line, so a prefix found further
      // in does not count.
      if (line.rfind(prefix, 0) == 0) found.push_back(line);
    }
    return found;
  }
  ScratchDir dir;
};

#ifdef KORVANE_CONSOLE

TEST_F(ConsoleProgram, ExecStageStartsTheBattleAfterTheLoading) {
  const RunResult r = run({"--frames", "600", "--exec", "stage 1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> scenes = linesStarting(r.out, "scene: ");
  // The battle scene is a plain scene holding the battle layer: the trace names the layer.
  EXPECT_EQ(scenes, (std::vector<std::string>{"scene: LogoScene", "scene: LoadingScene",
                                              "scene: GameMainMenu", "scene: GameScene"}))
      << r.out;
  const size_t typed = r.out.find("console: stage = 1 ( Change To Stage ) \n");
  const size_t started = r.out.find("battle: start 1\n");
  // find gives npos, the largest size_t, when the text is missing. Both are checked first, or a
  // battle that never started would still pass as "later" than the typed line.
  ASSERT_NE(typed, std::string::npos) << r.out;
  ASSERT_NE(started, std::string::npos) << r.out;
  EXPECT_LT(r.out.find("scene: GameMainMenu"), typed);
  EXPECT_LT(typed, started);
}

TEST_F(ConsoleProgram, ExecScriptPlaysTheOpeningCutSceneInACinema) {
  const RunResult r = run({"--frames", "400", "--exec", "script 1"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const size_t typed = r.out.find("console: script = 1 ( Script <id> ) \n");
  const size_t played = r.out.find(" script1.bin ");  // the cinema's trace of its commands
  ASSERT_NE(typed, std::string::npos) << r.out;
  ASSERT_NE(played, std::string::npos) << r.out;
  EXPECT_LT(typed, played);
  // Index 2 is the third scene, after the logo and the loading, so the script did not keep the
  // main menu from coming up.
  EXPECT_EQ(linesStarting(r.out, "scene: ")[2], "scene: GameMainMenu");
  EXPECT_EQ(r.out.find("script error!"), std::string::npos) << r.out;
}

TEST_F(ConsoleProgram, ExecExitEndsTheRunAtOnceWithStatus0) {
  // The frame limit is set far out of reach, so an early end can only come from the EXIT line.
  const RunResult r = run({"--frames", "100000", "--exec", "EXIT"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> exits = linesStarting(r.out, "console: EXIT at frame ");
  ASSERT_EQ(exits.size(), 1u) << r.out;
  // The number is what follows the prefix: "console: EXIT at frame 300" would give 300.
  const long frame = std::stol(exits[0].substr(std::string("console: EXIT at frame ").size()));
  EXPECT_GT(frame, 0);
  EXPECT_LT(frame, 2000);  // the loading's frames and one more, far below the limit
}

TEST_F(ConsoleProgram, LinesRunInOrderOneAFrameAndAnUnknownOneChangesNothing) {
  const RunResult r = run({"--frames", "400", "--exec", "nosuch 1", "--exec", "coin 500",
                           "--exec=renderInfo 0", "--console"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The full list is compared, so "nosuch 1" must leave no console line here, and it must not stop
  // the two lines after it.
  EXPECT_EQ(linesStarting(r.out, "console: "),
            (std::vector<std::string>{"console: coin = 500 ( Show me the money ) ",
                                      "console: renderInfo = 0 ( Variable of render info ) "}));
  EXPECT_EQ(linesStarting(r.out, "scene: ").back(), "scene: GameMainMenu");
}

TEST_F(ConsoleProgram, AConsoleWithoutExecPrintsNothingOfItsOwn) {
  const RunResult r = run({"--frames", "300", "--console"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(linesStarting(r.out, "console: ").empty()) << r.out;
}

#else

// Without the console --exec is still accepted: the notice goes to the error output, the line is
// not run and the exit code stays 0.
TEST_F(ConsoleProgram, ABuildWithoutTheConsoleSaysSoAndRunsNormally) {
  const RunResult r = run({"--frames", "300", "--exec", "EXIT"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("this build has no console"), std::string::npos) << r.err;
  EXPECT_TRUE(linesStarting(r.out, "console: ").empty()) << r.out;
}

#endif

// This test stands outside the #if, so both kinds of build must refuse these options.
TEST_F(ConsoleProgram, BadConsoleOptionsAreRefusedWithTheUsage) {
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--exec", "coin 5\nEXIT"}, {"--console=1"}, {"--exec"}}) {
    // runKorvane is called directly because run() would append --writable, and the bare "--exec"
    // would then take that word as its value instead of being refused.
    const RunResult r = runKorvane(args, dir.path());
    EXPECT_EQ(r.exitCode, 2) << args[0];
    EXPECT_NE(r.err.find("usage: korvane"), std::string::npos) << r.err;
  }
}

}  // namespace
