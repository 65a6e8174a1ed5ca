// The console's model: the similarity measure, the registry and the name search over the game's
// own entries.

#include <algorithm>
#include <string>
#include <vector>

#include "Console/ConsoleGameEntries.h"
#include "ConsoleTestSupport.h"

namespace {

using ConsoleLib::ConsoleDataManager;
using ConsoleLib::ConsoleValue;
using ConsoleLib::ConsoleVariable;
using ConsoleLib::StringSimilarHelper;

class ConsoleModelTest : public kv::test::ConsoleSingletonsTest {};

struct LcsCase {
  std::string a, b;
  unsigned expected;
};

// Each row gives two strings and the length of their longest common subsequence. For "exi" against
// "renderinfo" it is 2, since 'e' and then 'i' occur in order but no 'x' does.
TEST_F(ConsoleModelTest, SubsequenceLengthsClampBothSidesTo64Characters) {
  const std::string sixtyFour(64, 'x');
  std::string alternating;
  // Even positions hold 'y' and odd ones 'x', so 32 of the 64 characters can match a run of 'x'.
  for (int i = 0; i < 64; ++i) alternating += (i % 2 ? 'x' : 'y');
  const std::vector<LcsCase> cases = {
      {"", "abc", 0},
      {"abc", "", 0},
      {"abc", "abc", 3},
      {"exi", "exit", 3},
      {"exi", "renderinfo", 2},
      {"abc", "ABC", 0},  // bytes compared exactly: lower-casing is the caller's
      {sixtyFour, sixtyFour, 64},
      {sixtyFour, alternating, 32},
      {std::string(65, 'x'), sixtyFour, 64},
      {std::string(1000, 'x'), std::string(1000, 'x'), 64},
      {std::string(64, 'y') + "zzz", std::string(64, 'z'), 0},  // the 'z's lie past the cut
  };
  StringSimilarHelper* helper = StringSimilarHelper::GetSingleton();
  for (const LcsCase& c : cases) {
    EXPECT_EQ(helper->getLCSCount(c.a, c.b), c.expected) << c.a.size() << " / " << c.b.size();
  }
}

// The score is 0.75 * common / typed length + 0.25 * common / name length, with the typed text
// passed first. For "exi" and "EXIT" that is 0.75 * 3/3 + 0.25 * 3/4 = 0.9375, and for
// "renderInfo" 0.75 * 2/3 + 0.25 * 2/10 = 0.55. The arguments are therefore not interchangeable.
TEST_F(ConsoleModelTest, SimilarityWeighsTheTypedTextThreeTimesAndIsZeroForAnEmptySide) {
  StringSimilarHelper* helper = StringSimilarHelper::GetSingleton();
  EXPECT_FLOAT_EQ(helper->GetSimilarity("exi", "EXIT"), 0.9375f);
  EXPECT_FLOAT_EQ(helper->GetSimilarity("exi", "renderInfo"), 0.55f);
  EXPECT_FLOAT_EQ(helper->GetSimilarity("exi", "exp"), 2.0f / 3.0f);
  EXPECT_FLOAT_EQ(helper->GetSimilarity("sta", "stage"), 0.75f + 3.0f / 5.0f * 0.25f);
  EXPECT_EQ(helper->GetSimilarity("", "EXIT"), 0.0f);
  EXPECT_EQ(helper->GetSimilarity("exi", ""), 0.0f);
  EXPECT_EQ(helper->GetSimilarity("", ""), 0.0f);
  // Long sides are measured by their first 64 characters, so a long prefix still scores 1.
  EXPECT_FLOAT_EQ(helper->GetSimilarity(std::string(100, 'q'), std::string(70, 'Q')), 1.0f);
}

TEST_F(ConsoleModelTest, LowerStringChangesOnlyAToZ) {
  // '@', '[', '`' and '{' are the direct neighbours of the two letter ranges, so a bound that is
  // off by one shows here. The bytes from 0x80 up must also pass unchanged, or UTF-8 text would be
  // damaged.
  const std::string mixed = "AZaz09@[`{\x80\xC3\x89\xFF";
  EXPECT_EQ(StringSimilarHelper::lowerString(mixed), "azaz09@[`{\x80\xC3\x89\xFF");
  // The explicit length keeps the NUL inside the string; without it the literal would end after
  // "A".
  EXPECT_EQ(StringSimilarHelper::lowerString(std::string("A\0B", 3)), std::string("a\0b", 3));
}

struct ValueCase {
  std::string text;
  int asInt;
};

// A reading takes the leading number and ignores what follows, so "1e9" reads as the integer 1.
// Callers get kNoInt instead of a clamped value when the number does not fit an int.
TEST_F(ConsoleModelTest, IntegerReadingsKeepTheNoNumberValueForTextAndOutOfRangeNumbers) {
  const std::vector<ValueCase> cases = {
      {"500", 500},
      {"-999", -999},
      {"  42abc", 42},
      {"+7", 7},
      {"2147483647", 2147483647},
      {"-2147483648", ConsoleValue::kNoInt},  // the smallest int and "no number" read alike
      {"2147483648", ConsoleValue::kNoInt},
      {"99999999999", ConsoleValue::kNoInt},
      {"-99999999999999999999999", ConsoleValue::kNoInt},
      {"abc", ConsoleValue::kNoInt},
      {"", ConsoleValue::kNoInt},
      {"1e9", 1},
  };
  for (const ValueCase& c : cases) {
    EXPECT_EQ(ConsoleValue(c.text).GetInt(), c.asInt) << "'" << c.text << "'";
  }
  EXPECT_EQ(ConsoleValue("abc").GetFloat(), ConsoleValue::kNoFloat);
  EXPECT_FLOAT_EQ(ConsoleValue("30").GetFloat(), 30.0f);
  ConsoleValue value;
  value.Set(60.0f);
  EXPECT_EQ(value.GetString(), "60.000000");
  // The largest float has 39 digits before the point; with the point and six decimals that makes
  // 46 characters, and 47 with a minus sign. A buffer for this text needs one more for the
  // terminator.
  value.Set(3.402823466e38f);  // the widest "%f" text there is
  EXPECT_EQ(value.GetString().size(), 46u);
  value.Set(-3.402823466e38f);
  EXPECT_EQ(value.GetString().size(), 47u);
  // Written as a subtraction because 2147483648 does not fit an int, so negating that literal
  // would not give an int argument.
  value.Set(-2147483647 - 1);
  EXPECT_EQ(value.GetString(), "-2147483648");
}

// Records the names a dump visits, in order.
struct NameDumper : ConsoleLib::IConsoleVariableDumper, ConsoleLib::IConsoleCommandDumper {
  // Both dump callbacks append to the same list, so a test that checks variables and commands
  // separately has to clear it in between.
  void DumpCVar(const ConsoleVariable* v) override { names.push_back(v->name); }
  void DumpCCmd(const ConsoleLib::ConsoleCommand* c) override { names.push_back(c->name); }
  std::vector<std::string> names;
};

TEST_F(ConsoleModelTest, RemovedSlotsAreReusedAndDumpsVisitSlotsInOrder) {
  ConsoleDataManager* r = registry();
  ASSERT_NE(r->AddCVar("a", 1, nullptr, ""), nullptr);
  ASSERT_NE(r->AddCVar("b", 2, nullptr, ""), nullptr);
  ASSERT_NE(r->AddCVar("c", 3, nullptr, ""), nullptr);
  // Removal leaves a gap instead of moving later entries down. The next registration fills it,
  // which is why "d" is visited between "a" and "c".
  r->RemoveCVar("b");
  r->RemoveCVar("nosuch");  // absent: nothing
  EXPECT_EQ(r->GetCVar("b"), nullptr);
  ASSERT_NE(r->AddCVar("d", 4, nullptr, ""), nullptr);
  NameDumper dumper;
  r->DumpCVar(&dumper);
  EXPECT_EQ(dumper.names, (std::vector<std::string>{"a", "d", "c"}));

  ASSERT_NE(r->AddCCmd("x", nullptr, ""), nullptr);
  ASSERT_NE(r->AddCCmd("y", nullptr, ""), nullptr);
  r->RemoveCCmd("x");
  ASSERT_NE(r->AddCCmd("z", nullptr, ""), nullptr);
  dumper.names.clear();
  r->DumpCCmd(&dumper);
  EXPECT_EQ(dumper.names, (std::vector<std::string>{"z", "y"}));
}

TEST_F(ConsoleModelTest, ASecondRegistrationTakesTheOldEntrysSlotAndDeletesIt) {
  ConsoleDataManager* r = registry();
  r->AddCVar("first", 1, nullptr, "");
  // This pointer dangles once "twice" is registered again, so from then on it may be compared but
  // not dereferenced.
  ConsoleVariable* old = r->AddCVar("twice", 1, nullptr, "old");
  r->AddCVar("last", 1, nullptr, "");
  // Different addresses are certain only if the new entry is allocated while the old one still
  // exists.
  ConsoleVariable* replacement = r->AddCVar("twice", "2", nullptr, "new");
  ASSERT_NE(replacement, nullptr);
  EXPECT_NE(replacement, old);  // the old one is deleted (asan sees a stale use)
  EXPECT_EQ(r->GetCVar("twice"), replacement);
  EXPECT_EQ(r->GetCVar("twice")->help, "new");
  NameDumper dumper;
  r->DumpCVar(&dumper);
  EXPECT_EQ(dumper.names, (std::vector<std::string>{"first", "twice", "last"}));

  ConsoleLib::ConsoleCommand* command = r->AddCCmd("run", nullptr, "old");
  ConsoleLib::ConsoleCommand* again = r->AddCCmd("run", nullptr, "new");
  EXPECT_NE(command, again);
  dumper.names.clear();
  r->DumpCCmd(&dumper);
  EXPECT_EQ(dumper.names, (std::vector<std::string>{"run"}));
}

TEST_F(ConsoleModelTest, NamesOfNoneOrMoreThan64CharactersAreRefused) {
  ConsoleDataManager* r = registry();
  EXPECT_EQ(r->AddCVar("", 1, nullptr, ""), nullptr);
  EXPECT_EQ(r->AddCVar(std::string(65, 'n'), 1, nullptr, ""), nullptr);
  EXPECT_EQ(r->AddCCmd("", nullptr, ""), nullptr);
  EXPECT_EQ(r->AddCCmd(std::string(65, 'n'), nullptr, ""), nullptr);
  EXPECT_NE(r->AddCVar(std::string(64, 'n'), 1, nullptr, ""), nullptr);
  std::string name(70, 'm');
  // Unlike registration, which refuses 65 characters, this call shortens the name in place and
  // reports success. An empty name is the case it turns down.
  EXPECT_TRUE(ConsoleDataManager::makeNameValid(name));
  EXPECT_EQ(name.size(), 64u);
  std::string empty;
  EXPECT_FALSE(ConsoleDataManager::makeNameValid(empty));
}

TEST_F(ConsoleModelTest, ReleaseDeletesEveryEntryAndTheNextRegistryStartsEmpty) {
  registry()->AddCVar("v", 1, nullptr, "");
  registry()->AddCCmd("c", nullptr, "");
  // The registry is fetched again after this call, because a pointer kept from before it would no
  // longer be valid.
  ConsoleDataManager::Release();
  EXPECT_EQ(registry()->GetCVar("v"), nullptr);
  EXPECT_EQ(registry()->GetCCmd("c"), nullptr);
  NameDumper dumper;
  registry()->DumpCVar(&dumper);
  registry()->DumpCCmd(&dumper);
  EXPECT_TRUE(dumper.names.empty());
}

TEST_F(ConsoleModelTest, TheSearchFindsTheGamesNamesAbove04InAscendingOrder) {
  ConsoleLib::RegisterConsoleGameEntries(registry());
  // "stage", "coin", "gameFPS" and "script" share one letter with "exi" and stay below 0.4: "coin"
  // scores 0.25 + 0.0625 = 0.3125. "renderInfo" with 0.55 and "exp" with 0.667 remain, the better
  // match last.
  const auto variables = registry()->GetSimilarCVars("exi");
  ASSERT_EQ(variables.size(), 2u);
  EXPECT_EQ(variables[0].entry->name, "renderInfo");
  EXPECT_FLOAT_EQ(variables[0].similarity, 0.55f);
  EXPECT_EQ(variables[1].entry->name, "exp");
  const auto commands = registry()->GetSimilarCCmds("exi");
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].entry->name, "EXIT");
  EXPECT_TRUE(registry()->GetSimilarCVars("").empty());
  EXPECT_TRUE(registry()->GetSimilarCVars("qqqq").empty());
  // 100 characters are cut to 64 before searching: a name that is a prefix of the cut input
  // scores as it would against those 64.
  const std::string longInput = "stage" + std::string(95, 'q');
  registry()->AddCVar(longInput.substr(0, 64), 0, nullptr, "");
  const auto found = registry()->GetSimilarCVars(longInput);
  ASSERT_FALSE(found.empty());
  // Ascending order puts the best match at the back, so that is where the exact 64-character name
  // must be.
  EXPECT_EQ(found.back().entry->name, longInput.substr(0, 64));
  EXPECT_FLOAT_EQ(found.back().similarity, 1.0f);
}

TEST_F(ConsoleModelTest, EqualSimilaritiesComeBackInSlotOrder) {
  // Forty names that score alike against "ab", registered in a shuffled order of their text.
  std::vector<std::string> names;
  for (int i = 0; i < 40; ++i) {
    // The letter steps by 7 through the alphabet (a, h, o, v, c, ...), so slot order differs from
    // alphabetical order. Each name has four characters and contains "ab", which gives 0.75 + 0.25
    // * 2/4 = 0.875 for all forty. Only a stable ordering keeps them in slot order, and a short
    // list might hide the difference.
    names.push_back("ab" + std::string(1, char('a' + (i * 7) % 26)) + std::to_string(i % 10));
  }
  for (const std::string& n : names) registry()->AddCVar(n, 0, nullptr, "");
  const auto found = registry()->GetSimilarCVars("ab");
  std::vector<std::string> order;
  for (const auto& info : found) order.push_back(info.entry->name);
  std::vector<std::string> expected;
  for (const std::string& n : names) {
    // A repeated name would keep its first slot, so it is listed once, at its first place.
    if (std::find(expected.begin(), expected.end(), n) == expected.end()) expected.push_back(n);
  }
  EXPECT_EQ(order, expected);
}

}  // namespace
