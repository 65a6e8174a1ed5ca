// The console's name search: GetSimilarCVars over a registry of 10,000 names of 4 to 64
// characters, per search and per comparison, and the heap allocations it makes. The goal: no
// allocation for the similarity table, only the two lower-cased copies of each comparison (none
// for names short enough to live in the string itself), and the result list.
//
//   build/Bench/Console/bench_console

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "AllocationCounter.h"
#include "Console/ConsoleDataManager.h"
#include "Console/StringSimilarHelper.h"

namespace {

constexpr int kNames = 10000;

// A fixed registry: names drawn by a small generator of the benchmark's own, so every run
// searches the same names.
ConsoleLib::ConsoleDataManager* filledRegistry() {
  ConsoleLib::ConsoleDataManager::Release();
  ConsoleLib::ConsoleDataManager* registry = ConsoleLib::ConsoleDataManager::GetSingleton();
  uint64_t state = 0x9E3779B97F4A7C15ull;
  auto next = [&state] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 33);
  };
  const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_";
  for (int i = 0; i < kNames; ++i) {
    const size_t length = 4 + next() % 61;
    std::string name;
    for (size_t c = 0; c < length; ++c) name += letters[next() % letters.size()];
    name += std::to_string(i);  // unique
    if (name.size() > 64) name.erase(0, name.size() - 64);
    registry->AddCVar(name, 0, nullptr, "");
  }
  return registry;
}

void searchBenchmark(benchmark::State& state, const std::string& input) {
  ConsoleLib::ConsoleDataManager* registry = filledRegistry();
  ConsoleLib::StringSimilarHelper::GetSingleton();
  size_t found = 0;
  const uint64_t before = kv::bench::allocationCount();
  for (auto _ : state) {
    auto result = registry->GetSimilarCVars(input);
    found = result.size();
    benchmark::DoNotOptimize(result.data());
  }
  const double searches = static_cast<double>(state.iterations());
  const double allocations = static_cast<double>(kv::bench::allocationCount() - before);
  state.counters["allocs_per_search"] = allocations / searches;
  state.counters["allocs_per_comparison"] = allocations / searches / kNames;
  state.counters["found"] = static_cast<double>(found);
  state.counters["ns_per_comparison"] = benchmark::Counter(
      searches * kNames, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  ConsoleLib::ConsoleDataManager::Release();
}

void BM_SearchThreeLetters(benchmark::State& state) { searchBenchmark(state, "exi"); }
void BM_SearchTwelveLetters(benchmark::State& state) { searchBenchmark(state, "renderInfoAb"); }
void BM_Search64Letters(benchmark::State& state) {
  searchBenchmark(state, std::string("QWERTYUIOPasdfghjklzxcvbnm_") + std::string(37, 'e'));
}

BENCHMARK(BM_SearchThreeLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SearchTwelveLetters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Search64Letters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
