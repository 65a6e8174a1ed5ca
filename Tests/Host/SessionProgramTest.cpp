// Recorded input sessions played by the built program: the committed victory and defeat sessions,
// a session recorded again, a frame's input shown in that frame's screenshot, and the files a
// replay refuses before it plays anything.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "Assets/Image.h"
#include "HostTestSupport.h"

namespace {

using kv::test::runKorvane;
using kv::test::RunResult;
using kv::test::ScratchDir;
using kv::test::splitLines;

std::string sessionFile(const std::string& name) {
  return std::string(KV_FIXTURE_DIR) + "/sessions/" + name;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The session without its lines that contain `piece`.
std::string without(const std::string& session, const std::string& piece) {
  std::string out;
  for (const std::string& line : splitLines(session)) {
    if (line.find(piece) == std::string::npos) out += line + "\n";
  }
  return out;
}

size_t count(const std::vector<std::string>& lines, const std::string& line) {
  return size_t(std::count(lines.begin(), lines.end(), line));
}

size_t indexOf(const std::vector<std::string>& lines, const std::string& line) {
  return size_t(std::find(lines.begin(), lines.end(), line) - lines.begin());
}

class HostSession : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "no scratch folder"; }
  std::string at(const std::string& name) const { return dir.path() + "/" + name; }
  std::string write(const std::string& name, const std::string& text) const {
    std::ofstream(at(name), std::ios::binary) << text;
    return at(name);
  }
  RunResult play(const std::string& session, std::vector<std::string> more = {},
                 bool window = false) {
    std::vector<std::string> args = {"--input", session, "--trace", "--writable", at("writable")};
    if (!window) args.push_back("--headless");
    if (window) args.push_back("--no-audio");
    args.insert(args.end(), more.begin(), more.end());
    return runKorvane(args, dir.path());
  }
  ScratchDir dir;
};

TEST_F(HostSession, TheVictorySessionWinsAndItsLastClickOnContinueLeavesForTheRoundMap) {
  const std::string session = sessionFile("stage1-victory.session");
  const RunResult r = play(session, {"--record", at("again.session")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = splitLines(r.out);
  ASSERT_GE(lines.size(), 4u) << r.out;
  EXPECT_EQ(count(lines, "battle: start 1"), 1u) << r.out;
  EXPECT_EQ(count(lines, "result: victory 3"), 1u) << r.out;
  // The click on Continue is what leaves, after the result: to the round map, which finds no
  // campaign position in a save that only ever played this battle and opens the chapter map.
  ASSERT_GE(lines.size(), 3u) << r.out;
  const std::vector<std::string> last(lines.end() - 3, lines.end());
  const std::vector<std::string> leaving = {"exit: round-map 1", "scene: RoundScene",
                                            "scene: ChapterScene"};
  EXPECT_EQ(last, leaving) << r.out;
  EXPECT_LT(indexOf(lines, "result: victory 3"), lines.size() - 3);
  // Recorded again, the replay writes its own file back.
  EXPECT_EQ(readFile(at("again.session")), readFile(session));

  // Without that last click the dialog stays.
  const RunResult stays = play(
      write("no-continue.session", without(without(readFile(session), "6611 down"), "6614 up")));
  ASSERT_EQ(stays.exitCode, 0) << stays.err;
  EXPECT_NE(stays.out.find("result: victory 3\n"), std::string::npos) << stays.out;
  EXPECT_EQ(stays.out.find("exit: "), std::string::npos) << stays.out;
}

// The sample stage 1 is lost by a player who does nothing: the session's one click comes after
// the defeat.
TEST_F(HostSession, TheDefeatSessionLosesWithNoClickAndItsOneClickOnRestartStartsAgain) {
  const std::string session = sessionFile("stage1-defeat.session");
  // (Restart is the dialog's left button, at window pixel (450, 458).)
  ASSERT_EQ(count(splitLines(readFile(session)), "8860 down left 450 458"), 1u) << "the one click";
  const RunResult r = play(session);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = splitLines(r.out);
  const size_t defeat = indexOf(lines, "result: defeat");
  ASSERT_LT(defeat, lines.size()) << r.out;
  EXPECT_EQ(r.out.find("result: victory"), std::string::npos) << r.out;
  EXPECT_EQ(count(lines, "battle: start 1"), 2u) << r.out;
  EXPECT_EQ(lines.back(), "battle: start 1") << "the restart, after the defeat: " << r.out;

  const RunResult noClick = play(write("no-click.session", without(readFile(session), " left ")));
  ASSERT_EQ(noClick.exitCode, 0) << noClick.err;
  EXPECT_EQ(count(splitLines(noClick.out), "battle: start 1"), 1u) << noClick.out;
  EXPECT_NE(noClick.out.find("result: defeat\n"), std::string::npos) << noClick.out;
}

// How much of the pause board's middle changed from one screenshot to the next.
double changedShare(const std::string& before, const std::string& after) {
  kv::Image a, b;
  if (!a.initWithImageFile(before) || !b.initWithImageFile(after)) return -1;
  if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return -1;
  const int width = a.getWidth();
  size_t changed = 0, total = 0;
  for (int y = 200; y < 480; y += 2) {
    for (int x = 440; x < 700; x += 2) {
      const size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
      int most = 0;
      for (int c = 0; c < 3; ++c)
        most = std::max(most, std::abs(int(a.getData()[i + c]) - int(b.getData()[i + c])));
      changed += most > 24;
      ++total;
    }
  }
  return double(changed) / double(total);
}

// The host queues what it reads before it steps the frame: a click on the pause button at battle
// frame 121 shows the pause board in frame 121's own picture.
TEST_F(HostSession, AClickOnPauseShowsTheBoardInTheScreenshotOfItsOwnFrame) {
  const std::string header =
      "korvane-session 1\nsize 1136x640\nseed 1\nplatform desktop\nstage 1\nhard 1\nfree 0\n";
  const std::string tapped = write("pause.session", header +
                                                        "120 screenshot before.png\n"
                                                        "121 down left 40 30\n"
                                                        "121 up left 40 30\n"
                                                        "121 screenshot after.png\n"
                                                        "122 end\n");
  const RunResult r = play(tapped, {}, true);
  if (r.exitCode == 1 && r.err.find("no window") != std::string::npos)
    GTEST_SKIP() << "no GL ES window here: " << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string idle = write("idle.session", header +
                                                     "120 screenshot idle-before.png\n"
                                                     "121 screenshot idle-after.png\n"
                                                     "122 end\n");
  const RunResult control = play(idle, {}, true);
  ASSERT_EQ(control.exitCode, 0) << control.err;
  const double withBoard = changedShare(at("before.png"), at("after.png"));
  const double without = changedShare(at("idle-before.png"), at("idle-after.png"));
  EXPECT_GT(withBoard, 0.9) << "the board is not in frame 121's picture";
  EXPECT_GE(without, 0);
  EXPECT_LT(without, 0.1) << "the battle alone changes the middle that much";
}

// The back key's quit question, drawn in the game as the phone host draws its own: cancel closes
// it, OK ends the program; the menu key asks nothing.
TEST_F(HostSession, EscapeAsksWhetherToQuitAndItsOkEndsTheProgram) {
  const std::string header =
      "korvane-session 1\nsize 1136x640\nseed 1\nplatform desktop\nstage 1\nhard 1\nfree 0\n";
  const std::string session =
      write("quit.session", header +
                                "50 key f1\n"
                                "60 key escape\n"
                                "61 key escape\n"          // while one is open: no second
                                "120 down left 686 458\n"  // cancel
                                "121 up left 686 458\n"
                                // Where OK was: the map now, no quitting.
                                "150 down left 450 458\n"
                                "151 up left 450 458\n"
                                "200 key escape\n"
                                "260 down left 450 458\n"  // OK
                                "261 up left 450 458\n"
                                "900 end\n");
  const RunResult r = play(session, {"--record", at("quit-again.session")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::vector<std::string> lines = splitLines(r.out);
  EXPECT_EQ(count(lines, "tip: : Do you want to quit the game?"), 3u) << r.out;
  // The program ended on the frame that handled OK, long before the session's end.
  const std::vector<std::string> recorded = splitLines(readFile(at("quit-again.session")));
  ASSERT_FALSE(recorded.empty());
  EXPECT_EQ(recorded.back(), "261 end");
}

// The replay runs with what the header names: the tutorial map's stage, on an iPad's window,
// where the quit question's OK lies elsewhere than on the default window.
TEST_F(HostSession, TheReplayUsesTheSizeThePlatformAndTheStageItsHeaderNames) {
  const std::string session =
      write("ipad.session",
            "korvane-session 1\nsize 1024x768\nseed 3\nplatform ipad\nstage -2\nhard 0\nfree 0\n"
            "30 key escape\n"
            "90 down left 394 522\n"  // OK at 1024 x 768
            "91 up left 394 522\n"
            "400 end\n");
  const RunResult r = play(session, {"--record", at("ipad-again.session")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("battle: start -2\n"), std::string::npos) << r.out;
  const std::vector<std::string> recorded = splitLines(readFile(at("ipad-again.session")));
  ASSERT_GE(recorded.size(), 7u);
  EXPECT_EQ(recorded[1], "size 1024x768");
  EXPECT_EQ(recorded[3], "platform ipad");
  EXPECT_EQ(recorded.back(), "91 end") << "the click did not land on OK";
}

TEST_F(HostSession, HeadlessReplayNotesThatItTakesNoScreenshots) {
  const RunResult r =
      play(write("s.session",
                 "korvane-session 1\nsize 1136x640\nseed 1\nplatform desktop\nstage 1\n"
                 "hard 1\nfree 0\n5 screenshot a.png\n6 screenshot b.png\n7 end\n"));
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("the session's screenshots are not taken"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(at("a.png")));
}

struct RefusedSession {
  std::string text;
  const char* reason;  // after "NAME:LINE: "
};

void PrintTo(const RefusedSession& row, std::ostream* os) { *os << row.reason; }

class HostSessionRefused : public HostSession,
                           public ::testing::WithParamInterface<RefusedSession> {};

// The file and the line are named, the exit is non-zero, and nothing runs: not even the logo.
TEST_P(HostSessionRefused, NamesTheFileAndLineAndPlaysNothing) {
  const std::string path = write("bad.session", GetParam().text);
  const RunResult r = play(path);
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("korvane: " + path + ":" + GetParam().reason), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err.find("usage:"), std::string::npos) << "the command line was good";
}

const std::string kHeader =
    "korvane-session 1\nsize 1136x640\nseed 1\nplatform desktop\nstage 1\nhard 1\nfree 0\n";

INSTANTIATE_TEST_SUITE_P(
    Table, HostSessionRefused,
    ::testing::Values(
        RefusedSession{"<html>\n", "1: not a korvane input session"},
        RefusedSession{kHeader + "10 down left 1 1\n12 tap 1 1\n", "9: 'tap' is not something"},
        RefusedSession{kHeader + "10 down left 1 1\n9 up left 1 1\n", "9: frames go backwards"}));

}  // namespace
