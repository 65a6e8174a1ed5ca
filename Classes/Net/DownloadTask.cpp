#include "Net/DownloadTask.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <new>
#include <string_view>
#include <system_error>

#include "Base/Log.h"
#include "Net/MoxDownloadNotice.h"
#include "Net/PartFiles.h"

namespace {

// One write per received chunk (a stdio buffer would split each chunk into several).
bool writeAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t n = write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

}  // namespace

void deliverEvents(const std::vector<DownloadEvent>& events) {
  for (const DownloadEvent& event : events) {
    MoxDownloadNotice* notice = event.task->notice();
    if (!notice) continue;
    const int id = event.task->id();
    switch (event.kind) {
      case DownloadEvent::Start: notice->downloadStart(id); break;
      case DownloadEvent::Progress: notice->downloadProgress(id, event.received, event.total); break;
      case DownloadEvent::Data:
        notice->downloadData(id, event.task->data().data(), event.task->data().size());
        break;
      case DownloadEvent::Finish: notice->downloadFinish(id); break;
      case DownloadEvent::Error: notice->downloadError(id, event.code); break;
      case DownloadEvent::Cancel: notice->downloadCancel(id); break;
    }
  }
}

DownloadTask::DownloadTask(int id, DownloadRequest request, MoxDownloadNotice* notice)
    : m_id(id), m_request(std::move(request)), m_notice(notice) {}

void DownloadTask::joinOwnThread() {
  if (m_thread.joinable() && m_thread.get_id() != std::this_thread::get_id()) m_thread.join();
}

// ---- transfer side ----

bool DownloadTask::prepare() {
  if (isStopping()) {
    finishTransfer(CURLE_ABORTED_BY_CALLBACK);
    return false;
  }
  m_curl = curl_easy_init();
  if (!m_curl) {
    kv::logError("download %d: no transfer handle", m_id);
    finishTransfer(CURLE_FAILED_INIT);
    return false;
  }
  if (!m_request.toMemory && !openTarget()) {
    kv::logError("download %d: cannot open %s.part", m_id, m_request.filePath.c_str());
    finishTransfer(CURLE_WRITE_ERROR);
    return false;
  }
  if (!setOptions()) {
    kv::logError("download %d: the transfer library refused an option", m_id);
    finishTransfer(CURLE_FAILED_INIT);
    return false;
  }
  return true;
}

bool DownloadTask::openTarget() {
  m_file = openPart(partPath());
  if (m_file < 0) return false;
  struct stat info {};
  if (fstat(m_file, &info) != 0) return false;
  m_resumeOffset = info.st_size;
  if (m_resumeOffset > 0) {
    // Only a part that names the version it came from can be continued: the server is asked to
    // send the rest of that version and nothing else.
    const std::string validator = readPartValidator(validatorPath());
    if (validator.empty()) {
      kv::log("download %d: the part names no version of the file; downloading the whole file",
              m_id);
      if (ftruncate(m_file, 0) != 0) return false;
      m_resumeOffset = 0;
    } else {
      m_requestHeaders = curl_slist_append(nullptr, ("If-Range: " + validator).c_str());
      if (!m_requestHeaders) return false;
    }
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_received = m_resumeOffset;
  return true;
}

bool DownloadTask::setOptions() {
  const DownloadSettings& s = m_request.settings;
  bool ok = true;
  auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(m_curl, option, value) == CURLE_OK; };
  set(CURLOPT_URL, m_request.url.c_str());
  set(CURLOPT_PRIVATE, static_cast<void*>(this));
  set(CURLOPT_NOSIGNAL, 1L);
  set(CURLOPT_PROTOCOLS_STR, "http,https");
  set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  set(CURLOPT_FOLLOWLOCATION, 1L);
  set(CURLOPT_MAXREDIRS, s.maxRedirects);
  set(CURLOPT_CONNECTTIMEOUT, s.connectTimeoutSeconds);
  set(CURLOPT_TIMEOUT, s.timeoutSeconds);
  set(CURLOPT_LOW_SPEED_LIMIT, s.lowSpeedLimitBytes);
  set(CURLOPT_LOW_SPEED_TIME, s.lowSpeedTimeSeconds);
  set(CURLOPT_HEADERFUNCTION, &DownloadTask::onHeader);
  set(CURLOPT_HEADERDATA, static_cast<void*>(this));
  set(CURLOPT_WRITEFUNCTION, &DownloadTask::onWrite);
  set(CURLOPT_WRITEDATA, static_cast<void*>(this));
  set(CURLOPT_NOPROGRESS, 0L);
  set(CURLOPT_XFERINFOFUNCTION, &DownloadTask::onProgress);
  set(CURLOPT_XFERINFODATA, static_cast<void*>(this));
  set(CURLOPT_BUFFERSIZE, 102400L);
  std::string range;
  if (m_resumeOffset > 0) {
    // An int64 offset: files past 2 GiB resume correctly where long is 32 bits.
    range = std::to_string(m_resumeOffset) + "-";
    set(CURLOPT_RANGE, range.c_str());  // libcurl copies option strings
    set(CURLOPT_HTTPHEADER, m_requestHeaders);  // not copied: kept until the handle is released
  }
  if (m_request.accessKind == 2) {
    set(CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.accessData.size()));
    set(CURLOPT_COPYPOSTFIELDS, m_request.accessData.c_str());
  }
  return ok;
}

// Runs at the end of each response's header block. Decides what the body of this response does to
// the target before a byte of it is written.
bool DownloadTask::beginBodyLocked() {
  long status = 0;
  curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
  if (status < 200) return true;  // an interim answer; the real one follows
  if (status >= 300) {
    m_sink = Sink::Discard;  // error pages and redirect bodies never reach the target
    return true;
  }
  int64_t base = 0;
  int64_t end = 0;  // where the body must end; 0 when the answer does not say
  if (status == 206) {
    // Only the exact rest we asked for may be appended, and only when it runs to the end of the
    // file: anything else would corrupt the target or complete it short.
    if (m_resumeOffset == 0 || m_range.first != m_resumeOffset) {
      kv::logWarning("download %d: unexpected partial answer", m_id);
      m_failure = CURLE_RANGE_ERROR;
      return false;
    }
    // A range is the end of the file only when the answer names the file's size and reaches it.
    if (m_range.complete < 0 || m_range.last + 1 != m_range.complete) {
      kv::logWarning("download %d: the partial answer does not run to a known end of the file",
                     m_id);
      m_failure = CURLE_PARTIAL_FILE;
      return false;
    }
    base = m_resumeOffset;
    end = m_range.last + 1;
  } else if (m_file >= 0) {
    // The server sends the whole file (also its answer to an If-Range it no longer matches): start
    // the part again, beside the version this answer names, instead of appending to the old part.
    if (ftruncate(m_file, 0) != 0 ||
        !keepPartValidator(validatorPath(), pickIfRangeValidator(m_etag, m_lastModified))) {
      kv::logError("download %d: cannot start %s again", m_id, partPath().c_str());
      m_failure = CURLE_WRITE_ERROR;
      return false;
    }
  } else {
    m_buffer.clear();
  }
  m_received = base;
  m_total = end;
  curl_off_t length = -1;
  if (curl_easy_getinfo(m_curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK && length >= 0) {
    if (end != 0 && base + length != end) {
      kv::logWarning("download %d: partial answer whose length disagrees with its range", m_id);
      m_failure = CURLE_RANGE_ERROR;
      return false;
    }
    m_total = base + length;
    if (m_request.toMemory) {
      if (static_cast<uint64_t>(m_total) > m_request.memoryLimit) {
        kv::logWarning("download %d: announced size %lld is over the limit", m_id,
                       static_cast<long long>(m_total));
        m_failure = CURLE_FILESIZE_EXCEEDED;
        return false;
      }
      try {
        m_buffer.reserve(static_cast<size_t>(m_total));  // once, instead of growing repeatedly
      } catch (const std::exception&) {
        m_failure = CURLE_OUT_OF_MEMORY;
        return false;
      }
    }
  }
  m_sink = Sink::Keep;
  return true;
}

size_t DownloadTask::onHeader(char* data, size_t size, size_t count, void* self) {
  auto* task = static_cast<DownloadTask*>(self);
  const size_t n = size * count;
  const std::string_view line(data, n);
  std::lock_guard<std::mutex> lock(task->m_mutex);
  if (task->m_state != Running) return 0;
  std::string_view value;
  if (isStatusLine(line)) {
    task->m_sink = Sink::Undecided;
    task->m_range = ContentRange{};
    task->m_etag.clear();
    task->m_lastModified.clear();
  } else if (isHeaderBlockEnd(line)) {
    if (!task->beginBodyLocked()) return 0;
  } else if (headerValue(line, "etag", value)) {
    task->m_etag = value.substr(0, kMaxValidatorLength + 1);  // longer is no validator anyway
  } else if (headerValue(line, "last-modified", value)) {
    task->m_lastModified = value.substr(0, kMaxValidatorLength + 1);
  } else {
    parseContentRange(line, task->m_range);
  }
  return n;
}

size_t DownloadTask::onWrite(char* data, size_t size, size_t count, void* self) {
  auto* task = static_cast<DownloadTask*>(self);
  const size_t n = size * count;
  // Held across the check and the write: once stop() has returned, nothing more is written.
  std::lock_guard<std::mutex> lock(task->m_mutex);
  if (task->m_state != Running) return 0;
  if (task->m_sink == Sink::Undecided && !task->beginBodyLocked()) return 0;
  if (task->m_sink == Sink::Discard) return n;
  if (task->m_total > 0 && static_cast<uint64_t>(task->m_received) + n > static_cast<uint64_t>(task->m_total)) {
    // More than announced (only a body without a length can do this: a chunked partial answer).
    // What fits is kept, so the target holds exactly the range; the rest is refused.
    const size_t fits = static_cast<size_t>(task->m_total - task->m_received);
    task->m_failure = CURLE_RANGE_ERROR;
    if (fits > 0 && task->storeLocked(data, fits)) task->m_received += static_cast<int64_t>(fits);
    return 0;
  }
  if (!task->storeLocked(data, n)) return 0;
  task->m_received += static_cast<int64_t>(n);
  return n;
}

bool DownloadTask::storeLocked(const char* data, size_t n) {
  if (m_request.toMemory) {
    // The buffer always holds exactly the received bytes, so appending writes at offset received.
    if (static_cast<uint64_t>(m_received) + n > m_request.memoryLimit) {
      m_failure = CURLE_FILESIZE_EXCEEDED;
      return false;
    }
    try {
      m_buffer.append(data, n);
    } catch (const std::exception&) {
      m_failure = CURLE_OUT_OF_MEMORY;
      return false;
    }
    return true;
  }
  return writeAll(m_file, data, n);
}

int DownloadTask::onProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // libcurl calls this about once a second even when no data flows: the way a stop reaches a
  // transfer that is blocked waiting for the server.
  return static_cast<DownloadTask*>(self)->isStopping() ? 1 : 0;
}

CURLcode DownloadTask::closeTarget(CURLcode result, long status) {
  if (m_file < 0) return result;
  const bool complete = result == CURLE_OK && status < 300;
  // On the disk before the rename, so a crash never leaves a short file under the final name.
  bool written = !complete || fsync(m_file) == 0;
  struct stat info {};
  const bool empty = fstat(m_file, &info) == 0 && info.st_size == 0;
  written = close(m_file) == 0 && written;
  m_file = -1;
  const std::string part = partPath();
  if (complete) {
    // rename replaces a link at the target itself, never the file it points to.
    if (written && std::rename(part.c_str(), m_request.filePath.c_str()) == 0) {
      keepPartValidator(validatorPath(),
                        "");  // one left behind is replaced by the next first answer
      return result;
    }
    kv::logError("download %d: cannot complete %s", m_id, m_request.filePath.c_str());
    return CURLE_WRITE_ERROR;
  }
  // Keep a partial file for the next attempt to resume; a range refused even after starting over
  // means the part no longer fits the served file, so the next attempt starts over.
  if (empty || status == 416) {
    std::remove(part.c_str());
    keepPartValidator(validatorPath(), "");
  }
  return result;
}

void DownloadTask::finishTransfer(CURLcode result) {
  long status = 0;
  CURLcode failure;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    failure = m_failure;
    // A partial answer without a length (chunked) that ended before its range did: the target
    // is not complete, whatever the transfer says.
    if (failure == CURLE_OK && result == CURLE_OK && m_total > 0 && m_received < m_total) failure = CURLE_PARTIAL_FILE;
  }
  if (m_curl) curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
  if (failure != CURLE_OK) result = failure;
  result = closeTarget(result, status);
  if (m_curl) curl_easy_cleanup(m_curl);
  m_curl = nullptr;
  curl_slist_free_all(m_requestHeaders);
  m_requestHeaders = nullptr;
  std::lock_guard<std::mutex> lock(m_mutex);
  m_result = result;
  m_responseCode = status;
  m_ended = true;
}

CURLcode DownloadTask::perform() {
  CURLcode result = curl_easy_perform(m_curl);
  if (restartFresh(result)) result = curl_easy_perform(m_curl);
  return result;
}

bool DownloadTask::restartFresh(CURLcode result) {
  // 416: the part is no prefix the server can continue (already whole, or the file shrank).
  if (result != CURLE_OK || m_file < 0 || m_resumeOffset == 0) return false;
  long status = 0;
  curl_easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &status);
  if (status != 416) return false;
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_state != Running || m_failure != CURLE_OK) return false;
  if (ftruncate(m_file, 0) != 0 || curl_easy_setopt(m_curl, CURLOPT_RANGE, nullptr) != CURLE_OK ||
      curl_easy_setopt(m_curl, CURLOPT_HTTPHEADER, nullptr) != CURLE_OK) {
    return false;
  }
  kv::log("download %d: the part cannot be resumed; downloading the whole file", m_id);
  m_resumeOffset = 0;  // so a second refusal ends the task
  m_received = 0;
  m_total = 0;
  m_sink = Sink::Undecided;
  m_range = ContentRange{};
  return true;
}

void DownloadTask::runTransfer() {
  if (!prepare()) return;
  finishTransfer(perform());
}

bool DownloadTask::startOwnThread() {
  try {
    m_thread = std::thread(&DownloadTask::runTransfer, this);
    return true;
  } catch (const std::system_error&) {
    kv::logError("download %d: cannot start its thread", m_id);
    finishTransfer(CURLE_FAILED_INIT);
    return false;
  }
}

// ---- main side ----

void DownloadTask::stop() {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_state == Running) m_state = Stopping;
}

bool DownloadTask::isStopping() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_state == Stopping;
}

bool DownloadTask::isEnded() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_ended;
}

MoxDownloadNotice* DownloadTask::notice() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_notice;
}

void DownloadTask::setNotice(MoxDownloadNotice* notice) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_notice = notice;
}

void DownloadTask::abandon() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_abandoned = true;
  m_ended = true;
}

bool DownloadTask::isAbandoned() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_abandoned;
}

bool DownloadTask::collectEvents(std::vector<DownloadEvent>& events) {
  std::lock_guard<std::mutex> lock(m_mutex);
  if (m_state == Done) return true;
  auto self = shared_from_this();
  if (m_startPending) {
    m_startPending = false;
    events.push_back({self, DownloadEvent::Start});
  }
  if (m_state == Stopping) {
    if (!m_ended) return false;
    m_state = Done;
    if (!m_abandoned) events.push_back({self, DownloadEvent::Cancel});
    return true;
  }
  if (m_total != 0) {
    events.push_back({self, DownloadEvent::Progress, 0, static_cast<double>(m_received),
                      static_cast<double>(m_total)});
  }
  if (!m_ended) return false;
  // A status of 300 or more is the error, except a redirect that failed to be followed: then
  // libcurl's result says why (a loop, a scheme that is not HTTP).
  const bool failedRedirect = m_responseCode < 400 && m_result != CURLE_OK;
  if (m_responseCode >= 300 && !failedRedirect) {
    events.push_back({self, DownloadEvent::Error, static_cast<int>(m_responseCode)});
  } else if (m_result == CURLE_OK) {
    if (m_request.toMemory) events.push_back({self, DownloadEvent::Data});
    events.push_back({self, DownloadEvent::Finish});
  } else {
    events.push_back({self, DownloadEvent::Error, m_result});
  }
  m_state = Done;
  return true;
}
