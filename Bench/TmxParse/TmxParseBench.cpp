// Time to parse the largest battle map we accept (1000 × 1000 cells) in each layer encoding,
// alone and with the walk of "layer1" the battle does afterwards. Run:
// build/Bench/TmxParse/bench_tmx_parse

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "Base/Base64.h"
#include "Base/Log.h"
#include "Tmx/TmxParser.h"

namespace {

constexpr int kSide = 1000;

// A linear congruential generator with a fixed start, so every encoding carries the same cells in
// every run. The arithmetic is unsigned and wraps at 32 bits by definition.
std::vector<uint32_t> makeCells() {
  std::vector<uint32_t> cells(size_t(kSide) * kSide);
  uint32_t x = 12345;
  for (uint32_t& c : cells) {
    x = x * 1103515245u + 12345u;
    // The low bits of such a generator repeat after a few steps, so the choice uses bits from 16
    // up. The first x is 3554416254; shifted it is 54236, which leaves 0 modulo 4 and gives tile
    // 1.
    c = 1 + (x >> 16) % 4;  // tiles 1..4: water, land, oil, launch
  }
  return cells;
}

std::string layerData(const std::string& encoding) {
  std::vector<uint32_t> cells = makeCells();
  if (encoding == "csv") {
    std::string s;
    for (size_t i = 0; i < cells.size(); ++i)
      s += std::to_string(cells[i]) + (i + 1 < cells.size() ? "," : "");
    return R"(<data encoding="csv">)" + s + "</data>";
  }
  std::vector<uint8_t> bytes;
  // Each cell becomes four bytes, lowest first, whatever the byte order of the machine: tile 3 is
  // written as 3, 0, 0, 0.
  for (uint32_t c : cells) {
    for (int i = 0; i < 4; ++i) bytes.push_back(uint8_t(c >> (8 * i)));
  }
  if (encoding == "base64")
    return R"(<data encoding="base64">)" + kv::encodeBase64(bytes.data(), bytes.size()) + "</data>";
  std::vector<uint8_t> packed(compressBound(uLong(bytes.size())));
  // size goes in as the room in the buffer and comes back as the compressed length; only that many
  // bytes are encoded.
  uLongf size = packed.size();
  compress2(packed.data(), &size, bytes.data(), uLong(bytes.size()), Z_DEFAULT_COMPRESSION);
  return R"(<data encoding="base64" compression="zlib">)" + kv::encodeBase64(packed.data(), size) +
         "</data>";
}

// Tile ids count from 0 but cell values from firstgid 1, so a cell of 2 is tile id 1 with block 1.
std::string mapText(const std::string& encoding) {
  std::string side = std::to_string(kSide);
  return R"(<map orientation="orthogonal" width=")" + side + R"(" height=")" + side +
         R"(" tilewidth="32" tileheight="32">
    <tileset firstgid="1" name="t" tilewidth="32" tileheight="32" tilecount="4">
      <tile id="0"><properties><property name="block" value="0"/></properties></tile>
      <tile id="1"><properties><property name="block" value="1"/></properties></tile>
      <tile id="2"><properties><property name="block" value="2"/></properties></tile>
      <tile id="3"><properties><property name="block" value="-1"/></properties></tile>
    </tileset>
    <layer name="layer1">)" +
         layerData(encoding) + "</layer></map>";
}

void parseMap(benchmark::State& state, const char* encoding, bool walk) {
  // The log sink is global: it is silenced so that logging does not enter the timing, and put back
  // at the end.
  kv::setLogSink([](kv::LogLevel, const std::string&) {});
  // Built before the loop, so generating and compressing the cells is not timed.
  const std::string xml = mapText(encoding);
  kv::TmxFiles files;
  for (auto _ : state) {
    std::optional<kv::TmxMap> map = kv::parseTmxMap(xml, "map/bench.tmx", files);
    if (!map) {
      state.SkipWithError("refused");
      break;
    }
    if (!walk) continue;
    // The battle's walk-grid scan: one property lookup per cell.
    long blocked = 0;
    const kv::TmxTileLayer& layer = map->layers[0];
    for (int row = 0; row < layer.height; ++row) {
      for (int col = 0; col < layer.width; ++col) {
        const kv::TmxProperties* p = map->propertiesForGid(layer.gidAt(col, row));
        // Only values above 0 count: cells 2 and 3 (block 1 and 2) add one each, cells 1 and 4 (0
        // and -1) add nothing, nor does a cell without properties.
        blocked += p && p->intValue("block").value_or(0) > 0;
      }
    }
    benchmark::DoNotOptimize(blocked);
  }
  // Bytes are those of the XML text, whose length differs by encoding, so compare the encodings by
  // time and not by throughput.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(xml.size()));
  state.counters["cells"] = double(kSide) * kSide;
  kv::setLogSink(nullptr);
}

BENCHMARK_CAPTURE(parseMap, csv, "csv", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseMap, base64, "base64", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseMap, zlib, "zlib", false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(parseMap, zlib_and_walk, "zlib", true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
