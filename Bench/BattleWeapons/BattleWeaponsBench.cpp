// A battle frame with weapons, headless on a generated open sea: the player's fleet and the
// enemy's face each other in two blocks, every ship carrying a gun battery and two launchers of a
// fixed mix (missile, homing missile, laser, fighter group, helicopter: ship k gets kinds k and
// k + 1 of the mix), hit points locked so nothing sinks. The reloads are tuned so that each ship
// keeps about ten projectiles and aircraft alive. The battle hash is taken after every frame, as
// kvsim takes it.
//
// Cases, named by their counts so a script can read them:
//   BattleFrame/ships:200/projectiles:2000   600 frames of warm-up, then 3,000 timed, then 1,000
//                                            that count their allocations, created nodes and
//                                            draw calls (walks of the tree kept out of the timing)
//   BattleScaling/ships:N/projectiles:10N    N = 50, 100, 200, 400, the same frames
//
// Counters: ms_median and ms_p99 (time per frame: the director's step, the capture and the hash),
// ns_per_ship (mean time per ship per frame), alive (the projectiles and aircraft alive after a
// frame, mean, and by kind), layer_draws (the draw calls the projectile layer's nodes add to a
// frame, mean of a frame in 30; frame_draws the whole frame's), created (the nodes a frame adds to
// the scene, children included, mean), allocs_per_node (heap
// allocations of the step per created node) and others (the step's allocations per frame that
// the created nodes do not account for): a least-squares fit of each frame's allocations to its
// created nodes by class plus a constant, the constant being others; hash_allocs (allocations of
// the capture and the hash per frame, counted exactly).
//
// Run: build/Bench/BattleWeapons/bench_battle_weapons [--benchmark_filter=BattleFrame]

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <typeindex>
#include <vector>

#include "AllocationCounter.h"
#include "Battle/BattleStateHash.h"
#include "Battle/MapLayerHelper.h"
#include "BattleBenchSupport.h"
#include "Core/ActionManager.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Data/CatalogueRecords.h"
#include "Render/NullRenderer.h"
#include "Sprites/SpriteBatchNode.h"
#include "Tmx/TMXTiledMap.h"
#include "Units/Battleship.h"

namespace {

constexpr int kColumns = 160;
constexpr int kRows = 120;
constexpr int kWarmUp = 600;
constexpr int kFrames = 3000;
constexpr int kAllocationFrames = 1000;
constexpr int kDrawSamplePeriod = 30;
constexpr int kSeenTag = 0x5EE7;  // a node counted already

// Weapon ids added to the catalogue.
constexpr int kGun = 901;
enum Mix { kMissile, kHoming, kLaser, kFighters, kHelicopter, kMixSize };
constexpr int kLauncherIds[kMixSize] = {902, 903, 904, 905, 906};
constexpr int kRange = 900;  // points: the near part of the other block

void AddWeapons(kv::bench::Catalogue& c) {
  using kv::bench::Catalogue;
  const auto family = [&c](int id, int kind, const char* icon) {
    c["weapon_families"].push_back(Catalogue{{"id", id},
                                             {"kind", kind},
                                             {"level", 1},
                                             {"load", 1},
                                             {"name", "bench_" + std::to_string(id)},
                                             {"name_text", 1101},
                                             {"desc_text", 1111},
                                             {"icon", icon},
                                             {"price", 0},
                                             {"art", 0}});
  };
  // kind, damage, range, splash, speed, reload, magazine, multi-hit, extra
  const auto weapon = [&c](int id, int kind, int speed, int splash, int reload, int magazine,
                           Catalogue extra) {
    Catalogue w{{"id", id},       {"kind", kind},     {"family", id},
                {"damage", 1},    {"range", kRange},  {"splash", splash},
                {"speed", speed}, {"reload", reload}, {"magazine", magazine},
                {"multi_hit", 0}};
    if (!extra.empty()) w["extra"] = extra;
    c["weapons"].push_back(w);
  };
  family(kGun, 0, "icon_gun1");
  weapon(kGun, 0, 0, 0, 60, 1, Catalogue::array());
  family(kLauncherIds[kMissile], 4, "icon_missile1");
  weapon(kLauncherIds[kMissile], 0, 260, 20, 29, 1, Catalogue::array());
  family(kLauncherIds[kHoming], 5, "icon_missile2");
  weapon(kLauncherIds[kHoming], 1, 240, 24, 36, 1, Catalogue::array());
  family(kLauncherIds[kLaser], 4, "icon_missile1");
  weapon(kLauncherIds[kLaser], 4, 90, 12, 17, 1, Catalogue::array());  // life 90 frames
  family(kLauncherIds[kFighters], 6, "icon_plane1");
  weapon(kLauncherIds[kFighters], 2, 360, 0, 1800, 1, Catalogue::array({4}));
  family(kLauncherIds[kHelicopter], 6, "icon_plane1");
  weapon(kLauncherIds[kHelicopter], 8, 120, 10, 140, 3, Catalogue::array({3}));
}

_SHIP_DATA ShipRecord(int index, bool mine) {
  _SHIP_DATA record;
  record.id = 0;
  record.typeId = mine ? 4 : 5;
  record.hp = 1000;
  record.speed = 40;
  record.weaponsA = {kGun};
  record.weaponsB = {kLauncherIds[index % kMixSize], kLauncherIds[(index + 1) % kMixSize]};
  return record;
}

// Two blocks ten ships wide, two tiles apart, the player's on the left facing right, the fronts
// eight tiles apart. Each ship stands up to 12 points off its tile's centre (a fixed pattern), so
// that beams do not run along whole rows.
void PlaceFleets(MapLayerHelper* layer, int ships) {
  const int perSide = ships / 2;
  const int rowsUsed = (perSide + 9) / 10;
  const int top = kRows / 2 - rowsUsed;
  const auto place = [](Battleship* ship, int i, float rotation) {
    if (!ship) return;
    ship->setPosition(ship->getPosition() +
                      kv::Vec2(float((i * 7) % 25 - 12), float((i * 11) % 25 - 12)));
    ship->SetLockHp(true);
    ship->SetRotation(rotation);
  };
  for (int i = 0; i < perSide; ++i) {
    const int row = top + 2 * (i / 10);
    const int column = i % 10;
    _SHIP_DATA mine = ShipRecord(i, true);
    place(layer->AddMyUnit(kv::Vec2(float(56 + 2 * column), float(row)), mine), i, 90);
    _SHIP_DATA theirs = ShipRecord(i, false);
    place(layer->AddEnemyUnit(kv::Vec2(float(100 - 2 * column), float(row)), theirs, false),
          i + perSide, 270);
  }
  // The camera over the middle of the fight.
  layer->CenterMapOn(layer->TilePositionFromCood(kv::Vec2(79, float(kRows / 2))));
}

// Marks and counts, by class, the nodes of the tree not seen before (children included: a
// missile's picture is a node it creates). Only untagged nodes are marked, so no tag the game
// looks up is overwritten; the weapons and effects carry none.
void CountNew(kv::Node* parent, std::map<std::type_index, int>* fresh) {
  for (kv::Node* node : parent->getChildren()) {
    if (node->getTag() == kv::Node::kInvalidTag) {
      node->setTag(kSeenTag);
      ++(*fresh)[std::type_index(typeid(*node))];
    }
    CountNew(node, fresh);
  }
}

std::map<std::type_index, int> CountCreated() {
  std::map<std::type_index, int> fresh;
  CountNew(kv::Director::getInstance()->getRunningScene(), &fresh);
  return fresh;
}

bool IsProjectileLayerNode(kv::Node* node, const std::vector<kv::Node*>& before) {
  return !dynamic_cast<Vehicle*>(node) &&
         std::find(before.begin(), before.end(), node) == before.end();
}

// The frame drawn again as the director draws it, with or without the projectile layer's nodes.
uint32_t DrawCalls(kv::Node* map, const std::vector<kv::Node*>& before, bool withProjectiles) {
  kv::Director* director = kv::Director::getInstance();
  kv::Renderer* renderer = director->getRenderer();
  std::vector<kv::Node*> hidden;
  if (!withProjectiles)
    for (kv::Node* node : map->getChildren())
      if (node->isVisible() && IsProjectileLayerNode(node, before)) {
        node->setVisible(false);
        hidden.push_back(node);
      }
  kv::Viewport viewport;
  if (kv::GLView* view = director->getOpenGLView()) {
    const kv::Rect vp = view->getViewportRect();
    viewport.designSize = view->getDesignResolutionSize();
    viewport.targetPixels = view->getFrameSize();
    viewport.originPixels = vp.origin;
    viewport.scaleX = view->getScaleX();
    viewport.scaleY = view->getScaleY();
  }
  renderer->beginFrame(viewport);
  director->getRunningScene()->visit(*renderer);
  renderer->endFrame();
  const uint32_t calls = renderer->getLastFrameDrawCalls();
  for (kv::Node* node : hidden) node->setVisible(true);
  return calls;
}

// Least squares: allocations = sum over classes of k_class x created + c.
struct Fit {
  std::vector<std::type_index> classes;
  std::vector<double> perNode;  // by class
  double others = 0;            // per frame: what the created nodes do not account for
};

struct Sample {
  uint64_t allocations = 0;
  std::map<std::type_index, int> created;
};

Fit FitAllocations(const std::vector<Sample>& samples) {
  Fit fit;
  for (const Sample& s : samples)
    for (const auto& [kind, n] : s.created)
      if (std::find(fit.classes.begin(), fit.classes.end(), kind) == fit.classes.end())
        fit.classes.push_back(kind);
  const size_t k = fit.classes.size() + 1;  // the last column is the constant
  std::vector<std::vector<double>> m(k, std::vector<double>(k + 1, 0));
  std::vector<double> x(k);
  for (const Sample& s : samples) {
    for (size_t i = 0; i + 1 < k; ++i) {
      const auto it = s.created.find(fit.classes[i]);
      x[i] = it == s.created.end() ? 0 : it->second;
    }
    x[k - 1] = 1;
    for (size_t i = 0; i < k; ++i) {
      for (size_t j = 0; j < k; ++j) m[i][j] += x[i] * x[j];
      m[i][k] += x[i] * double(s.allocations);
    }
  }
  for (size_t i = 0; i < k; ++i) {  // Gauss-Jordan; a column that never varies gives 0
    if (std::fabs(m[i][i]) < 1e-9) continue;
    for (size_t r = 0; r < k; ++r) {
      if (r == i) continue;
      const double f = m[r][i] / m[i][i];
      for (size_t j = 0; j <= k; ++j) m[r][j] -= f * m[i][j];
    }
  }
  for (size_t i = 0; i + 1 < k; ++i)
    fit.perNode.push_back(std::fabs(m[i][i]) < 1e-9 ? 0 : m[i][k] / m[i][i]);
  fit.others = std::fabs(m[k - 1][k - 1]) < 1e-9 ? 0 : m[k - 1][k] / m[k - 1][k - 1];
  return fit;
}

const char* KindName(uint8_t kind) {
  switch (kind) {
    case kHashBullet: return "alive_shells";
    case kHashMissile: return "alive_missiles";
    case kHashTrackingMissile: return "alive_homing";
    case kHashLaser: return "alive_lasers";
    case kHashPlaneGroup: return "alive_fighter_groups";
    case kHashPlane: return "alive_fighters";
    case kHashHelicopter: return "alive_helicopters";
    default: return "alive_others";
  }
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t index = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
  return values[index];
}

void RunBattle(benchmark::State& state, int ships, bool printClasses) {
  MapLayerHelper* layer = kv::bench::EnterOpenSea("bench_battle_weapons");
  if (!layer) {
    state.SkipWithError("the open sea did not load");
    return;
  }
  const std::vector<kv::Node*> before(layer->GetMapNode()->getChildren().begin(),
                                      layer->GetMapNode()->getChildren().end());
  PlaceFleets(layer, ships);
  kv::Director* director = kv::Director::getInstance();
  BattleHashState hashState;
  for (int i = 0; i < kWarmUp; ++i) {
    director->stepFrame(1.0f / 60);
    CaptureBattleState(*layer, &hashState);
    benchmark::DoNotOptimize(HashBattleState(hashState));
  }
  CountCreated();

  std::vector<Sample> samples;
  samples.reserve(kAllocationFrames);
  double alive = 0, drawSum = 0;
  std::map<std::string, double> aliveByKind;
  int drawSamples = 0;
  double hashAllocations = 0, frameDraws = 0;
  std::vector<double> ms;
  ms.reserve(kFrames);
  for (auto _ : state) {
    // The timed frames: nothing else walks the tree between them.
    for (int f = 0; f < kFrames; ++f) {
      const auto start = std::chrono::steady_clock::now();
      director->stepFrame(1.0f / 60);
      const uint64_t allocationsStepped = kv::bench::allocationCount();
      CaptureBattleState(*layer, &hashState);
      benchmark::DoNotOptimize(HashBattleState(hashState));
      const auto end = std::chrono::steady_clock::now();
      hashAllocations += double(kv::bench::allocationCount() - allocationsStepped);
      ms.push_back(std::chrono::duration<double, std::milli>(end - start).count());
      alive += double(hashState.projectiles.size());
      for (const BattleHashProjectile& p : hashState.projectiles)
        aliveByKind[KindName(p.kind)] += 1;
    }
    double total = 0;
    for (double v : ms) total += v;
    state.SetIterationTime(total / 1000.0);
  }
  // Then frames that count what they create and draw.
  CountCreated();
  for (int f = 0; f < kAllocationFrames; ++f) {
    const uint64_t allocationsBefore = kv::bench::allocationCount();
    director->stepFrame(1.0f / 60);
    Sample s;
    s.allocations = kv::bench::allocationCount() - allocationsBefore;
    s.created = CountCreated();
    samples.push_back(std::move(s));
    CaptureBattleState(*layer, &hashState);
    HashBattleState(hashState);
    if (f % kDrawSamplePeriod == 0) {
      const uint32_t with = DrawCalls(layer->GetMapNode(), before, true);
      drawSum += double(with) - double(DrawCalls(layer->GetMapNode(), before, false));
      frameDraws += with;
      ++drawSamples;
    }
  }

  const Fit fit = FitAllocations(samples);
  const double frames = double(ms.size());
  const double countedFrames = double(samples.size());
  double created = 0, nodeAllocations = 0, mean = 0;
  for (const Sample& s : samples) {
    for (const auto& [kind, n] : s.created) {
      const size_t i =
          size_t(std::find(fit.classes.begin(), fit.classes.end(), kind) - fit.classes.begin());
      nodeAllocations += fit.perNode[i] * n;
      created += n;
    }
  }
  for (double v : ms) mean += v / frames;
  state.counters["ms_median"] = Percentile(ms, 0.5);
  state.counters["ms_p99"] = Percentile(ms, 0.99);
  state.counters["ns_per_ship"] = mean * 1e6 / ships;
  state.counters["alive"] = alive / frames;
  for (const auto& [kind, n] : aliveByKind) state.counters[kind] = n / frames;
  state.counters["layer_draws"] = drawSamples ? drawSum / drawSamples : 0;
  state.counters["frame_draws"] = drawSamples ? frameDraws / drawSamples : 0;
  state.counters["created"] = created / countedFrames;
  state.counters["allocs_per_node"] = created > 0 ? nodeAllocations / created : 0;
  state.counters["others"] = fit.others;
  state.counters["hash_allocs"] = hashAllocations / frames;
  if (printClasses) {
    std::fprintf(stderr, "allocations per created node, by class (created per frame):\n");
    for (size_t i = 0; i < fit.classes.size(); ++i) {
      double n = 0;
      for (const Sample& s : samples)
        if (auto it = s.created.find(fit.classes[i]); it != s.created.end()) n += it->second;
      std::fprintf(stderr, "  %-40s %6.2f  (%.2f)\n", fit.classes[i].name(), fit.perNode[i],
                   n / countedFrames);
    }
  }
  kv::bench::LeaveOpenSea(layer);
}

}  // namespace

int main(int argc, char** argv) {
  if (!kv::bench::LoadOpenSeaContent("bench_battle_weapons", kColumns, kRows, AddWeapons)) return 1;
  const auto add = [](const std::string& name, int ships, bool printClasses) {
    benchmark::RegisterBenchmark(
        name.c_str(),
        [ships, printClasses](benchmark::State& state) { RunBattle(state, ships, printClasses); })
        ->Iterations(1)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
  };
  add("BattleFrame/ships:200/projectiles:2000", 200, true);
  for (int ships : {50, 100, 200, 400})
    add("BattleScaling/ships:" + std::to_string(ships) +
            "/projectiles:" + std::to_string(10 * ships),
        ships, false);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  kv::bench::RemoveOpenSeaContent();
  return 0;
}
