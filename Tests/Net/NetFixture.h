#pragma once
// Shared set-up of the network tests: the download manager initialised with test settings, the
// dispatcher stepped like frames, and (for suites that want it) nginx on loopback.

#include <gtest/gtest.h>

#include <functional>

#include "Net/DownloadSettings.h"
#include "NginxServer.h"
#include "RecordingNotice.h"

// Steps the dispatcher with frame-sized elapsed times until done() holds or about `seconds` of
// real time pass; true when done() held.
bool pumpUntil(const std::function<bool()>& done, double seconds = 20);
// Steps the dispatcher for about `seconds` of real time.
void pumpFor(double seconds);
// A header of the server's answer to a HEAD request for url, read by libcurl on its own; "" when
// the answer has none.
std::string answerHeader(const std::string& url, const char* name);

class NetTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Settings for the tasks created after the call.
  void useSettings(const DownloadSettings& settings);

 private:
  std::string m_storeFolder;
};

class NginxTest : public NetTest {
 protected:
  void SetUp() override;

  NginxServer nginx;
  std::string small;   // /files/small.bin
  std::string large;   // /files/large.bin
  std::string folder;  // a scratch folder for file targets
};
