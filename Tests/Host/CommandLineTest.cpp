// What the accepted words mean (the refused ones are the program test's table).

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "CommandLine.h"

namespace {

using kvhost::parseCommandLine;

// An empty list is a valid command line. The seed and the platform come back as empty optionals,
// so "not given" stays apart from every value a user could type.
TEST(HostCommandLine, NoArgumentsGiveTheDefaults) {
  const kvhost::ParseResult r = parseCommandLine({});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_FALSE(r.options.headless);
  EXPECT_EQ(r.options.frames, 0u);
  EXPECT_EQ(r.options.width, 1136);
  EXPECT_EQ(r.options.height, 640);
  EXPECT_FALSE(r.options.seed.has_value());
  EXPECT_FALSE(r.options.platform.has_value());
  EXPECT_TRUE(r.options.resources.empty());
}

// The same options are parsed twice, first as two arguments ("--frames", "1000000000") and then as
// one ("--frames=1000000000"), and both passes must meet the same expectations.
TEST(HostCommandLine, EveryOptionTakesItsValueInBothForms) {
  for (const bool inlineForm : {false, true}) {
    std::vector<std::string> args;
    auto add = [&](const std::string& name, const std::string& value) {
      if (inlineForm) {
        args.push_back(name + "=" + value);
      } else {
        args.push_back(name);
        args.push_back(value);
      }
    };
    add("--frames", "1000000000");
    add("--size", "1x8192");  // the largest a screenshot can capture
    // 4294967295 is 2^32 - 1, the largest 32-bit unsigned number; read through a signed int it
    // would not fit.
    add("--seed", "4294967295");
    add("--platform", "iPad");
    add("--screenshot", "out/shot.png");
    add("--resources", "res");
    add("--writable", "w");
    // Switches take no value, so they bypass add() and look the same in both passes.
    args.insert(args.end(), {"--trace", "--no-audio"});
    const kvhost::ParseResult r = parseCommandLine(args);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.options.frames, 1000000000u);
    EXPECT_EQ(r.options.width, 1);
    EXPECT_EQ(r.options.height, 8192);
    // An empty optional never equals a plain value, so this line also checks that the seed is
    // present.
    EXPECT_EQ(r.options.seed, 4294967295u);
    EXPECT_EQ(r.options.platform, kv::TargetPlatform::iPad);
    EXPECT_EQ(r.options.screenshot, "out/shot.png");
    EXPECT_EQ(r.options.resources, "res");
    EXPECT_EQ(r.options.writable, "w");
    EXPECT_TRUE(r.options.trace);
    EXPECT_TRUE(r.options.noAudio);
  }
}

// The stage is signed and is tried at both ends of the 32-bit range. One result variable is
// reused, and each parse replaces it whole, so nothing carries over from the command line before.
TEST(HostCommandLine, AStageWithItsHardLevelFreeModeAndAutopilot) {
  kvhost::ParseResult r = parseCommandLine({"--stage=-2"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.stage, -2);
  // No --hard was given, so this 1 is the default level; the next command line asks for 0 to show
  // that 0 is a level of its own and not "unset".
  EXPECT_EQ(r.options.hardLevel, 1);
  EXPECT_FALSE(r.options.freeMode);
  EXPECT_FALSE(r.options.autopilot);
  r = parseCommandLine({"--stage", "2147483647", "--hard", "0", "--free", "--autopilot"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.stage, 2147483647);
  EXPECT_EQ(r.options.hardLevel, 0);
  EXPECT_TRUE(r.options.freeMode);
  EXPECT_TRUE(r.options.autopilot);
  // The stage here is a separate argument that begins with a dash. It has to be read as the value
  // of --stage, not as another option.
  r = parseCommandLine({"--stage", "-2147483648", "--hard=2"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.stage, -2147483648);
  EXPECT_EQ(r.options.hardLevel, 2);
  // Without --stage the optional is empty, which differs from stage 0.
  EXPECT_FALSE(parseCommandLine({}).options.stage.has_value());
}

// A session can be replayed and recorded in one run, and a recording can also start from a stage
// with no input file.
TEST(HostCommandLine, SessionsAndTheReport) {
  kvhost::ParseResult r =
      parseCommandLine({"--input=a.session", "--record", "b.session", "--headless"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.input, "a.session");
  EXPECT_EQ(r.options.record, "b.session");
  EXPECT_FALSE(r.options.stage.has_value()) << "the stage comes from the file";
  r = parseCommandLine({"--stage", "1", "--record=b.session", "--seed", "9"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.record, "b.session");
  EXPECT_TRUE(r.options.input.empty());
  r = parseCommandLine({"--report", "--trace"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.report);
  EXPECT_FALSE(parseCommandLine({}).options.report);
  // --report is a switch, so giving it a value is an error and is not ignored.
  EXPECT_FALSE(parseCommandLine({"--report=1"}).ok);
}

TEST(HostCommandLine, WindowWithoutAScreenshotMayBeLargerThanAScreenshot) {
  const kvhost::ParseResult r = parseCommandLine({"--size", "16384x16384"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.width, 16384);
  // 16384 is twice the 8192 a screenshot can capture. The size is refused only in combination with
  // --screenshot, so the limit cannot be checked while --size is read on its own.
  EXPECT_FALSE(parseCommandLine({"--size", "16384x16384", "--screenshot", "a.png"}).ok);
}

// The row in capitals shows that case does not matter, and "desktop" is the name that gives Linux.
TEST(HostCommandLine, PlatformNamesMapToTheEnginesPlatforms) {
  const std::pair<const char*, kv::TargetPlatform> table[] = {
      {"android", kv::TargetPlatform::Android},
      {"iphone", kv::TargetPlatform::iPhone},
      {"IPHONE", kv::TargetPlatform::iPhone},
      {"ipad", kv::TargetPlatform::iPad},
      {"desktop", kv::TargetPlatform::Linux},
  };
  for (const auto& [name, platform] : table) {
    const kvhost::ParseResult r = parseCommandLine({"--platform", name});
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
    EXPECT_EQ(r.options.platform, platform) << name;
  }
}

TEST(HostCommandLine, ValueThatLooksLikeAnOptionIsStillTheValue) {
  // "--screenshot --trace" names a file called "--trace"; nothing is silently swallowed either way.
  const kvhost::ParseResult r = parseCommandLine({"--screenshot", "--trace"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.screenshot, "--trace");
  // Trace staying off proves the word was used up as the file name and not read a second time as a
  // switch.
  EXPECT_FALSE(r.options.trace);
}

TEST(HostCommandLine, DefaultResourceRootIsTwoFoldersUpFromTheProgram) {
  // Dropping the last two parts, Host and Desktop, leaves /tmp/kv-no-such/build, and Resources is
  // added to that.
  EXPECT_EQ(kvhost::defaultResourceRoot("/tmp/kv-no-such/build/Host/Desktop"), "/tmp/kv-no-such/build/Resources");
}

TEST(HostCommandLine, RelativeRootsAreMadeAbsoluteFromTheStartingFolder) {
  // The caches resolve a full path once more; a relative root would be taken as a name then.
  namespace fs = std::filesystem;
  std::string scratch = (fs::temp_directory_path() / "kv-cmdline-XXXXXX").string();
  // mkdtemp overwrites the six X characters in place, so it needs the string's own writable
  // buffer; afterwards scratch holds the real folder name.
  ASSERT_NE(mkdtemp(scratch.data()), nullptr);
  fs::create_directories(fs::path(scratch) / "res");
  fs::create_directories(fs::path(scratch) / "start");
  // The current folder belongs to the whole process, so it is remembered here and put back for the
  // tests that run later.
  const fs::path before = fs::current_path();
  fs::current_path(fs::path(scratch) / "start");

  kvhost::HostOptions options;
  options.resources = "../res";
  options.writable = "w";
  std::string error;
  // The result is kept and asserted only after the folder is restored: a failing ASSERT leaves the
  // function at once and would strand the later tests in the scratch folder.
  const bool ok = kvhost::resolvePaths(options, "/nonexistent", &error);
  fs::current_path(before);
  ASSERT_TRUE(ok) << error;
  // Paths compare part by part without looking at the disk, so "../res" must already have been
  // folded into scratch/res.
  EXPECT_EQ(fs::path(options.resources), fs::path(scratch) / "res");
  EXPECT_EQ(fs::path(options.writable), fs::path(scratch) / "start" / "w");
  // The test made "res" and "start" but not "w", so resolvePaths must have created it.
  EXPECT_TRUE(fs::is_directory(options.writable));
  fs::remove_all(scratch);
}

TEST(HostCommandLine, ExecLinesAreKeptInOrderAndImplyTheConsole) {
  const kvhost::ParseResult none = parseCommandLine({"--headless"});
  ASSERT_TRUE(none.ok) << none.error;
  EXPECT_FALSE(none.options.console.console);
  EXPECT_TRUE(none.options.console.exec.empty());

  // Both forms of --exec add to one list in the order given, and an empty line is kept as an
  // entry. No --console is passed, yet the console is on.
  const kvhost::ParseResult r =
      parseCommandLine({"--exec", "stage 2", "--headless", "--exec=coin 500", "--exec", ""});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.console.console);
  EXPECT_TRUE(r.options.headless);
  EXPECT_EQ(r.options.console.exec, (std::vector<std::string>{"stage 2", "coin 500", ""}));

  const kvhost::ParseResult console = parseCommandLine({"--console", "--console"});
  ASSERT_TRUE(console.ok) << console.error;  // a switch: saying it twice is saying it
  EXPECT_TRUE(console.options.console.console);
  EXPECT_TRUE(console.options.console.exec.empty());

  // A lone carriage return already counts as a line break, so the whole command line is refused.
  const kvhost::ParseResult broken = parseCommandLine({"--exec", "a\rb"});
  EXPECT_FALSE(broken.ok);
  EXPECT_NE(broken.error.find("without line breaks"), std::string::npos);
}

}  // namespace
