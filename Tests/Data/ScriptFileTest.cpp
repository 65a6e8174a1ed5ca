/*
 * Checks the script command table and the script parser. The table is walked by id and then looked
 * up by name, while the parser is given files built in memory: a lambda writes the body and
 * withTrailer turns it into a complete file. A body is a marker, a record count, then for each
 * record an id followed by that command's arguments. Records carry no length, so the argument
 * layout of one command decides where the next record begins.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "Data/ScriptFile.h"
#include "DataTestSupport.h"

namespace {

TEST(ScriptFile, EveryCommandIdHasOneArgumentLayout) {
  std::set<std::string> names;
  for (int id = 0; id < kScriptCommandCount; ++id) {
    const ScriptCommandInfo* info = scriptCommandInfo(id);
    ASSERT_NE(info, nullptr) << id;
    EXPECT_EQ(info->id, id);
    // insert reports false for a name already in the set, so two ids sharing a name fail here.
    EXPECT_TRUE(names.insert(info->name).second) << info->name;
    // Comparing pointers demands the same table entry from both lookups, not just an equal one.
    EXPECT_EQ(scriptCommandInfo(info->name), info);
  }
  EXPECT_EQ(scriptCommandInfo(48), nullptr);
  EXPECT_EQ(scriptCommandInfo(-1), nullptr);
  EXPECT_EQ(scriptCommandInfo(15)->args.size(), 12u);
  EXPECT_EQ(scriptCommandInfo(18)->args.size(), 6u);
}

TEST(ScriptFile, UnknownIdsConsumeNothingAndSceneEndingRecordsReadTheirArguments) {
  std::vector<uint8_t> file = withTrailer(DigestKind::Plain, [](FileDataWriter& w) {
    w.writeInt(0);
    w.writeInt(6);
    // The six records are 48, -1, 8 with 30, 37 with nothing, 12 with 5, and 17 with a 32-byte
    // string. If an unknown id took even one value, the records after it would shift and the
    // checks below would see other ids.
    w.writeInt(48);
    w.writeInt(-1);
    w.writeInt(8);
    w.writeInt(30);
    w.writeInt(37);
    w.writeInt(12);
    w.writeInt(5);
    w.writeInt(17);
    w.writeString("mapTuto.tmx", 32);
  });
  ScriptFile script;
  std::string error;
  ASSERT_TRUE(parseScriptFile(file, script, error)) << error;
  ASSERT_EQ(script.records.size(), 6u);
  EXPECT_EQ(script.records[0].id, 48);
  EXPECT_TRUE(script.records[0].args.empty());
  EXPECT_EQ(script.records[2].id, 8);
  EXPECT_EQ(script.records[2].args[0].i, 30);
  EXPECT_EQ(script.records[4].args[0].i, 5);
  EXPECT_EQ(script.records[5].args[0].text, "mapTuto.tmx");
}

TEST(ScriptFile, DamagedScriptsFail) {
  auto script = [](int marker, auto body) {
    return withTrailer(DigestKind::Plain, [&](FileDataWriter& w) {
      w.writeInt(marker);
      body(w);
    });
  };
  std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
      {"marker 1", script(1, [](FileDataWriter& w) { w.writeInt(0); })},
      {"record count past the end", script(0,
                                           [](FileDataWriter& w) {
                                             // Three records are announced, but the body ends
                                             // after the first id.
                                             w.writeInt(3);
                                             w.writeInt(21);
                                           })},
      {"arguments cut", script(0,
                               [](FileDataWriter& w) {
                                 w.writeInt(1);
                                 w.writeInt(1);
                                 w.writeFloat(1);
                               })},
      {"image path list too long", script(0,
                                          [](FileDataWriter& w) {
                                            w.writeInt(1);
                                            w.writeInt(19);
                                            // The list claims a million paths and none follow.
                                            w.writeInt(1000000);
                                          })},
      {"not finite", script(0,
                            [](FileDataWriter& w) {
                              w.writeInt(1);
                              w.writeInt(0);
                              w.writeFloat(std::nanf(""));
                              w.writeFloat(0);
                            })},
  };
  std::vector<uint8_t> flipped = script(0, [](FileDataWriter& w) { w.writeInt(0); });
  // Changed after the trailer was made, so the stored digest no longer fits the body.
  flipped[1] ^= 1;
  cases.push_back({"body byte changed", flipped});
  for (const auto& [name, file] : cases) {
    ScriptFile parsed;
    std::string error;
    EXPECT_FALSE(parseScriptFile(file, parsed, error)) << name;
    // A refused file must not leave the records read before the damage.
    EXPECT_TRUE(parsed.records.empty()) << name;
  }
  ScriptFile empty;
  std::string error;
  // The control: the same builder with marker 0 and no records parses, so the refusals above come
  // from the damage.
  EXPECT_TRUE(parseScriptFile(script(0, [](FileDataWriter& w) { w.writeInt(0); }), empty, error));
}

}  // namespace
