#pragma once
// The one mutation engine of the fuzz replay and of the smoke tests that feed damaged copies of
// real files to a fuzz entry point in a normal build. Each edit is one of the ways files arrive
// broken: cut short, bits flipped, bytes inserted or removed, a byte set to 0x00 or 0xFF or to a
// character that means something to a parser, a number swapped for an extreme one, part of another
// input spliced in. splitmix64 drives it, so a series is the same on every machine and a failure
// reproduces from its seed.

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace kv::fuzz {

using Bytes = std::vector<uint8_t>;

class Mutator {
 public:
  explicit Mutator(uint64_t seed) : m_state(seed) {}

  uint64_t next() {
    uint64_t z = (m_state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }

  // Up to maxSize random bytes.
  Bytes noise(size_t maxSize) {
    Bytes bytes(below(maxSize + 1));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(next());
    return bytes;
  }

  // A copy of input with one to four edits; others (may be empty) are what splices draw from.
  Bytes mutate(const Bytes& input, const std::vector<Bytes>& others = {}) {
    Bytes bytes = input;
    for (int edits = 1 + static_cast<int>(below(4)); edits > 0; --edits) edit(bytes, others);
    return bytes;
  }
  std::string mutate(const std::string& input) {
    const Bytes bytes = mutate(Bytes(input.begin(), input.end()));
    return std::string(bytes.begin(), bytes.end());
  }

 private:
  void edit(Bytes& bytes, const std::vector<Bytes>& others) {
    // Characters with a meaning in the text formats we read (XML, JSON, grids, scripts).
    static const char kSyntax[] = "<>\"'=,/+-.&;:{}[]#\\ \n\t0129Aex";
    static const char* const kNumbers[] = {
        "0",     "-1",         "255",         "4096",       "4097",
        "65536", "2147483647", "-2147483648", "4294967296", "99999999999999999999",
        "1e400", "-0",         "nan",         "0x7FC00000", ""};
    const size_t at = below(bytes.size() + 1);
    switch (below(8)) {
      case 0:  // cut short
        bytes.resize(at);
        break;
      case 1:  // flip bits
        for (size_t n = 1 + below(8); n > 0 && !bytes.empty(); --n)
          bytes[below(bytes.size())] ^= static_cast<uint8_t>(1u << below(8));
        break;
      case 2: {  // insert random bytes
        const Bytes noise = this->noise(16);
        bytes.insert(bytes.begin() + static_cast<long>(at), noise.begin(), noise.end());
        break;
      }
      case 3: {  // remove a run
        const size_t length = std::min(bytes.size() - at, 1 + below(64));
        bytes.erase(bytes.begin() + static_cast<long>(at),
                    bytes.begin() + static_cast<long>(at + length));
        break;
      }
      case 4:  // an extreme byte
        if (!bytes.empty()) bytes[below(bytes.size())] = below(2) ? 0x00 : 0xff;
        break;
      case 5:  // a character that means something
        if (!bytes.empty())
          bytes[below(bytes.size())] = static_cast<uint8_t>(kSyntax[below(sizeof kSyntax - 1)]);
        break;
      case 6: {  // a run of digits (or the place it would be) becomes an extreme number
        size_t from = at;
        while (from < bytes.size() && !isDigit(bytes[from])) ++from;
        if (from == bytes.size()) from = at;
        size_t to = from;
        while (to < bytes.size() && isDigit(bytes[to])) ++to;
        const char* number = kNumbers[below(std::size(kNumbers))];
        bytes.erase(bytes.begin() + static_cast<long>(from), bytes.begin() + static_cast<long>(to));
        bytes.insert(bytes.begin() + static_cast<long>(from), number, number + std::strlen(number));
        break;
      }
      default: {  // splice in part of another input
        if (others.empty()) break;
        const Bytes& other = others[below(others.size())];
        const size_t start = below(other.size() + 1);
        const size_t length = below(other.size() - start + 1);
        bytes.insert(bytes.begin() + static_cast<long>(at),
                     other.begin() + static_cast<long>(start),
                     other.begin() + static_cast<long>(start + length));
        break;
      }
    }
  }
  static bool isDigit(uint8_t c) { return c >= '0' && c <= '9'; }

  uint64_t m_state;
};

// The input cut at count + 1 evenly spread lengths, from nothing to the whole.
inline std::vector<Bytes> evenCuts(const Bytes& input, size_t count) {
  std::vector<Bytes> cuts;
  for (size_t i = 0; i <= count; ++i)
    cuts.emplace_back(input.begin(), input.begin() + static_cast<long>(input.size() * i / count));
  return cuts;
}

}  // namespace kv::fuzz
