// Data-file throughput: our MD5 against OpenSSL's (goal: at least 0.6x), and loading a large
// generated catalogue against reading and hashing the same file alone (goal: at most 2x).
//   build/Bench/Data/bench_data
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include <unistd.h>

#include "Data/CatalogueFile.h"
#include "Data/MD5.h"
#include "Data/StageData.h"

namespace {

// Compares two MD5 implementations on equal input, then compares loading a catalogue with merely
// reading and hashing it. The hash pair draws its buffers from one seeded generator, so both see
// identical bytes for a given size. The catalogue pair shares one generated file, built by
// whichever of them runs first, before its timed loop. Both read that file again on every
// iteration, so the difference between them is the cost of the load beyond reading and hashing.
std::vector<uint8_t> randomBytes(size_t size) {
  std::vector<uint8_t> data(size);
  std::mt19937 rng(7);
  for (auto& b : data) b = static_cast<uint8_t>(rng());
  return data;
}

void BM_MD5_Ours(benchmark::State& state) {
  std::vector<uint8_t> data = randomBytes(static_cast<size_t>(state.range(0)));
  for (auto _ : state) {
    // The hash object is built anew on each pass, so the time covers a complete digest from start
    // to finish.
    MD5 md5(data.data(), data.size());
    benchmark::DoNotOptimize(md5.digest());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

void BM_MD5_OpenSSL(benchmark::State& state) {
  std::vector<uint8_t> data = randomBytes(static_cast<size_t>(state.range(0)));
  // Has room for the longest digest OpenSSL can produce; MD5 fills only 16 bytes of it.
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  for (auto _ : state) {
    EVP_Digest(data.data(), data.size(), out, &length, EVP_md5(), nullptr);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * state.range(0));
}

// 16 << 10 is 16 KiB, where the fixed cost of each call weighs more, and 64 << 20 is 64 MiB, where
// bulk speed decides.
BENCHMARK(BM_MD5_Ours)->Arg(16 << 10)->Arg(64 << 20);
BENCHMARK(BM_MD5_OpenSSL)->Arg(16 << 10)->Arg(64 << 20);

// 2,000 weapons, 2,000 ships, 500 stages x 10 waves x 20 units, written to a temporary file.
const std::string& bigCatalogueFile() {
  // A static initialised by a lambda, so the file is generated once per process and the returned
  // reference stays valid until exit.
  static const std::string path = [] {
    Catalogue c;
    for (int i = 0; i < 2000; ++i) {
      _WEAPON_INFO_DATA f;
      f.id = i;
      f.name = "family";
      f.icon = "icon";
      c.weaponInfos[i] = f;
      _WEAPON_DATA w;
      w.id = i;
      w.familyId = i;
      w.extra = {1, 2, 3};
      c.weapons[i] = w;
      _SHIP_TYPE_DATA t;
      t.id = i;
      t.image = "ship";
      t.levels[kPropertyHP] = {1, 2, 3};
      c.shipTypes[i] = t;
    }
    // One ship serves as the template for every entry and wave unit. Each is stored as a copy, so
    // changing the ids between copies leaves earlier ones alone while the weapon lists stay the
    // same.
    _SHIP_DATA ship;
    ship.weaponsA = {1, 2};
    ship.weaponsB = {3};
    ship.extra = {60, 30, 90};
    for (int i = 0; i < 2000; ++i) {
      ship.id = i;
      ship.typeId = i;
      c.ships[i] = ship;
    }
    for (int s = 0; s < 500; ++s) {
      _STAGEDATA stage;
      stage.mapName = "map.tmx";
      for (int w = 0; w < 10; ++w) {
        _WAVEDATA wave;
        wave.waitTime = 5;
        wave.entrances = {1, 2};
        for (int u = 0; u < 20; ++u) {
          ship.id = u;
          ship.typeId = u;
          // Units in a wave are spaced by 15, from 0 for the first to 285 for the twentieth.
          ship.time = u * 15;
          wave.units.push_back(ship);
        }
        stage.waves.push_back(std::move(wave));
      }
      c.stages[s] = std::move(stage);
    }
    std::vector<uint8_t> bytes = writeCatalogueFile(c);
    // The process id in the name keeps two runs at the same time from writing over each other's
    // file.
    std::string file = (std::filesystem::temp_directory_path() /
                        ("kv_bench_stage_" + std::to_string(getpid()) + ".bin"))
                           .string();
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
    return file;
  }();
  return path;
}

std::vector<uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void BM_Catalogue_ReadAndHash(benchmark::State& state) {
  const std::string& path = bigCatalogueFile();
  for (auto _ : state) {
    std::vector<uint8_t> bytes = readFile(path);
    // The last 64 bytes stay out of the hash. The file must be at least that long, because the
    // subtraction is unsigned and would wrap to a huge length.
    MD5 md5(bytes.data(), bytes.size() - 64);
    benchmark::DoNotOptimize(md5.digest());
  }
  state.counters["file_MiB"] = double(std::filesystem::file_size(path)) / (1 << 20);
}

void BM_Catalogue_Load(benchmark::State& state) {
  const std::string& path = bigCatalogueFile();
  for (auto _ : state) {
    std::vector<uint8_t> bytes = readFile(path);
    if (!StageData::GetInstance()->LoadFromBuffer(bytes)) state.SkipWithError("load failed");
  }
  // Linux gives ru_maxrss in KiB, hence the division by 1024. It is the peak of the whole process
  // so far, so buffers of benchmarks run earlier, such as the 64 MiB hash input, count towards it
  // too.
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_MiB"] = double(usage.ru_maxrss) / 1024.0;
}

BENCHMARK(BM_Catalogue_ReadAndHash)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Catalogue_Load)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
