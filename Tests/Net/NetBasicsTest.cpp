// The download manager's parts that need no server: error texts, header parsing, settings from
// the settings store, and the behaviour of a closed network.

#include <curl/curl.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "Assets/FileUtils.h"
#include "Assets/UserDefault.h"

#include "Net/HttpHeaders.h"
#include "Net/MoxDownload.h"
#include "Net/MoxDownloadNotice.h"
#include "Net/UpdateServer.h"

TEST(ErrorString, LibcurlCodesUseLibcurlText) {
  EXPECT_EQ(MoxDownloadNotice::errorString(6), curl_easy_strerror(CURLE_COULDNT_RESOLVE_HOST));
  EXPECT_EQ(MoxDownloadNotice::errorString(0), curl_easy_strerror(CURLE_OK));
  // The highest code that still takes libcurl's text; the next test shows 92 falling to the status
  // format.
  EXPECT_EQ(MoxDownloadNotice::errorString(91), curl_easy_strerror(static_cast<CURLcode>(91)));
  // A negative code belongs to neither table, so only a non-empty text is asked for, not its
  // wording.
  EXPECT_FALSE(MoxDownloadNotice::errorString(-1).empty());
}

// The format is "http ", the code, " ," and the phrase. A code without a phrase keeps the blank
// and the comma, as in "http 299 ,", and the comparison is exact.
TEST(ErrorString, StatusCodesUseTheReasonPhrase) {
  const struct {
    int code;
    const char* text;
  } cases[] = {
      {404, "http 404 ,Not Found"},
      {200, "http 200 ,OK"},
      {405, "http 405 ,Bad Request"},  // the table's own phrase, kept as it is
      {416, "http 416 ,Requested Range not satisfiable"},
      {505, "http 505 ,HTTP Version not supported"},
      {12002, "http 12002 ,Timeout"},
      {12171, "http 12171 ,Failed DueToSecurityCheck"},
      {92, "http 92 ,"},      // the first code past libcurl's texts
      {12051, "http 12051 ,"},  // a gap in the table
      {299, "http 299 ,"},
  };
  for (const auto& c : cases) EXPECT_EQ(MoxDownloadNotice::errorString(c.code), c.text) << c.code;
}

// The name matches in any case and blanks may vary, but the unit, both ends and the length part
// must all be there, with nothing but the line end after them. A complete length of -1 stands for
// "*".
TEST(HttpHeaders, ContentRange) {
  const struct {
    const char* line;
    bool ok;
    ContentRange range;
  } cases[] = {
      {"Content-Range: bytes 1000-4999/5000\r\n", true, {1000, 4999, 5000}},
      {"content-range:bytes 0-0/1\r\n", true, {0, 0, 1}},  // no blank after the colon
      {"CONTENT-RANGE:  bytes\t7-8/9 \n", true, {7, 8, 9}},
      {"Content-Range: bytes 7-8/*", true, {7, 8, -1}},      // length not known
      {"Content-Range: bytes0-0/1\r\n", false, {}},  // no blank after the unit
      {"Content-Range: bytes */5000\r\n", false, {}},  // names no range
      {"Content-Range: bytes -5/10\r\n", false, {}},
      {"Content-Range: bytes 12\r\n", false, {}},
      {"Content-Range: bytes 12-\r\n", false, {}},
      {"Content-Range: bytes 9-3/10\r\n", false, {}},     // last before first
      {"Content-Range: bytes 3-9/9\r\n", false, {}},      // last past the complete length
      {"Content-Range: bytes 3-9\r\n", false, {}},        // no length part
      {"Content-Range: bytes 3-9/10x\r\n", false, {}},
      {"Content-Range: bytes 3-9/10/11\r\n", false, {}},
      {"Content-Range: bytes 99999999999999999999999-1/2\r\n", false, {}},
      {"Content-Range: bytes 0-99999999999999999999999/2\r\n", false, {}},
      {"Content-Range: items 1-2/3\r\n", false, {}},
      {"Content-Range: bytes", false, {}},
      {"Content-Length: 5000\r\n", false, {}},
      {"X-Content-Range: bytes 1-2/3\r\n", false, {}},
      {"", false, {}},
  };
  for (const auto& c : cases) {
    // A value that no row expects, and not the -1 of an unknown length, so any write shows. For
    // "bytes 3-9/9" a parser that stored its numbers before checking them would leave 3 in first
    // instead of -7.
    ContentRange range{-7, -7, -7};
    EXPECT_EQ(parseContentRange(c.line, range), c.ok) << c.line;
    const ContentRange expected = c.ok ? c.range : ContentRange{-7, -7, -7};  // untouched on failure
    EXPECT_EQ(range.first, expected.first) << c.line;
    EXPECT_EQ(range.last, expected.last) << c.line;
    EXPECT_EQ(range.complete, expected.complete) << c.line;
  }
}

// The end of a block is the bare line end and nothing else: a single blank before it already makes
// it another line. A status line has to start with "HTTP/", so the same text later in a Location
// header does not count, while a missing reason phrase is accepted.
TEST(HttpHeaders, BlockEndAndStatusLine) {
  EXPECT_TRUE(isHeaderBlockEnd("\r\n"));
  EXPECT_TRUE(isHeaderBlockEnd("\n"));
  EXPECT_FALSE(isHeaderBlockEnd(" \r\n"));
  EXPECT_TRUE(isStatusLine("HTTP/1.1 200 OK\r\n"));
  EXPECT_TRUE(isStatusLine("HTTP/2 206\r\n"));
  EXPECT_FALSE(isStatusLine("Location: HTTP/1.1\r\n"));
  EXPECT_FALSE(isStatusLine("HTTP"));
}

// Opening the net reads the settings store: each test gets an empty one of its own.
class ClosedNet : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/kv-net-store-XXXXXX";
    // mkdtemp replaces the X's in place, so the pattern is a writable array and is copied to
    // folder only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder = pattern;
    // The path has to be set before the reload, so that the reload looks in the new empty folder
    // and not in that of the test before.
    kv::FileUtils::getInstance()->setWritablePath(folder + "/");
    kv::UserDefault::getInstance()->reload();
  }
  void TearDown() override {
    // Works whether the test left the net open or closed, as a second close does nothing.
    MoxDownload::closeNet();
    // The settings are shared by the whole process; without the reset, values that one test loaded
    // would reach the next.
    MoxDownload::setSettings(DownloadSettings{});
    std::filesystem::remove_all(folder);
  }
  std::string folder;
};

TEST_F(ClosedNet, TasksAreRefusedAndOperationsAreHarmless) {
  // Makes the starting state certain, whatever ran before in the same process.
  MoxDownload::closeNet();
  ASSERT_FALSE(MoxDownload::isNetInitialised());
  EXPECT_EQ(MoxDownload::dispatcher(), nullptr);
  MoxDownloadNotice notice;
  const int next = MoxDownload::nextTaskIDX();
  EXPECT_EQ(MoxDownload::addTask2Mem("http://127.0.0.1:1/x", &notice, MoxThreadAlone), -1);
  EXPECT_EQ(MoxDownload::addTask2File("http://127.0.0.1:1/x", "/tmp/x", &notice, MoxThreadMulti), -1);
  // A refused task must not use up an id: the next one is still the one read before the two
  // attempts.
  EXPECT_EQ(MoxDownload::nextTaskIDX(), next);
  // From here on, each call has to return quietly with no dispatcher and no task behind it.
  MoxDownload::removeTask(0);
  MoxDownload::removeTask(&notice);
  EXPECT_FALSE(MoxDownload::replaceTaskNotice(0, &notice));
  MoxDownload::check();
  MoxDownload::closeNet();
}

TEST_F(ClosedNet, OpensAndClosesRepeatedly) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(MoxDownload::initNet());
    EXPECT_TRUE(MoxDownload::initNet());  // a second call keeps the open net
    EXPECT_NE(MoxDownload::dispatcher(), nullptr);
    MoxDownload::closeNet();
    // The second close finds nothing open and must change nothing; the next round then shows that
    // the net can be opened again after it.
    MoxDownload::closeNet();
    EXPECT_FALSE(MoxDownload::isNetInitialised());
  }
}

TEST_F(ClosedNet, BadArgumentsGiveNoTask) {
  ASSERT_TRUE(MoxDownload::initNet());
  MoxDownloadNotice notice;
  // Each refusal below, for an empty address, a mode out of range on either side or an empty
  // target path, must leave this number as it is.
  const int next = MoxDownload::nextTaskIDX();
  EXPECT_EQ(MoxDownload::addTask2Mem("", &notice, MoxThreadMulti), -1);
  EXPECT_EQ(MoxDownload::addTask2Mem("http://127.0.0.1:1/x", &notice, 3), -1);
  EXPECT_EQ(MoxDownload::addTask2Mem("http://127.0.0.1:1/x", &notice, -1), -1);
  EXPECT_EQ(MoxDownload::addTask2File("http://127.0.0.1:1/x", "", &notice, MoxThreadMulti), -1);
  EXPECT_EQ(MoxDownload::nextTaskIDX(), next);
  MoxDownload::closeNet();
}

TEST_F(ClosedNet, ValidStoredSettingsOverrideTheDefaults) {
  kv::UserDefault* store = kv::UserDefault::getInstance();
  namespace key = DownloadSettingsKey;
  const DownloadSettings defaults;

  // Nothing stored: the defaults.
  ASSERT_TRUE(MoxDownload::initNet());
  EXPECT_EQ(MoxDownload::settings().connectTimeoutSeconds, defaults.connectTimeoutSeconds);
  // The store is read when the net opens, and initNet keeps a net that is already open. Without
  // this close the values stored below would not be picked up.
  MoxDownload::closeNet();

  store->setIntegerForKey(key::kConnectTimeout, 3);
  store->setIntegerForKey(key::kTimeout, 0);          // no overall limit
  store->setIntegerForKey(key::kLowSpeedLimit, 500);
  store->setIntegerForKey(key::kLowSpeedTime, 0);     // out of range: default kept
  store->setIntegerForKey(key::kMaxRedirects, 99);    // out of range
  // Stored as text, so a value that is no number at all can be tried, beside the numbers that are
  // out of range.
  store->setStringForKey(key::kMemoryLimit, "lots");  // not a number
  ASSERT_TRUE(MoxDownload::initNet());
  const DownloadSettings s = MoxDownload::settings();
  EXPECT_EQ(s.connectTimeoutSeconds, 3);
  EXPECT_EQ(s.timeoutSeconds, 0);
  EXPECT_EQ(s.lowSpeedLimitBytes, 500);
  // Each setting is judged by itself: the bad ones fall back to their defaults while 3, 0 and 500
  // from the same store take effect. Zero is valid for the overall timeout but not for the
  // low-speed time.
  EXPECT_EQ(s.lowSpeedTimeSeconds, defaults.lowSpeedTimeSeconds);
  EXPECT_EQ(s.maxRedirects, defaults.maxRedirects);
  EXPECT_EQ(s.memoryLimitBytes, defaults.memoryLimitBytes);
}

// The path is fixed and only the scheme and host come from the store. A pair that is not plainly
// http or https with a host and an optional port gives an empty address, never a repaired one.
TEST_F(ClosedNet, NoticeUrlComesFromTheStoredServerOnly) {
  kv::UserDefault* store = kv::UserDefault::getInstance();
  EXPECT_EQ(updateNoticeUrl(), "");  // nothing stored: no server
  store->setStringForKey(UpdateServerKey::kHost, "127.0.0.1:8080");  // the scheme defaults to http
  EXPECT_EQ(updateNoticeUrl(), "http://127.0.0.1:8080/upload/korvane2_notice_gpen.doc");
  const struct {
    const char* scheme;
    const char* host;
    const char* url;
  } cases[] = {
      {"https", "news.example", "https://news.example/upload/korvane2_notice_gpen.doc"},
      {"http", "", ""},
      {"ftp", "news.example", ""},
      {"file", "news.example", ""},
      {"http", "news.example/evil?", ""},
      {"http", "user@news.example", ""},
      {"http", "news.example:0", ""},
      {"http", "news.example:65536", ""},
      {"http", "news.example:", ""},
      {"http", "-news.example", ""},
      {"http", "news example", ""},
      {"http", "news.example#x", ""},
  };
  // Each row writes both keys, so no row depends on the one before. The refused hosts would change
  // what the address means: with "news.example#x" the path "/upload/..." would become part of the
  // fragment. The ports 0 and 65536 lie just outside the valid range of 1 to 65535.
  for (const auto& c : cases) {
    store->setStringForKey(UpdateServerKey::kScheme, c.scheme);
    store->setStringForKey(UpdateServerKey::kHost, c.host);
    EXPECT_EQ(updateNoticeUrl(), c.url) << c.scheme << " " << c.host;
  }
}
