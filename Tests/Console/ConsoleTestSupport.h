#pragma once
// Shared pieces of the console suites: a view that records what the controller writes, and a
// fixture that starts and ends every test with empty console singletons.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Console/ConsoleController.h"
#include "Console/ConsoleDataManager.h"
#include "Console/StringSimilarHelper.h"

namespace kv::test {

class RecordingConsoleView : public ConsoleLib::ConsoleView {
 public:
  void SetActionDelegate(ConsoleLib::ConsoleActionDelegate* delegate) override {
    m_delegate = delegate;
  }
  ConsoleLib::ConsoleActionDelegate* GetActionDelegate() override { return m_delegate; }
  void SetLineMaxCharCount(unsigned count) override { m_max = count; }
  unsigned GetLineMaxCharCount() override { return m_max; }
  void OutputLine(const std::string& text) override { lines.push_back(text); }
  void OutputInput(const std::string& text) override { input = text; }
  void SetPromptPos(unsigned index) override { prompt = index; }
  unsigned GetPromptPos() override { return prompt; }

  std::vector<std::string> lines;  // every output line, oldest first
  std::string input;
  unsigned prompt = 0;

 private:
  ConsoleLib::ConsoleActionDelegate* m_delegate = nullptr;
  unsigned m_max = 0;
};

// Empty registry and similarity helper before and after each test.
class ConsoleSingletonsTest : public ::testing::Test {
 protected:
  void SetUp() override { releaseConsoleSingletons(); }
  void TearDown() override { releaseConsoleSingletons(); }
  static void releaseConsoleSingletons() {
    ConsoleLib::ConsoleDataManager::Release();
    ConsoleLib::StringSimilarHelper::Release();
  }
  static ConsoleLib::ConsoleDataManager* registry() {
    return ConsoleLib::ConsoleDataManager::GetSingleton();
  }
};

}  // namespace kv::test
