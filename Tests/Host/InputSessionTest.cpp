// The input session's file: what a good file holds, that writing gives reading's text back, and
// the lines refused with their line number.

#include <gtest/gtest.h>

#include <ostream>

#include "InputSession.h"

namespace {

using kvhost::parseInputSession;
using kvhost::SessionLine;

const std::string kHeader =
    "korvane-session 1\nsize 1280x720\nseed 42\nplatform android\nstage -2\nhard 0\nfree 1\n";

TEST(InputSessionFile, EveryKindOfLineReadsAndWritesBackTheSameText) {
  // Numbers are in the writer's own form, such as 1e+06 and not 1000000, or the round trip would
  // differ. Frames may repeat and may leave gaps, and points may lie outside the window: -3, and
  // 1300 on a width of 1280.
  const std::string lines =
      "0 down left 10 20\n"
      "0 move 10.5 -3\n"
      "1 up left 1300 20\n"
      "1 down right 640 360\n"
      "2 cancel\n"
      "3 wheel -2 1e+06 0.25\n"
      "3 wheel 10 0 0\n"
      "4 key escape\n"
      "4 key back\n"
      "4 key f1\n"
      "4 key menu\n"
      "4 screenshot pause-board_1.png\n"
      "5 up right 0 0\n"
      "9 end\n";
  const kvhost::SessionReadResult r = parseInputSession(kHeader + lines, "s.txt");
  ASSERT_TRUE(r.ok) << r.error;
  const kvhost::SessionSettings& s = r.session.settings;
  EXPECT_EQ(s.width, 1280);
  EXPECT_EQ(s.height, 720);
  EXPECT_EQ(s.seed, 42u);
  EXPECT_EQ(s.platform, kv::TargetPlatform::Android);
  EXPECT_EQ(s.stage, -2);
  EXPECT_EQ(s.hardLevel, 0);
  EXPECT_TRUE(s.freeMode);
  // Fatal, because the checks below index up to 13.
  ASSERT_EQ(r.session.lines.size(), 14u);
  // Counting from 0, this is "3 wheel -2 1e+06 0.25": the notches come first, then the point.
  const SessionLine& wheel = r.session.lines[5];
  EXPECT_EQ(wheel.frame, 3u);
  EXPECT_EQ(wheel.input.kind, kv::HostInputKind::Wheel);
  EXPECT_EQ(wheel.input.notches, -2);
  EXPECT_FLOAT_EQ(wheel.input.x, 1e6f);
  EXPECT_FLOAT_EQ(wheel.input.y, 0.25f);
  EXPECT_EQ(r.session.lines[3].input.button, kv::MouseButton::Right);
  EXPECT_EQ(r.session.lines[9].input.key, kv::HostKey::F1);
  EXPECT_EQ(r.session.lines[11].kind, SessionLine::Kind::Screenshot);
  EXPECT_EQ(r.session.lines[13].kind, SessionLine::Kind::End);

  std::string written = kvhost::formatSessionHeader(s);
  // Each formatted line brings its own newline, so plain joining must rebuild the file.
  for (const SessionLine& line : r.session.lines) written += kvhost::formatSessionLine(line);
  EXPECT_EQ(written, kHeader + lines);
}

// The first comment and blank line stand before the header, so skipping must work there too. The
// one real line mixes double spaces, a tab and a carriage return, and the session is accepted
// without an end line.
TEST(InputSessionFile, CommentsBlankLinesAndWindowsLineEndsAreSkipped) {
  const kvhost::SessionReadResult r = parseInputSession(
      "# made by hand\r\n\r\n" + kHeader + "  \n# a click\n7  down\tleft 1 2\r\n", "s");
  ASSERT_TRUE(r.ok) << r.error;
  // One line left means the comments and the line of blanks were dropped, not kept as empty
  // entries.
  ASSERT_EQ(r.session.lines.size(), 1u);
  EXPECT_EQ(r.session.lines[0].frame, 7u);
  EXPECT_FLOAT_EQ(r.session.lines[0].input.y, 2);
}

// The text is a std::string and not a char pointer so that a row can carry a zero byte.
struct BadSession {
  std::string text;
  const char* where;   // "NAME:LINE" or "NAME"
  const char* reason;  // a piece of the reason
};

// Shows a row by its reason in test output, in place of a session text of many lines.
void PrintTo(const BadSession& row, std::ostream* os) { *os << row.reason; }

// The parser works on text in memory, so this needs no scratch folder and no program run.
class InputSessionRefused : public ::testing::TestWithParam<BadSession> {};

TEST_P(InputSessionRefused, NamesTheFileAndTheLine) {
  const kvhost::SessionReadResult r = parseInputSession(GetParam().text, "play.txt");
  EXPECT_FALSE(r.ok);
  // The colon and space after the place make it exact: a row that expects "play.txt" fails if the
  // message begins "play.txt:1: ".
  EXPECT_EQ(r.error.rfind(std::string(GetParam().where) + ": ", 0), 0u) << r.error;
  EXPECT_NE(r.error.find(GetParam().reason), std::string::npos) << r.error;
}

INSTANTIATE_TEST_SUITE_P(
    Table, InputSessionRefused,
    ::testing::Values(
        // Foreign or damaged headers.
        BadSession{"", "play.txt", "the header ends early (0 of its 7 lines)"},
        BadSession{"root:x:0:0\n", "play.txt:1", "not a korvane input session"},
        BadSession{"korvane-session 2\n", "play.txt:1", "this program reads version 1"},
        BadSession{"korvane-session\n", "play.txt:1", "this program reads version 1"},
        BadSession{"korvane-session 1\nseed 1\n", "play.txt:2", "wants 'size ...'"},
        BadSession{"korvane-session 1\nsize 0x10\n", "play.txt:2", "not a window size"},
        BadSession{"korvane-session 1\nsize 10x10\nseed -1\n", "play.txt:3", "not a seed"},
        BadSession{"korvane-session 1\nsize 10x10\nseed 1\nplatform linux\n", "play.txt:4",
                   "not a platform"},
        BadSession{"korvane-session 1\nsize 10x10\nseed 1\nplatform ipad\nstage x\n", "play.txt:5",
                   "not a stage"},
        BadSession{"korvane-session 1\nsize 10x10\nseed 1\nplatform ipad\nstage 1\nhard 3\n",
                   "play.txt:6", "not a hard level"},
        BadSession{
            "korvane-session 1\nsize 10x10\nseed 1\nplatform ipad\nstage 1\nhard 1\nfree yes\n",
            "play.txt:7", "not a free-mode flag"},
        BadSession{"korvane-session 1\nsize 10x10\nseed 1\n", "play.txt",
                   "the header ends early (3 of"},
        // Bad lines.
        BadSession{kHeader + "x down left 1 1\n", "play.txt:8", "'x' is not a frame"},
        BadSession{kHeader + "-1 down left 1 1\n", "play.txt:8", "is not a frame"},
        BadSession{kHeader + "1000000001 end\n", "play.txt:8", "is not a frame"},
        BadSession{kHeader + "5\n", "play.txt:8", "nothing to do"},
        BadSession{kHeader + "5 jump\n", "play.txt:8", "'jump' is not something a session does"},
        BadSession{kHeader + "5 down middle 1 1\n", "play.txt:8", "'middle' is not a button"},
        BadSession{kHeader + "5 down left 1\n", "play.txt:8",
                   "'down' wants left or right, then X Y"},
        BadSession{kHeader + "5 move 1 2 3\n", "play.txt:8", "'move' wants X Y"},
        BadSession{kHeader + "5 move nan 2\n", "play.txt:8", "is not a point"},
        BadSession{kHeader + "5 move 1 inf\n", "play.txt:8", "is not a point"},
        BadSession{kHeader + "5 move 1e60 2\n", "play.txt:8", "is not a point"},
        BadSession{kHeader + "5 move 0x10 2\n", "play.txt:8", "is not a point"},
        BadSession{kHeader + "5 wheel 0 1 1\n", "play.txt:8", "not a wheel step"},
        BadSession{kHeader + "5 wheel 11 1 1\n", "play.txt:8", "not a wheel step"},
        BadSession{kHeader + "5 key space\n", "play.txt:8", "'space' is not a key"},
        BadSession{kHeader + "5 cancel now\n", "play.txt:8", "'cancel' wants nothing after it"},
        BadSession{kHeader + "5 screenshot ../up.png\n", "play.txt:8", "not a screenshot name"},
        BadSession{kHeader + "5 screenshot /tmp/a.png\n", "play.txt:8", "not a screenshot name"},
        BadSession{kHeader + "5 screenshot .png\n", "play.txt:8", "not a screenshot name"},
        BadSession{kHeader + "5 screenshot shot.bmp\n", "play.txt:8", "not a screenshot name"},
        BadSession{kHeader + "5 down left 1 1\n\n4 up left 1 1\n", "play.txt:10",
                   "frames go backwards (4 after 5)"},
        BadSession{kHeader + "5 screenshot a.png\n5 down left 1 1\n", "play.txt:9",
                   "input for frame 5 after a screenshot of frame 5"},
        BadSession{kHeader + "5 end\n6 key f1\n", "play.txt:9", "a line after the session's end"},
        BadSession{kHeader + std::string("5 key f1\0\n", 11), "play.txt:8", "a NUL byte"}));

}  // namespace
