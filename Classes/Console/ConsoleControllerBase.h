#pragma once
// The console's controller: it edits the input line on input events, runs confirmed lines
// against the registry (ConsoleDataManager), keeps the history of confirmed lines and proposes
// registered names for a partly typed one.
//
// Events, by kind (to "show" is to send the input and the cursor to the view):
//   0 insert the character in front of the cursor, show, end auto-complete; true. An input of
//     kMaxInputLength bytes takes no more (false): a pasted megabyte stays a bounded line.
//   1 delete: false on an empty input; else removes the character in front of the cursor (the
//     last one when the cursor is at or past the end, none at 0), shows, ends auto-complete; true.
//   2 confirm: a non-empty line goes to the history; the line is split at spaces; a variable of
//     the first word takes the second word as its value (then its callback runs) and prints its
//     line; else a command of that name runs with the other words and prints its line; else
//     nothing is printed. The input is cleared either way; true when an entry was found.
//   3, 4 cursor left / right; false at the end it cannot pass. Auto-complete stays active.
//   5, 6 the previous / next history line into the input; false at either end.
//   7 auto-complete: the first event searches variables and commands (highest similarity first,
//     equal ones in registration order, a tie between a variable and a command going to the
//     command), puts the best name in the input and prints its line; further
//     events cycle through the candidates. With no candidates it stays active and silent until
//     an edit ends it. True when a name was put in the input.
//   Any other kind: false.
//
// The history keeps every confirmed non-empty line for the controller's lifetime (the console is
// a developer facility of builds that do not ship). The cursor always lies within the input and
// the history index within 0 .. history size.

#include <string>
#include <vector>

#include "Console/ConsoleController.h"

namespace ConsoleLib {

class ConsoleControllerBase : public ConsoleController {
 public:
  static constexpr size_t kMaxInputLength = 512;

  ConsoleControllerBase() = default;
  ~ConsoleControllerBase() override;
  ConsoleControllerBase(const ConsoleControllerBase&) = delete;
  ConsoleControllerBase& operator=(const ConsoleControllerBase&) = delete;

  bool Init() override;
  // Detaches the view.
  void Release() override;
  void SetView(ConsoleView* view) override;
  ConsoleView* GetView() override { return m_view; }
  bool OnEvent(const ConsoleActionData& data) override;

  // Observers (tests, the fuzz target).
  const std::string& GetInput() const { return m_input; }
  unsigned GetCursor() const { return m_cursor; }
  const std::vector<std::string>& GetHistory() const { return m_history; }
  unsigned GetHistoryIndex() const { return m_historyIndex; }
  bool IsAutoCompleteActive() const { return m_autoComplete; }
  const std::vector<std::string>& GetAutoCompleteCandidates() const { return m_candidates; }

 protected:
  virtual bool onEventChar(const ConsoleActionData& data);
  virtual bool onEventDelete(const ConsoleActionData& data);
  virtual bool onEventConfirm(const ConsoleActionData& data);
  virtual bool onEventPrePrompt(const ConsoleActionData& data);
  virtual bool onEventPostPrompt(const ConsoleActionData& data);
  virtual bool onEventPreInput(const ConsoleActionData& data);
  virtual bool onEventPostInput(const ConsoleActionData& data);
  virtual bool onEventAutoComplete(const ConsoleActionData& data);
  virtual void outputConsoleInput();
  virtual void outputCVarInfo(ConsoleVariable* variable);
  virtual void outputCCmdInfo(ConsoleCommand* command);
  virtual void outputInfo(const std::string& name);
  virtual void updateConsoleInput(const std::string& text);
  virtual void clearConsoleInput();
  virtual void updateInputHistory(const std::string& text);
  virtual void clearInputHistory();
  virtual void updateAutoComplete();
  virtual void clearAutoComplete();

 private:
  ConsoleView* m_view = nullptr;  // not owned
  std::string m_input;
  unsigned m_cursor = 0;
  std::vector<std::string> m_history;
  unsigned m_historyIndex = 0;
  bool m_autoComplete = false;
  unsigned m_autoCompleteIndex = 0;
  std::vector<std::string> m_candidates;
};

}  // namespace ConsoleLib
