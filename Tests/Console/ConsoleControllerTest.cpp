// The console's controller: editing, the cursor, the history, running confirmed lines and the
// auto-complete over the game's own names, through a view that records what it is shown.

#include <string>
#include <vector>

#include "Console/ConsoleControllerBase.h"
#include "Console/ConsoleGameEntries.h"
#include "ConsoleTestSupport.h"

namespace {

using ConsoleLib::ConsoleActionData;
using ConsoleLib::ConsoleControllerBase;

// Drives the controller through numbered events: 0 inserts a character, 1 deletes the one before
// the cursor, 2 confirms the line, 3 and 4 move the cursor left and right, 5 and 6 walk the
// history back and forward, and 7 auto-completes.
class ConsoleControllerTest : public kv::test::ConsoleSingletonsTest {
 protected:
  void SetUp() override {
    ConsoleSingletonsTest::SetUp();
    ASSERT_TRUE(controller.Init());
    controller.SetView(&view);
  }
  void TearDown() override {
    // Detaches the view while the registry and the other singletons of the base fixture are still
    // up.
    controller.Release();
    ConsoleSingletonsTest::TearDown();
  }
  bool event(int kind, char c = 0) {
    ConsoleActionData data;
    data.kind = kind;
    data.character = c;
    return controller.OnEvent(data);
  }
  // Results are ignored, so characters typed into a full line are dropped without a failure here.
  void type(const std::string& text) {
    for (char c : text) event(0, c);
  }
  // Gives back the confirm event's own result, which is true when the line's first word names a
  // variable or a command.
  bool confirm(const std::string& line) {
    type(line);
    return event(2);
  }
  // The game's names with callbacks that only record what they were given.
  void registerRecordingEntries() {
    // The real entries are registered first and only their callbacks replaced, so names, values
    // and descriptions stay the game's own. Each name listed below must be registered, since the
    // looked-up pointer is used unchecked.
    ConsoleLib::RegisterConsoleGameEntries(registry());
    for (const char* name : {"renderInfo", "gameFPS", "stage", "coin", "exp", "script"}) {
      registry()->GetCVar(name)->callback = [this](const ConsoleLib::ConsoleVariable* v) {
        calls.push_back(v->name + "=" + v->value.GetString());
      };
    }
    for (const char* name : {"Dump", "EXIT"}) {
      // Copying the name pointer is enough, as it points to a string literal that outlives the
      // loop. The arguments hold only the words after the command, so "EXIT now  please" is
      // recorded as "EXIT|now|please".
      registry()->GetCCmd(name)->callback = [this, name](const ConsoleLib::ConsoleCmdArgs* args) {
        std::string call = name;
        for (const std::string& a : *args) call += "|" + a;
        calls.push_back(call);
      };
    }
  }

  // Declared before the controller and therefore destroyed after it, so the controller's
  // destructor can still detach from a live view.
  kv::test::RecordingConsoleView view;
  ConsoleControllerBase controller;
  std::vector<std::string> calls;
};

// A view has its delegate set on attaching and cleared when another view replaces it, on Release
// and when the controller is destroyed.
TEST_F(ConsoleControllerTest, AttachingAViewMakesTheControllerItsDelegateAndReleaseDetaches) {
  EXPECT_EQ(view.GetActionDelegate(), &controller);
  EXPECT_EQ(controller.GetView(), &view);
  kv::test::RecordingConsoleView other;
  controller.SetView(&other);
  EXPECT_EQ(view.GetActionDelegate(), nullptr);
  EXPECT_EQ(other.GetActionDelegate(), &controller);
  // This view is a local that ends before TearDown, so it is detached here. TearDown then releases
  // a second time, which must do no harm.
  controller.Release();
  EXPECT_EQ(other.GetActionDelegate(), nullptr);
  EXPECT_EQ(controller.GetView(), nullptr);
  {
    ConsoleControllerBase shortLived;
    shortLived.SetView(&other);
  }  // the destructor detaches
  EXPECT_EQ(other.GetActionDelegate(), nullptr);
}

// One row of the editing table. Only the last event's result is compared, while text and cursor
// are checked after the whole sequence.
struct EditCase {
  const char* what;
  std::vector<std::pair<int, char>> events;  // after typing `start`
  std::string start;
  bool lastResult;
  std::string input;
  unsigned cursor;
};

// An event returns false when it has nothing to act on: a delete on an empty line, a cursor move
// past either end, or an unknown kind. The exception is a delete at position 0 of a line with
// text, which removes nothing but returns true. With "abc", one step left puts the cursor at 2, so
// X lands before the c and the cursor ends at 3.
TEST_F(ConsoleControllerTest, EditingAndCursorEventsTable) {
  const std::vector<EditCase> cases = {
      {"insert at the end", {{0, 'd'}}, "abc", true, "abcd", 4},
      {"insert in front of the cursor", {{3, 0}, {0, 'X'}}, "abc", true, "abXc", 3},
      {"insert at 0", {{3, 0}, {3, 0}, {3, 0}, {0, 'X'}}, "abc", true, "Xabc", 1},
      {"delete on an empty input", {{1, 0}}, "", false, "", 0},
      {"delete at the end", {{1, 0}}, "abc", true, "ab", 2},
      {"delete inside", {{3, 0}, {1, 0}}, "abc", true, "ac", 1},
      {"delete at 0 removes nothing", {{3, 0}, {3, 0}, {3, 0}, {1, 0}}, "abc", true, "abc", 0},
      {"cursor left at 0", {{3, 0}, {3, 0}, {3, 0}, {3, 0}}, "abc", false, "abc", 0},
      {"cursor right at the end", {{4, 0}}, "abc", false, "abc", 3},
      {"cursor right inside", {{3, 0}, {4, 0}}, "abc", true, "abc", 3},
      {"a NUL and a 0xFF are bytes like others",
       {{0, '\0'}, {0, '\xFF'}},
       "a",
       true,
       std::string("a\0\xFF", 3),
       3},
      {"kind 8 is no event", {{8, 'x'}}, "ab", false, "ab", 2},
      {"a negative kind is no event", {{-1, 'x'}}, "ab", false, "ab", 2},
  };
  for (const EditCase& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(controller.Init());  // clears without showing: the view starts over too
    view.input.clear();
    view.prompt = 0;
    type(c.start);
    bool result = false;
    for (auto [kind, ch] : c.events) result = event(kind, ch);
    EXPECT_EQ(result, c.lastResult);
    EXPECT_EQ(controller.GetInput(), c.input);
    EXPECT_EQ(controller.GetCursor(), c.cursor);
    // The view must have been told the same text and cursor that the controller holds.
    EXPECT_EQ(view.input, c.input);
    EXPECT_EQ(view.prompt, c.cursor);
  }
}

TEST_F(ConsoleControllerTest, DeleteAtZeroStillEndsAutoComplete) {
  registerRecordingEntries();
  type("exi");
  ASSERT_TRUE(event(7));  // input "EXIT", cursor at the end
  // "EXIT" has four characters, so four steps left bring the cursor to 0.
  for (int i = 0; i < 4; ++i) event(3);
  ASSERT_TRUE(controller.IsAutoCompleteActive());  // cursor moves keep it
  EXPECT_TRUE(event(1));
  EXPECT_EQ(controller.GetInput(), "EXIT");
  EXPECT_FALSE(controller.IsAutoCompleteActive());
}

// A variable followed by a word takes it as its value, runs its callback and prints itself; later
// words are ignored. A variable on its own only prints, and its callback does not run. An unknown
// name prints nothing.
TEST_F(ConsoleControllerTest, ConfirmedLinesTable) {
  registerRecordingEntries();
  struct Case {
    std::string line;
    bool found;
    std::vector<std::string> calls;
    std::string lastLine;  // "" = no line printed
  };
  const std::vector<Case> cases = {
      {"coin 500", true, {"coin=500"}, "coin = 500 ( Show me the money ) "},
      {"coin   20000  extra", true, {"coin=20000"}, "coin = 20000 ( Show me the money ) "},
      {"exp", true, {}, "exp = 0 ( Show me the exp ) "},
      {"EXIT now  please", true, {"EXIT|now|please"}, "EXIT ( Command to exit game ) "},
      {"Dump", true, {"Dump"}, "Dump ( Command to dump cvars and cmds simplest ) "},
      {"exit", false, {}, ""},  // names are case-sensitive
      {"nosuch 1", false, {}, ""},
      {"     ", false, {}, ""},
      {"", false, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    calls.clear();
    view.lines.clear();
    const size_t historyBefore = controller.GetHistory().size();
    EXPECT_EQ(confirm(c.line), c.found);
    EXPECT_EQ(calls, c.calls);
    if (c.lastLine.empty()) {
      EXPECT_TRUE(view.lines.empty());
    } else {
      EXPECT_EQ(view.lines, std::vector<std::string>{c.lastLine});
    }
    // The line is cleared and the cursor returns to 0 whether or not the name was found.
    EXPECT_EQ(controller.GetInput(), "");
    EXPECT_EQ(view.input, "");
    EXPECT_EQ(controller.GetCursor(), 0u);
    // Every line except the empty one enters the history, including unknown names and a line of
    // blanks.
    EXPECT_EQ(controller.GetHistory().size(), historyBefore + (c.line.empty() ? 0 : 1));
    if (!c.line.empty()) {
      EXPECT_EQ(controller.GetHistory().back(), c.line);
    }
  }
}

TEST_F(ConsoleControllerTest, HistoryWalksBackToTheFirstLineAndForwardToTheLast) {
  confirm("A");
  confirm("B");
  // After two lines the index is 2, one past the last entry, so the first step back lands on "B".
  EXPECT_EQ(controller.GetHistoryIndex(), 2u);
  EXPECT_TRUE(event(5));
  EXPECT_EQ(controller.GetInput(), "B");
  EXPECT_EQ(controller.GetCursor(), 1u);
  EXPECT_TRUE(event(5));
  EXPECT_EQ(controller.GetInput(), "A");
  EXPECT_FALSE(event(5));
  EXPECT_EQ(controller.GetInput(), "A");
  EXPECT_TRUE(event(6));
  EXPECT_EQ(controller.GetInput(), "B");
  // The walk forward stops at the last line; it does not go on to an empty input.
  EXPECT_FALSE(event(6));
  EXPECT_EQ(controller.GetInput(), "B");
  EXPECT_EQ(view.input, "B");
}

// The first event collects the candidates, best match first, and each further one moves to the
// next. EXIT leads for "exi", so the search ignores case, although a confirmed "exit" is not
// found. Every proposal replaces the input, puts the cursor at its end and prints the entry.
TEST_F(ConsoleControllerTest, AutoCompleteProposesTheBestNameAndCyclesThroughTheRest) {
  registerRecordingEntries();
  type("exi");
  EXPECT_TRUE(event(7));
  EXPECT_EQ(controller.GetAutoCompleteCandidates(),
            (std::vector<std::string>{"EXIT", "exp", "renderInfo"}));
  EXPECT_EQ(controller.GetInput(), "EXIT");
  EXPECT_EQ(view.input, "EXIT");
  EXPECT_EQ(view.prompt, 4u);
  EXPECT_EQ(view.lines.back(), "EXIT ( Command to exit game ) ");
  EXPECT_TRUE(event(7));
  EXPECT_EQ(controller.GetInput(), "exp");
  EXPECT_EQ(view.lines.back(), "exp = 0 ( Show me the exp ) ");
  EXPECT_TRUE(event(7));
  EXPECT_EQ(controller.GetInput(), "renderInfo");
  EXPECT_EQ(view.lines.back(), "renderInfo = 1 ( Variable of render info ) ");
  // Past the last of the three candidates the cycle returns to the first, which is printed again
  // and makes the fourth line.
  EXPECT_TRUE(event(7));
  EXPECT_EQ(controller.GetInput(), "EXIT");
  EXPECT_EQ(view.lines.size(), 4u);
  EXPECT_TRUE(calls.empty());  // proposing runs nothing

  event(0, ' ');  // an edit ends it: the next one searches "EXIT "
  EXPECT_FALSE(controller.IsAutoCompleteActive());
}

// All five registered names that contain an e in either case appear; coin, script and Dump have
// none and are left out. EXIT stands between variables, so commands and variables are ranked in
// one list.
TEST_F(ConsoleControllerTest, OneLetterProposesTheGamesNamesInSimilarityOrderWithCommandsBetween) {
  registerRecordingEntries();
  type("e");
  EXPECT_TRUE(event(7));
  EXPECT_EQ(controller.GetAutoCompleteCandidates(),
            (std::vector<std::string>{"exp", "EXIT", "stage", "gameFPS", "renderInfo"}));
}

// Both names are "sae" with one letter added. The variable is registered first, so registration
// order cannot be what puts the command ahead.
TEST_F(ConsoleControllerTest, ATieBetweenAVariableAndACommandGoesToTheCommand) {
  registry()->AddCVar("same", 0, nullptr, "");
  registry()->AddCCmd("sane", nullptr, "");  // "sa?e" against "sae": equal
  type("sae");
  EXPECT_TRUE(event(7));
  EXPECT_EQ(controller.GetAutoCompleteCandidates(), (std::vector<std::string>{"sane", "same"}));
}

TEST_F(ConsoleControllerTest, EqualProposalsComeInTheOrderTheirNamesWereRegistered) {
  // The names are deliberately not in alphabetical order: a sorted list would put "abc3" before
  // "abq1". The variables are also registered before the commands, which still come first.
  for (const char* name : {"abq1", "abz2", "abc3", "abzz"})
    registry()->AddCVar(name, 0, nullptr, "");
  for (const char* name : {"abx9", "aby8"}) registry()->AddCCmd(name, nullptr, "");
  type("ab");
  EXPECT_TRUE(event(7));
  // Every name scores 0.875: the commands win the ties, then the variables in slot order.
  EXPECT_EQ(controller.GetAutoCompleteCandidates(),
            (std::vector<std::string>{"abx9", "aby8", "abq1", "abz2", "abc3", "abzz"}));
}

// An empty search returns false but leaves auto-complete active, and the typed text stays as it
// is.
TEST_F(ConsoleControllerTest, AutoCompleteWithoutCandidatesStaysActiveAndSilentUntilAnEdit) {
  registerRecordingEntries();
  type("qqqq");
  EXPECT_FALSE(event(7));
  EXPECT_TRUE(controller.IsAutoCompleteActive());
  EXPECT_FALSE(event(7));
  EXPECT_TRUE(view.lines.empty());
  EXPECT_EQ(controller.GetInput(), "qqqq");
  EXPECT_TRUE(event(3));  // cursor moves keep it active
  EXPECT_TRUE(event(4));
  EXPECT_TRUE(controller.IsAutoCompleteActive());
  EXPECT_TRUE(event(1));  // an edit ends it
  EXPECT_FALSE(controller.IsAutoCompleteActive());
  // Every name-changing event ends it: history moves too.
  confirm("x");
  type("qq");
  // Returns false because nothing matches "qq"; only the active state it leaves behind matters
  // here. The "x" confirmed above gives the step back a line to go to.
  event(7);
  ASSERT_TRUE(controller.IsAutoCompleteActive());
  EXPECT_TRUE(event(5));
  EXPECT_FALSE(controller.IsAutoCompleteActive());
}

// The line is 64 + 36 = 100 characters long. Only the search shortens it; the input keeps all 100
// until the proposal replaces it.
TEST_F(ConsoleControllerTest, AHundredCharacterInputIsCutTo64BeforeSearching) {
  registerRecordingEntries();
  const std::string name = std::string(60, 'w') + "abcd";  // 64 characters
  registry()->AddCVar(name, 0, nullptr, "");
  type(name + std::string(36, 'z'));
  ASSERT_EQ(controller.GetInput().size(), 100u);
  EXPECT_TRUE(event(7));
  // Measured over the first 64 typed characters the name is an exact match.
  EXPECT_EQ(controller.GetInput(), name);
}

// A full line refuses another character, returns false and stays unchanged; deleting one makes
// room again.
TEST_F(ConsoleControllerTest, TheInputLineHoldsAtMost512Bytes) {
  type(std::string(ConsoleControllerBase::kMaxInputLength, 'p'));
  EXPECT_FALSE(event(0, 'q'));
  EXPECT_EQ(controller.GetInput(), std::string(ConsoleControllerBase::kMaxInputLength, 'p'));
  EXPECT_TRUE(event(1));
  EXPECT_TRUE(event(0, 'q'));
}

// A null view detaches the current one, and the controller then has to skip everything it would
// show. Editing, running lines and proposing names work as before.
TEST_F(ConsoleControllerTest, WithoutAViewEventsStillEditAndRun) {
  registerRecordingEntries();
  controller.SetView(nullptr);
  EXPECT_TRUE(confirm("coin 7"));
  EXPECT_EQ(calls, std::vector<std::string>{"coin=7"});
  type("exi");
  EXPECT_TRUE(event(7));
  EXPECT_EQ(controller.GetInput(), "EXIT");
  EXPECT_TRUE(view.lines.empty());
}

// The variable is gone once its callback returns, so the controller must not print from a pointer
// it took before the call. The line still counts as found, because the name existed when it was
// looked up.
TEST_F(ConsoleControllerTest, ACallbackThatRemovesItsOwnVariablePrintsNothingForIt) {
  registry()->AddCVar(
      "gone", 0, [this](const ConsoleLib::ConsoleVariable*) { registry()->RemoveCVar("gone"); },
      "");
  EXPECT_TRUE(confirm("gone 1"));
  EXPECT_TRUE(view.lines.empty());
  EXPECT_EQ(registry()->GetCVar("gone"), nullptr);
}

}  // namespace
