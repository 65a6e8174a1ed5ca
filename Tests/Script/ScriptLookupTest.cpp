// Finding a script: the loose file first, else the archive's member; names from data pass the path
// rule first. The archive kvdata packs, byte for byte the same each time.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "LogCapture.h"
#include "Script/ScriptLookup.h"
#include "ScriptArchive.h"
#include "ScriptEngineTestSupport.h"
#include "TempDir.h"

namespace kv::test {
namespace {

// The tests place loose scripts with addResource and packed ones with archive, then ask for them
// by bare name. found returns the content, or "(none)" when the lookup fails, so one comparison
// covers both the outcome and which copy was served.
class ScriptLookupTest : public ScriptTest {
 protected:
  // Writes to the one archive path, so a second call replaces the archive instead of adding to it.
  void archive(const std::vector<ArchiveMember>& members, bool deflate = true) {
    const std::vector<uint8_t> bytes = writeScriptArchive(members, deflate);
    addResource(kScriptArchive, std::string(bytes.begin(), bytes.end()));
  }
  static std::string found(const std::string& name) {
    std::vector<uint8_t> bytes;
    if (!FindScriptFile(name, &bytes)) return "(none)";
    return std::string(bytes.begin(), bytes.end());
  }
};

std::vector<uint8_t> bytesOf(const std::string& text) {
  return std::vector<uint8_t>(text.begin(), text.end());
}

// Each copy has its own content, so the result shows where it came from: both.bin exists twice and
// must give the loose "L2", not the archive's "A2".
TEST_F(ScriptLookupTest, TheLooseFileWinsOverTheArchiveWhichServesTheRest) {
  addResource("data/script/loose.bin", "L1");
  addResource("data/script/both.bin", "L2");
  archive({{"only.bin", bytesOf("A1")}, {"both.bin", bytesOf("A2")}});
  EXPECT_EQ(found("loose.bin"), "L1");
  EXPECT_EQ(found("only.bin"), "A1");
  EXPECT_EQ(found("both.bin"), "L2");
  LogCapture log;
  EXPECT_EQ(found("neither.bin"), "(none)");
  EXPECT_FALSE(FindScriptFile("neither.bin"));
  EXPECT_TRUE(FindScriptFile("only.bin"));
}

TEST_F(ScriptLookupTest, StoredAndDeflatedMembersReadAlike) {
  // A long run of one letter shrinks a great deal when deflated, so the two passes read clearly
  // different archives.
  const std::string body(5000, 'x');
  for (bool deflate : {false, true}) {
    SCOPED_TRACE(deflate);
    archive({{"m.bin", bytesOf(body)}}, deflate);
    EXPECT_EQ(found("m.bin"), body);
  }
}

TEST_F(ScriptLookupTest, ADamagedArchiveIsAMissingScript) {
  // Bytes that do not deflate to almost nothing, so the damage lands inside the member's data.
  std::string noise(3000, '\0');
  uint32_t state = 1;
  // A fixed seed gives the same noise on every run. Unsigned arithmetic wraps by definition, and
  // the top byte of each state is kept: the first state is 0x41C67EA6, which gives 'A'.
  for (char& c : noise) c = char((state = state * 1103515245u + 12345u) >> 24);
  archive({{"m.bin", bytesOf(noise)}});
  const std::filesystem::path path = m_dir / (std::string("resources/") + kScriptArchive);
  std::string bytes;
  {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  // The first loses its second half, the second has little more than a ZIP signature, and the
  // third keeps its length but has 100 bytes from offset 40 overwritten. Each must read as a
  // missing script rather than as partial content.
  for (const std::string& damaged :
       {bytes.substr(0, bytes.size() / 2), std::string("PK\3\4garbage"),
        bytes.substr(0, 40) + std::string(100, '\xff') + bytes.substr(140)}) {
    addResource(kScriptArchive, damaged);
    LogCapture log;
    EXPECT_FALSE(FindScriptFile("m.bin"));
  }
}

// A valid ok.bin is in the script folder and in the archive, and data/ok.bin is what "../ok.bin"
// would reach. The names are therefore refused for their form, not because nothing is there.
TEST_F(ScriptLookupTest, NamesThatBreakThePathRuleAreMissingEvenWhenTheFileExists) {
  addResource("data/script/ok.bin", "S");
  addResource("data/ok.bin", "T");
  archive({{"ok.bin", bytesOf("A")}});
  // The explicit length of 8 keeps the NUL and the x inside the string. Without it the literal
  // would end at "ok.bin", a valid name that is found.
  for (const std::string& name :
       {std::string("../ok.bin"), std::string("/ok.bin"), std::string("sub\\ok.bin"),
        std::string("ok.bin\0x", 8), std::string(""), std::string("ok:bin")}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(FindScriptFile(name));
  }
  // The same file is found under its plain name, which shows that the refusals above come from the
  // names.
  EXPECT_TRUE(FindScriptFile("ok.bin"));
}

TEST_F(ScriptLookupTest, TheToolPacksTheSameBytesTwiceAndChecksEveryMember) {
  TempDir dir;
  // The names run against the order in which they are passed, b_two before a_one, so the sorted
  // members checked below cannot come from the argument order.
  const std::string a = (dir / "b_two.txt"), b = (dir / "a_one.txt");
  std::ofstream(a) << "delay frames=5\n";
  std::ofstream(b) << "set_money coins=1\n";
  auto pack = [&](const std::string& out) {
    const std::string command = std::string(KVDATA_EXE) + " pack script " + out + " " + a + " " + b;
    return std::system(command.c_str());
  };
  const std::string first = (dir / "1.bin"), second = (dir / "2.bin");
  ASSERT_EQ(pack(first), 0);
  ASSERT_EQ(pack(second), 0);
  auto read = [](const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<uint8_t> bytes = read(first);
  EXPECT_EQ(bytes, read(second));
  const std::vector<ArchiveMember> members = readScriptArchive(bytes);
  // Stops here on a wrong count, because the lines below index both members.
  ASSERT_EQ(members.size(), 2u);
  EXPECT_EQ(members[0].name, "a_one.bin");  // sorted
  EXPECT_EQ(members[1].name, "b_two.bin");
  const std::string check = std::string(KVDATA_EXE) + " check script " + first + " >/dev/null";
  EXPECT_EQ(std::system(check.c_str()), 0);
  // A damaged member's bytes: the member is reported, the status is not 0.
  std::vector<ArchiveMember> broken = members;
  // Only the script's bytes change. The archive is then written anew around them, so the container
  // reads normally and the fault has to be found by the member's own check.
  broken[0].bytes[10] ^= 0x40;
  const std::vector<uint8_t> bad = writeScriptArchive(broken);
  const std::string badPath = (dir / "bad.bin");
  std::ofstream(badPath, std::ios::binary)
      .write(reinterpret_cast<const char*>(bad.data()), std::streamsize(bad.size()));
  const std::string checkBad =
      std::string(KVDATA_EXE) + " check script " + badPath + " >/dev/null 2>" + (dir / "err.txt");
  EXPECT_NE(std::system(checkBad.c_str()), 0);
  std::ifstream err(dir / "err.txt");
  const std::string message(std::istreambuf_iterator<char>(err), {});
  EXPECT_NE(message.find("member a_one.bin: damaged script file"), std::string::npos) << message;
  // A source that does not build writes nothing.
  std::ofstream(a) << "delay frames=x\n";
  const std::string third = (dir / "3.bin");
  // The redirection travels inside the output argument, and the shell accepts it in the middle of
  // the command. The path itself stays in third, so the next line can check that no file was left
  // behind.
  EXPECT_NE(pack(third + " 2>/dev/null"), 0);
  EXPECT_FALSE(std::filesystem::exists(third));
}

// Packs the sources twice, then compares the result with the archive in the build's resources. The
// last loop matters because a loose file wins the lookup, so a script shipped both ways would hide
// its archive copy.
TEST_F(ScriptLookupTest, TheShippedArchiveIsWhatPackingItsSourcesGivesEachTime) {
  std::vector<std::string> sources;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(KV_SOURCE_DIR) +
                                                               "/Content/data/script/archive"))
    if (entry.path().extension() == ".txt") sources.push_back(entry.path().string());
  // Without this an empty folder would reach the packing step with no sources at all.
  ASSERT_FALSE(sources.empty());
  // A directory is listed in no particular order, so sorting keeps the command line the same from
  // run to run.
  std::sort(sources.begin(), sources.end());
  TempDir dir;
  auto pack = [&](const std::string& out) {
    std::string command = std::string(KVDATA_EXE) + " pack script " + out;
    for (const std::string& source : sources) command += " " + source;
    EXPECT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
  };
  const std::vector<uint8_t> first = pack(dir / "1.bin");
  EXPECT_EQ(first, pack(dir / "2.bin"));
  std::ifstream built(std::string(KV_BINARY_DIR) + "/Resources/iphone/" + kScriptArchive,
                      std::ios::binary);
  // If the built archive cannot be opened the stream yields no bytes, and the comparison fails
  // instead of passing unnoticed.
  EXPECT_EQ(first, std::vector<uint8_t>(std::istreambuf_iterator<char>(built), {}));
  // Nothing ships both loose and in the archive.
  for (const ArchiveMember& member : readScriptArchive(first))
    EXPECT_FALSE(std::filesystem::exists(std::string(KV_BINARY_DIR) + "/Resources/iphone/" +
                                         kScriptFolder + member.name))
        << member.name;
}

}  // namespace
}  // namespace kv::test
