// Fuzz target: input events as a developer's fingers and keyboard send them, to a controller
// whose registry holds the game's names with callbacks that only record. Each input byte pair is
// one event: a kind (0 to 9, so two kinds no handler knows) and a character; a byte pair of kind
// 2 confirms whatever was typed. After every event the cursor lies within the input and the
// history index within the history, and the input never outgrows its limit.

#include <string>
#include <vector>

#include "Console/ConsoleControllerBase.h"
#include "Console/ConsoleDataManager.h"
#include "Console/ConsoleGameEntries.h"
#include "FuzzTestSupport.h"

namespace {

// Keeps what the controller shows, and checks it is the controller's own state.
class CheckingView : public ConsoleLib::ConsoleView {
 public:
  void SetActionDelegate(ConsoleLib::ConsoleActionDelegate* d) override { m_delegate = d; }
  ConsoleLib::ConsoleActionDelegate* GetActionDelegate() override { return m_delegate; }
  void SetLineMaxCharCount(unsigned) override {}
  unsigned GetLineMaxCharCount() override { return 0; }
  void OutputLine(const std::string& text) override { m_lines += text.size(); }
  void OutputInput(const std::string& text) override { m_input = text; }
  void SetPromptPos(unsigned index) override { KV_FUZZ_CHECK(index <= m_input.size()); }
  unsigned GetPromptPos() override { return 0; }

 private:
  ConsoleLib::ConsoleActionDelegate* m_delegate = nullptr;
  std::string m_input;
  size_t m_lines = 0;
};

size_t g_calls = 0;

void registerRecordingEntries() {
  ConsoleLib::ConsoleDataManager* registry = ConsoleLib::ConsoleDataManager::GetSingleton();
  ConsoleLib::RegisterConsoleGameEntries(registry);
  for (const char* name : {"renderInfo", "gameFPS", "stage", "coin", "exp", "script"}) {
    registry->GetCVar(name)->callback = [](const ConsoleLib::ConsoleVariable* v) {
      KV_FUZZ_CHECK(v != nullptr);
      v->value.GetInt();
      v->value.GetFloat();
      ++g_calls;
    };
  }
  for (const char* name : {"Dump", "EXIT"}) {
    registry->GetCCmd(name)->callback = [](const ConsoleLib::ConsoleCmdArgs* args) {
      KV_FUZZ_CHECK(args != nullptr);
      for (const std::string& word : *args) KV_FUZZ_CHECK(!word.empty());
      ++g_calls;
    };
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  registerRecordingEntries();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CheckingView view;
  ConsoleLib::ConsoleControllerBase controller;
  KV_FUZZ_CHECK(controller.Init());
  controller.SetView(&view);
  for (size_t i = 0; i + 1 < size; i += 2) {
    ConsoleLib::ConsoleActionData event;
    event.kind = data[i] % 10;
    event.character = static_cast<char>(data[i + 1]);
    controller.OnEvent(event);
    KV_FUZZ_CHECK(controller.GetCursor() <= controller.GetInput().size());
    KV_FUZZ_CHECK(controller.GetHistoryIndex() <= controller.GetHistory().size());
    KV_FUZZ_CHECK(controller.GetInput().size() <=
                  ConsoleLib::ConsoleControllerBase::kMaxInputLength);
  }
  // A line of every byte typed at once, as a paste would bring it, and confirmed.
  for (size_t i = 0; i < size; ++i) {
    ConsoleLib::ConsoleActionData event;
    event.character = static_cast<char>(data[i]);
    controller.OnEvent(event);
  }
  ConsoleLib::ConsoleActionData confirm;
  confirm.kind = 2;
  controller.OnEvent(confirm);
  KV_FUZZ_CHECK(controller.GetInput().empty() && controller.GetCursor() == 0);
  return 0;
}
