/*
 * Turns the parsed options into hooks that act later: one gives the loading scene the scene to
 * show next, the other forwards battle trace lines. The hand-over hook copies the stage, hard
 * level, free flag or script name, so the options need not live on, but `trace` and `status` are
 * kept as pointers and must outlast the hooks. The driver is separate from them: called after each
 * frame, it looks up the live battle layer and passes it on with a running frame number.
 */
#include "BattleLaunch.h"

#include <string>

#include "App/LoadingScene.h"
#include "Battle/BattleAutopilot.h"
#include "Battle/BattleTrace.h"
#include "Battle/GameReportLayer.h"
#include "Battle/GameScene.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Data/StageData.h"
#include "Script/CinemaScene.h"

namespace kvhost {

void InstallBattleLaunch(const HostOptions& options, std::FILE* trace, BattleLaunchStatus* status) {
  if (options.trace) {
    SetBattleTraceHook([trace](const std::string& line) {
      std::fprintf(trace, "%s\n", line.c_str());
      // Flushed line by line, so a reader on a pipe sees each line at once and an abrupt exit
      // loses none already printed.
      std::fflush(trace);
    });
  }
  if (options.report) {
    LoadingScene::SetHandOver([](int) -> kv::Scene* { return GameReportLayer::scene(); });
    return;
  }
  if (!options.script.empty()) {
    const std::string script = options.script;
    LoadingScene::SetHandOver([script](int) { return CinemaScene::scene(script); });
    return;
  }
  if (!options.stage) return;
  const int stage = *options.stage;
  const int hardLevel = options.hardLevel;
  const bool freeMode = options.freeMode;
  LoadingScene::SetHandOver([stage, hardLevel, freeMode, status](int) -> kv::Scene* {
    // The tutorial map's two ids are no catalogue entries; every other id must be one.
    const bool tutorial = stage == -1 || stage == -2;
    // Looked up when the loading scene hands over, not at install time, because the catalogue has
    // to be loaded first.
    if (!tutorial && !StageData::GetInstance()->HasStage(stage)) {
      std::fprintf(stderr, "korvane: --stage %d: the catalogue has no such stage\n", stage);
      status->unknownStage = true;
      kv::Director::getInstance()->end();
      return nullptr;
    }
    return GameScene::scene(stage, hardLevel, freeMode);
  });
}

void RemoveBattleLaunch() {
  LoadingScene::SetHandOver(nullptr);
  SetBattleTraceHook(nullptr);
}

AutopilotDriver::AutopilotDriver() = default;
AutopilotDriver::~AutopilotDriver() = default;

void AutopilotDriver::FrameEnded() {
  MapLayerHelper* layer = MapLayerHelper::Peek();
  if (!layer) {
    m_layer.reset();
    return;
  }
  // A different layer means a new battle, so counting restarts: the first call that sees it passes
  // 1, the next 2.
  if (layer != m_layer.get()) {
    m_layer = layer;
    m_frame = 0;
  }
  // The frame that just ended was battle frame m_frame (0: the layer entered in it).
  ++m_frame;
  AutopilotBeforeFrame(*layer, m_frame);
}

}  // namespace kvhost
