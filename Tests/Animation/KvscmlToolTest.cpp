// kvscml as a user runs it: pose lines, the non-looping rule, --list, and how bad files and
// command lines end.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "ProgramRun.h"
#include "TempDir.h"

namespace {

namespace fs = std::filesystem;

using ToolRun = kv::test::ProgramRun;

// One non-looping animation whose last mainline key is at 600 ms of 1000, so there are 400 ms in
// which nothing is blended. The first object leaves out x, y and both scales and so tests their
// defaults, 0 and 1. The entity's name is empty, which is why the commands below pass '' for it.
constexpr const char* kBoat = R"(<spriter_data>
  <folder name="parts"><file id="0" name="parts/hull.png" pivot_x="0.5" pivot_y="0.25"/></folder>
  <entity name="">
    <animation name="sink" length="1000" looping="false">
      <mainline><key><object_ref timeline="0" key="0"/></key><key time="600"><object_ref timeline="0" key="1"/></key></mainline>
      <timeline>
        <key spin="-1"><object folder="0" file="0" angle="10" a="1"/></key>
        <key time="600"><object folder="0" file="0" x="60" y="-30" angle="350" scale_y="0.5" a="0.4"/></key>
      </timeline>
    </animation>
  </entity>
</spriter_data>)";

// Each test gets its own temporary directory for input files and runs the built tool as a separate
// process, judging it by exit status, output and error text.
class Kvscml : public testing::Test {
 protected:
  std::string file(const std::string& name, const std::string& text) {
    const std::string p = m_dir / name;
    // The stream is a temporary that closes at the end of this statement, so the whole text is on
    // disk before the tool is started.
    std::ofstream(p, std::ios::binary) << text;
    return p;
  }

  // The arguments go into one command string, so an empty argument must be written as a quoted ''
  // to survive.
  static ToolRun run(const std::string& args) { return kv::test::runCommand(std::string(KVSCML_EXE) + " " + args); }

  kv::test::TempDir m_dir;
};

// At 300 ms: halfway from the first key to the second, turning -20° clockwise.
TEST_F(Kvscml, PrintsPosesAndSkips) {
  const std::string boat = file("boat.scml", kBoat);
  ToolRun r = run(boat + " '' sink --times 0,300,599,600,2000");
  EXPECT_EQ(r.status, 0) << r.err;
  // Angles are printed with the sign turned: 10 becomes -10. At 599 ms the blend is 599/600, so x
  // is 60 * 0.99833 = 59.9 and the angle is 10 - 19.9667 = -9.9667, printed as 9.9667. Opacity at
  // 300 ms is 0.7 * 255 = 178.5 and comes out as 178. From 600 ms on, the last key of a
  // non-looping animation is reached and the line says skipped.
  EXPECT_EQ(r.out,
            "0 0 parts/hull.png 0.0000 0.0000 -10.0000 0.5000 0.2500 1.0000 1.0000 255\n"
            "300 0 parts/hull.png 30.0000 -15.0000 0.0000 0.5000 0.2500 1.0000 0.7500 178\n"
            "599 0 parts/hull.png 59.9000 -29.9500 9.9667 0.5000 0.2500 1.0000 0.5008 102\n"
            "600 skipped\n"
            "2000 skipped\n");
}

TEST_F(Kvscml, ListsEntitiesAndAnimations) {
  ToolRun r = run(file("boat.scml", kBoat) + " --list");
  EXPECT_EQ(r.status, 0) << r.err;
  // Names are quoted so that an empty one still shows.
  EXPECT_EQ(r.out, "entity \"\"\n  animation \"sink\" length 1000 looping 0\n");
}

TEST_F(Kvscml, SharedFileByHand) {
  const std::string squares = std::string(KV_TESTDATA_DIR) + "/scml/spriterdotnet-testsquares/squares.scml";
  // The shared data may be absent on a machine, which is a reason to skip and not to fail.
  if (!fs::exists(squares)) GTEST_SKIP() << "shared SCML test data not found under " << KV_TESTDATA_DIR;
  ToolRun r = run(squares + " squares Linear --times 250");
  EXPECT_EQ(r.status, 0) << r.err;
  // 250 ms is halfway to the key at 500. For the first picture x goes from -437 to -15.3236, and
  // the middle is -226.1618.
  EXPECT_EQ(r.out,
            "250 0 images/big.png -226.1618 22.1167 0.0000 0.4118 0.6333 1.0000 1.0000 255\n"
            "250 1 images/small.png 75.0838 115.9482 45.0000 0.0009 0.0003 1.0000 1.0000 255\n");
}

TEST_F(Kvscml, BadInputEndsWithAReason) {
  const std::string boat = file("boat.scml", kBoat);
  // The id is a word where a number is needed. The file must be refused with the attribute named,
  // not read as if the id were 0.
  const std::string broken = file("broken.scml", "<spriter_data><folder><file id=\"one\"/></folder></spriter_data>");
  // Status 2 means the command line itself is wrong; status 1 means it was understood but the file
  // or the name in it was not usable.
  struct Case {
    std::string args;
    int status;
    const char* message;
  } cases[] = {
      {boat, 2, "usage"},
      {boat + " '' sink", 2, "usage"},
      {boat + " '' sink --times", 2, "usage"},
      {boat + " '' sink --times 1,x", 2, "\"x\""},
      {boat + " '' sink --times 5,1", 2, "ascending"},
      {boat + " '' sink --times 1,,2", 2, "not a number"},
      {boat + " boat sink --times 1", 1, "no animation"},
      {boat + " '' swim --times 1", 1, "no animation"},
      {(m_dir / "missing.scml") + " --list", 1, "not found"},
      {broken + " --list", 1, "\"id\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    ToolRun r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    // A part of the message is enough, so the wording around it can change without breaking the
    // test.
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    // Nothing may be printed before the failure. For "1,x" this means the whole list of times is
    // checked before the pose at 1 is written.
    EXPECT_EQ(r.out, "");
  }
}

}  // namespace
