#include <gtest/gtest.h>

#include "Assets/FileUtils.h"
#include "Assets/UserDefault.h"
#include "Common/Fonts.h"
#include "Data/TextData.h"
#include "Data/TextFile.h"
#include "DataTestSupport.h"
#include "LogCapture.h"
#include "TempDir.h"

namespace {

// Layout: marker, record count, then for each record its id, its width and the text. The width
// includes the NUL, so "one" is stored with width 4.
std::vector<uint8_t> textFile(const std::vector<std::pair<int, std::string>>& records, int marker = 0) {
  std::vector<uint8_t> bytes;
  FileDataWriter w(bytes, 1 << 20);
  w.writeInt(marker);
  w.writeInt(static_cast<int>(records.size()));
  for (const auto& [id, text] : records) {
    w.writeInt(id);
    w.writeInt(static_cast<int>(text.size()) + 1);
    w.writeString(text, static_cast<int>(text.size()) + 1);
  }
  return bytes;
}

TEST(TextData, LaterRecordsWinAndUnknownIdsAreEmpty) {
  TextData* texts = TextData::GetInstance();
  ASSERT_TRUE(texts->LoadFromBuffer(textFile({{7, "first"}, {2243, "Loading..."}, {7, "second\nline"}})));
  EXPECT_EQ(TextData::GetString(7), "second\nline");
  EXPECT_EQ(TextData::GetString(2243), "Loading...");
  EXPECT_EQ(TextData::GetString(8), "");
  EXPECT_EQ(texts->GetCurLanguage(), 0);
  EXPECT_EQ(kFontTTFName, "fonts/Impact.ttf");
}

TEST(TextData, DamagedTables) {
  TextData* texts = TextData::GetInstance();
  std::vector<uint8_t> good = textFile({{1, "one"}, {2, "two"}, {3, "three"}});

  // A marker other than 0, or a buffer too short for one, keeps the previous table.
  for (const std::vector<uint8_t>& bad : {textFile({{1, "new"}}, 1), std::vector<uint8_t>{0, 0}}) {
    ASSERT_TRUE(texts->LoadFromBuffer(textFile({{1, "old"}})));
    kv::test::LogCapture refusal;
    EXPECT_FALSE(texts->LoadFromBuffer(bad));
    EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "keeping the previous texts"));
    EXPECT_EQ(TextData::GetString(1), "old");
  }
  kv::test::LogCapture refusals;  // of the damaged records below
  // Cut inside the third record: the first two stay, nothing is read past the end.
  std::vector<uint8_t> cut(good.begin(), good.end() - 3);
  ASSERT_TRUE(texts->LoadFromBuffer(cut));
  EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Error, "keeping the 2 texts before it"));
  EXPECT_EQ(TextData::GetString(2), "two");
  EXPECT_EQ(TextData::GetString(3), "");
  // A huge width or a negative one ends the table at that record.
  std::vector<uint8_t> wide = textFile({{1, "one"}, {2, "two"}});
  wide[4 + 4 + 4 + 4 + 4 + 4] = 0xff;  // the width of record 2
  ASSERT_TRUE(texts->LoadFromBuffer(wide));
  EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Error, "keeping the 1 texts before it"));
  EXPECT_EQ(TextData::GetString(1), "one");
  EXPECT_EQ(TextData::GetString(2), "");
}

TEST(TextData, LoadFromTheResourcesStoresTheLanguage) {
  if (sampleFile("data/text.bin").empty()) GTEST_SKIP() << "the content build has not run";
  kv::test::TempDir dir;
  kv::FileUtils* files = kv::FileUtils::getInstance();
  files->setWritablePath(dir.path());
  files->setResourceRoot(std::string(KV_BINARY_DIR) + "/Resources");
  files->setSearchPaths({"iphone"});
  kv::UserDefault::getInstance()->setIntegerForKey("CurLanguage", 3);
  EXPECT_TRUE(TextData::GetInstance()->LoadData(2));
  EXPECT_EQ(TextData::GetString(2243), "Loading");
  EXPECT_FALSE(TextData::GetString(4002).empty());
  EXPECT_EQ(kv::UserDefault::getInstance()->getIntegerForKey("CurLanguage", -1), 0);
}

TEST(TextData, NoticeIsAllOrNothing) {
  TextData* texts = TextData::GetInstance();
  // Nothing before the first notice arrives (this suite's process has not loaded one yet).
  EXPECT_FALSE(texts->IsNewNotice());
  EXPECT_EQ(texts->GetNoticeString(), "");
  EXPECT_FALSE(texts->LoadNoticeData(nullptr, 0));

  std::vector<uint8_t> notice = textFile({{0, "News body"}, {4, "News"}, {8, "700"}, {9, "500"}, {12, "dropped"}}, 99);
  ASSERT_TRUE(texts->LoadNoticeData(notice.data(), notice.size()));  // the first int is not checked
  EXPECT_TRUE(texts->IsNewNotice());
  EXPECT_EQ(texts->GetNoticeString(), "News body");
  EXPECT_EQ(texts->GetNoticeTitleString(), "News");
  EXPECT_EQ(texts->GetNoticeBoardSize().width, 700.0f);
  EXPECT_EQ(texts->GetNoticeBoardSize().height, 500.0f);

  // A captive-portal page, or an answer cut short, changes nothing.
  const std::string html = "<html><body>Please log in</body></html>";
  std::vector<uint8_t> cut(notice.begin(), notice.end() - 2);
  for (const std::vector<uint8_t>& bad : {std::vector<uint8_t>(html.begin(), html.end()), cut}) {
    kv::test::LogCapture refusal;
    EXPECT_FALSE(texts->LoadNoticeData(bad.data(), bad.size()));
    EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "notice ignored"));
    EXPECT_EQ(texts->GetNoticeString(), "News body");
  }
}

TEST(TextData, NoticeBoardSize) {
  struct Case {
    std::vector<std::pair<int, std::string>> records;
    float width, height;
  };
  // Width and height count only as a pair of positive numbers. If one is missing, zero, negative
  // or not a number, both go back to 664 x 513, even after a notice that had set 700 x 500.
  const Case cases[] = {
      {{{8, "700"}}, 664, 513},
      {{{8, "700"}, {9, "500"}}, 700, 500},
      {{{8, "0"}, {9, "500"}}, 664, 513},
      {{{8, "-3"}, {9, "500"}}, 664, 513},
      {{{8, "wide"}, {9, "500"}}, 664, 513},
      {{{8, "720.5"}, {9, "480"}}, 720.5f, 480},
  };
  TextData* texts = TextData::GetInstance();
  for (const Case& c : cases) {
    std::vector<uint8_t> notice = textFile(c.records);
    ASSERT_TRUE(texts->LoadNoticeData(notice.data(), notice.size()));
    EXPECT_EQ(texts->GetNoticeBoardSize().width, c.width) << c.records[0].second;
    EXPECT_EQ(texts->GetNoticeBoardSize().height, c.height) << c.records[0].second;
  }
}

TEST(TextData, NoticeWithBytesAfterItsRecordsIsNotTheNotice) {
  // A whole notice followed by something else (a proxy's page appended, two answers run
  // together) did not come from the notice tool: it is refused as a whole.
  TextData* texts = TextData::GetInstance();
  std::vector<uint8_t> good = textFile({{0, "Fleet news"}, {4, "News"}});
  ASSERT_TRUE(texts->LoadNoticeData(good.data(), good.size()));
  const std::string page = "<html>login</html>";
  std::vector<uint8_t> trailing = textFile({{0, "Injected"}, {4, "Other"}});
  trailing.insert(trailing.end(), page.begin(), page.end());
  std::vector<uint8_t> twice = good;
  twice.insert(twice.end(), good.begin(), good.end());
  for (const std::vector<uint8_t>& bad : {trailing, twice, std::vector<uint8_t>(good.begin(), good.end() - 1)}) {
    kv::test::LogCapture refusal;
    EXPECT_FALSE(texts->LoadNoticeData(bad.data(), bad.size()));
    EXPECT_TRUE(refusal.containsAt(kv::LogLevel::Error, "notice ignored"));
    EXPECT_EQ(texts->GetNoticeString(), "Fleet news");
    EXPECT_EQ(texts->GetNoticeTitleString(), "News");
  }
}

}  // namespace

TEST(TextData, NoticeTextsAreCutToTheirLimitAtACharacterBoundary) {
  TextData* texts = TextData::GetInstance();
  const size_t limit = TextData::kMaxNoticeTextBytes;
  // One byte short of the limit, then a two-byte character that would end past it.
  const std::string straddling = std::string(limit - 1, 'a') + "\xC3\xA9" + "tail";
  const std::string exact(limit, 'b');
  std::vector<uint8_t> notice = textFile({{0, straddling}, {4, exact}});
  ASSERT_TRUE(texts->LoadNoticeData(notice.data(), notice.size()));
  EXPECT_EQ(texts->GetNoticeString(), std::string(limit - 1, 'a'));
  EXPECT_EQ(texts->GetNoticeTitleString(), exact);
}
