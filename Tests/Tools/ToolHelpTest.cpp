// --help is how a person first meets a tool: it must answer on standard output and succeed, while
// a call without arguments still fails with the usage on standard error.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../Host/HostTestSupport.h"

namespace {

struct Tool {
  const char* name;                  // as the usage line names it
  std::vector<std::string> command;  // how it is started
};

void PrintTo(const Tool& tool, std::ostream* os) { *os << tool.name; }

class ToolHelp : public ::testing::TestWithParam<Tool> {
 protected:
  void SetUp() override { ASSERT_FALSE(dir.path().empty()) << "no scratch folder"; }
  kv::test::RunResult run(const std::vector<std::string>& args) {
    std::vector<std::string> argv = GetParam().command;
    argv.insert(argv.end(), args.begin(), args.end());
    return kv::test::runProgram(argv, dir.path(), false);
  }
  kv::test::ScratchDir dir;
};

TEST_P(ToolHelp, HelpPrintsTheUsageOnStandardOutputAndSucceeds) {
  const kv::test::RunResult r = run({"--help"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.rfind(std::string("usage: ") + GetParam().name + " ", 0), 0u) << r.out;
  EXPECT_EQ(r.err, "");
}

// (Not korvane: without arguments it plays the game.)
class ToolWithoutArguments : public ToolHelp {};

TEST_P(ToolWithoutArguments, FailsWithTheUsageOnStandardError) {
  const kv::test::RunResult r = run({});
  EXPECT_NE(r.exitCode, 0);
  EXPECT_NE(r.err.find(std::string("usage: ") + GetParam().name + " "), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

const Tool kTools[] = {
    {"kvdata", {KVDATA_PROGRAM}},
    {"kvpath", {KVPATH_PROGRAM}},
    {"kvscml", {KVSCML_PROGRAM}},
    {"kvsim", {KVSIM_PROGRAM}},
    {"genart", {GENART_PROGRAM}},
    {"fntgen", {FNTGEN_PROGRAM}},
    {"gensounds.sh", {"/bin/bash", GENSOUNDS_SCRIPT}},
    {"genmaps.py", {"/usr/bin/env", "python3", GENMAPS_SCRIPT}},
};

std::string testName(const ::testing::TestParamInfo<Tool>& info) {
  std::string name = info.param.name;
  for (char& c : name)
    if (c == '.') c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(Table, ToolHelp, ::testing::ValuesIn(kTools), testName);
INSTANTIATE_TEST_SUITE_P(Game, ToolHelp, ::testing::Values(Tool{"korvane", {KORVANE_PROGRAM}}),
                         testName);
INSTANTIATE_TEST_SUITE_P(Table, ToolWithoutArguments, ::testing::ValuesIn(kTools), testName);

}  // namespace
