// The download manager against a real nginx on loopback: every mode, memory and file targets,
// resume, errors, removal, the start delay, access data, shutdown, and receivers that act from
// inside their callbacks.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "Core/Director.h"
#include "Core/Scheduler.h"
#include "LogCapture.h"
#include "Net/DownloadPerform.h"
#include "Net/MoxDownload.h"
#include "NetFixture.h"
#include "SceneFixture.h"
#include "ScriptedServer.h"

namespace fs = std::filesystem;

namespace {

// A synchronous add call returns only once its transfer has stopped. Tests that must act on a
// running task from the main thread therefore loop over the other two modes, or make the
// synchronous call on a thread of its own.
const int kModes[] = {MoxThreadMulti, MoxThreadAlone, MoxThreadSync};

// Gives the body of the first Data event. The placeholder keeps a missing event distinct from an
// empty body when a comparison fails.
std::string dataOf(const RecordingNotice& notice, int id) {
  for (const NoticeEvent& event : notice.eventsOf(id)) {
    if (event.kind == NoticeEvent::Data) return event.data;
  }
  return "<no data>";
}

// Keeps the recorded order, so callers read front() as the first progress and back() as the last.
// The result may be empty, and must be checked before either is used.
std::vector<NoticeEvent> progressOf(const RecordingNotice& notice, int id) {
  std::vector<NoticeEvent> result;
  for (const NoticeEvent& event : notice.eventsOf(id)) {
    if (event.kind == NoticeEvent::Progress) result.push_back(event);
  }
  return result;
}

// Serves as the sign that a transfer is running, so that a removal or a close meets it halfway. It
// doesn't promise that bytes have arrived: a progress event may still report 0 received.
bool hasProgress(const RecordingNotice& notice, int id) { return notice.count(id, NoticeEvent::Progress) > 0; }

// Text as nginx writes it into its access log, which escapes quotes.
std::string asLogged(const std::string& text) {
  // An ETag carries its own quotes, so "abc" has to be looked up in the log as \x22abc\x22.
  std::string logged;
  for (char c : text) logged += c == '"' ? std::string("\\x22") : std::string(1, c);
  return logged;
}

// A part from an earlier attempt, with the validator kept beside it ("" keeps none).
void keepPart(const std::string& path, const std::string& bytes, const std::string& validator) {
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before a task can look at it.
  std::ofstream(path + ".part", std::ios::binary) << bytes;
  // With an empty validator no file is created at all, rather than an empty one.
  if (!validator.empty())
    std::ofstream(path + ".part.validator", std::ios::binary) << validator << "\n";
}

}  // namespace

// Adds a file that is slow enough to interrupt to what the base fixture serves. A typical test
// adds a task, pumps until the receiver has recorded its final event, and then compares the
// recording, the files in the test folder and the server's access log.
class DownloadTest : public NginxTest {
 protected:
  void SetUp() override {
    NginxTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so without this check the
    // lines below would go on to use the server in a skipped test.
    if (IsSkipped()) return;
    medium = patternBytes(200 * 1024, 3);
    nginx.writeFile("medium.bin", medium);
  }

  // Runs one task to its final event; the id, or -1 after a failed expectation.
  int runToEnd(const std::function<int()>& add, RecordingNotice& notice) {
    // For a synchronous task this call blocks until the transfer is over; for the other modes it
    // returns at once and the pumping below brings the events.
    const int id = add();
    EXPECT_GE(id, 0);
    if (id < 0) return -1;
    // An EXPECT is used because ASSERT macros can't return from a function with a result. After a
    // timeout the id is still returned, so the caller's own checks run and fail too.
    EXPECT_TRUE(pumpUntil([&] { return notice.ended(id); })) << "task " << id << " never ended";
    return id;
  }

  std::string medium;  // /files/medium.bin, about 12 s under /slow/
};

// One receiver records all nine runs, and every check selects its events by task id. The redirect
// case expects the body and the totals of the final answer, so nothing of the redirect's own
// answer may be counted or delivered.
TEST_F(DownloadTest, MemoryTaskDeliversTheBodyOnceInEveryMode) {
  RecordingNotice notice;
  for (int mode : kModes) {
    const struct {
      const char* path;
      // A reference to the fixture's string, which outlives the table, so the large body isn't
      // copied for each row.
      const std::string& body;
    } cases[] = {{"/files/small.bin", small}, {"/files/large.bin", large}, {"/redirect", small}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.path) + " mode " + std::to_string(mode));
      const int id = runToEnd([&] { return MoxDownload::addTask2Mem(nginx.url(c.path), &notice, mode); }, notice);
      EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
      EXPECT_EQ(notice.count(id, NoticeEvent::Data), 1);
      // Comparing inside EXPECT_TRUE keeps a failure to one short line, where EXPECT_EQ would
      // print both binary bodies.
      EXPECT_TRUE(dataOf(notice, id) == c.body) << "the body differs";
      const auto progress = progressOf(notice, id);
      // back() on an empty vector is undefined, so the test has to stop here if no progress came.
      ASSERT_FALSE(progress.empty());
      EXPECT_EQ(progress.back().total, static_cast<double>(c.body.size()));
      EXPECT_EQ(progress.back().received, static_cast<double>(c.body.size()));
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

TEST_F(DownloadTest, FileTaskWritesTheTargetInEveryMode) {
  RecordingNotice notice;
  for (int mode : kModes) {
    SCOPED_TRACE(mode);
    // Each mode gets its own target, so a file left by the previous mode can't satisfy the checks
    // of the next.
    const std::string path = folder + "/large-" + std::to_string(mode) + ".bin";
    const int id = runToEnd([&] { return MoxDownload::addTask2File(nginx.url("/files/large.bin"), path, &notice, mode); }, notice);
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
    // A file task reports its end with Finish alone; the body goes to disk and is never handed
    // over as Data.
    EXPECT_EQ(notice.count(id, NoticeEvent::Data), 0);
    EXPECT_TRUE(readWholeFile(path) == large);
    // Bytes gather under the .part name while the transfer runs, and success must leave only the
    // target.
    EXPECT_FALSE(fs::exists(path + ".part"));
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

// The part holds bytes 0 to 999 and the server's current ETag lies beside it, so the request must
// ask for "bytes=1000-" and the answer must be a 206 whose bytes are appended to the part.
TEST_F(DownloadTest, PartialFileIsResumedWithARangeAndEndsIdentical) {
  RecordingNotice notice;
  for (int mode : {MoxThreadMulti, MoxThreadAlone}) {
    SCOPED_TRACE(mode);
    const std::string path = folder + "/resumed-" + std::to_string(mode) + ".bin";
    keepPart(path, large.substr(0, 1000), answerHeader(nginx.url("/files/large.bin"), "ETag"));
    const int id = runToEnd([&] { return MoxDownload::addTask2File(nginx.url("/files/large.bin"), path, &notice, mode); }, notice);
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
    EXPECT_TRUE(readWholeFile(path) == large);
    EXPECT_FALSE(fs::exists(path + ".part"));
    EXPECT_FALSE(fs::exists(path + ".part.validator"));
    for (const NoticeEvent& progress : progressOf(notice, id)) {
      // Progress describes the whole file and not just this transfer. The 206 carries large.size()
      // - 1000 bytes, yet received starts at 1000 or more and total is the full size.
      EXPECT_GE(progress.received, 1000);
      EXPECT_EQ(progress.total, static_cast<double>(large.size()));
    }
  }
  EXPECT_TRUE(nginx.logContains("GET /files/large.bin 206 \"bytes=1000-\"")) << nginx.accessLog();
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

TEST_F(DownloadTest, PartThatCannotBeResumedIsDownloadedAfresh) {
  // The server refuses the range (416): the part is dropped and the same task starts over.
  RecordingNotice notice;
  // Both parts make the range start past the last byte. For a file of N bytes the valid offsets
  // are 0 to N - 1; the first case asks for "bytes=N-" and the second, with ten extra characters,
  // for "bytes=N+10-".
  const struct {
    const char* name;
    std::string part;
  } cases[] = {{"part holding the whole file", small}, {"part longer than the file", small + "stale tail"}};
  int serial = 0;
  for (const auto& c : cases) {
    for (int mode : kModes) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      // A new name for each run keeps the log checks apart: a line written for one mode can't
      // match the request of another.
      const std::string name = "whole-" + std::to_string(++serial) + ".bin";
      nginx.writeFile(name, small);
      const std::string path = folder + "/" + name;
      // The ETag is the current one, so the server does evaluate the range and refuses it. With a
      // stale ETag it would send the whole file with a 200 and the 416 path would not be reached.
      keepPart(path, c.part, answerHeader(nginx.url("/files/" + name), "ETag"));
      const int id = runToEnd([&] { return MoxDownload::addTask2File(nginx.url("/files/" + name), path, &notice, mode); }, notice);
      // The refused range stays internal: the receiver sees one task with one Finish, although the
      // log shows two requests for it.
      EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
      EXPECT_TRUE(readWholeFile(path) == small);
      EXPECT_FALSE(fs::exists(path + ".part"));
      const std::string request = "GET /files/" + name;
      EXPECT_TRUE(nginx.logContains(request + " 416 \"bytes=" + std::to_string(c.part.size()) + "-\"")) << nginx.accessLog();
      // The "-" is how nginx logs an absent header, so this line proves that the second request
      // carried no range.
      EXPECT_TRUE(nginx.logContains(request + " 200 \"-\"")) << nginx.accessLog();
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

TEST_F(DownloadTest, PartThatNamesNoVersionIsDownloadedWhole) {
  // Nothing says which file these bytes came from, so none of them is kept.
  RecordingNotice notice;
  for (int mode : kModes) {
    SCOPED_TRACE(mode);
    const std::string name = "unnamed-" + std::to_string(mode) + ".bin";
    nginx.writeFile(name, medium);
    const std::string path = folder + "/" + name;
    keepPart(path, patternBytes(1000, 9), "");
    const int id = runToEnd(
        [&] { return MoxDownload::addTask2File(nginx.url("/files/" + name), path, &notice, mode); },
        notice);
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
    EXPECT_TRUE(readWholeFile(path) == medium);
    EXPECT_FALSE(fs::exists(path + ".part"));
    EXPECT_TRUE(nginx.logContains("GET /files/" + name + " 200 \"-\"")) << nginx.accessLog();
  }
  // This searches the whole log, so no request in any of the modes may have asked for a range.
  EXPECT_EQ(nginx.accessLog().find("bytes="), std::string::npos) << nginx.accessLog();
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

// Two outcomes are expected. A link or FIFO under the part's name makes the task fail with a write
// error and stays where it was; a link under the validator's or the target's name is replaced and
// the download completes.
TEST_F(DownloadTest, PlantedLinksAndFifosNeverTakeTheDownload) {
  kv::test::LogCapture refusals;  // a part that cannot be opened safely is refused with a log line
  // Under the part's, the validator's or the target's name; the file a link points to keeps its
  // bytes, and nothing waits for a FIFO's reader.
  enum Plant { PartLink, ValidatorLink, TargetLink, PartFifo };
  const struct {
    const char* name;
    Plant plant;
    int code;  // 0: the download completes
  } cases[] = {
      {"the part is a link", PartLink, CURLE_WRITE_ERROR},
      {"the validator is a link", ValidatorLink, 0},
      {"the target is a link", TargetLink, 0},
      {"the part is a FIFO", PartFifo, CURLE_WRITE_ERROR},
  };
  RecordingNotice notice;
  int serial = 0;
  for (const auto& c : cases) {
    for (int mode : kModes) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      // Each of the twelve runs needs unused names, because the failing cases leave the planted
      // object in place, and both mkfifo and create_symlink fail on a name that exists.
      const std::string path = folder + "/planted-" + std::to_string(++serial);
      const std::string outside = folder + "/outside-" + std::to_string(serial);
      std::ofstream(outside, std::ios::binary) << "not yours";
      const std::string planted = c.plant == TargetLink      ? path
                                  : c.plant == ValidatorLink ? path + ".part.validator"
                                                             : path + ".part";
      if (c.plant == PartFifo) {
        ASSERT_EQ(mkfifo(planted.c_str(), 0644), 0);
      } else {
        // The link points to a file that exists, so opening the planted name for writing without
        // refusing links would overwrite "not yours".
        fs::create_symlink(outside, planted);
      }
      const int id = runToEnd(
          [&] {
            return MoxDownload::addTask2File(nginx.url("/files/small.bin"), path, &notice, mode);
          },
          notice);
      EXPECT_EQ(readWholeFile(outside), "not yours");
      if (c.code == 0) {  // the planted name is replaced, not followed
        EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
        // symlink_status looks at the name itself. The usual is_regular_file(path) would follow a
        // surviving link to the outside file and pass.
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path)));
        EXPECT_TRUE(readWholeFile(path) == small);
        EXPECT_FALSE(fs::exists(fs::symlink_status(path + ".part.validator")));
      } else {
        EXPECT_EQ(notice.final(id).kind, NoticeEvent::Error);
        EXPECT_EQ(notice.final(id).code, c.code);
        // A refused part must not produce a target either, not even a link.
        EXPECT_FALSE(fs::exists(fs::symlink_status(path)));
        // The refusal leaves the planted object untouched; it is neither deleted nor replaced by a
        // regular file.
        EXPECT_EQ(fs::symlink_status(planted).type(),
                  c.plant == PartFifo ? fs::file_type::fifo : fs::file_type::symlink);
      }
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

// An error's code field holds either an HTTP status or a libcurl code, and the table covers both.
// Every failure is run as a memory task and as a file task in each mode, and both must report the
// same code.
TEST_F(DownloadTest, FailuresEndInOneErrorAndWriteNothing) {
  const std::string closedPort = std::to_string(pickFreePort());
  const struct {
    const char* name;
    std::string url;
    int code;
  } cases[] = {
      {"missing file", nginx.url("/files/missing.bin"), 404},
      {"server error", nginx.url("/error500"), 500},
      {"redirect loop", nginx.url("/loop"), CURLE_TOO_MANY_REDIRECTS},
      {"closed port", "http://127.0.0.1:" + closedPort + "/x", CURLE_COULDNT_CONNECT},
      {"not http", "file:///etc/hostname", CURLE_UNSUPPORTED_PROTOCOL},
      {"malformed", "http://127.0.0.1:99999999/x", CURLE_URL_MALFORMAT},
  };
  RecordingNotice notice;
  for (const auto& c : cases) {
    for (int mode : kModes) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      int id = runToEnd([&] { return MoxDownload::addTask2Mem(c.url, &notice, mode); }, notice);
      EXPECT_EQ(notice.final(id).kind, NoticeEvent::Error);
      EXPECT_EQ(notice.final(id).code, c.code);
      EXPECT_EQ(notice.count(id, NoticeEvent::Data), 0);

      // One target name serves all the runs, because each of them must leave neither a target nor
      // a part behind.
      const std::string path = folder + "/failed.bin";
      id = runToEnd([&] { return MoxDownload::addTask2File(c.url, path, &notice, mode); }, notice);
      EXPECT_EQ(notice.final(id).code, c.code);
      EXPECT_FALSE(fs::exists(path));
      EXPECT_FALSE(fs::exists(path + ".part"));
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

// The parent folders don't exist and the task is not expected to create them, so opening the part
// fails.
TEST_F(DownloadTest, TargetThatCannotBeOpenedEndsInAWriteError) {
  RecordingNotice notice;
  for (int mode : kModes) {
    // A new capture for each round makes every mode log its own refusal; one shared capture would
    // be satisfied by the first.
    kv::test::LogCapture refusal;
    const int id = runToEnd([&] {
      return MoxDownload::addTask2File(nginx.url("/files/small.bin"), folder + "/no/such/folder/x.bin", &notice, mode);
    }, notice);
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Error);
    EXPECT_EQ(notice.final(id).code, CURLE_WRITE_ERROR);
    EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "cannot open"));
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

TEST_F(DownloadTest, MemoryLimitStopsAnAnnouncedBodyBeforeItArrives) {
  RecordingNotice notice;
  for (int mode : kModes) {
    // The last argument limits the body to 4096 bytes. The larger body must end in an error, with
    // no truncated Data event before it.
    const int id = runToEnd([&] { return MoxDownload::addTask2Mem(nginx.url("/files/large.bin"), &notice, mode, 4096); }, notice);
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Error);
    EXPECT_EQ(notice.final(id).code, CURLE_FILESIZE_EXCEEDED);
    EXPECT_EQ(notice.count(id, NoticeEvent::Data), 0);
  }
  // The limit is inclusive: a body of exactly the limit is accepted.
  const int id = runToEnd([&] { return MoxDownload::addTask2Mem(nginx.url("/files/small.bin"), &notice, MoxThreadAlone, small.size()); }, notice);
  // A limit check written with >= where > is meant would turn this Finish into an error.
  EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
}

TEST_F(DownloadTest, QueuedTaskRemovedByIdSeesOnlyItsStart) {
  // Also when another thread removes it: the start still arrives through the dispatcher.
  for (bool fromOtherThread : {false, true}) {
    SCOPED_TRACE(fromOtherThread ? "removed on another thread" : "removed on the main thread");
    RecordingNotice notice;
    std::thread::id startThread;
    notice.react = [&](const NoticeEvent& event) {
      if (event.kind == NoticeEvent::Start) startThread = std::this_thread::get_id();
    };
    // Nothing is pumped between adding and removing, so the task is still waiting in the queue
    // when it is removed.
    const int id = MoxDownload::addTask2Mem(nginx.url("/files/small.bin"), &notice, MoxThreadMulti);
    ASSERT_GE(id, 0);
    if (fromOtherThread) {
      // Joining at once makes the removal complete before the first step, so only the calling
      // thread differs between the two rounds.
      std::thread([id] { MoxDownload::removeTask(id); }).join();
    } else {
      MoxDownload::removeTask(id);
    }
    pumpFor(1.0);
    const auto events = notice.eventsOf(id);
    // events[0] is read next, so a wrong count has to end the test here.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, NoticeEvent::Start);
    // The start callback must run on the thread that pumps, whichever thread removed the task.
    EXPECT_EQ(startThread, std::this_thread::get_id());
    EXPECT_FALSE(MoxDownload::replaceTaskNotice(id, &notice));  // it is gone
  }
  // The start event doesn't mean that a transfer ran: no request for the file may have reached the
  // server.
  EXPECT_EQ(nginx.accessLog().find("small.bin"), std::string::npos);
}

TEST_F(DownloadTest, RunningTaskRemovedByIdEndsInOneCancel) {
  RecordingNotice notice;
  for (int mode : {MoxThreadMulti, MoxThreadAlone}) {
    SCOPED_TRACE(mode);
    const int id = MoxDownload::addTask2Mem(nginx.url("/slow/medium.bin"), &notice, mode);
    // Waiting for progress makes sure the removal meets a running transfer and not a queued task,
    // which would see only its start.
    ASSERT_TRUE(pumpUntil([&] { return hasProgress(notice, id); }));
    MoxDownload::removeTask(id);
    ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 5));
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Cancel);
    EXPECT_EQ(notice.count(id, NoticeEvent::Data), 0);
  }
  // Gives a late second event time to arrive before the recording is checked.
  pumpFor(0.3);
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

// Each round cancels a slow download, optionally replaces the file on the server, and downloads
// again to the same path. Both attempts must agree on the validator: the one stored with the part
// is sent back in If-Range, and the server alone decides between the rest and the whole.
TEST_F(DownloadTest, CancelledFileResumesOnlyWhileTheServerHasTheSameVersion) {
  // The part comes from a real transfer that is cancelled, so its validator is the one the server
  // gave. A new version on the server answers the resume's If-Range with the whole file.
  const struct {
    const char* name;
    const char* slow;  // where the first attempt downloads from
    const char* fast;  // where the resume does
    const char* validator;
    bool newVersion;
  } cases[] = {
      {"same version, by its ETag", "/slow/", "/files/", "ETag", false},
      {"new version, by its ETag", "/slow/", "/files/", "ETag", true},
      {"same version, by its date", "/dated-slow/", "/dated/", "Last-Modified", false},
      {"new version, by its date", "/dated-slow/", "/dated/", "Last-Modified", true},
  };
  RecordingNotice notice;
  int serial = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = "version-" + std::to_string(++serial) + ".bin";
    nginx.writeFile(name, medium);
    const std::string validator = answerHeader(nginx.url(c.fast + name), c.validator);
    ASSERT_FALSE(validator.empty());
    const std::string path = folder + "/" + name;
    int id = MoxDownload::addTask2File(nginx.url(c.slow + name), path, &notice, MoxThreadAlone);
    // A first progress event may report 0 bytes. Cancelling then could leave an empty part, with
    // nothing to resume.
    ASSERT_TRUE(pumpUntil(
        [&] { return hasProgress(notice, id) && progressOf(notice, id).back().received > 0; }));
    MoxDownload::removeTask(id);
    ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 5));
    const auto partSize = fs::file_size(path + ".part");
    ASSERT_GT(partSize, 0u);
    // A part as long as the file would get a 416 for its range, which is a different path from the
    // one tested here.
    ASSERT_LT(partSize, medium.size());
    EXPECT_TRUE(readWholeFile(path + ".part") == medium.substr(0, partSize));

    std::string served = medium;
    if (c.newVersion) {
      // The new version has the same length as the old one, so the size can't give the change
      // away; only the validator can.
      served = patternBytes(medium.size(), 10 + serial);
      nginx.writeNewVersion(name, served);
    }
    // Rounds 1 and 3, the unchanged files, resume in the shared mode; rounds 2 and 4, the changed
    // ones, on a thread of their own.
    const int mode = serial % 2 ? MoxThreadMulti : MoxThreadAlone;
    id = runToEnd(
        [&] { return MoxDownload::addTask2File(nginx.url(c.fast + name), path, &notice, mode); },
        notice);
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
    EXPECT_TRUE(readWholeFile(path) == served);
    EXPECT_FALSE(fs::exists(path + ".part"));
    EXPECT_FALSE(fs::exists(path + ".part.validator"));
    const std::string status = c.newVersion ? " 200 " : " 206 ";
    // The three quoted log fields are the range, the request body and If-Range. Both outcomes send
    // the same request and differ only in status: 206 for the rest, 200 for the whole file.
    EXPECT_TRUE(nginx.logContains(std::string("GET ") + c.fast + name + status +
                                  "\"bytes=" + std::to_string(partSize) + "-\" \"-\" \"" +
                                  asLogged(validator) + "\""))
        << nginx.accessLog();
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

TEST_F(DownloadTest, SynchronousTaskOnAnotherThreadCanBeRemovedFromTheMainThread) {
  // By id the caller's receiver sees the cancel; by receiver it sees nothing after its start.
  for (bool byNotice : {false, true}) {
    SCOPED_TRACE(byNotice ? "by receiver" : "by id");
    RecordingNotice notice;
    // The synchronous call blocks its caller, so it gets its own thread and leaves the main thread
    // free to remove the task.
    std::thread worker([&] { MoxDownload::addTask2Mem(nginx.url("/slow/medium.bin"), &notice, MoxThreadSync); });
    ASSERT_TRUE(pumpUntil([&] { return !notice.events().empty(); }));
    // The add call hasn't returned yet, so the id can only be learned from the first recorded
    // event.
    const int id = notice.events().front().id;
    if (byNotice) {
      MoxDownload::removeTask(&notice);
    } else {
      MoxDownload::removeTask(id);
    }
    worker.join();  // the call returns once the transfer has stopped
    if (byNotice) {
      EXPECT_FALSE(notice.ended(id));
    } else {
      EXPECT_EQ(notice.final(id).kind, NoticeEvent::Cancel);
    }
    EXPECT_EQ(notice.violations(), std::vector<std::string>{});
  }
}

TEST_F(DownloadTest, TransferBelowTheLowSpeedLimitFails) {
  // /slow/ sends about 16 KiB/s, a quarter of the limit set here; the file takes 12 s at that rate.
  DownloadSettings settings;
  // At 64 KiB/s the limit is four times what the location sends. libcurl gives up after the
  // configured one second below it, long before the file would be complete, and reports a timeout.
  settings.lowSpeedLimitBytes = 64 * 1024;
  settings.lowSpeedTimeSeconds = 1;
  useSettings(settings);
  RecordingNotice notice;
  for (int mode : {MoxThreadMulti, MoxThreadAlone}) {
    SCOPED_TRACE(mode);
    const int id = runToEnd([&] { return MoxDownload::addTask2Mem(nginx.url("/slow/medium.bin"), &notice, mode); }, notice);
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Error);
    EXPECT_EQ(notice.final(id).code, CURLE_OPERATION_TIMEDOUT);
  }
}

// Calls perform by hand, because the delay is counted in the time passed to it and not in
// wall-clock time. The sleeps don't advance the delay; they give a transfer that started too early
// time to reach the server.
TEST_F(DownloadTest, TasksQueuedWithinTheStartDelayStartTogether) {
  // A scripted peer records each request the moment it arrives.
  ScriptedServer server;
  ASSERT_TRUE(server.start({{"HTTP/1.1 200 OK\r\nContent-Length: 2\r\n\r\nok"}}));
  RecordingNotice notice;
  DownloadPerform* dispatcher = DownloadPerform::getInstance();
  const int a = MoxDownload::addTask2Mem(server.url("/a"), &notice, MoxThreadMulti);
  dispatcher->perform(0.1f);
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  const int b = MoxDownload::addTask2Mem(server.url("/b"), &notice, MoxThreadMulti);
  dispatcher->perform(0.15f);  // 0.25 s after a, but only 0.15 s after b
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(server.requests().empty()) << "a transfer started before the delay ran out";
  // A task that waits for the delay hasn't sent its start event either.
  EXPECT_EQ(notice.events().size(), 0u);
  // The passed time now adds up to 0.1 + 0.15 + 0.1 = 0.35 s for a and 0.15 + 0.1 = 0.25 s for b.
  dispatcher->perform(0.1f);  // the delay runs out: both start
  ASSERT_TRUE(pumpUntil([&] { return notice.ended(a) && notice.ended(b); }));
  EXPECT_EQ(dataOf(notice, a), "ok");
  EXPECT_EQ(dataOf(notice, b), "ok");
  EXPECT_EQ(server.requests().size(), 2u);
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

TEST_F(DownloadTest, AccessDataGoesIntoTheQueryOrThePostBody) {
  RecordingNotice notice;
  // The first field of the access data chooses the place: 1 appends to the query, 2 makes the
  // request a POST with the text as its body, and 0 leaves the text out. In a query the space and
  // the # are escaped, since a bare # would start a fragment and cut off the rest, while & and =
  // stay as separators. An existing query is continued with &, not with a second question mark.
  const struct {
    const char* path;
    MoxAccessData access;
    const char* logged;
  } cases[] = {
      {"/echo", {1, "name=kor vane#frag&x=1"}, "GET /echo?name=kor%20vane%23frag&x=1 200"},
      {"/echo?a=1", {1, "b=2"}, "GET /echo?a=1&b=2 200"},
      {"/echo", {2, "ship=destroyer&count=3"}, "POST /echo 200 \"-\" \"ship=destroyer&count=3\""},
      {"/echo", {0, "ignored"}, "GET /echo 200"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.logged);
    const int id = runToEnd([&] { return MoxDownload::addAccessTask2Mem(nginx.url(c.path), c.access, &notice, MoxThreadAlone); }, notice);
    EXPECT_EQ(dataOf(notice, id), "ok");
    // In the last case the status follows the path directly, which shows that the ignored text was
    // not added to the URL.
    EXPECT_TRUE(nginx.logContains(c.logged)) << nginx.accessLog();
  }
}

TEST_F(DownloadTest, ProgressClimbsToTheAnnouncedTotal) {
  RecordingNotice notice;
  // 48 KiB at about 16 KiB/s takes some 3 s, long enough for several progress events to be seen.
  nginx.writeFile("progress.bin", medium.substr(0, 48 * 1024));
  const int id = runToEnd([&] { return MoxDownload::addTask2Mem(nginx.url("/slow/progress.bin"), &notice, MoxThreadMulti); }, notice);
  const auto progress = progressOf(notice, id);
  ASSERT_GE(progress.size(), 3u);
  // Equal neighbours are allowed, since an event may report no new bytes; only a step backwards
  // fails.
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GE(progress[i].received, progress[i - 1].received);
  EXPECT_LT(progress.front().received, 48 * 1024);
  EXPECT_EQ(progress.front().total, 48 * 1024);
  EXPECT_EQ(progress.back().received, 48 * 1024);
  EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
}

TEST_F(DownloadTest, DestroyedReceiverGetsNothingMoreAndItsTasksStop) {
  RecordingNotice survivor;
  for (int mode : {MoxThreadMulti, MoxThreadAlone}) {
    SCOPED_TRACE(mode);
    // Held by pointer so that the receiver can be destroyed while its task is still running.
    auto doomed = std::make_unique<RecordingNotice>();
    const int id = MoxDownload::addTask2Mem(nginx.url("/slow/medium.bin"), doomed.get(), mode);
    ASSERT_TRUE(pumpUntil([&] { return hasProgress(*doomed, id); }));
    doomed.reset();  // detaches and stops its task
    // The stopped task keeps its id until its end has been dispatched. The new receiver must be
    // attached before the next pump, or the Cancel would be dispatched with nobody to record it.
    ASSERT_TRUE(MoxDownload::replaceTaskNotice(id, &survivor));
    ASSERT_TRUE(pumpUntil([&] { return survivor.ended(id); }, 5));
    EXPECT_EQ(survivor.final(id).kind, NoticeEvent::Cancel);
  }
}

TEST_F(DownloadTest, QueuedTaskOfADestroyedReceiverNeverRuns) {
  auto doomed = std::make_unique<RecordingNotice>();
  const int id = MoxDownload::addTask2Mem(nginx.url("/files/small.bin"), doomed.get(), MoxThreadMulti);
  doomed.reset();
  // Unlike a running task, which lives on until its cancel is dispatched, a queued one is gone as
  // soon as its receiver is destroyed, so its id is already unknown here.
  EXPECT_FALSE(MoxDownload::replaceTaskNotice(id, nullptr));
  pumpFor(0.6);
  EXPECT_EQ(nginx.accessLog().find("small.bin"), std::string::npos);
}

TEST_F(DownloadTest, ReceiverMayUseTheManagerFromItsCallbacks) {
  // Adding, removing and dispatching from inside a callback must neither deadlock nor disturb the
  // step that is delivering.
  RecordingNotice notice;
  int first = -1;
  int queued = -1;
  int added = -1;
  bool reacted = false;
  notice.react = [&](const NoticeEvent& event) {
    // The nested step below calls this function again for the start of the added task. The id
    // check and the flag keep the reaction from running a second time.
    if (event.kind != NoticeEvent::Start || event.id != first || reacted) return;
    reacted = true;
    MoxDownload::removeTask(queued);
    MoxDownload::removeTask(&notice);  // detaches and stops every task of ours, first included
    // Added after the removal by receiver, and without a receiver of its own, so that removal
    // can't sweep it away. The receiver has to be attached before the nested step, or the start
    // would go unseen.
    added = MoxDownload::addTask2Mem(nginx.url("/files/small.bin"), nullptr, MoxThreadAlone);
    EXPECT_TRUE(MoxDownload::replaceTaskNotice(added, &notice));
    MoxDownload::check();  // a nested step: delivers the start of `added`
  };
  // The first task starts without the queue's delay, while the second is still waiting when the
  // first one's start callback removes it.
  first = MoxDownload::addTask2Mem(nginx.url("/files/small.bin"), &notice, MoxThreadAlone);
  queued = MoxDownload::addTask2Mem(nginx.url("/files/small.bin"), &notice, MoxThreadMulti);
  // added stays at -1 until the callback has run, so the first condition keeps an unassigned id
  // out of the lookup.
  ASSERT_TRUE(pumpUntil([&] { return added >= 0 && notice.ended(added); }));
  EXPECT_EQ(notice.final(added).kind, NoticeEvent::Finish);
  pumpFor(0.5);
  EXPECT_FALSE(notice.ended(first));  // detached before its end
  // Removed while queued, then detached before the step that would have sent its start: nothing.
  EXPECT_EQ(notice.eventsOf(queued).size(), 0u);
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

TEST_F(DownloadTest, ClosingFromAReceiverEndsEverythingSafely) {
  for (int mode : kModes) {
    SCOPED_TRACE(mode);
    // The round before has closed the manager, so each round has to open it again.
    ASSERT_TRUE(MoxDownload::initNet());
    RecordingNotice slow;
    RecordingNotice closer;
    // Closes the manager from inside the step that is delivering this very event, while another
    // task's transfer is still running on its own thread.
    closer.react = [](const NoticeEvent& event) {
      if (event.kind == NoticeEvent::Finish) MoxDownload::closeNet();
    };
    const int running = MoxDownload::addTask2Mem(nginx.url("/slow/medium.bin"), &slow, MoxThreadAlone);
    ASSERT_TRUE(pumpUntil([&] { return hasProgress(slow, running); }));
    const int id = MoxDownload::addTask2Mem(nginx.url("/files/small.bin"), &closer, mode);
    ASSERT_TRUE(pumpUntil([&] { return !MoxDownload::isNetInitialised(); }));
    // The Finish that triggered the close is still on record, though the manager was closed before
    // its callback returned.
    EXPECT_TRUE(closer.ended(id));
    pumpFor(0.2);
    EXPECT_FALSE(slow.ended(running));  // closed: no more events
  }
}

TEST_F(DownloadTest, CloseNetStopsAndJoinsRunningTransfersOfEveryMode) {
  RecordingNotice notice;
  const int multi = MoxDownload::addTask2Mem(nginx.url("/slow/medium.bin"), &notice, MoxThreadMulti);
  const int alone = MoxDownload::addTask2File(nginx.url("/slow/medium.bin"), folder + "/m.bin", &notice, MoxThreadAlone);
  std::thread syncCaller([&] { MoxDownload::addTask2Mem(nginx.url("/slow/medium.bin"), &notice, MoxThreadSync); });
  // The first two conditions already account for at least four events, a start and a progress for
  // each task, so the count waits for more than those.
  ASSERT_TRUE(pumpUntil([&] { return hasProgress(notice, multi) && hasProgress(notice, alone) && notice.events().size() > 4; }));
  const size_t seen = notice.events().size();
  MoxDownload::closeNet();
  // The thread can end only when its blocking add call returns, so this join also shows that
  // closing stopped the synchronous transfer.
  syncCaller.join();
  EXPECT_FALSE(MoxDownload::isNetInitialised());
  pumpFor(0.2);
  EXPECT_LE(notice.events().size(), seen + 1);  // at most the synchronous task's last progress
  EXPECT_FALSE(notice.ended(multi));
  EXPECT_FALSE(notice.ended(alone));
  EXPECT_TRUE(fs::exists(folder + "/m.bin.part"));  // kept for a later resume
  EXPECT_FALSE(fs::exists(folder + "/m.bin"));
}

TEST_F(DownloadTest, ManyTasksOfBothThreadedModesEachEndOnce) {
  // A mixed load for the sanitizers: successes, errors and removals at different stages, running
  // side by side on the shared thread and on threads of their own.
  RecordingNotice notice;
  const char* paths[] = {"/files/small.bin", "/files/large.bin", "/files/missing.bin", "/slow/medium.bin", "/redirect"};
  std::vector<int> ids;
  std::vector<int> removed;
  // 30 is 2 * 3 * 5, so every combination of mode (i % 2), target kind (i % 3) and path (i % 5)
  // occurs exactly once.
  for (int i = 0; i < 30; ++i) {
    const int mode = i % 2 == 0 ? MoxThreadMulti : MoxThreadAlone;
    const std::string url = nginx.url(paths[i % 5]);
    const int id = i % 3 == 0 ? MoxDownload::addTask2File(url, folder + "/many" + std::to_string(i), &notice, mode)
                              : MoxDownload::addTask2Mem(url, &notice, mode);
    ASSERT_GE(id, 0);
    ids.push_back(id);
    if (i % 5 == 3) removed.push_back(id);  // every slow one: removed after a while
    // This picks 0, 7, 14, 21 and 28. The even ones are in the shared mode and may still be
    // queued. Task 28 is also a slow one, so it is removed a second time further down, which must
    // do no harm.
    if (i % 7 == 0) MoxDownload::removeTask(id);  // at once, some still queued
    // Each round advances the dispatcher by 0.05 s, so early tasks are already running or finished
    // while later ones are still being added.
    DownloadPerform::getInstance()->perform(0.05f);
  }
  pumpFor(0.5);
  for (int id : removed) MoxDownload::removeTask(id);
  ASSERT_TRUE(pumpUntil([&] {
    for (size_t i = 0; i < ids.size(); ++i) {
      // Holds for 0, 14 and 28. Waiting for a final event from them could run into the timeout.
      const bool queuedRemoval = i % 7 == 0 && i % 2 == 0;  // may see its start only
      if (!queuedRemoval && !notice.ended(ids[i])) return false;
    }
    return true;
  }, 30));
  for (int id : removed) {
    if (notice.ended(id)) {
      // The slow file takes about 12 s and is removed long before that, so it can't have finished.
      // Task 28 may have no final event at all, hence the check before final().
      EXPECT_NE(notice.final(id).kind, NoticeEvent::Finish) << id;
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

// Here the events come from the director's frames: opening the manager registers the dispatcher
// with the scheduler, and each stepFrame then runs its update. Closing must undo that
// registration.
TEST_F(DownloadTest, EventsArriveThroughTheDirectorsFrames) {
  kv::Director* director = kv::Director::getInstance();
  kv::Scheduler* scheduler = director->getScheduler();
  EXPECT_TRUE(scheduler->hasUpdate(DownloadPerform::getInstance()));
  RecordingNotice notice;
  const int multi = MoxDownload::addTask2Mem(nginx.url("/files/small.bin"), &notice, MoxThreadMulti);
  const int alone = MoxDownload::addTask2Mem(nginx.url("/files/missing.bin"), &notice, MoxThreadAlone);
  // The loop has its own deadline, so a lost event fails the checks below instead of hanging the
  // test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!(notice.ended(multi) && notice.ended(alone)) && std::chrono::steady_clock::now() < deadline) {
    director->stepFrame(kv::test::kFrame);
    // Frames advance by a fixed step whatever the clock says; the short sleep gives the transfers
    // real time to move.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  EXPECT_EQ(notice.final(multi).kind, NoticeEvent::Finish);
  EXPECT_EQ(dataOf(notice, multi), small);
  EXPECT_EQ(notice.final(alone).code, 404);

  MoxDownload::closeNet();
  EXPECT_FALSE(scheduler->hasUpdate(DownloadPerform::getInstance()));
  director->reset();  // clears every schedule: opening again (even when open) restores it
  ASSERT_TRUE(MoxDownload::initNet());
  director->reset();
  // The manager is still open here, and the reset has removed its update. The call must succeed
  // all the same and register the dispatcher again, which the next line checks.
  ASSERT_TRUE(MoxDownload::initNet());
  EXPECT_TRUE(scheduler->hasUpdate(DownloadPerform::getInstance()));
  // One more frame runs the restored update, so a broken registration would show here.
  director->stepFrame(kv::test::kFrame);
}
