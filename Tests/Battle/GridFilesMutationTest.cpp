// Damaged grid files through the fuzz target's entry point, in a normal build: real and hand-made
// inputs cut short, then damaged by the fuzz replay's mutation engine (bytes flipped, numbers
// swapped for extreme ones, ...). None may crash, read outside a buffer (under the sanitizers) or
// yield a route that is not a walk of open cells.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "BattleTestSupport.h"
#include "Mutator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void feed(const std::string& s) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

std::vector<std::string> seeds() {
  std::vector<std::string> out = {
      "type octile\nheight 3\nwidth 4\nmap\n....\n.@@.\n....\n\n%%\nversion 1\n0 m 4 3 0 0 3 2 "
      "4\n0 m 4 3 3 0 0 2 4\n",
      "3 3\n000\n010\n000\n\n%%\n1 0 1 2\n0 0 2 2\n-1 0 2 2\n",
  };
  std::string map, scen;
  kvpath::ParseError e;
  if (kvpath::readWholeFile(kv::test::gridDir() + "arena.map", map, e) &&
      kvpath::readWholeFile(kv::test::gridDir() + "arena.map.scen", scen, e)) {
    out.push_back(map + "\n%%\n" + scen.substr(0, 2000));
  }
  return out;
}

TEST(GridFilesMutation, DamagedInputsAreRefusedOrSearchedSafely) {
  kv::fuzz::Mutator mutator(5);
  for (const std::string& seed : seeds()) {
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 300) feed(seed.substr(0, cut));
    for (int i = 0; i < 3000; ++i) feed(mutator.mutate(seed));
  }
  SUCCEED();
}

}  // namespace
