#pragma once
// The loading scene's notice step: a layer with nothing to show that downloads the news notice
// from the update server (on a thread of its own), hands it to the text table, and then tells its
// owner to go on.
//
// - No server set (updateNoticeUrl() is ""), no network, or no task: the step closes at once.
// - The notice body is at most kNoticeLimit bytes; an empty answer leaves the notice table as it
//   was; a body the text table refuses changes nothing.
// - The step closes once: kCloseDelay after the first close request (finish, error, no task, or
//   the deadline); later requests do not move it. Closing calls the owner's callback, then
//   removes the layer from its parent.
// - kDeadline after the start the layer stops waiting: it detaches from its task and closes, so a
//   server that never answers cannot hold the loading scene.
// - Destruction detaches from the task (no callback can reach a dead layer) and closes the net.
//
// The owner is the node the layer is added to (the loading scene), so it outlives every timer of
// the layer; the callback is a member function of it.

#include <cstddef>

#include "Base/Selectors.h"
#include "Core/Layer.h"
#include "Net/MoxDownloadNotice.h"

class UIUpdateNoticeLayer : public kv::Layer, public MoxDownloadNotice {
 public:
  static constexpr float kCloseDelay = 0.1f;
  static constexpr float kDeadline = 15.0f;
  static constexpr size_t kNoticeLimit = 64 * 1024;

  static UIUpdateNoticeLayer* create(kv::Node* owner, kv::SEL_CallFunc callback);
  bool init(kv::Node* owner, kv::SEL_CallFunc callback);
  ~UIUpdateNoticeLayer() override;

  // The first entry starts the download; entering again does not start another.
  void onEnter() override;
  void DownloadStart();
  // Asks for closing: ScheduleGotoNext runs once, kCloseDelay after the first request.
  void Destroy();
  void ScheduleGotoNext(float dt);

  void downloadData(int id, const char* buffer, size_t size) override;
  void downloadFinish(int id) override;
  void downloadError(int id, int code) override;

  // The notice task, or -1 when none is running for this layer.
  int getTaskId() const { return m_taskId; }

 private:
  void onDeadline(float dt);
  void detachTask();

  kv::Node* m_owner = nullptr;
  kv::SEL_CallFunc m_callback = nullptr;
  int m_taskId = -1;
  bool m_started = false;
  bool m_closing = false;
  bool m_netOpened = false;
};
