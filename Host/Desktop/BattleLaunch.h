#pragma once
// `korvane --stage`: the normal launch (logo, loading), then the battle instead of the title
// scene, through the loading scene's hand-over; --autopilot plays it with the autopilot, and
// --trace prints the battle's trace lines (with the scripts' "script: ..." lines). `korvane
// --report` hands over to the service record (GameReportLayer::scene()) the same way, `korvane
// --script NAME` to a cinema scene playing NAME.

#include <cstdint>
#include <cstdio>

#include "Base/Ref.h"
#include "CommandLine.h"

class MapLayerHelper;

namespace kvhost {

// What the launch came to when it could not start the battle.
struct BattleLaunchStatus {
  bool unknownStage = false;  // the program then exits with status 2
};

// Sets the loading scene's hand-over when the options name the report, a script or a stage (else
// leaves the title in place), and the battle trace hook under --trace (lines on `trace`). A stage
// that is not in the loaded catalogue, other than the tutorial map's −1 and −2, is reported on
// standard error, noted in `status` and ends the launch.
void InstallBattleLaunch(const HostOptions& options, std::FILE* trace, BattleLaunchStatus* status);
// Takes both hooks away again.
void RemoveBattleLaunch();

// Drives the autopilot from the end of each frame: it counts the frames since the battle layer
// now live entered, and lets the autopilot act before every 30th battle frame, as kvsim does.
class AutopilotDriver {
 public:
  AutopilotDriver();
  ~AutopilotDriver();
  void FrameEnded();

 private:
  kv::RefPtr<MapLayerHelper> m_layer;  // held, so a new layer at a freed one's address is new
  int64_t m_frame = 0;
};

}  // namespace kvhost
