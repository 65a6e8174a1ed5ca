// The log under test: an error or assertion line no test asked for fails the running test, a
// capture is how a test asks for one, and a broken internal invariant stops checking builds.

#include "Base/Log.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LogCapture.h"

namespace {

using kv::LogLevel;
using kv::test::LogCapture;
using Reporter = ::testing::ScopedFakeTestPartResultReporter;

// The test failures `logSomething` reports, taken out of the running test.
template <class Fn>
std::vector<::testing::TestPartResult> failuresOf(Fn logSomething) {
  ::testing::TestPartResultArray failures;
  {
    Reporter reporter(Reporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
    logSomething();
  }
  std::vector<::testing::TestPartResult> out;
  for (int i = 0; i < failures.size(); ++i) out.push_back(failures.GetTestPartResult(i));
  return out;
}

TEST(LogTest, OnlyErrorAndAssertionLinesFailTheRunningTest) {
  const struct {
    const char* name;
    void (*log)(const char*, ...);
    const char* failure;  // nullptr: the line only goes to standard error
  } cases[] = {
      {"plain", kv::log, nullptr},
      {"warning", kv::logWarning, nullptr},
      {"error", kv::logError, "unexpected error log line: fleet 7 lost"},
      {"assertion", kv::logAssert, "unexpected assertion log line: fleet 7 lost"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto failures = failuresOf([&] { c.log("fleet %d lost", 7); });
    ASSERT_EQ(failures.size(), c.failure ? 1u : 0u);
    if (c.failure) {
      EXPECT_TRUE(failures[0].nonfatally_failed());
      EXPECT_NE(std::string(failures[0].message()).find(c.failure), std::string::npos)
          << failures[0].message();
    }
  }
}

TEST(LogTest, ACapturedLineFailsNothingAndIsKeptWithItsLevel) {
  LogCapture capture;
  const auto failures = failuresOf([] {
    kv::logError("save: digest does not match the contents");
    kv::logAssert("addChild: null child ignored");
  });
  EXPECT_TRUE(failures.empty());
  EXPECT_EQ(capture.lines().size(), 2u);
  EXPECT_TRUE(capture.containsAt(LogLevel::Error, "digest does not match"));
  EXPECT_TRUE(capture.containsAt(LogLevel::Assert, "null child"));
  EXPECT_FALSE(capture.containsAt(LogLevel::Error, "null child"));
}

TEST(LogTest, ANestedCapturePutsBackTheOuterOneAndTheLastPutsBackTheFailure) {
  {
    LogCapture outer;
    {
      LogCapture inner;
      kv::logError("inner");
      EXPECT_EQ(inner.lines(), std::vector<std::string>{"inner"});
    }
    kv::logError("outer");
    EXPECT_EQ(outer.lines(), std::vector<std::string>{"outer"});
  }
  EXPECT_EQ(failuresOf([] { kv::logError("after both"); }).size(), 1u);
}

TEST(LogDeathTest, ABrokenInvariantStopsACheckingBuildWhereItHappens) {
  if (!kv::kInvariantsTrap) GTEST_SKIP() << "a release build logs a broken invariant and goes on";
  // The line reaches standard error even past a capture, and nothing after the check runs.
  EXPECT_DEATH(
      {
        LogCapture capture;
        KV_ASSERT(1 + 1 == 3);
        kv::logError("went on");
      },
      "assert: invariant broken at .*LogTest.cpp:[0-9]+: 1 \\+ 1 == 3");
}

TEST(LogTest, ABrokenInvariantIsAnAssertionLineInARelease) {
  if (kv::kInvariantsTrap) GTEST_SKIP() << "this build stops on a broken invariant";
  LogCapture capture;
  int after = 0;
  KV_ASSERT(1 + 1 == 3);
  ++after;
  EXPECT_EQ(after, 1);
  EXPECT_TRUE(capture.containsAt(LogLevel::Assert, "invariant broken at"));
  EXPECT_TRUE(capture.contains("1 + 1 == 3"));
}

}  // namespace
