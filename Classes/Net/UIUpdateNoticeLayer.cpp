/*
 * Entering the layer asks for the notice URL, opens the net and queues one memory task, with a
 * deadline timer beside it. An answer, an error, a failed start or the deadline leads to
 * Destroy(), which only arms a short timer; ScheduleGotoNext() does the real closing. m_taskId
 * ties events to the layer: once it is -1, late events no longer match.
 */
#include "Net/UIUpdateNoticeLayer.h"

#include "Base/Log.h"
#include "Data/TextData.h"
#include "Net/MoxDownload.h"
#include "Net/UpdateServer.h"

UIUpdateNoticeLayer* UIUpdateNoticeLayer::create(kv::Node* owner, kv::SEL_CallFunc callback) {
  return kv::createAutoreleased<UIUpdateNoticeLayer>(owner, callback);
}

bool UIUpdateNoticeLayer::init(kv::Node* owner, kv::SEL_CallFunc callback) {
  if (!kv::Layer::init()) return false;
  m_owner = owner;
  m_callback = callback;
  return true;
}

UIUpdateNoticeLayer::~UIUpdateNoticeLayer() {
  // The task goes before the net it runs on, and closeNet() answers only an initNet() that
  // succeeded.
  detachTask();
  if (m_netOpened) MoxDownload::closeNet();
}

void UIUpdateNoticeLayer::onEnter() {
  kv::Layer::onEnter();
  if (m_started) return;
  m_started = true;
  DownloadStart();
}

void UIUpdateNoticeLayer::DownloadStart() {
  const std::string url = updateNoticeUrl();
  if (url.empty()) {
    kv::log("notice: no update server set; skipped");
    Destroy();
    return;
  }
  m_netOpened = MoxDownload::initNet();
  if (m_netOpened) m_taskId = MoxDownload::addTask2Mem(url, this, MoxThreadAlone, kNoticeLimit);
  // Covers both failures: with no net, addTask2Mem() is not called and the id keeps its initial
  // -1.
  if (m_taskId < 0) {
    kv::logWarning("notice: the download could not start; skipped");
    Destroy();
    return;
  }
  scheduleOnce(schedule_selector(UIUpdateNoticeLayer::onDeadline), kDeadline);
}

void UIUpdateNoticeLayer::Destroy() {
  if (m_closing) return;
  m_closing = true;
  scheduleOnce(schedule_selector(UIUpdateNoticeLayer::ScheduleGotoNext), kCloseDelay);
}

void UIUpdateNoticeLayer::ScheduleGotoNext(float) {
  unschedule(schedule_selector(UIUpdateNoticeLayer::onDeadline));
  detachTask();
  if (m_owner && m_callback) (m_owner->*m_callback)();
  // Last, because it may free this layer; the callback members are read before it.
  removeFromParentAndCleanup(true);
}

void UIUpdateNoticeLayer::onDeadline(float) {
  kv::logWarning("notice: no answer in time; loading goes on without it");
  detachTask();
  Destroy();
}

void UIUpdateNoticeLayer::detachTask() {
  if (m_taskId < 0) return;
  // With the receiver cleared first, removing the task has no layer to report to.
  MoxDownload::replaceTaskNotice(m_taskId, nullptr);
  MoxDownload::removeTask(m_taskId);
  m_taskId = -1;
}

void UIUpdateNoticeLayer::downloadData(int id, const char* buffer, size_t size) {
  if (id != m_taskId) return;
  if (size > 0 && !TextData::GetInstance()->LoadNoticeData(reinterpret_cast<const uint8_t*>(buffer), size)) {
    kv::logWarning("notice: the downloaded notice was refused");
  }
  // A refused or empty body closes too; the downloadFinish that follows asks again and m_closing
  // stops it.
  Destroy();
}

void UIUpdateNoticeLayer::downloadFinish(int id) {
  if (id == m_taskId) Destroy();
}

void UIUpdateNoticeLayer::downloadError(int id, int code) {
  if (id != m_taskId) return;
  kv::log("notice: download failed: %s", errorString(code).c_str());
  Destroy();
}
