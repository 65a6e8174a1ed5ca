// The golden battles: every *.golden file of this folder is a whole battle played by kvsim and
// the lines it printed. A file starts with its '#' header:
//
//   # args: --stage 1 --autopilot --orders damage-enemies.orders
//   # expect: victory
//   # note: why the file last changed (one line per change)
//
// Orders files are named relative to this folder. The battle must print exactly the lines that
// follow the header, and its end line must have the outcome the header expects. `make golden`
// rewrites the lines (scripts/update-golden.py); a note then says why.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ProgramRun.h"

namespace {

namespace fs = std::filesystem;

struct Golden {
  std::string name;  // the file name without ".golden"
  std::string args;
  std::string expect;
  std::vector<std::string> lines;
};

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string HeaderValue(const std::string& line, const std::string& key) {
  const std::string prefix = "# " + key + ":";
  if (line.rfind(prefix, 0) != 0) return "";
  const size_t start = line.find_first_not_of(' ', prefix.size());
  return start == std::string::npos ? "" : line.substr(start);
}

std::vector<std::string> GoldenNames() {
  std::vector<std::string> names;
  std::error_code ec;
  for (const fs::directory_entry& entry : fs::directory_iterator(KV_FIXTURE_DIR, ec))
    if (entry.path().extension() == ".golden") names.push_back(entry.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

Golden Read(const std::string& name) {
  Golden g;
  g.name = name;
  std::ifstream in(std::string(KV_FIXTURE_DIR) + "/" + name + ".golden");
  std::stringstream text;
  text << in.rdbuf();
  for (const std::string& line : Lines(text.str())) {
    if (line.rfind("#", 0) == 0) {
      if (std::string v = HeaderValue(line, "args"); !v.empty()) g.args = v;
      if (std::string v = HeaderValue(line, "expect"); !v.empty()) g.expect = v;
      continue;
    }
    g.lines.push_back(line);
  }
  return g;
}

class GoldenBattle : public testing::TestWithParam<std::string> {};

TEST_P(GoldenBattle, PrintsItsLinesAndReachesItsOutcome) {
  const Golden g = Read(GetParam());
  ASSERT_FALSE(g.args.empty()) << g.name << ": no '# args:' line";
  ASSERT_FALSE(g.expect.empty()) << g.name << ": no '# expect:' line";
  // From this folder, so the orders files are found by the names the header gives.
  const kv::test::ProgramRun r = kv::test::runCommand(std::string("cd '") + KV_FIXTURE_DIR +
                                                      "' && " + KVSIM_EXE + " " + g.args);
  ASSERT_EQ(r.status, 0) << r.err;
  const std::vector<std::string> got = Lines(r.out);
  ASSERT_FALSE(got.empty());
  EXPECT_NE(got.back().find(" outcome=" + g.expect + " "), std::string::npos)
      << g.name << " expects " << g.expect << ": " << got.back();
  // The first line that differs says where the battles parted.
  for (size_t i = 0; i < std::max(got.size(), g.lines.size()); ++i) {
    const std::string want = i < g.lines.size() ? g.lines[i] : "(no more lines)";
    const std::string have = i < got.size() ? got[i] : "(no more lines)";
    ASSERT_EQ(have, want) << g.name << ": line " << i + 1 << " of the battle differs";
  }
}

INSTANTIATE_TEST_SUITE_P(Folder, GoldenBattle, testing::ValuesIn(GoldenNames()),
                         [](const testing::TestParamInfo<std::string>& info) {
                           std::string name = info.param;
                           for (char& c : name)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return name;
                         });
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(GoldenBattle);

}  // namespace
