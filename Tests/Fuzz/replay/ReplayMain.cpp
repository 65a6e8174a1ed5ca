// Replays fuzz inputs without libFuzzer (the normal gcc build): every file named on the command
// line or found in a folder named there (the target's corpus and its seed folders, see
// seeds.txt), then a fixed series of generated inputs — random bytes, and seeds damaged by the
// shared Mutator. The series is the same on every run, so a failure reproduces;
// KV_FUZZ_GENERATED=N changes its length.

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

#include "Mutator.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

using kv::fuzz::Bytes;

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

Bytes generate(kv::fuzz::Mutator& mutator, const std::vector<Bytes>& seeds) {
  if (seeds.empty() || mutator.below(4) == 0) return mutator.noise(511);
  return mutator.mutate(seeds[mutator.below(seeds.size())], seeds);
}

}  // namespace

int main(int argc, char** argv) {
  if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
  std::vector<Bytes> seeds;
  for (int i = 1; i < argc; ++i) collect(argv[i], seeds);
  for (const Bytes& seed : seeds) run(seed);

  long generated = 4000;
  if (const char* env = std::getenv("KV_FUZZ_GENERATED")) generated = std::strtol(env, nullptr, 10);
  kv::fuzz::Mutator mutator(0x6b6f7276616e65ull);
  for (long i = 0; i < generated; ++i) run(generate(mutator, seeds));
  std::printf("replayed %zu seed inputs and %ld generated inputs\n", seeds.size(), generated);
  return 0;
}
