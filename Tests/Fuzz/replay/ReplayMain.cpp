// Replays fuzz inputs without libFuzzer (the normal gcc build): every file named on the command
// line or found in a folder named there, then a fixed series of generated inputs — random bytes,
// and seeds that are truncated, bit-flipped, spliced and stuffed with random bytes. The series
// is the same on every run, so a failure reproduces; KV_FUZZ_GENERATED=N changes its length.

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using Bytes = std::vector<uint8_t>;

// Copies the input into a buffer of exactly its size, so the sanitizers see any read past it.
void run(const Bytes& input) {
  uint8_t* copy = static_cast<uint8_t*>(std::malloc(input.empty() ? 1 : input.size()));
  std::copy(input.begin(), input.end(), copy);
  LLVMFuzzerTestOneInput(copy, input.size());
  std::free(copy);
}

bool readFile(const std::string& path, Bytes& out) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

void collect(const std::string& path, std::vector<Bytes>& seeds) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return;  // a target without seeds is fine
  if (S_ISREG(info.st_mode)) {
    Bytes bytes;
    if (readFile(path, bytes)) seeds.push_back(std::move(bytes));
    return;
  }
  DIR* dir = opendir(path.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  while (dirent* entry = readdir(dir)) {
    if (entry->d_name[0] != '.') names.push_back(entry->d_name);
  }
  closedir(dir);
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) collect(path + "/" + name, seeds);
}

// splitmix64: small, fast and the same everywhere.
struct Generator {
  uint64_t state;
  uint64_t next() {
    uint64_t z = (state += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  size_t below(size_t n) { return n == 0 ? 0 : static_cast<size_t>(next() % n); }
};

Bytes generate(Generator& g, const std::vector<Bytes>& seeds) {
  if (seeds.empty() || g.below(4) == 0) {
    Bytes bytes(g.below(512));
    for (uint8_t& b : bytes) b = static_cast<uint8_t>(g.next());
    return bytes;
  }
  Bytes bytes = seeds[g.below(seeds.size())];
  int edits = 1 + static_cast<int>(g.below(4));
  for (int e = 0; e < edits; ++e) {
    switch (g.below(5)) {
      case 0:  // truncate
        bytes.resize(g.below(bytes.size() + 1));
        break;
      case 1:  // flip bits
        for (size_t n = 1 + g.below(8); n > 0 && !bytes.empty(); --n) {
          bytes[g.below(bytes.size())] ^= static_cast<uint8_t>(1u << g.below(8));
        }
        break;
      case 2: {  // insert random bytes
        Bytes noise(1 + g.below(16));
        for (uint8_t& b : noise) b = static_cast<uint8_t>(g.next());
        bytes.insert(bytes.begin() + static_cast<long>(g.below(bytes.size() + 1)), noise.begin(), noise.end());
        break;
      }
      case 3: {  // splice in part of another seed
        const Bytes& other = seeds[g.below(seeds.size())];
        size_t from = g.below(other.size() + 1);
        size_t length = g.below(other.size() - from + 1);
        bytes.insert(bytes.begin() + static_cast<long>(g.below(bytes.size() + 1)), other.begin() + static_cast<long>(from),
                     other.begin() + static_cast<long>(from + length));
        break;
      }
      default:  // overwrite a byte with an extreme value
        if (!bytes.empty()) bytes[g.below(bytes.size())] = g.below(2) ? 0x00 : 0xff;
        break;
    }
  }
  return bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) collect(argv[i], seeds);
  for (const Bytes& seed : seeds) run(seed);

  long generated = 4000;
  if (const char* env = std::getenv("KV_FUZZ_GENERATED")) generated = std::strtol(env, nullptr, 10);
  Generator g{0x6b6f7276616e65ull};
  for (long i = 0; i < generated; ++i) run(generate(g, seeds));
  std::printf("replayed %zu seed inputs and %ld generated inputs\n", seeds.size(), generated);
  return 0;
}
