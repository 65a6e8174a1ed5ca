// Replies no honest server sends, from a scripted peer on loopback: lying lengths, ranges nobody
// asked for, a full body to a range request, redirects out of HTTP, and servers that go silent.
// Every one must end in exactly one clear final event and leave the target sound. Also: the
// connect timeout, and stopping a transfer that receives nothing.

#include <arpa/inet.h>
#include <curl/curl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Net/MoxDownload.h"
#include "NetFixture.h"
#include "ScriptedServer.h"

namespace fs = std::filesystem;

namespace {

// The head must end with the line break of its last header; the blank line that closes the head is
// added here. A head of "...Content-Length: 5\r\n" thus becomes a complete head followed directly
// by the body. Nothing checks the stated length against the body, which lets the cases lie about
// it.
std::string reply(const std::string& head, const std::string& body) { return head + "\r\n" + body; }

// One scripted reply and the outcome it must lead to. The rows below fill the fields by position,
// so a new field belongs at the end, or every row has to be adapted. A row that stops early gets
// the defaults: no limit passed, no expected range.
struct HostileCase {
  const char* name;
  std::string bytes;
  // Handed to the server with the bytes. The rows that set it expect CURLE_OPERATION_TIMEDOUT,
  // because the client is left waiting for data that was promised.
  bool stall = false;
  bool toFile = false;
  std::string part{};      // file cases: what the ".part" holds before the download ("": none),
                           // kept beside the validator kPartValidator
  int code = 0;            // 0: the task finishes; else the expected error code
  std::string result{};      // finished: the body or the target's content
  std::string partAfter{};   // failed file cases: what the ".part" holds afterwards ("": none)
  // Passed on for memory tasks only. A row with 0 still expects a length of 10000000000000 to be
  // refused, so 0 must not be taken to mean that any size is accepted.
  size_t memoryLimit = 0;
  std::string expectRange{}; // the Range header the request must carry ("": none)
};

// The double quotes belong to the value, as in an ETag header. The same text goes into the
// ".part.validator" file and is expected back unchanged in If-Range.
const std::string kPartValidator = "\"v1\"";

std::vector<HostileCase> hostileCases() {
  const std::string ten = "0123456789";
  std::string chunked = "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n";
  // Eight chunks of 8 bytes make 64, against a limit of 40 in the row that uses them. No length is
  // announced, so the excess shows only while data arrives: five chunks reach 40 and the sixth
  // goes over.
  for (int i = 0; i < 8; ++i) chunked += "8\r\n" + std::string(8, 'x') + "\r\n";
  chunked += "0\r\n\r\n";
  // What a failed resume leaves depends on when the fault shows. A range 3-9 is 7 bytes, so with
  // Content-Length 3 the head already contradicts itself and the part stays "012". A chunked
  // answer has no length to compare: "345" is appended before the end is missed, leaving "012345".
  // With chunks "3456" and "789XYZ" the part would reach 3 + 4 + 6 = 13 bytes, but must stop at
  // the stated 10, "0123456789". A 404 keeps the part, while a 416 that persists removes it; both
  // arrive as the error code itself.
  return {
      {"length larger than the body", reply("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n", ten),
       false, false, "", CURLE_PARTIAL_FILE},
      {"length far larger than any limit",
       reply("HTTP/1.1 200 OK\r\nContent-Length: 10000000000000\r\n", ten), false, false, "",
       CURLE_FILESIZE_EXCEEDED},
      {"body larger than the length", reply("HTTP/1.1 200 OK\r\nContent-Length: 5\r\n", ten + ten),
       false, false, "", 0, "01234"},
      {"unlimited chunked body over the limit", chunked, false, false, "", CURLE_FILESIZE_EXCEEDED,
       "", "", 40},
      {"partial answer nobody asked for",
       reply("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 5-9/10\r\nContent-Length: 5\r\n",
             "56789"),
       false, false, "", CURLE_RANGE_ERROR},
      {"redirect out of http",
       reply("HTTP/1.1 302 Found\r\nLocation: file:///etc/hostname\r\nContent-Length: 0\r\n", ""),
       false, false, "", CURLE_UNSUPPORTED_PROTOCOL},
      {"silent after the head", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123", true, false,
       "", CURLE_OPERATION_TIMEDOUT},
      {"silent from the start", "", true, false, "", CURLE_OPERATION_TIMEDOUT},
      // File targets with a part from an earlier attempt.
      {"range ignored: the whole file again",
       reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", ten), false, true, "abc", 0, ten, "", 0,
       "bytes=3-"},
      {"range honoured",
       reply("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 4-9/10\r\nContent-Length: 6\r\n",
             "456789"),
       false, true, "0123", 0, ten, "", 0, "bytes=4-"},
      {"range answered from the wrong offset",
       reply(
           "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-9/10\r\nContent-Length: 10\r\n",
           ten),
       false, true, "abc", CURLE_RANGE_ERROR, "", "abc"},
      {"range that stops short of the end",
       reply("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-5/10\r\nContent-Length: 3\r\n",
             "345"),
       false, true, "012", CURLE_PARTIAL_FILE, "", "012"},
      {"range of a file whose size is not known",
       reply("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-5/*\r\nContent-Length: 3\r\n",
             "345"),
       false, true, "012", CURLE_PARTIAL_FILE, "", "012"},
      {"range as long as the rest of a file of unknown size",
       reply("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-9/*\r\nContent-Length: 7\r\n",
             "3456789"),
       false, true, "012", CURLE_PARTIAL_FILE, "", "012"},
      {"range longer than its body",
       reply("HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-9/10\r\nContent-Length: 3\r\n",
             "345"),
       false, true, "012", CURLE_RANGE_ERROR, "", "012"},
      {"chunked range that stops short",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-9/10\r\nTransfer-Encoding: "
       "chunked\r\n\r\n3\r\n345\r\n0\r\n\r\n",
       false, true, "012", CURLE_PARTIAL_FILE, "", "012345"},
      {"chunked range that runs past its end",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-9/10\r\nTransfer-Encoding: "
       "chunked\r\n\r\n4\r\n3456\r\n6\r\n789XYZ\r\n0\r\n\r\n",
       false, true, "012", CURLE_RANGE_ERROR, "", "0123456789"},
      {"partial answer without a range header",
       reply("HTTP/1.1 206 Partial Content\r\nContent-Length: 6\r\n", "456789"), false, true,
       "0123", CURLE_RANGE_ERROR, "", "0123"},
      {"range refused again after starting over",
       reply("HTTP/1.1 416 Range Not Satisfiable\r\nContent-Range: bytes */10\r\nContent-Length: "
             "0\r\n",
             ""),
       false, true, "abc", 416},
      {"error page to a resume",
       reply("HTTP/1.1 404 Not Found\r\nContent-Length: 8\r\n", "not here"), false, true, "abc",
       404, "", "abc"},
      {"error page to a fresh download",
       reply("HTTP/1.1 500 Oops\r\nContent-Length: 8\r\n", "all gone"), false, true, "", 500},
      {"trailers after a chunked resume",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-9/10\r\nTransfer-Encoding: "
       "chunked\r\n\r\n7\r\n3456789\r\n0\r\nX-Check: 1\r\n\r\n",
       false, true, "012", 0, "0123456789"},
      {"trailers after a chunked body",
       "HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n5\r\n01234\r\n0\r\nX-Check: 1\r\n\r\n",
       false, false, "", 0, "01234"},
      {"silent in the middle of a resume",
       "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 3-9/10\r\nContent-Length: "
       "7\r\n\r\n345",
       true, true, "012", CURLE_OPERATION_TIMEDOUT, "", "012345"},
  };
}

}  // namespace

// Adds a scratch folder for targets and a short low-speed limit to the common set-up, so that the
// silent servers fail quickly. A test that needs other limits replaces the settings before it
// creates its tasks.
class HostileServerTest : public NetTest {
 protected:
  // The base set-up comes first because it initialises the net and checks that the default
  // settings are in force; the short limit set here would make that check fail.
  void SetUp() override {
    NetTest::SetUp();
    folder = makeTempFolder("hostile");
    ASSERT_FALSE(folder.empty());
    DownloadSettings settings;
    settings.lowSpeedTimeSeconds = 1;  // a silent server fails after about a second
    useSettings(settings);
  }
  // The net is closed before the folder goes, since targets and parts of its tasks lie in there.
  // The error code overload keeps a failed removal from throwing out of the tear-down.
  void TearDown() override {
    NetTest::TearDown();
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
  std::string folder;
};

// Runs every row in both background modes, each time with a new server and a new target. The row
// decides the kind of task, and the checks then cover the final event, the files left on disk and
// the request that was sent.
TEST_F(HostileServerTest, EveryReplyEndsInOneFinalEventAndASoundTarget) {
  // Shared by all runs, so the check for violations at the end covers the events of every task,
  // including any that come after a task's final one.
  RecordingNotice notice;
  // Numbers the targets across rows and modes. With a shared path, the part or the finished file
  // of one run would change what the next one does.
  int serial = 0;
  for (const HostileCase& c : hostileCases()) {
    for (int mode : {MoxThreadMulti, MoxThreadAlone}) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      ScriptedServer server;
      ASSERT_TRUE(server.start({{c.bytes, c.stall}}));
      const std::string path = folder + "/target" + std::to_string(++serial);
      // The part and its validator are written as a pair, as an interrupted download would leave
      // them. Both streams are temporaries that close at the end of their statement, so the
      // content is on disk before the task is created.
      if (!c.part.empty()) {
        std::ofstream(path + ".part", std::ios::binary) << c.part;
        std::ofstream(path + ".part.validator", std::ios::binary) << kPartValidator << "\n";
      }
      const int id = c.toFile ? MoxDownload::addTask2File(server.url("/x"), path, &notice, mode)
                              : MoxDownload::addTask2Mem(server.url("/x"), &notice, mode, c.memoryLimit);
      ASSERT_GE(id, 0);
      // The limit of 15 s is only a safety net: the silent servers should fail after about one
      // second, through the low-speed rule.
      ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 15));
      const NoticeEvent final = notice.final(id);
      if (c.code == 0) {
        EXPECT_EQ(final.kind, NoticeEvent::Finish);
        if (c.toFile) {
          EXPECT_EQ(readWholeFile(path), c.result);
        } else {
          // A memory task delivers its body in a single Data event, directly before Finish. For
          // events that end in Data, Finish the body is therefore at index size - 2.
          ASSERT_EQ(notice.count(id, NoticeEvent::Data), 1);
          EXPECT_EQ(notice.eventsOf(id)[notice.eventsOf(id).size() - 2].data, c.result);
        }
      } else {
        EXPECT_EQ(final.kind, NoticeEvent::Error);
        EXPECT_EQ(final.code, c.code);
        // A failed task must not hand over the bytes it did receive. For a file task, they may
        // remain in the ".part" but must not appear under the target's own name.
        EXPECT_EQ(notice.count(id, NoticeEvent::Data), 0);
        EXPECT_FALSE(fs::exists(path));
        EXPECT_EQ(fs::exists(path + ".part"), !c.partAfter.empty());
        if (!c.partAfter.empty()) {
          EXPECT_EQ(readWholeFile(path + ".part"), c.partAfter);
        }
      }
      // The validator stays exactly as long as the part it names (none of these answers replaces
      // it).
      EXPECT_EQ(readWholeFile(path + ".part.validator"),
                c.code != 0 && !c.partAfter.empty() ? kPartValidator + "\n" : "");
      const auto requests = server.requests();
      if (!c.expectRange.empty() && !requests.empty()) {
        // Only the first request is examined, because a task may ask again without a range after a
        // refusal. The closing line break makes the match exact: "bytes=3-" does not match
        // "bytes=3-9".
        EXPECT_NE(requests[0].find("Range: " + c.expectRange + "\r\n"), std::string::npos) << requests[0];
        EXPECT_NE(requests[0].find("If-Range: " + kPartValidator + "\r\n"), std::string::npos)
            << requests[0];
      }
      // Without a part there is nothing to resume. The search text also occurs inside "If-Range:",
      // so this rules out both headers.
      if (c.part.empty() && !requests.empty()) {
        EXPECT_EQ(requests[0].find("Range:"), std::string::npos);
      }
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

// Each case runs two tasks on the same URL and path. The first must fail and leave five bytes; the
// second must complete the file, and its request shows which validator was stored with the part.
TEST_F(HostileServerTest, ResumeSendsTheValidatorOfTheAnswerThatBeganThePart) {
  // The first answer stops half-way, so its part is kept; the second request resumes it.
  const std::string date = "Tue, 01 Oct 2024 10:00:00 GMT";
  // The expected choice is a strong ETag first, then the date, then nothing. Header names match in
  // any case and blanks around the value are dropped, as the "last-modified" row shows. An ETag
  // with a blank inside or 300 letters long is not used, and without a date the download starts
  // over.
  const struct {
    const char* name;
    std::string headers;    // of the first answer
    std::string validator;  // what the resume sends in If-Range ("": it starts over, no range)
  } cases[] = {
      {"a strong ETag before the date", "ETag: \"e-1\"\r\nLast-Modified: " + date + "\r\n",
       "\"e-1\""},
      {"a weak ETag: the date", "ETag: W/\"e-1\"\r\nLast-Modified: " + date + "\r\n", date},
      {"only a date", "last-modified:   " + date + " \r\n", date},
      {"neither", "", ""},
      {"an ETag with a blank inside", "ETag: \"e 1\"\r\n", ""},
      {"an ETag longer than any validator", "ETag: \"" + std::string(300, 'e') + "\"\r\n", ""},
  };
  RecordingNotice notice;
  int serial = 0;
  for (const auto& c : cases) {
    for (int mode : {MoxThreadMulti, MoxThreadAlone}) {
      SCOPED_TRACE(std::string(c.name) + " mode " + std::to_string(mode));
      // The second answer fits the request that is expected: bytes 5-9 for a resume, the whole
      // file for a fresh start. Were the two mixed up, the target would not come out as
      // "0123456789".
      const std::string rest =
          c.validator.empty() ? reply("HTTP/1.1 200 OK\r\nContent-Length: 10\r\n", "0123456789")
                              : reply(
                                    "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes "
                                    "5-9/10\r\nContent-Length: 5\r\n",
                                    "56789");
      ScriptedServer server;
      // The first answer promises 10 bytes and sends 5, which gives CURLE_PARTIAL_FILE and a part
      // of "01234". The second entry is the answer to the resume.
      ASSERT_TRUE(server.start(
          {{reply("HTTP/1.1 200 OK\r\n" + c.headers + "Content-Length: 10\r\n", "01234")},
           {rest}}));
      const std::string path = folder + "/begun" + std::to_string(++serial);
      int id = MoxDownload::addTask2File(server.url("/x"), path, &notice, mode);
      ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 15));
      // These two checks are fatal because the rest of the run has no meaning unless a part was
      // really left behind.
      ASSERT_EQ(notice.final(id).code, CURLE_PARTIAL_FILE);
      ASSERT_EQ(readWholeFile(path + ".part"), "01234");
      id = MoxDownload::addTask2File(server.url("/x"), path, &notice, mode);
      ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 15));
      EXPECT_EQ(notice.final(id).kind, NoticeEvent::Finish);
      EXPECT_EQ(readWholeFile(path), "0123456789");
      const auto requests = server.requests();
      // One request for each task: neither the broken answer nor the resume may cause a further
      // one.
      ASSERT_EQ(requests.size(), 2u);
      if (c.validator.empty()) {
        EXPECT_EQ(requests[1].find("Range"), std::string::npos) << requests[1];
      } else {
        // The leading line break ties the match to the start of a header line; without it, the
        // text could be found inside "If-Range:" as well. The offset 5 is the length of the part
        // "01234".
        EXPECT_NE(requests[1].find("\r\nRange: bytes=5-\r\n"), std::string::npos) << requests[1];
        EXPECT_NE(requests[1].find("\r\nIf-Range: " + c.validator + "\r\n"), std::string::npos)
            << requests[1];
      }
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}

TEST_F(HostileServerTest, OverallTimeoutEndsASlowTrickle) {
  // With the low-speed rule at its default of 10 s, the overall timeout ends the transfer first.
  DownloadSettings settings;
  // A fresh settings object replaces the one-second low-speed limit of the fixture. Both rules end
  // in the same error code, so only the distance between 1 s and 10 s shows which one acted.
  settings.timeoutSeconds = 1;
  useSettings(settings);
  ScriptedServer server;
  ASSERT_TRUE(server.start({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n01", true}}));
  RecordingNotice notice;
  const int id = MoxDownload::addTask2Mem(server.url("/x"), &notice, MoxThreadAlone);
  ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 10));
  EXPECT_EQ(notice.final(id).code, CURLE_OPERATION_TIMEDOUT);
}

namespace {

// A listener on 127.0.0.1 whose accept queue is already full, so the kernel drops every further
// connection attempt: a connect to it never completes.
class FullListener {
 public:
  // Leaves the port at 0 if any step of opening the listener fails, so a test has to check port()
  // before it connects.
  FullListener() {
    m_listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The address is bound with port 0, which lets the system choose a free one. getsockname then
    // writes the chosen port back into the same address, and the fillers below connect to it.
    if (m_listener < 0 || bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(m_listener, 0) != 0 || getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      return;
    }
    m_port = ntohs(address.sin_port);
    for (int i = 0; i < 2; ++i) {  // a backlog of 0 queues one connection; the second is dropped
      // Non-blocking, because the connect that finds the queue full does not complete and would
      // otherwise hold up the constructor. For the same reason its result is not looked at.
      const int fd = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
      // The sockets stay open as long as the listener does, and nothing accepts them, so the queue
      // remains full.
      m_fillers.push_back(fd);
    }
    // The non-blocking connects return before the handshake is done. The pause lets the queue fill
    // before the test makes its own attempt.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ~FullListener() {
    for (int fd : m_fillers) close(fd);
    if (m_listener >= 0) close(m_listener);
  }
  int port() const { return m_port; }

 private:
  int m_listener = -1;
  int m_port = 0;
  std::vector<int> m_fillers;
};

// Limits that cannot end a transfer during a test: only what the test is about can.
DownloadSettings patientSettings() {
  DownloadSettings settings;
  // Zero switches the overall limit off. The other two, 600 s and 300 s, lie far beyond the 10 or
  // 20 s for which the tests wait.
  settings.timeoutSeconds = 0;
  settings.lowSpeedTimeSeconds = 600;
  settings.connectTimeoutSeconds = 300;
  return settings;
}

}  // namespace

// Only the connect timeout is short here, so an end within the 20 s can come from that rule alone.
// The same listener serves both modes, since a timed-out attempt does not empty its queue.
TEST_F(HostileServerTest, ConnectTimeoutEndsAConnectionThatNeverOpens) {
  FullListener listener;
  ASSERT_NE(listener.port(), 0);
  DownloadSettings settings = patientSettings();
  settings.connectTimeoutSeconds = 1;
  useSettings(settings);
  RecordingNotice notice;
  for (int mode : {MoxThreadMulti, MoxThreadAlone}) {
    SCOPED_TRACE(mode);
    const int id = MoxDownload::addTask2Mem("http://127.0.0.1:" + std::to_string(listener.port()) + "/x", &notice, mode);
    ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 20));
    EXPECT_EQ(notice.final(id).kind, NoticeEvent::Error);
    EXPECT_EQ(notice.final(id).code, CURLE_OPERATION_TIMEDOUT);
  }
}

// Covers all three modes, with the server silent either before the head or after the first four
// body bytes. The task must end in Cancel and not in a timeout error, which the patient settings
// keep out of reach.
TEST_F(HostileServerTest, StopReachesATransferThatReceivesNothing) {
  // No data arrives, so the write callback never runs: only the progress callback can end it.
  useSettings(patientSettings());
  RecordingNotice notice;
  const struct {
    const char* name;
    std::string bytes;
  } silences[] = {{"before the head", ""}, {"after the head", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123"}};
  for (const auto& silence : silences) {
    for (int mode : {MoxThreadMulti, MoxThreadAlone, MoxThreadSync}) {
      SCOPED_TRACE(std::string(silence.name) + " mode " + std::to_string(mode));
      ScriptedServer server;
      ASSERT_TRUE(server.start({{silence.bytes, true}}));
      const std::string url = server.url("/x");
      std::thread syncCaller;
      int id = -1;
      // In this mode the call returns only when the transfer has ended, so it needs a thread of
      // its own while this one pumps and stops it. The id cannot come from the return value in
      // time.
      if (mode == MoxThreadSync) {
        syncCaller = std::thread([&] { MoxDownload::addTask2Mem(url, &notice, mode); });
        ASSERT_TRUE(pumpUntil([&] { return !server.requests().empty(); }, 10));
        // Takes the id from the latest recorded event. The tasks of earlier rounds have ended by
        // now, so that event belongs to the running one.
        id = notice.events().back().id;
      } else {
        // Waiting for the request to reach the server makes sure that a running transfer is
        // stopped, not one still queued.
        id = MoxDownload::addTask2Mem(url, &notice, mode);
        ASSERT_TRUE(pumpUntil([&] { return !server.requests().empty(); }, 10));
      }
      pumpFor(0.2);  // well inside the wait for data
      MoxDownload::removeTask(id);
      if (syncCaller.joinable()) syncCaller.join();  // returns once the transfer has stopped
      ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 10));
      EXPECT_EQ(notice.final(id).kind, NoticeEvent::Cancel);
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}
