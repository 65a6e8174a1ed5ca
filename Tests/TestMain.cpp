// The main() of every test program: GoogleTest's, plus two things every suite shares.
//
// Loud refusals. An error or assertion log line fails the running test unless the test holds a
// kv::test::LogCapture, which is how a test says it provokes such lines on purpose. Warnings and
// plain lines only go to standard error. A refusal that no test expects is a fault the test would
// otherwise pass over.
//
// One step a frame would take at its end — draining the autorelease pool — so objects a test
// created with create() are freed before the program exits and leak checkers see only real leaks.
#include <gtest/gtest.h>

#include <string>

#include "Base/Log.h"
#include "Base/Ref.h"

namespace {

class DrainPoolAtExit : public ::testing::Environment {
 public:
  void TearDown() override { kv::AutoreleasePool::getInstance().drain(); }
};

void failOnUnexpectedRefusal(kv::LogLevel level, const std::string& line) {
  kv::writeLogLine(level, line);
  if (level != kv::LogLevel::Error && level != kv::LogLevel::Assert) return;
  // Outside a test (environment set-up, static destruction) there is nothing to fail.
  if (::testing::UnitTest::GetInstance()->current_test_info() == nullptr) return;
  ADD_FAILURE() << "unexpected " << (level == kv::LogLevel::Error ? "error" : "assertion")
                << " log line: " << line
                << "\n(a test that provokes it on purpose holds a kv::test::LogCapture)";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new DrainPoolAtExit);
  kv::setLogSink(failOnUnexpectedRefusal);
  return RUN_ALL_TESTS();
}
