/*
 * Turns input events into edits of a single command line and shows the result on an attached view.
 * OnEvent picks a handler by kind; the handler changes the text or the cursor and then redraws
 * through outputConsoleInput. Confirming a line records it in the history and runs it against the
 * registry of variables and commands. Completion is a mode: the first request searches and fills
 * m_candidates, and further ones step through them until an edit, a history step or a confirm ends
 * it.
 */
#include "Console/ConsoleControllerBase.h"

#include <algorithm>

#include "Console/ConsoleDataManager.h"

namespace ConsoleLib {

namespace {

// Words at single spaces; runs of spaces make no empty words.
std::vector<std::string> splitWords(const std::string& line) {
  std::vector<std::string> words;
  std::string word;
  for (char c : line) {
    if (c == ' ') {
      if (!word.empty()) words.push_back(std::move(word));
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

// The search's ascending list, highest first; names of equal similarity stay in slot order.
template <class Info>
std::vector<Info> highestFirst(std::vector<Info> ascending) {
  // Reversing also turns equal entries around, so each run of equals is reversed back: A1 B1 C2
  // becomes C2 B1 A1, then C2 A1 B1.
  std::reverse(ascending.begin(), ascending.end());
  for (auto run = ascending.begin(); run != ascending.end();) {
    auto end = std::find_if(run, ascending.end(),
                            [&](const Info& i) { return i.similarity != run->similarity; });
    std::reverse(run, end);
    run = end;
  }
  return ascending;
}

}  // namespace

// Detaches from the view, which would otherwise keep a pointer to a destroyed delegate.
ConsoleControllerBase::~ConsoleControllerBase() { ConsoleControllerBase::Release(); }

bool ConsoleControllerBase::Init() {
  clearConsoleInput();
  clearInputHistory();
  return true;
}

void ConsoleControllerBase::Release() { SetView(nullptr); }

void ConsoleControllerBase::SetView(ConsoleView* view) {
  if (m_view) {
    ConsoleView* old = m_view;
    // Cleared before the call, so a view that calls back finds no view attached.
    m_view = nullptr;
    old->SetActionDelegate(nullptr);
  }
  if (view) {
    m_view = view;
    view->SetActionDelegate(this);
  }
}

bool ConsoleControllerBase::OnEvent(const ConsoleActionData& data) {
  switch (data.kind) {
    case kConsoleChar: return onEventChar(data);
    case kConsoleDelete: return onEventDelete(data);
    case kConsoleConfirm: return onEventConfirm(data);
    case kConsolePrePrompt: return onEventPrePrompt(data);
    case kConsolePostPrompt: return onEventPostPrompt(data);
    case kConsolePreInput: return onEventPreInput(data);
    case kConsolePostInput: return onEventPostInput(data);
    case kConsoleAutoComplete: return onEventAutoComplete(data);
    default: return false;
  }
}

bool ConsoleControllerBase::onEventChar(const ConsoleActionData& data) {
  if (m_input.size() >= kMaxInputLength) return false;
  if (m_cursor >= m_input.size()) {
    m_input += data.character;
    m_cursor = static_cast<unsigned>(m_input.size());
  } else {
    // With "ab" and the cursor at 1, x gives "axb" and the cursor moves to 2.
    m_input.insert(m_input.begin() + m_cursor, data.character);
    ++m_cursor;
  }
  outputConsoleInput();
  clearAutoComplete();
  return true;
}

bool ConsoleControllerBase::onEventDelete(const ConsoleActionData&) {
  if (m_input.empty()) return false;
  if (m_cursor >= m_input.size()) {
    m_input.pop_back();
    m_cursor = static_cast<unsigned>(m_input.size());
  } else if (m_cursor > 0) {
    // The character before the cursor goes: "abc" at 2 becomes "ac" at 1.
    m_input.erase(m_input.begin() + (m_cursor - 1));
    --m_cursor;
  }
  outputConsoleInput();
  clearAutoComplete();
  return true;
}

bool ConsoleControllerBase::onEventConfirm(const ConsoleActionData&) {
  // Recorded before the lookup, so a mistyped name can be recalled and corrected.
  if (!m_input.empty()) updateInputHistory(m_input);
  clearAutoComplete();
  // The words are copies, so name and args stay valid if a callback changes the input.
  const std::vector<std::string> words = splitWords(m_input);
  ConsoleDataManager* registry = ConsoleDataManager::GetSingleton();
  bool found = false;
  if (!words.empty()) {
    const std::string& name = words.front();
    if (ConsoleVariable* variable = registry->GetCVar(name)) {
      if (words.size() > 1) {
        // Words after the value are ignored: "speed 5 6" passes on 5. Set runs before the
        // callback, which can then read the new value.
        variable->value.Set(words[1]);
        // A copy: the callback may replace the variable (and with it this callback).
        if (ConsoleVariableCallback callback = variable->callback) callback(variable);
      }
      // Looked up again in case the callback removed or replaced it.
      outputCVarInfo(registry->GetCVar(name));
      found = true;
    } else if (ConsoleCommand* command = registry->GetCCmd(name)) {
      // The command's own name is left out. The list lives only until this block ends, so a
      // callback must not keep the pointer.
      const ConsoleCmdArgs args(words.begin() + 1, words.end());
      if (ConsoleCommandCallback callback = command->callback) callback(&args);
      outputCCmdInfo(registry->GetCCmd(name));
      found = true;
    }
  }
  clearConsoleInput();
  outputConsoleInput();
  return found;
}

bool ConsoleControllerBase::onEventPrePrompt(const ConsoleActionData&) {
  // Moving the cursor leaves completion running, so the next request still steps through the old
  // candidates.
  if (m_cursor == 0) return false;
  --m_cursor;
  outputConsoleInput();
  return true;
}

bool ConsoleControllerBase::onEventPostPrompt(const ConsoleActionData&) {
  if (m_cursor >= m_input.size()) return false;
  ++m_cursor;
  outputConsoleInput();
  return true;
}

bool ConsoleControllerBase::onEventPreInput(const ConsoleActionData&) {
  // After a confirm the index is one past the newest entry: with 3 entries it goes from 3 to 2,
  // the newest. An empty history has index 0 and stops here.
  if (m_historyIndex == 0) return false;
  --m_historyIndex;
  updateConsoleInput(m_history[m_historyIndex]);
  outputConsoleInput();
  clearAutoComplete();
  return true;
}

bool ConsoleControllerBase::onEventPostInput(const ConsoleActionData&) {
  // Adding 1 on the left avoids size() - 1, which would wrap around on an empty history.
  if (static_cast<size_t>(m_historyIndex) + 1 >= m_history.size()) return false;
  ++m_historyIndex;
  updateConsoleInput(m_history[m_historyIndex]);
  outputConsoleInput();
  clearAutoComplete();
  return true;
}

bool ConsoleControllerBase::onEventAutoComplete(const ConsoleActionData&) {
  if (m_autoComplete) {
    // A search without a match also starts the mode, so repeats return here without searching
    // again until clearAutoComplete runs.
    if (m_candidates.empty()) return false;
    // Wraps: with 3 candidates the index runs 0, 1, 2, 0.
    m_autoCompleteIndex = static_cast<unsigned>((m_autoCompleteIndex + 1) % m_candidates.size());
    // A copy: printing and updating may not alias the list.
    const std::string candidate = m_candidates[m_autoCompleteIndex];
    outputInfo(candidate);
    updateConsoleInput(candidate);
    outputConsoleInput();
    return true;
  }
  const ConsoleDataManager* registry = ConsoleDataManager::GetSingleton();
  const auto variables = highestFirst(registry->GetSimilarCVars(m_input));
  const auto commands = highestFirst(registry->GetSimilarCCmds(m_input));
  m_candidates.clear();
  if (variables.empty() && commands.empty()) {
    updateAutoComplete();
    return false;
  }
  // Merged highest first; a tie between a variable and a command goes to the command.
  auto v = variables.begin();
  auto c = commands.begin();
  // Variables 5, 3 and commands 5, 4 give command 5, variable 5, command 4, variable 3. Names are
  // copied, so the candidates do not depend on the entries staying registered.
  while (v != variables.end() && c != commands.end()) {
    if (v->similarity > c->similarity) {
      m_candidates.push_back((v++)->entry->name);
    } else {
      m_candidates.push_back((c++)->entry->name);
    }
  }
  for (; v != variables.end(); ++v) m_candidates.push_back(v->entry->name);
  for (; c != commands.end(); ++c) m_candidates.push_back(c->entry->name);
  const std::string first = m_candidates.front();
  outputInfo(first);
  updateConsoleInput(first);
  outputConsoleInput();
  updateAutoComplete();
  return true;
}

void ConsoleControllerBase::outputConsoleInput() {
  if (!m_view) return;
  m_view->OutputInput(m_input);
  m_view->SetPromptPos(m_cursor);
}

void ConsoleControllerBase::outputCVarInfo(ConsoleVariable* variable) {
  if (!variable || !m_view) return;
  m_view->OutputLine(variable->name + " = " + variable->value.GetString() + " ( " + variable->help +
                     " ) ");
}

void ConsoleControllerBase::outputCCmdInfo(ConsoleCommand* command) {
  if (!command || !m_view) return;
  m_view->OutputLine(command->name + " ( " + command->help + " ) ");
}

void ConsoleControllerBase::outputInfo(const std::string& name) {
  const ConsoleDataManager* registry = ConsoleDataManager::GetSingleton();
  // Either lookup may find nothing; the print helpers skip null.
  outputCVarInfo(registry->GetCVar(name));
  outputCCmdInfo(registry->GetCCmd(name));
}

void ConsoleControllerBase::updateConsoleInput(const std::string& text) {
  m_input = text;
  m_cursor = static_cast<unsigned>(m_input.size());
}

void ConsoleControllerBase::clearConsoleInput() {
  m_input.clear();
  m_cursor = 0;
}

void ConsoleControllerBase::updateInputHistory(const std::string& text) {
  m_history.push_back(text);
  m_historyIndex = static_cast<unsigned>(m_history.size());
}

void ConsoleControllerBase::clearInputHistory() {
  m_history.clear();
  m_historyIndex = 0;
}

void ConsoleControllerBase::updateAutoComplete() {
  m_autoComplete = true;
  m_autoCompleteIndex = 0;
}

void ConsoleControllerBase::clearAutoComplete() {
  // m_candidates keeps its old names, which go unused until the next search refills the list.
  m_autoComplete = false;
  m_autoCompleteIndex = 0;
}

}  // namespace ConsoleLib
