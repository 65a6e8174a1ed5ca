// The built program as `make play` runs it: the first three scenes in order on standard output,
// what a player would be told when the packaged data is damaged, and a title screen that is not
// blank.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "../Host/HostTestSupport.h"
#include "Assets/Image.h"

namespace {

using kv::test::RunResult;

// The tests compare whole lists of lines with this, so a repeated, extra or misplaced scene fails
// as well as an absent one.
const std::vector<std::string> kSceneLines = {"scene: LogoScene", "scene: LoadingScene",
                                              "scene: GameMainMenu"};

// GoogleTest builds a new fixture for each test, so each gets its own scratch folder and starts
// with no save or settings from another run.
class PlayRunTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running; with an empty path, at() would name
  // files at the root of the disk.
  void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "no scratch folder"; }
  std::string at(const std::string& name) const { return dir.path() + "/" + name; }
  // Adds the writable folder to the arguments and starts the program in the scratch folder, which
  // is why a bare screenshot name can be read back through at().
  RunResult run(std::vector<std::string> args) {
    args.insert(args.end(), {"--writable", at("writable")});
    return kv::test::runKorvane(args, dir.path());
  }
  static std::vector<std::string> linesStartingWith(const std::string& out,
                                                    const std::string& prefix) {
    std::vector<std::string> lines = kv::test::splitLines(out);
    // rfind with position 0 can match only at the start of a line, so a line with the prefix
    // further in is dropped.
    lines.erase(std::remove_if(lines.begin(), lines.end(),
                               [&](const std::string& l) { return l.rfind(prefix, 0) != 0; }),
                lines.end());
    return lines;
  }

  kv::test::ScratchDir dir;
};

// By the launch tests' count the title comes up after 1 + 210 + 17 = 228 frames, which leaves
// about 70 to spare.
TEST_F(PlayRunTest, HeadlessRunShowsLogoLoadingAndTitleInOrder) {
  // 210 logo frames and the loading steps fit well within 300.
  const RunResult r = run({"--headless", "--frames", "300", "--trace"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(linesStartingWith(r.out, "scene: "), kSceneLines) << r.out;
  EXPECT_TRUE(linesStartingWith(r.out, "message: ").empty()) << r.out;
}

TEST_F(PlayRunTest, DamagedCatalogueIsReportedOnceAndLoadingStaysOnScreen) {
  const std::string resources = at("resources");
  // The damage is done to a copy, since the build's own resources are used by the other runs.
  std::filesystem::copy(std::string(KV_BINARY_DIR) + "/Resources", resources,
                        std::filesystem::copy_options::recursive);
  // The stream is a temporary, closed at the end of this statement, so the short content is on
  // disk before the program starts.
  std::ofstream(resources + "/iphone/data/stage.bin", std::ios::binary | std::ios::trunc)
      << "damaged";
  const RunResult r = run({"--headless", "--frames", "300", "--trace", "--resources", resources});
  // Damaged data is not a failed run: the program still plays its frames and exits with 0.
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> scenes = {kSceneLines[0], kSceneLines[1]};
  EXPECT_EQ(linesStartingWith(r.out, "scene: "), scenes) << r.out;
  // The adjacent literals join into one line, double space included. Comparing the full list also
  // fails if the message is repeated.
  const std::vector<std::string> messages = {
      "message: Error: The file data is corrupt. Please restart game or  remove the application "
      "and download "
      "again from Store."};
  EXPECT_EQ(linesStartingWith(r.out, "message: "), messages) << r.out;
}

TEST_F(PlayRunTest, DamagedCatalogueInAWindowShowsTheMessageOverTheGame) {
  const std::string resources = at("resources");
  std::filesystem::copy(std::string(KV_BINARY_DIR) + "/Resources", resources,
                        std::filesystem::copy_options::recursive);
  std::ofstream(resources + "/iphone/data/stage.bin", std::ios::binary | std::ios::trunc)
      << "damaged";
  const RunResult r = run({"--frames", "300", "--size", "640x400", "--no-audio", "--resources",
                           resources, "--screenshot", "box.png"});
  // Both signs are needed to skip: exit code 1 for another reason still reaches the assertion
  // below and fails.
  if (r.exitCode == 1 && r.err.find("no window") != std::string::npos)
    GTEST_SKIP() << "no GL ES window here: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("message: Error: The file data is corrupt."), std::string::npos) << r.err;

  // The box is on screen, in its own colour, over the stopped loading scene: the frames went on.
  kv::Image image;
  ASSERT_TRUE(image.initWithImageFile(at("box.png")));
  const std::vector<uint8_t>& px = image.getData();
  size_t boxPixels = 0;
  // Four bytes make a pixel; i + 3 keeps the reads inside the buffer.
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    // Each channel may be off by 6, so red passes from 31 to 43. The bytes are promoted to int
    // before the subtraction, so a darker pixel gives a negative difference and not a wrapped one.
    const bool box =
        std::abs(px[i] - 37) <= 6 && std::abs(px[i + 1] - 43) <= 6 && std::abs(px[i + 2] - 57) <= 6;
    boxPixels += box;
  }
  // Size / 4 is the number of pixels: an image of 640 by 400 has 256000, so more than 25600 must
  // match.
  EXPECT_GT(boxPixels, px.size() / 4 / 10)
      << "less than a tenth of the screen shows the message box";
}

TEST_F(PlayRunTest, RelativeRootsFromAnotherFolderFindEveryPictureAndFont) {
  // Started from a folder of its own, with both roots given relative to it.
  namespace fs = std::filesystem;
  const fs::path start = at("start/here");
  fs::create_directories(start);
  const std::string resources = fs::relative(fs::path(KV_BINARY_DIR) / "Resources", start).string();
  // Makes sure the path really climbs out of the start folder; otherwise the run would not
  // exercise a relative root.
  ASSERT_EQ(resources.rfind("../", 0), 0u) << resources;
  // Calls the runner directly because run() would add its own writable folder and start in the
  // scratch folder. From start/here, ../saves is start/saves, where the settings file is looked
  // for below.
  const RunResult r = kv::test::runKorvane({"--headless", "--frames", "300", "--trace",
                                            "--resources", resources, "--writable", "../saves"},
                                           start.string());
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(linesStartingWith(r.out, "scene: "), kSceneLines) << r.out;
  // A clean launch logs no error: every picture, sheet and font was found.
  for (const std::string& line : kv::test::splitLines(r.err)) {
    EXPECT_EQ(line.find("error:"), std::string::npos) << line;
    EXPECT_EQ(line.find("not found"), std::string::npos) << line;
  }
  EXPECT_TRUE(fs::exists(at("start/saves/UserDefault.xml")))
      << "the settings go to the folder named from the start";
}

TEST_F(PlayRunTest, ScreenshotOfTheTitleIsNotBlank) {
  const RunResult r = run({"--frames", "300", "--size", "480x320", "--no-audio", "--trace",
                           "--screenshot", "title.png"});
  if (r.exitCode == 1 && r.err.find("no window") != std::string::npos)
    GTEST_SKIP() << "no GL ES window here: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Fatal, because the pixel checks below mean nothing if another scene was on screen.
  ASSERT_EQ(linesStartingWith(r.out, "scene: "), kSceneLines) << "the shot is of the title scene";

  kv::Image image;
  ASSERT_TRUE(image.initWithImageFile(at("title.png")));
  ASSERT_EQ(image.getWidth(), 480);
  ASSERT_EQ(image.getHeight(), 320);
  // The title art and the line under it: several colours, and some bright pixels on the black.
  const std::vector<uint8_t>& px = image.getData();
  size_t bright = 0;
  bool varied = false;
  for (size_t i = 0; i + 3 < px.size(); i += 4) {
    // Each pixel is compared with the first one, by colour only; alpha is left out.
    if (px[i] != px[0] || px[i + 1] != px[1] || px[i + 2] != px[2]) varied = true;
    // The sum of the three channels runs from 0 to 765, so 100, 100, 101 counts as bright and 100,
    // 100, 100 does not.
    bright += px[i] + px[i + 1] + px[i + 2] > 300;
  }
  EXPECT_TRUE(varied) << "the screenshot is one colour";
  // 480 * 320 / 50 is 3072, so at least 3073 bright pixels are needed.
  EXPECT_GT(bright, 480u * 320u / 50) << "less than 2% of the title screen is lit";
}

}  // namespace
