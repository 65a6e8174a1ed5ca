// The script lint against a small resource tree of its own: each rule's finding, with its file and
// line, and what passes.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "Data/TextFile.h"
#include "ScriptLint.h"
#include "TempDir.h"

namespace kv::test {
namespace {

// Runs the lint on sources written to src/ against a resource tree under resources/, both inside
// one temporary directory. The tree holds just enough for each kind of reference to have a name
// that resolves, so a row fails by naming something that is not there.
class ScriptLintTest : public testing::Test {
 protected:
  void SetUp() override {
    TextFile texts;
    // These are the only text ids, which is why the clean row uses 100 and 101 and the failing one
    // 999.
    texts.texts = {{100, "Hello"}, {101, "Admiral"}};
    write("data/text.bin", writeTextFile(texts));
    // Portraits can come from two places: role_1 is only a key in this plist and role_7 only a
    // loose picture. The clean row uses both, and portrait 3 is in neither.
    write("head.plist", "<plist><dict><key>role_1.png</key></dict></plist>");
    write("head/role_7.png", "png");
    write("map/sea.tmx", "tmx");
    write("sound/bgm.mp3", "mp3");
    write("menu/picture.png", "png");
  }
  void write(const std::string& name, const std::string& text) {
    write(name, std::vector<uint8_t>(text.begin(), text.end()));
  }
  void write(const std::string& name, const std::vector<uint8_t>& bytes) {
    const std::filesystem::path path = m_dir / ("resources/" + name);
    // An ofstream does not create missing folders, so without this the write would fail silently.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // Lints the sources (file stem -> text); the status, with the messages in m_err.
  int lint(const std::vector<std::pair<std::string, std::string>>& sources) {
    std::vector<std::string> paths;
    for (const auto& [stem, text] : sources) {
      paths.push_back(m_dir / ("src/" + stem + ".txt"));
      std::filesystem::create_directories(m_dir / "src");
      // The temporary stream closes at the end of the statement, so the source is complete on disk
      // before the lint reads it.
      std::ofstream(paths.back()) << text;
    }
    std::ostringstream out, err;
    const int status = lintScripts(m_dir / "resources", paths, out, err);
    // Both texts are replaced on each call, so a check sees the messages of the latest lint only.
    m_out = out.str();
    m_err = err.str();
    return status;
  }
  TempDir m_dir;
  std::string m_out, m_err;
};

// The stem matters as much as the source, since it decides which rules apply. An unbuilt unit 4 is
// an error in script_end, which a cinema plays, but only a warning in stage1, where the stage
// itself may supply the unit.
TEST_F(ScriptLintTest, EachRuleNamesTheFileAndLine) {
  struct Row {
    const char* what;
    std::string stem;
    std::string source;
    std::string finding;  // "" for a clean script
  };
  const std::vector<Row> rows = {
      {"clean", "script5",
       "map file=sea.tmx\nplay_music file=bgm.mp3\ndialogue speaker=101 message=100 unit=-1 "
       "portrait=1 wait=1\ndialogue speaker=101 message=100 unit=-1 portrait=7 wait=0\n"
       "image_create path=1 file=menu/picture.png x=0 y=0 z=1 absolute=0\nend_to_chapter\n",
       ""},
      {"a text id", "script5", "delay frames=1\ntext text=999 wait=1\n",
       "script5.txt:2: error: text text=999"},
      {"a map", "script5", "map file=land.tmx\n", "script5.txt:1: error: map map/land.tmx"},
      {"a sound", "script5", "play_sfx file=boom.wav\n",
       "script5.txt:1: error: play_sfx sound/boom.wav"},
      {"a picture", "script5", "image_create path=1 file=menu/none.png x=0 y=0 z=1 absolute=0\n",
       "script5.txt:1: error: image_create menu/none.png"},
      {"a portrait", "script5", "dialogue speaker=101 message=100 unit=-1 portrait=3 wait=1\n",
       "script5.txt:1: error: dialogue portrait=3"},
      {"a buy request outside the tutorial list", "script5",
       "tutorial_ships ships=1,2\ncontrol_buy target=2\ncontrol_buy target=3\n",
       "script5.txt:3: error: control_buy target=3"},
      {"a second scene end is never queued", "script5", "end_to_chapter\nend_to_round\n",
       "script5.txt:2: error: end_to_round is never queued"},
      {"nothing after a wait after the end", "script5",
       "end_to_chapter\nset_money coins=1\ndelay frames=5\nset_money coins=2\n",
       "script5.txt:4: error: set_money never runs"},
      {"a cinema's unit never built", "script_end",
       "camera_follow unit=4 speed=1\nend_to_main_menu\n",
       "script_end.txt:1: error: camera_follow unit=4"},
      {"a stage script's unit may be the stage's", "stage1",
       "move_ship unit=4 x=1 y=1 straight=0\n", "stage1.txt:1: warning: move_ship unit=4"},
      {"a cinema does not end in a battle", "script_end", "end_to_battle\n",
       "script_end.txt:1: error: end_to_battle in a script a cinema plays"},
      {"a menu background loops", "script_main1", "end_to_main_menu\n",
       "script_main1.txt:1: error: end_to_main_menu in a menu background"},
      {"a bad line", "script5", "delay frames=x\n", "script5.txt:1: error:"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const int status = lint({{row.stem, row.source}});
    // The expected status follows from the finding's own text: a warning must still appear in
    // m_err but leaves the status at 0, as a clean script does.
    const bool error = row.finding.find(": error:") != std::string::npos;
    EXPECT_EQ(status, error ? 1 : 0) << m_err;
    if (row.finding.empty())
      EXPECT_EQ(m_err, "");
    else
      EXPECT_NE(m_err.find(row.finding), std::string::npos) << m_err;
  }
}

// script9 has a plain stem and counts as a menu background only because script_main0 jumps to it,
// so both sources have to be linted in one call for the rule to reach it.
TEST_F(ScriptLintTest, ABuiltUnitAndTheScriptsAMenuBackgroundReachFollowTheirRules) {
  // The unit built first is known; the loop a background jumps to is a background too.
  EXPECT_EQ(lint({{"script_main0",
                   "build_ship unit=4 x=1 y=1 rotation=0 player=1 ship.type=1\n"
                   "camera_follow unit=4 speed=1\njump_to_script script=9\n"},
                  {"script9", "delay frames=60\nend_to_round\n"}}),
            1);
  // build_ship comes before camera_follow in the source, so unit 4 is known and no finding may
  // mention the command.
  EXPECT_EQ(m_err.find("camera_follow"), std::string::npos) << m_err;
  EXPECT_NE(m_err.find("script9.txt:2: error: end_to_round in a menu background"),
            std::string::npos)
      << m_err;
  // The ids are gathered over both files, each listed once in ascending order. The five commands
  // used give five ids, among them 4 for build_ship, 8 for delay and 11 for end_to_round.
  EXPECT_NE(m_out.find("command ids used: 3 4 8 11 12\n"), std::string::npos) << m_out;
}

}  // namespace
}  // namespace kv::test
