// The loading scene's notice step against nginx on loopback, stepped through the director's frames:
// the notice reaches the text table on 200, an empty or failed answer leaves it as it was, and the
// owner's callback runs exactly once, 0.1 s after the first close request.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "Assets/UserDefault.h"
#include "Core/Director.h"
#include "Core/Scene.h"
#include "Data/TextData.h"
#include "Data/TextFile.h"
#include "LogCapture.h"
#include "Net/MoxDownload.h"
#include "Net/UIUpdateNoticeLayer.h"
#include "Net/UpdateServer.h"
#include "NetFixture.h"
#include "SceneFixture.h"
#include "ScriptedServer.h"

namespace {

using kv::test::kFrame;

class OwnerScene : public kv::Scene {
 public:
  static OwnerScene* create() { return kv::createAutoreleased<OwnerScene>(); }
  void onNoticeDone() { ++calls; }
  int calls = 0;
};

std::string noticeFile(const std::string& body, const std::string& title) {
  TextFile file;
  file.texts[0] = body;
  file.texts[4] = title;
  file.texts[8] = "700";
  file.texts[9] = "500";
  const std::vector<uint8_t> bytes = writeTextFile(file);
  return std::string(bytes.begin(), bytes.end());
}

}  // namespace

class NoticeLayerTest : public NginxTest {
 protected:
  void SetUp() override {
    NginxTest::SetUp();
    if (IsSkipped()) return;
    std::filesystem::create_directories(nginx.folder() + "/www/upload");
    kv::Director::getInstance()->reset();
    owner = OwnerScene::create();
    kv::Director::getInstance()->runWithScene(owner);
    kv::Director::getInstance()->stepFrame(kFrame);
  }
  void TearDown() override {
    kv::Director::getInstance()->reset();
    kv::Director::getInstance()->stepFrame(kFrame);  // drains what the reset let go
    NginxTest::TearDown();
  }

  void serveNotice(const std::string& bytes) {
    std::ofstream(nginx.folder() + "/www/upload/korvane2_notice_gpen.doc", std::ios::binary) << bytes;
  }
  void useServer(const std::string& hostPort) {
    kv::UserDefault::getInstance()->setStringForKey(UpdateServerKey::kHost, hostPort);
  }
  std::string nginxHost() const { return "127.0.0.1:" + std::to_string(nginx.port()); }

  // Adds the layer as the loading scene does (the owner is running, so it enters at once).
  UIUpdateNoticeLayer* startLayer() {
    UIUpdateNoticeLayer* layer = UIUpdateNoticeLayer::create(owner, callfunc_selector(OwnerScene::onNoticeDone));
    owner->addChild(layer, 160);
    return layer;
  }
  // Steps frames until the owner's callback ran, or about `seconds` of real time passed.
  bool stepUntilCalled(double seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (owner->calls == 0 && std::chrono::steady_clock::now() < deadline) {
      kv::Director::getInstance()->stepFrame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return owner->calls > 0;
  }
  void stepFrames(int frames) {
    for (int i = 0; i < frames; ++i) kv::Director::getInstance()->stepFrame(kFrame);
  }

  OwnerScene* owner = nullptr;
};

TEST_F(NoticeLayerTest, NoticeOn200ReachesTheTextTable) {
  serveNotice(noticeFile("Fleet week: double experience", "News"));
  useServer(nginxHost());
  startLayer();
  ASSERT_TRUE(stepUntilCalled());
  EXPECT_TRUE(TextData::GetInstance()->IsNewNotice());
  EXPECT_EQ(TextData::GetInstance()->GetNoticeString(), "Fleet week: double experience");
  EXPECT_EQ(TextData::GetInstance()->GetNoticeTitleString(), "News");
  EXPECT_EQ(TextData::GetInstance()->GetNoticeBoardSize().width, 700);
  stepFrames(30);
  EXPECT_EQ(owner->calls, 1);
  EXPECT_TRUE(owner->getChildren().empty());  // the layer removed itself
  EXPECT_FALSE(MoxDownload::isNetInitialised());  // and closed the net when it went
  EXPECT_TRUE(nginx.logContains("GET /upload/korvane2_notice_gpen.doc 200")) << nginx.accessLog();
}

TEST_F(NoticeLayerTest, EmptyOrFailedAnswersLeaveTheNoticeTableAsItWas) {
  const std::string earlier = noticeFile("earlier notice", "Old");
  ASSERT_TRUE(TextData::GetInstance()->LoadNoticeData(reinterpret_cast<const uint8_t*>(earlier.data()), earlier.size()));
  const struct {
    const char* name;
    bool serve;
    std::string bytes;
    std::string host;
  } cases[] = {
      {"empty 200", true, "", nginxHost()},
      {"404", false, "", nginxHost()},
      {"not a notice", true, std::string("\x01\x02garbage\xff", 11), nginxHost()},
      {"too large", true, std::string(UIUpdateNoticeLayer::kNoticeLimit + 1, 'x'), nginxHost()},
      {"no network", false, "", "127.0.0.1:" + std::to_string(pickFreePort())},
      {"no server set", false, "", ""},
      {"bad server setting", false, "", "news.example/path"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::remove((nginx.folder() + "/www/upload/korvane2_notice_gpen.doc").c_str());
    if (c.serve) serveNotice(c.bytes);
    useServer(c.host);
    owner->calls = 0;
    kv::test::LogCapture refusals;  // of an answer that is not a notice
    startLayer();
    ASSERT_TRUE(stepUntilCalled());
    EXPECT_EQ(TextData::GetInstance()->GetNoticeString(), "earlier notice");
    stepFrames(10);
    EXPECT_EQ(owner->calls, 1);
    EXPECT_TRUE(owner->getChildren().empty());
  }
}

TEST_F(NoticeLayerTest, CallbackRunsOnceATenthOfASecondAfterTheFirstCloseRequest) {
  useServer("");  // no server: the layer asks for closing as it enters
  UIUpdateNoticeLayer* layer = startLayer();  // enters: the first close request
  int frames = 0;
  while (owner->calls == 0 && frames < 60) {
    stepFrames(1);
    ++frames;
    if (frames == 2 || frames == 4) layer->Destroy();  // later requests move nothing
  }
  // 0.1 s at 60 frames per second: the sixth frame after the request.
  EXPECT_EQ(frames, 6);
  stepFrames(30);
  EXPECT_EQ(owner->calls, 1);
}

TEST_F(NoticeLayerTest, SilentServerIsAbandonedAtTheDeadline) {
  ScriptedServer silent;
  ASSERT_TRUE(silent.start({{"", true}}));
  useServer("127.0.0.1:" + std::to_string(silent.port()));
  UIUpdateNoticeLayer* layer = startLayer();
  stepFrames(2);
  ASSERT_GE(layer->getTaskId(), 0);
  // The deadline counts frames: 15 s of them, whatever the server does.
  const int frames = static_cast<int>(UIUpdateNoticeLayer::kDeadline / kFrame);
  stepFrames(frames - 10);
  EXPECT_EQ(owner->calls, 0);
  ASSERT_TRUE(stepUntilCalled(5));
  EXPECT_EQ(owner->calls, 1);
  EXPECT_TRUE(owner->getChildren().empty());
}

TEST_F(NoticeLayerTest, LayerRemovedEarlyDetachesAndClosesTheNet) {
  ScriptedServer silent;
  ASSERT_TRUE(silent.start({{"HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n0123", true}}));
  useServer("127.0.0.1:" + std::to_string(silent.port()));
  UIUpdateNoticeLayer* layer = startLayer();
  stepFrames(2);
  ASSERT_GE(layer->getTaskId(), 0);
  owner->removeChild(layer, true);
  stepFrames(1);  // the pool lets it go: the layer is destroyed while its task still runs
  EXPECT_FALSE(MoxDownload::isNetInitialised());
  stepFrames(10);
  EXPECT_EQ(owner->calls, 0);
}
