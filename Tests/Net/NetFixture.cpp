/*
 * Drives the download manager without a game loop and gives each test a clean one. Set-up clears
 * the proxy variables, points the settings store at an empty folder and only then initialises the
 * net; tear-down closes the net before that folder is removed. Between the two, a test creates
 * tasks and calls the pump functions, which step the dispatcher on the test's own thread.
 */
#include "NetFixture.h"

#include <curl/curl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "Assets/FileUtils.h"
#include "Assets/UserDefault.h"
#include "Net/DownloadPerform.h"
#include "Net/MoxDownload.h"

bool pumpUntil(const std::function<bool()>& done, double seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < deadline) {
    // Each step reports 1/60 s but lasts little more than the 2 ms sleep, so the dispatcher's time
    // runs faster than real time. The deadline counts real time.
    DownloadPerform::getInstance()->perform(1.0f / 60);
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // One last look, for a condition that became true during the final sleep; it also covers a wait
  // of zero seconds.
  return done();
}

void pumpFor(double seconds) {
  pumpUntil([] { return false; }, seconds);
}

std::string answerHeader(const std::string& url, const char* name) {
  CURL* curl = curl_easy_init();
  if (!curl) return {};
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  std::string value;
  curl_header* header = nullptr;
  if (curl_easy_perform(curl) == CURLE_OK &&
      curl_easy_header(curl, name, 0, CURLH_HEADER, -1, &header) == CURLHE_OK) {
    // The header struct belongs to the curl handle, so the text is copied before the clean-up.
    value = header->value;
  }
  curl_easy_cleanup(curl);
  return value;
}

void NetTest::SetUp() {
  // Every request of these tests goes straight to 127.0.0.1.
  for (const char* name : {"http_proxy", "HTTP_PROXY", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"}) {
    unsetenv(name);
  }
  // A settings store of this test's own, empty, so the net opens with the defaults.
  m_storeFolder = makeTempFolder("net-store");
  ASSERT_FALSE(m_storeFolder.empty());
  kv::FileUtils::getInstance()->setWritablePath(m_storeFolder + "/");
  kv::UserDefault::getInstance()->reload();
  ASSERT_TRUE(MoxDownload::initNet());
  EXPECT_EQ(MoxDownload::settings().lowSpeedTimeSeconds, DownloadSettings{}.lowSpeedTimeSeconds);
}

void NetTest::TearDown() {
  MoxDownload::closeNet();
  MoxDownload::setSettings(DownloadSettings{});
  std::error_code ignored;
  if (!m_storeFolder.empty()) std::filesystem::remove_all(m_storeFolder, ignored);
}

void NetTest::useSettings(const DownloadSettings& settings) { MoxDownload::setSettings(settings); }

void NginxTest::SetUp() {
  NetTest::SetUp();
  // A skip leaves this function at once, and the test body does not run.
  if (!nginx.start()) GTEST_SKIP() << "no nginx on loopback: " << nginx.why();
  small = patternBytes(5000, 1);
  // The extra 17 bytes keep the size from being a multiple of any usual buffer size, so the last
  // block is a short one.
  large = patternBytes(3 * 1024 * 1024 + 17, 2);
  nginx.writeFile("small.bin", small);
  nginx.writeFile("large.bin", large);
  folder = nginx.folder() + "/targets";
  std::filesystem::create_directories(folder);
}
