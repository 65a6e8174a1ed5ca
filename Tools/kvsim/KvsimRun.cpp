/*
 * Plays one battle without a window or sound and prints its record on standard output. Reading and
 * playing are split: PrepareRun gathers everything that comes from files into a RunInputs, and
 * PlayRun needs only that and the options, so one set of inputs can serve many battles. PlayRun
 * sets up the process-wide singletons through Services, loads the content, seeds the random
 * generators, enters the scene and then repeats orders, autopilot, step and hash for each frame.
 * Because those singletons are shared, a process can hold one battle at a time.
 */
#include "KvsimRun.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>
#include <vector>

#include "App/ContentLoading.h"
#include "Assets/FileUtils.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Base/Random.h"
#include "Base/Ref.h"
#include "Battle/BattleAutopilot.h"
#include "Battle/BattleStateHash.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Core/GLView.h"
#include "Core/Scene.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "KvsimBattle.h"
#include "KvsimOrders.h"
#include "Platform/Application.h"
#include "Render/NullRenderer.h"
#include "Sprites/AnimationCache.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"
#include "Units/BulletManager.h"
#include "Units/Vehicle.h"

namespace kvsim {

namespace {

namespace fs = std::filesystem;

// The run's writable folder, removed with what the battle wrote into it.
class TempFolder {
 public:
  // mkdtemp replaces the X's inside the buffer it is given, so the pattern is a string of its own.
  // When it fails m_path stays empty, and PlayRun refuses to run.
  TempFolder() {
    std::error_code ec;
    std::string pattern = (fs::temp_directory_path(ec) / "kvsim-XXXXXX").string();
    // On an error temp_directory_path yields an empty path, which would put the folder in the
    // current directory.
    if (ec) pattern = "/tmp/kvsim-XXXXXX";
    if (mkdtemp(pattern.data())) m_path = pattern;
  }
  // The error_code form is used so that a folder that cannot be removed does not throw out of a
  // destructor.
  ~TempFolder() {
    if (m_path.empty()) return;
    std::error_code ec;
    fs::remove_all(m_path, ec);
  }
  // A copy would remove the same folder a second time, perhaps while the other object still uses
  // it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return m_path; }

 private:
  std::string m_path;
};

// Hands the status back so that a caller can report and leave in one return statement.
int Refuse(int status, const std::string& reason) {
  std::fprintf(stderr, "kvsim: %s\n", reason.c_str());
  return status;
}

// The zero padding gives a fixed width: 0xab becomes "00000000000000ab". The buffer holds those 16
// digits and the terminator.
std::string Hex16(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016" PRIx64, hash);
  return text;
}

bool ReadWholeFile(const std::string& path, size_t maxBytes, std::vector<uint8_t>* bytes,
                   std::string* error) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    *error = path + ": not a readable file";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *error = path + ": cannot be read";
    return false;
  }
  // One byte more than allowed is asked for, to tell a file at the limit from a larger one. With
  // maxBytes 4, a 4-byte file reads 4 bytes and passes, while a 9-byte file reads 5 and is
  // refused.
  bytes->assign(maxBytes + 1, 0);
  in.read(reinterpret_cast<char*>(bytes->data()), std::streamsize(bytes->size()));
  // A file shorter than the buffer sets eofbit and failbit, which is the normal case here; only
  // badbit means that the read itself failed.
  if (in.bad()) {
    *error = path + ": cannot be read";
    return false;
  }
  bytes->resize(size_t(in.gcount()));
  if (bytes->size() > maxBytes) {
    *error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  return true;
}

// Everything the run set up in the process, taken down in reverse when it ends.
class Services {
 public:
  Services(const std::string& resources, const std::string& writable) {
    kv::Director* director = kv::Director::getInstance();
    director->reset();
    director->setOpenGLView(kv::HeadlessView::create(kViewWidth, kViewHeight));
    // Nothing reads what a frame drew: keep the counts only.
    if (auto* renderer = dynamic_cast<kv::NullRenderer*>(director->getRenderer()))
      renderer->setRecording(false);
    kv::AudioEngine::getInstance()->useNullBackend();
    // Nothing reads what a battle played: keep no record of its thousands of sounds.
    if (kv::NullAudioBackend* audio = kv::AudioEngine::getInstance()->getNullBackend())
      audio->setRecording(false);
    kv::Application::setTargetPlatformOverride(kv::TargetPlatform::Android);
    kv::FileUtils* files = kv::FileUtils::getInstance();
    files->setResourceRoot(resources);
    files->setWritablePath(writable);
    files->setSearchPaths({"iphone"});
  }
  // The listener goes first: it holds references to PlayRun's frame and waves, which are declared
  // after the Services object and so are already gone when this runs. The director is reset before
  // the pool and the caches are emptied, so the scene goes ahead of what it drew with.
  ~Services() {
    MapLayerHelper::SetEventListener(nullptr);
    kv::Director::getInstance()->reset();
    kv::AutoreleasePool::getInstance().drain();
    kv::AnimationCache::getInstance()->removeAllAnimations();
    kv::SpriteFrameCache::getInstance()->removeSpriteFrames();
    kv::TextureCache::getInstance()->removeAllTextures();
    kv::AudioEngine::getInstance()->end();
    kv::Application::setTargetPlatformOverride(std::nullopt);
  }
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;
};

// The player's ships (bases and allied ships left out) that sank: each serial once, whether it
// is still listed as Dead or already gone from the list.
class LossCounter {
 public:
  // Compares the serials afloat now with those of the previous call; each one missing counts as a
  // loss. With {3, 5, 9} before and {3, 9, 12} now, 5 is lost and 12 is followed from here on. A
  // ship must therefore have been afloat in one call to be counted in a later one. The sort is
  // what the binary search relies on.
  void Update(const MapLayerHelper& layer) {
    m_now.clear();
    for (const Vehicle* unit : layer.GetMyForce())
      if (unit->IsMyForce() && unit->IsControl() && !unit->IsBase() && !unit->IsDead())
        m_now.push_back(unit->GetBattleSerial());
    std::sort(m_now.begin(), m_now.end());
    for (uint32_t serial : m_afloat)
      if (!std::binary_search(m_now.begin(), m_now.end(), serial)) ++m_lost;
    // Swapping keeps both buffers allocated, so the per-frame call seldom has to allocate.
    m_afloat.swap(m_now);
  }
  int Lost() const { return m_lost; }

 private:
  std::vector<uint32_t> m_afloat;  // sorted
  std::vector<uint32_t> m_now;
  int m_lost = 0;
};

struct Totals {
  int coins = 0;
  int exp = 0;
  int kills = 0;
  static Totals Now() {
    GameData* data = GameData::GetInstance();
    return Totals{data->GetCoin(), data->GetExp(), data->GetTotalKillNum()};
  }
};

// Only the file name of the orders is shown, so the line is the same whatever folder they were
// read from.
std::string HeaderLine(const Options& o) {
  const std::string orders = o.orders.empty() ? "none" : fs::path(o.orders).filename().string();
  return "kvsim stage=" + std::to_string(o.stage) + " hard=" + std::to_string(o.hardLevel) +
         " free=" + (o.freeMode ? "1" : "0") + " seed=" + std::to_string(o.seed) +
         " autopilot=" + (o.autopilot ? "1" : "0") + " orders=" + orders;
}

}  // namespace

std::string DefaultResourceRoot(const std::string& programDir) {
  std::error_code ec;
  const fs::path path = fs::path(programDir) / ".." / ".." / "Resources";
  // weakly_canonical also accepts a path whose last parts do not exist, so a missing folder is
  // reported by PrepareRun's own check and not here.
  const fs::path canonical = fs::weakly_canonical(path, ec);
  return (ec ? path.lexically_normal() : canonical).string();
}

// Stops at the first refusal, in the order orders, save, resources; inputs may then be partly
// filled and should not be played.
int PrepareRun(const Options& options, const std::string& programDir, RunInputs* inputs) {
  // Everything from outside first, so a bad argument costs no loading.
  *inputs = RunInputs();
  if (!options.orders.empty()) {
    OrdersResult parsed = ReadOrdersFile(options.orders);
    if (!parsed.ok) return Refuse(kExitBadArguments, parsed.error);
    inputs->orders = std::move(parsed.orders);
  }
  if (!options.save.empty()) {
    std::string error;
    if (!ReadWholeFile(options.save, kMaxSaveFileBytes, &inputs->save, &error))
      return Refuse(kExitBadArguments, error);
  }
  std::error_code ec;
  std::string resources =
      options.resources.empty() ? DefaultResourceRoot(programDir) : options.resources;
  if (!fs::is_directory(resources, ec))
    return Refuse(kExitBadArguments, "the resource folder '" + resources + "' is not a folder");
  // The file caches resolve names again from the root: only an absolute one survives that.
  inputs->resources = fs::absolute(resources, ec).lexically_normal().string();
  return kExitRan;
}

int Run(const Options& options, const std::string& programDir, RunSummary* summary) {
  RunInputs inputs;
  if (const int status = PrepareRun(options, programDir, &inputs); status != kExitRan)
    return status;
  return PlayRun(options, inputs, summary);
}

int PlayRun(const Options& options, const RunInputs& inputs, RunSummary* summary) {
  const std::vector<Order>& orders = inputs.orders;
  const std::vector<uint8_t>& save = inputs.save;
  const std::string& resources = inputs.resources;
  // The folder is declared before the services, so it is destroyed after them and still exists
  // while they are taken down, on every return below.
  TempFolder writable;
  if (writable.path().empty()) return Refuse(kExitFailed, "no temporary folder could be made");
  Services services(resources, writable.path());

  if (!ContentLoading::LoadAll(false))
    return Refuse(kExitNotLoaded, "the content did not load from " + resources);
  if (!save.empty() &&
      GameData::GetInstance()->LoadFromBuffer(save) != GameData::LoadResult::Loaded)
    return Refuse(kExitNotLoaded, "the save file " + options.save + " was refused");
  // A negative stage skips this catalogue check and goes straight to CreateBattleScene.
  if (options.stage >= 0 && !StageData::GetInstance()->HasStage(options.stage))
    return Refuse(kExitNotLoaded,
                  "stage " + std::to_string(options.stage) + " is not in the catalogue");

  std::printf("%s\n", HeaderLine(options).c_str());
  // Taken after the save is loaded, so experience and kills already in the save do not count as
  // gains of this battle.
  const Totals start = Totals::Now();
  // Seeding comes after loading and just before the scene is made, so numbers drawn while loading
  // cannot shift the battle's sequence.
  kv::gameRandom().seed48(options.seed);
  kv::engineRandom().seed48(options.seed);

  int64_t frame = 0;
  int waves = 0;
  // Set before the scene exists, so events raised while it enters are printed too, as frame 0. The
  // frame is captured by reference and each line shows its value at that moment.
  MapLayerHelper::SetEventListener(
      [&frame, &waves](const std::string& kind, const std::string& fields) {
        if (kind == "wave") ++waves;
        std::printf("event %" PRId64 " %s%s%s\n", frame, kind.c_str(), fields.empty() ? "" : " ",
                    fields.c_str());
      });

  kv::Director* director = kv::Director::getInstance();
  kv::Scene* scene = CreateBattleScene(options.stage, options.hardLevel, options.freeMode);
  if (!scene) return Refuse(kExitFailed, "the battle scene could not be made");
  director->runWithScene(scene);
  constexpr float kFrameSeconds = 1.0f / 60.0f;
  director->stepFrame(kFrameSeconds);  // frame 0: the scene enters
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer || !layer->GetMapNode())
    return Refuse(kExitNotLoaded,
                  "the map of stage " + std::to_string(options.stage) + " did not load");

  BattleHashState state;
  LossCounter losses;
  // The first call only records the starting fleet: nothing was afloat before it, so nothing can
  // be lost.
  losses.Update(*layer);
  uint64_t hash = 0;
  size_t peak = 0;  // projectiles alive at once
  std::optional<StoredResult> result;
  const auto loopStart = std::chrono::steady_clock::now();
  while (frame < options.frames && !result) {
    ++frame;
    // The whole list is scanned each frame, which keeps file order within a frame and lets an
    // order repeat: 10..30/10 acts at frames 10, 20 and 30.
    for (const Order& order : orders)
      if (order.frames.Includes(frame)) ApplyOrder(order, *layer, frame);
    if (options.autopilot) AutopilotBeforeFrame(*layer, frame);
    director->stepFrame(kFrameSeconds);
    // Only the pointer is compared, before the layer is used again, since a layer that has left
    // its scene may already be deleted.
    if (MapLayerHelper::Peek() != layer)
      return Refuse(kExitFailed, "the battle left its scene at frame " + std::to_string(frame) +
                                     " without a result");
    losses.Update(*layer);
    CaptureBattleState(*layer, &state);
    peak = std::max(peak, state.projectiles.size());
    hash = HashBattleState(state);
    result = GetStoredResult();
    // With hashEvery 60 and a limit of 100, lines come at frames 60 and 100; a battle decided at
    // frame 73 prints 60 and 73. hashEvery must not be 0, as it is the divisor.
    if (frame % options.hashEvery == 0 || frame == options.frames || result)
      std::printf("hash %" PRId64 " %s\n", frame, Hex16(hash).c_str());
  }

  const double frameSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - loopStart).count();
  const Totals end = Totals::Now();
  const char* outcome = !result ? "timeout" : result->win ? "victory" : "defeat";
  char endLine[320];
  // Coins are the balance at the end, while exp and kills are differences from the start.
  std::snprintf(endLine, sizeof endLine,
                "end frames=%" PRId64
                " outcome=%s coins=%d exp=%d kills=%d lost=%d waves=%d/%d shots=%zu peak=%zu "
                "hash=%s",
                frame, outcome, end.coins, end.exp - start.exp, end.kills - start.kills,
                losses.Lost(), waves, layer->GetWaveCount(),
                BulletManager::GetInstance()->GetCreatedCount(), peak, Hex16(hash).c_str());
  std::printf("%s\n", endLine);
  std::fflush(stdout);
  if (summary) *summary = RunSummary{frame, outcome, frameSeconds, endLine};
  return kExitRan;
}

}  // namespace kvsim
