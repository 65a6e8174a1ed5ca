// Damaged grid files through the fuzz target's entry point, in a normal build: real and hand-made
// inputs cut short, with bytes flipped, and with numbers swapped for extreme ones. None may crash,
// read outside a buffer (under the sanitizers) or yield a route that is not a walk of open cells.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Random.h"
#include "PathTestSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void feed(const std::string& s) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(s.data()), s.size());
}

std::vector<std::string> seeds() {
  std::vector<std::string> out = {
      "type octile\nheight 3\nwidth 4\nmap\n....\n.@@.\n....\n\n%%\nversion 1\n0 m 4 3 0 0 3 2 4\n0 m 4 3 3 0 0 2 4\n",
      "3 3\n000\n010\n000\n\n%%\n1 0 1 2\n0 0 2 2\n-1 0 2 2\n",
  };
  std::string map, scen;
  kvpath::ParseError e;
  if (kvpath::readWholeFile(pathtest::gridDir() + "arena.map", map, e) &&
      kvpath::readWholeFile(pathtest::gridDir() + "arena.map.scen", scen, e)) {
    out.push_back(map + "\n%%\n" + scen.substr(0, 2000));
  }
  return out;
}

TEST(GridFilesMutation, DamagedInputsAreRefusedOrSearchedSafely) {
  kv::Random48 random(5);
  const auto below = [&](size_t n) { return static_cast<size_t>(random.nextDouble() * static_cast<double>(n)); };
  const char* extremes[] = {"0", "-1", "4096", "4097", "2147483647", "-2147483648", "99999999999", "nan", ""};
  for (const std::string& seed : seeds()) {
    for (size_t cut = 0; cut < seed.size(); cut += 1 + seed.size() / 300) feed(seed.substr(0, cut));
    for (int i = 0; i < 2000; ++i) {
      std::string s = seed;
      for (int flips = 1 + static_cast<int>(below(4)); flips > 0; --flips) {
        s[below(s.size())] = static_cast<char>(below(256));
      }
      feed(s);
    }
    for (int i = 0; i < 1000; ++i) {
      std::string s = seed;
      // Replace one run of digits by an extreme number.
      const size_t at = s.find_first_of("0123456789", below(s.size()));
      if (at == std::string::npos) continue;
      const size_t end = s.find_first_not_of("0123456789", at);
      s.replace(at, (end == std::string::npos ? s.size() : end) - at, extremes[below(std::size(extremes))]);
      feed(s);
    }
  }
  SUCCEED();
}

}  // namespace
