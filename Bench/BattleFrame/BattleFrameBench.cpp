// A battle frame without weapons: 50, 100, 200 and 400 ships sailing long routes over an open
// sea, with their wakes, bow waves and off-screen markers, on the Android phone's 1280 × 720 view
// (the map at zoom 1.2, so most ships are off the screen and show a marker), and the battle hash
// taken after every frame as kvsim takes it. For each count, after a warm-up:
//
//   ships  ns/ship/frame  ms/frame  wakes/frame  allocs/wake  others/frame  legs/frame  ...
//
// Allocations are counted by the program's own operator new (Bench/Support) around the frame and
// the hash. Each wake mark is a new node in the water effects batch; "allocs/wake" is what one
// costs (a least-squares fit over the measured frames, rounded), "others/frame" every other
// allocation of a frame on average. Those come from the legs ships start (a leg's move action,
// "allocs/leg" each by the same fit); a steady frame is one in which no leg started, and "clean
// steady frames" counts those whose only allocations were their wake marks.
//
// usage: bench_battle_frame [FRAMES]   (default 600 measured frames after 120 of warm-up)

#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "Battle/BattleStateHash.h"
#include "Battle/MapLayerHelper.h"
#include "BattleBenchSupport.h"
#include "Core/Director.h"
#include "Data/StageData.h"
#include "Sprites/SpriteBatchNode.h"
#include "Units/Battleship.h"

namespace {

constexpr int kColumns = 160;
constexpr int kRows = 120;
constexpr int kSeenTag = 0x5EE7;  // marks a water-batch node counted already
constexpr int kRaider = 200;      // the sample's enemy ship

// Back and forth along the ship's row, far more legs than the run needs; the first leg's length
// differs from ship to ship, so that legs end on different frames as they do in a battle.
std::vector<kv::Vec2> LongRoute(int column, int row, int stagger) {
  std::vector<kv::Vec2> route;
  route.emplace_back(float(column + 1 + stagger), float(row));
  for (int i = 0; i < 40; ++i) {
    route.emplace_back(float(i % 2 ? column + 8 : column), float(row));
    route.emplace_back(float(i % 2 ? column + 8 : column), float(row + 2));
  }
  return route;
}

struct FrameSample {
  uint64_t allocations = 0;
  int wakes = 0;
  int legs = 0;
};

// Least squares a = k1 wakes + k2 legs + c over the samples (3 × 3 normal equations).
std::array<double, 3> Fit(const std::vector<FrameSample>& samples) {
  double m[3][4] = {};
  for (const FrameSample& s : samples) {
    const double x[3] = {double(s.wakes), double(s.legs), 1.0};
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) m[i][j] += x[i] * x[j];
      m[i][3] += x[i] * double(s.allocations);
    }
  }
  for (int i = 0; i < 3; ++i) {  // Gauss-Jordan; a column that never varies gives 0
    if (std::fabs(m[i][i]) < 1e-9) continue;
    for (int r = 0; r < 3; ++r) {
      if (r == i) continue;
      const double f = m[r][i] / m[i][i];
      for (int k = 0; k < 4; ++k) m[r][k] -= f * m[i][k];
    }
  }
  std::array<double, 3> k{};
  for (int i = 0; i < 3; ++i) k[i] = std::fabs(m[i][i]) < 1e-9 ? 0 : m[i][3] / m[i][i];
  return k;
}

int CountNewWakes(kv::SpriteBatchNode* batch) {
  int fresh = 0;
  for (kv::Node* node : batch->getChildren()) {
    if (node->getTag() == kSeenTag) continue;
    node->setTag(kSeenTag);
    ++fresh;
  }
  return fresh;
}

size_t RouteLeft(const MapLayerHelper& layer) {
  size_t left = 0;
  for (const Vehicle* unit : layer.GetEnemyForce()) left += unit->GetPath().size();
  return left;
}

void Measure(int ships, int frames) {
  kv::Director* director = kv::Director::getInstance();
  MapLayerHelper* layer = kv::bench::EnterOpenSea("bench_battle_frame");
  const _SHIP_DATA* record = StageData::GetInstance()->GetShipData(kRaider);
  if (!layer || !record) std::exit(1);
  // Five columns of ships 28 tiles apart, a ship on every row from row 4 down.
  for (int i = 0; i < ships; ++i) {
    const int column = 10 + (i % 5) * 28;
    const int row = 4 + i / 5;
    if (Battleship* ship = layer->AddEnemyUnit(kv::Vec2(float(column), float(row)), *record, false))
      ship->MoveTo(LongRoute(column, row, i % 7), true);
  }

  kv::SpriteBatchNode* water = layer->GetWaterEffectBatch();
  BattleHashState state;
  for (int i = 0; i < 120; ++i) {  // warm-up: every ship under way, the lists at their size
    director->stepFrame(1.0f / 60);
    CaptureBattleState(*layer, &state);
    HashBattleState(state);
  }
  CountNewWakes(water);

  std::vector<FrameSample> samples;
  samples.reserve(size_t(frames));
  double seconds = 0;
  size_t routeLeft = RouteLeft(*layer);
  for (int f = 0; f < frames; ++f) {
    const uint64_t before = kv::bench::allocationCount();
    const auto start = std::chrono::steady_clock::now();
    director->stepFrame(1.0f / 60);
    CaptureBattleState(*layer, &state);
    HashBattleState(state);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    FrameSample s;
    s.allocations = kv::bench::allocationCount() - before;
    s.wakes = CountNewWakes(water);
    const size_t left = RouteLeft(*layer);
    s.legs =
        int(routeLeft - left);  // each leg that ended took its waypoint off, and the next began
    routeLeft = left;
    samples.push_back(s);
  }

  const std::array<double, 3> k = Fit(samples);
  const double perWake = std::round(k[0]);
  double wakes = 0, legs = 0, others = 0;
  int steady = 0, steadyClean = 0;
  for (const FrameSample& s : samples) {
    wakes += s.wakes;
    legs += s.legs;
    const double other = double(s.allocations) - perWake * s.wakes;
    others += other;
    if (s.legs == 0) {
      ++steady;
      if (other == 0) ++steadyClean;
    }
  }
  std::printf("%5d  %13.1f  %8.3f  %11.1f  %11.0f  %12.2f  %10.2f  %10.2f  %12d/%d\n", ships,
              seconds * 1e9 / (double(frames) * ships), seconds * 1e3 / frames, wakes / frames,
              perWake, others / frames, legs / frames, k[1], steadyClean, steady);
  kv::bench::LeaveOpenSea(layer);
}

}  // namespace

int main(int argc, char** argv) {
  const int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 600;
  if (!kv::bench::LoadOpenSeaContent("bench_battle_frame", kColumns, kRows, nullptr)) return 1;
  std::printf("%d frames measured, after 120 of warm-up; an open sea of %d x %d tiles\n", frames,
              kColumns, kRows);
  std::printf(
      "ships  ns/ship/frame  ms/frame  wakes/frame  allocs/wake  others/frame  "
      "legs/frame  allocs/leg  clean steady frames\n");
  for (int ships : {50, 100, 200, 400}) Measure(ships, frames);
  kv::bench::RemoveOpenSeaContent();
  return 0;
}
