#pragma once
// The per-frame dispatcher: delivers the events of modes 0 and 1 on the main thread. One process-
// wide instance; MoxDownload::initNet schedules it on the engine's scheduler and closeNet
// unschedules it. It is never deleted, so a step that closes the net from a receiver ends safely.

#include "Base/Ref.h"

class DownloadPerform : public kv::Ref {
 public:
  static DownloadPerform* getInstance();

  // One step: the shared queue's (including its start delay, counted in elapsed seconds), then
  // the own-thread queue's. Nothing while the net is closed.
  void perform(float elapsed);
  // Called by the scheduler every frame.
  void update(float dt) { perform(dt); }
};
