// Server replies taken from curl's own HTTP test cases (third-party material), replayed byte for
// byte from a scripted peer on loopback: plain bodies, chunked bodies with extensions and trailers,
// broken chunking, a compressed body we did not ask to have decoded, an unasked partial answer and
// an error page.

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "Net/MoxDownload.h"
#include "NetFixture.h"
#include "ScriptedServer.h"

namespace {

std::string between(const std::string& text, const std::string& open, const std::string& close, size_t from = 0) {
  const size_t start = text.find(open, from);
  if (start == std::string::npos) return {};
  const size_t end = text.find(close, start + open.size());
  return end == std::string::npos ? std::string() : text.substr(start + open.size(), end - start - open.size());
}

void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

// The <reply><data> bytes of a curl test case, with the format's macros expanded: crlf="headers"
// (CR LF line ends in the head), %CR, %hex[...]hex%, and the "swsclose" marker dropped.
std::string replyBytes(const std::string& testCase) {
  const std::string replyBlock = between(testCase, "<reply>", "</reply>");
  const size_t tagStart = replyBlock.find("<data");
  if (tagStart == std::string::npos) return {};
  const size_t tagEnd = replyBlock.find('>', tagStart);
  const size_t dataEnd = replyBlock.find("</data>", tagEnd);
  if (tagEnd == std::string::npos || dataEnd == std::string::npos) return {};
  const std::string tag = replyBlock.substr(tagStart, tagEnd - tagStart);
  std::string data = replyBlock.substr(tagEnd + 2, dataEnd - tagEnd - 2);  // after ">\n"
  if (tag.find("crlf=\"headers\"") != std::string::npos) {
    const size_t headEnd = data.find("\n\n");
    std::string head = data.substr(0, headEnd == std::string::npos ? data.size() : headEnd + 2);
    replaceAll(head, "\n", "\r\n");
    data = head + (headEnd == std::string::npos ? "" : data.substr(headEnd + 2));
  }
  replaceAll(data, " swsclose", "");
  replaceAll(data, "%CR", "\r");
  for (size_t at = data.find("%hex["); at != std::string::npos; at = data.find("%hex[", at)) {
    const size_t end = data.find("]hex%", at);
    if (end == std::string::npos) break;
    std::string decoded;
    const std::string hex = data.substr(at + 5, end - at - 5);
    for (size_t i = 0; i + 2 < hex.size() + 1; i += 3) {
      if (hex[i] == '%') decoded += static_cast<char>(std::stoi(hex.substr(i + 1, 2), nullptr, 16));
    }
    data.replace(at, end + 5 - at, decoded);
    at += decoded.size();
  }
  return data;
}

const std::string kChunkedBody = std::string(64, 'a') + std::string(48, 'b') + std::string(32, 'c') + "\n";

}  // namespace

class CurlCaseTest : public NetTest {};

TEST_F(CurlCaseTest, RepliesFromCurlsTestSuite) {
  const std::string dir = std::string(KV_TESTDATA_DIR) + "/misc/curl-tests/data";
  if (!std::filesystem::is_directory(dir)) GTEST_SKIP() << "curl test cases not found in " << dir;
  const struct {
    const char* test;
    int code;          // 0: finishes with body
    std::string body;  // for test220: the first bytes of the reply's body, see below
  } cases[] = {
      {"test1", 0, "-foo-\n"},
      {"test34", 0, kChunkedBody},        // chunked, with a chunk extension
      {"test1116", 0, kChunkedBody},      // chunked, with trailers
      {"test220", 0, ""},                 // gzip body, delivered as sent
      {"test36", CURLE_RECV_ERROR, ""},   // broken chunked encoding
      {"test12", CURLE_RANGE_ERROR, ""},  // 206 to a request without a range
      {"test24", 404, ""},                // error page without a length
  };
  RecordingNotice notice;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.test);
    const std::string bytes = replyBytes(readWholeFile(dir + "/" + c.test));
    ASSERT_FALSE(bytes.empty()) << "no reply in " << c.test;
    std::string body = c.body;
    if (body.empty() && c.code == 0) {
      // Content-Length says how much of the decoded bytes form the body.
      const size_t headEnd = bytes.find("\r\n\r\n");
      const size_t length = std::stoul(between(bytes, "Content-Length: ", "\r\n"));
      body = bytes.substr(headEnd + 4, length);
      ASSERT_EQ(static_cast<unsigned char>(body[0]), 0x1f);  // a gzip stream, unchanged
    }
    ScriptedServer server;
    ASSERT_TRUE(server.start({{bytes}}));
    const int id = MoxDownload::addTask2Mem(server.url("/" + std::string(c.test)), &notice, MoxThreadMulti);
    ASSERT_TRUE(pumpUntil([&] { return notice.ended(id); }, 15));
    const NoticeEvent final = notice.final(id);
    if (c.code == 0) {
      ASSERT_EQ(final.kind, NoticeEvent::Finish);
      const auto events = notice.eventsOf(id);
      EXPECT_EQ(events[events.size() - 2].data, body);
    } else {
      EXPECT_EQ(final.kind, NoticeEvent::Error);
      EXPECT_EQ(final.code, c.code);
      EXPECT_EQ(notice.count(id, NoticeEvent::Data), 0);
    }
  }
  EXPECT_EQ(notice.violations(), std::vector<std::string>{});
}
