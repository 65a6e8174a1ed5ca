// The built program, run as a player or a script would run it.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <regex>

#include "Assets/Image.h"
#include "HostTestSupport.h"

namespace {

using kv::test::runKorvane;
using kv::test::RunResult;
using kv::test::ScratchDir;
using kv::test::splitLines;

// Each test gets its own fixture object and so its own scratch folder. The child program starts in
// that folder, so a relative name in the arguments, such as shot.png, lands there, while the test
// reads it back by the full path from at().
class HostProgram : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running. With an empty path, at("x") would
  // give "/x" and the test would write at the file system's root.
  void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "no scratch folder"; }
  std::string at(const std::string& name) const { return dir.path() + "/" + name; }
  // Every run writes into the scratch folder, never into the user's data.
  RunResult run(std::vector<std::string> args) {
    // The list is the function's own copy, so the caller's stays as it was. A test that chooses
    // its own --writable calls runKorvane directly instead.
    args.push_back("--writable");
    args.push_back(at("writable"));
    return runKorvane(args, dir.path());
  }
  // The window runs need a GL ES context (Mesa's offscreen driver); without one they skip.
  bool noWindow(const RunResult& r) const {
    // Both halves are needed: a screenshot that cannot be written also ends with status 1, so the
    // status alone would turn that failure into a skip.
    return r.exitCode == 1 && r.err.find("no window") != std::string::npos;
  }

  // Lives as long as the fixture, so files a run leaves behind can still be read by the test
  // before the folder is removed.
  ScratchDir dir;
};

TEST_F(HostProgram, HeadlessRunEndsAfterItsFramesAndTracesTheSceneOnce) {
  const RunResult r =
      run({"--headless", "--frames", "30", "--trace", "--seed", "7", "--platform", "android"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = splitLines(r.out);
  // Fatal, because front() on an empty list is undefined.
  ASSERT_FALSE(lines.empty()) << "no trace at all";
  // rfind with position 0 looks at the start of the line only: it gives 0 when the line begins
  // with the prefix and npos otherwise.
  EXPECT_EQ(lines.front().rfind("scene: ", 0), 0u) << lines.front();
  for (size_t i = 0; i < lines.size(); ++i) {
    const bool known = lines[i].rfind("scene: ", 0) == 0 || lines[i].rfind("message: ", 0) == 0;
    EXPECT_TRUE(known) << "stray output line: " << lines[i];
    // A scene line is printed on a change only, never once a frame.
    if (i > 0) {
      // Only neighbours are compared, so scenes A, B, A pass and A, A fails. The same holds for
      // two equal messages in a row.
      EXPECT_NE(lines[i], lines[i - 1]);
    }
  }
  // One line for each of the 30 frames would already reach 30, even if the lines differed from
  // each other.
  EXPECT_LT(lines.size(), 30u);
}

// The counterpart of the traced run: without --trace, nothing else may leak into standard output,
// which scripts may read.
TEST_F(HostProgram, WithoutTraceStandardOutputStaysEmpty) {
  const RunResult r = run({"--headless", "--frames", "5"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "");
}

// Neither a nor a/b exists beforehand, so the program has to make the parents as well as the last
// folder.
TEST_F(HostProgram, WritableFolderIsMadeWhenMissing) {
  const RunResult r =
      runKorvane({"--headless", "--frames", "1", "--writable", at("a/b/c")}, dir.path());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_TRUE(std::filesystem::is_directory(at("a/b/c")));
}

TEST_F(HostProgram, WindowedRunWritesANonBlankScreenshotOfTheFrameSize) {
  const RunResult r = run(
      {"--frames", "20", "--size", "320x200", "--no-audio", "--trace", "--screenshot", "shot.png"});
  if (noWindow(r)) GTEST_SKIP() << "no GL ES window here: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind("scene: ", 0), 0u) << r.out;

  std::ifstream file(at("shot.png"), std::ios::binary);
  // Zero-filled, so a missing or short file leaves zeros that fail the comparison below instead of
  // unset bytes.
  char magic[8] = {};
  file.read(magic, 8);
  // The signature is compared apart from the decoding below, since a successful decode alone would
  // not say which format was written. The explicit length 8 makes both sides exact byte strings.
  ASSERT_EQ(std::string(magic, 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "not a PNG file";

  kv::Image image;
  ASSERT_TRUE(image.initWithImageFile(at("shot.png")));
  ASSERT_EQ(image.getWidth(), 320);
  ASSERT_EQ(image.getHeight(), 200);
  // Not blank: more than one colour, and not all black.
  const std::vector<uint8_t>& px = image.getData();
  // An all-black picture leaves both flags false, and one solid colour sets only lit, so either
  // fails the final check.
  bool varied = false, lit = false;
  // Steps over whole four-byte pixels and leaves the fourth byte out of the comparison. Writing i
  // + 3 < size() also keeps an empty buffer out of the loop, where size() - 3 would wrap to a huge
  // number.
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    if (px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2]) varied = true;
    if (px[i] > 0 || px[i + 1] > 0 || px[i + 2] > 0) lit = true;
  }
  EXPECT_TRUE(varied && lit) << "the screenshot is blank";
}

// /proc exists as a folder, so the check made before the run lets the path through and the failure
// comes only when the picture is written.
TEST_F(HostProgram, ScreenshotThatCannotBeWrittenFailsTheRun) {
  // The folder exists, but no file can be made in it (not even by root).
  const RunResult r =
      run({"--frames", "2", "--size", "64x64", "--no-audio", "--screenshot", "/proc/taken.png"});
  if (noWindow(r)) GTEST_SKIP() << "no GL ES window here: " << r.err;
  // Status 1 is a run that failed; status 2 is kept for arguments or a stage that were refused.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("cannot write the screenshot"), std::string::npos) << r.err;
}

// Asked for, the usage goes to standard output with status 0; after a bad argument it goes to
// standard error with status 2.
TEST_F(HostProgram, HelpPrintsUsageWithTheDefaultResourceFolder) {
  const RunResult r = run({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("usage: korvane"), std::string::npos);
  // The expected text must be in the resolved form, without links or dot parts, that the program
  // prints. weakly_canonical does that and, unlike canonical, does not fail when the folder is
  // missing.
  const std::string resources =
      std::filesystem::weakly_canonical(std::filesystem::path(KV_BINARY_DIR) / "Resources")
          .string();
  EXPECT_NE(r.out.find(resources), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "");
}

TEST_F(HostProgram, PlayScriptRunsHeadlessAndBoundedWhenThereIsNoDisplay) {
  const std::string script = std::string(KV_SOURCE_DIR) + "/scripts/play.sh";
  // The options follow the build folder on the script's command line.
  struct Row {
    std::vector<std::string> options;
    const char* frames;  // the frame count the run says it has
  };
  // 600 frames with the trace unless the options bring their own; nothing given twice.
  const Row rows[] = {
      {{}, "--frames 600"},
      {{"--seed", "1", "--platform", "ipad"}, "--frames 600"},
      {{"--frames", "3", "--seed", "1"}, "--frames 3"},
      {{"--frames=5", "--trace"}, "--frames=5"},
  };
  for (const Row& row : rows) {
    // Joined only for the failure message, so a failing row can be told from the others; the first
    // row shows an empty list.
    std::string shown;
    for (const std::string& o : row.options) shown += o + " ";
    SCOPED_TRACE("options: " + shown);
    // The shell has its full path because posix_spawn does not search PATH. Naming it also means
    // the script needs no execute permission.
    std::vector<std::string> command = {"/bin/bash", script, KV_BINARY_DIR};
    command.insert(command.end(), row.options.begin(), row.options.end());
    // (The settings go to the scratch folder through XDG_DATA_HOME, not through an option.)
    const RunResult r = kv::test::runProgram(command, dir.path(), false, 60);
    // Checked before the exit code: a run killed after its 60 seconds also reports -1, which would
    // hide the real cause.
    ASSERT_FALSE(r.timedOut) << "the run did not end";
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = splitLines(r.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0].rfind("no display: running headless", 0), 0u) << lines[0];
    // The notice repeats the option as the row spelled it, so the last row is looked for with its
    // equals sign.
    EXPECT_NE(lines[0].find(row.frames), std::string::npos) << lines[0];
    // The leading newline makes the match begin a line after the notice, not a piece of some
    // longer line.
    EXPECT_NE(r.out.find("\nscene: LogoScene"), std::string::npos)
        << "the trace says what runs: " << r.out;
  }
}

// One refused command line. The arguments may hold $FILE, $UNDER_FILE or $FOLDER_PNG, which the
// test replaces with real paths, because the table cannot know a scratch folder that is made anew
// for each test.
struct BadArguments {
  std::vector<std::string> args;
  const char* reason;  // a piece of the one-line reason
};

// GoogleTest finds this by the argument's type and uses it to show a row. The brackets make blanks
// and empty values visible: a frame count with a leading space prints as [--frames][ 12].
void PrintTo(const BadArguments& row, std::ostream* os) {
  for (const std::string& a : row.args) *os << "[" << a << "]";
}

// HostProgram is already a ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class HostBadArguments : public HostProgram, public ::testing::WithParamInterface<BadArguments> {};

TEST_P(HostBadArguments, PrintUsageAndExitWithStatus2) {
  // A copy, since GetParam() is const and the placeholders are replaced in place.
  std::vector<std::string> args = GetParam().args;
  for (std::string& a : args) {
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // run. A row with $FILE twice gets the same path twice, which is what the refusal to overwrite
    // the input needs.
    if (a == "$FILE") {
      std::ofstream(at("plain-file")) << "x";
      a = at("plain-file");
    } else if (a == "$UNDER_FILE") {
      // No folder can be made beneath a plain file, whatever the user's rights, so this row also
      // fails for root.
      std::ofstream(at("plain-file")) << "x";
      a = at("plain-file/sub");
    } else if (a == "$FOLDER_PNG") {
      // The folder's name ends in .png so that it passes the check on the ending and reaches the
      // one for folders.
      std::filesystem::create_directory(at("taken.png"));
      a = at("taken.png");
    }
  }
  // No --writable of the fixture here: some rows test that option itself.
  const RunResult r = runKorvane(args, dir.path());
  EXPECT_EQ(r.exitCode, 2) << r.err;
  EXPECT_NE(r.err.find(GetParam().reason), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("usage: korvane"), std::string::npos);
  EXPECT_EQ(r.out, "");
}

// Several values sit just past an edge: 4294967296 is one more than a 32-bit unsigned number
// holds, 2147483648 one more than a signed one, and 8193 one more than a screenshot's 8192. The
// long run of nines fits no 64-bit integer either. In the --input rows the file holds just "x",
// which is no session, so the clash of options must be reported ahead of anything about the file's
// content.
INSTANTIATE_TEST_SUITE_P(
    Table, HostBadArguments,
    ::testing::Values(
        BadArguments{{"--fullscreen"}, "unknown option '--fullscreen'"},
        BadArguments{{"-h"}, "unexpected argument '-h'"},
        BadArguments{{"--headless", "extra"}, "unexpected argument 'extra'"},
        BadArguments{{"--frames"}, "--frames needs a value"},
        BadArguments{{"--frames", "0"}, "--frames wants"},
        BadArguments{{"--frames", "-5"}, "--frames wants"},
        BadArguments{{"--frames", "12x"}, "--frames wants"},
        BadArguments{{"--frames", " 12"}, "--frames wants"},
        BadArguments{{"--frames", "99999999999999999999999"}, "--frames wants"},
        BadArguments{{"--frames", "1000000001"}, "--frames wants"},
        BadArguments{{"--frames", "1", "--frames=2"}, "--frames given twice"},
        BadArguments{{"--size", "800"}, "--size wants"},
        BadArguments{{"--size", "0x600"}, "--size wants"},
        BadArguments{{"--size", "800x"}, "--size wants"},
        BadArguments{{"--size", "800x600x2"}, "--size wants"},
        BadArguments{{"--size", "-800x600"}, "--size wants"},
        BadArguments{{"--size", "16385x600"}, "--size wants"},
        BadArguments{{"--seed", "-1"}, "--seed wants"},
        BadArguments{{"--seed", "4294967296"}, "--seed wants"},
        BadArguments{{"--seed", "0x10"}, "--seed wants"},
        BadArguments{{"--platform", "windows"}, "--platform wants"},
        BadArguments{{"--platform", "linux"}, "--platform wants"},
        BadArguments{{"--platform="}, "--platform wants"},
        BadArguments{{"--screenshot", ""}, "--screenshot needs a non-empty value"},
        BadArguments{{"--headless", "--screenshot", "shot.png"}, "--headless draws nothing"},
        BadArguments{{"--screenshot", "missing-folder/shot.png"},
                     "screenshot folder 'missing-folder'"},
        // What the renderer cannot capture is refused before the run, not after it.
        BadArguments{{"--screenshot", "$FOLDER_PNG"}, "is a folder"},
        BadArguments{{"--screenshot", "shot.bmp"}, "--screenshot writes"},
        BadArguments{{"--screenshot", "shot"}, "--screenshot writes"},
        BadArguments{{"--screenshot", "shot.png/"}, "--screenshot writes"},
        BadArguments{{"--size", "8193x600", "--screenshot", "shot.png"}, "at most 8192"},
        BadArguments{{"--size", "600x8193", "--screenshot=shot.jpg"}, "at most 8192"},
        BadArguments{{"--trace=yes"}, "--trace takes no value"},
        BadArguments{{"--resources", "/nonexistent/korvane-resources"}, "resource folder"},
        BadArguments{{"--resources", "$FILE"}, "resource folder"},
        BadArguments{{"--headless", "--writable", "$UNDER_FILE"}, "writable folder"},
        BadArguments{{"--headless", "--writable", "$FILE"}, "writable folder"},
        BadArguments{{"--stage"}, "--stage needs a value"},
        BadArguments{{"--stage", "one"}, "--stage wants a whole number, not 'one'"},
        BadArguments{{"--stage", "1.5"}, "--stage wants a whole number"},
        BadArguments{{"--stage", "2147483648"}, "--stage wants a whole number"},
        BadArguments{{"--stage", "1", "--hard", "3"}, "--hard wants 0, 1 or 2, not '3'"},
        BadArguments{{"--stage", "1", "--hard", "-1"}, "--hard wants 0, 1 or 2"},
        BadArguments{{"--stage", "1", "--hard", "x"}, "--hard wants 0, 1 or 2"},
        BadArguments{{"--hard", "2"}, "--hard goes with --stage"},
        BadArguments{{"--free"}, "--free goes with --stage"},
        BadArguments{{"--autopilot"}, "--autopilot goes with --stage"},
        BadArguments{{"--stage", "1", "--autopilot=1"}, "--autopilot takes no value"},
        BadArguments{{"--input", "$FILE", "--stage", "1"}, "--stage comes from the --input file"},
        BadArguments{{"--input", "$FILE", "--size", "800x600"},
                     "--size comes from the --input file"},
        BadArguments{{"--input", "$FILE", "--seed", "1"}, "--seed comes from the --input file"},
        BadArguments{{"--input", "$FILE", "--autopilot"}, "--autopilot and --input"},
        BadArguments{{"--report", "--stage", "1"}, "--report and --stage both choose"},
        BadArguments{{"--record", "r.session"}, "--record records a battle"},
        BadArguments{{"--stage", "1", "--record", "missing-folder/r.session"},
                     "--record folder 'missing-folder'"},
        BadArguments{{"--stage", "1", "--record", "$FOLDER_PNG"}, "is a folder"},
        BadArguments{{"--input", "$FILE", "--record", "$FILE"},
                     "--record would overwrite the --input file"},
        BadArguments{{"--script"}, "--script needs a value"},
        BadArguments{{"--script", "script1.bin", "--stage", "1"},
                     "--script and --stage each replace the title"},
        BadArguments{{"--report", "--script", "script1.bin"}, "--report and --script both choose"},
        BadArguments{{"--input", "$FILE", "--script", "script1.bin"},
                     "--script and --input both choose"}));

// A battle straight after the loading: the trace says it started, on the stage asked for.
TEST_F(HostProgram, StageRunsTheLaunchThenTheBattleInsteadOfTheTitle) {
  // One stage from the catalogue and one of the tutorial map's. The second also shows that a value
  // beginning with a dash is taken as the value of --stage, not as an option.
  for (const char* stage : {"1", "-2"}) {
    SCOPED_TRACE(stage);
    const RunResult r = run({"--headless", "--frames", "300", "--trace", "--seed", "3", "--stage",
                             stage, "--hard", "2", "--autopilot"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::vector<std::string> lines = splitLines(r.out);
    // Guards the three indexes below; the fourth line has its own guard, so a run that stops at
    // the battle's start still has its first lines checked.
    ASSERT_GE(lines.size(), 3u) << r.out;
    EXPECT_EQ(lines[0], "scene: LogoScene");
    EXPECT_EQ(lines[1], "scene: LoadingScene");
    // The battle scene is named after its layer, not the plain scene that wraps it.
    EXPECT_EQ(lines[2], "battle: start " + std::string(stage));
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[3], "scene: GameScene");
    // Searched in the whole output, so the title may not appear even for a moment between loading
    // and battle.
    EXPECT_EQ(r.out.find("GameMainMenu"), std::string::npos) << r.out;
  }
}

// These are whole numbers, so the option's own check accepts them; the refusal comes from looking
// the stage up, and still gives status 2.
TEST_F(HostProgram, AStageTheCatalogueLacksEndsTheLaunchWithStatus2) {
  // Only the tutorial map's -1 and -2 are ids the catalogue does not hold.
  for (const char* stage : {"99", "-3", "-100"}) {
    SCOPED_TRACE(stage);
    const RunResult r = run({"--headless", "--frames", "600", "--trace", "--stage", stage});
    EXPECT_EQ(r.exitCode, 2) << r.err;
    EXPECT_NE(
        r.err.find("korvane: --stage " + std::string(stage) + ": the catalogue has no such stage"),
        std::string::npos)
        << r.err;
    EXPECT_EQ(r.out.find("battle: start"), std::string::npos) << r.out;
  }
}

TEST_F(HostProgram, ReportOpensTheServiceRecordAsItsOwnScreen) {
  const RunResult r = run({"--headless", "--frames", "300", "--trace", "--report"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = splitLines(r.out);
  // Exactly three lines: the report stays open for the rest of the 300 frames and no other scene
  // follows it.
  ASSERT_EQ(lines.size(), 3u) << r.out;
  EXPECT_EQ(lines[1], "scene: LoadingScene");
  EXPECT_EQ(lines[2], "scene: GameReportLayer");
}

// A script straight after the loading: each command it runs is one trace line; one that is not
// there says so and leaves for the main menu.
TEST_F(HostProgram, ScriptRunsTheLaunchThenACinemaThatTracesItsCommands) {
  RunResult r = run({"--headless", "--frames", "300", "--trace", "--script", "script1.bin"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> commands;
  for (const std::string& line : splitLines(r.out))
    if (line.rfind("script: ", 0) == 0) commands.push_back(line);
  // Without this, an empty list would skip the loop below and the format would go unchecked.
  ASSERT_FALSE(commands.empty()) << r.out;
  // regex_match needs the whole line to fit, as "script: 12 script1.bin 3 some_name" does; an
  // extra word or a capital in the last one fails.
  const std::regex form(R"(script: [0-9]+ script1\.bin [0-9]+ [a-z_]+)");
  for (const std::string& line : commands) EXPECT_TRUE(std::regex_match(line, form)) << line;
  // The newline ends the number, so a stage such as -10 would not match.
  EXPECT_NE(r.out.find("battle: start -1\n"), std::string::npos) << r.out;

  r = run({"--headless", "--frames", "300", "--trace", "--script", "../missing.bin"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("message: Error: script error!\n"), std::string::npos) << r.out;
  // The first script line must lie beyond this position. If there is none, find gives npos, the
  // largest size_t, which passes too.
  const size_t left = r.out.find("exit: main-menu\n");
  EXPECT_NE(left, std::string::npos) << r.out;
  // Nothing of the missing script ran; the main menu's background traces its own after the exit.
  EXPECT_GT(r.out.find("script: "), left) << r.out;
  // The trailing space matches the way a traced command names its script, so a mention of the file
  // in another form is not counted.
  EXPECT_EQ(r.out.find("missing.bin "), std::string::npos) << r.out;
}

}  // namespace
