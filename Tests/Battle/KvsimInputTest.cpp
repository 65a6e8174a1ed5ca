// kvsim's command line and orders file, read without a battle: what each good line means and how
// each bad one is refused.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KvsimOptions.h"
#include "KvsimOrders.h"
#include "KvsimSweep.h"

namespace {

using kvsim::DamageTarget;
using kvsim::OrderKind;

// Splits at every single space, so "a  b" gives an empty word in the middle, while a trailing
// space adds nothing. An empty line gives no words at all, which stands for a run without
// arguments.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < line.size()) {
    const size_t end = line.find(' ', i);
    words.push_back(line.substr(i, end == std::string::npos ? std::string::npos : end - i));
    if (end == std::string::npos) break;
    i = end + 1;
  }
  return words;
}

// Parses four kinds of command line in turn: the bare minimum for the defaults, every single-run
// option, seed sweeps, and help.
TEST(KvsimCommandLine, DefaultsAndEveryOption) {
  kvsim::ParseResult r = kvsim::ParseCommandLine(Words("--stage 2"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.stage, 2);
  EXPECT_EQ(r.options.hardLevel, 1);
  EXPECT_FALSE(r.options.freeMode);
  EXPECT_EQ(r.options.seed, 1u);
  EXPECT_EQ(r.options.frames, 36000);
  EXPECT_FALSE(r.options.autopilot);
  EXPECT_EQ(r.options.hashEvery, 60);
  EXPECT_EQ(r.options.orders, "");
  EXPECT_EQ(r.options.save, "");
  EXPECT_EQ(r.options.resources, "");

  // Values are given both as the next word and after an equals sign, since both forms must work.
  // The seed is the largest that 32 bits hold, and the negative stage shows that a leading minus
  // is read as part of a value.
  r = kvsim::ParseCommandLine(
      Words("--stage=-2 --hard 0 --free --seed 4294967295 --frames=54000 --autopilot "
            "--orders o.txt --hash-every 1 --save s.bin --resources=res"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.stage, -2);
  EXPECT_EQ(r.options.hardLevel, 0);
  EXPECT_TRUE(r.options.freeMode);
  EXPECT_EQ(r.options.seed, 4294967295u);
  EXPECT_EQ(r.options.frames, 54000);
  EXPECT_TRUE(r.options.autopilot);
  EXPECT_EQ(r.options.orders, "o.txt");
  EXPECT_EQ(r.options.hashEvery, 1);
  EXPECT_EQ(r.options.save, "s.bin");
  EXPECT_EQ(r.options.resources, "res");

  // Both ends count, so this range holds 4294967295 - 4294967290 + 1 = 6 seeds, the cap checked
  // below for 100 jobs. It ends at the largest 32-bit value, where a 32-bit counter stepped past
  // the last seed would wrap to 0.
  r = kvsim::ParseCommandLine(Words("--stage 3 --seeds=4294967290..4294967295 --jobs 3"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.sweep);
  EXPECT_EQ(r.options.seedFirst, 4294967290u);
  EXPECT_EQ(r.options.seedLast, 4294967295u);
  EXPECT_EQ(r.options.jobs, 3);
  EXPECT_EQ(kvsim::SweepJobs(r.options), 3);
  r.options.jobs = 100;  // never more workers than seeds
  EXPECT_EQ(kvsim::SweepJobs(r.options), 6);
  r.options.jobs = 0;  // the machine's cores
  EXPECT_GE(kvsim::SweepJobs(r.options), 1);
  // A range of one seed is valid. With no --jobs the option stays 0, the value SweepJobs takes as
  // a request to choose the number itself.
  r = kvsim::ParseCommandLine(Words("--stage 3 --seeds 7..7"));
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.options.seedFirst, 7u);
  EXPECT_EQ(r.options.seedLast, 7u);
  EXPECT_EQ(r.options.jobs, 0);
  EXPECT_FALSE(kvsim::ParseCommandLine(Words("--stage 3")).options.sweep);

  // Help is accepted without --stage, which is otherwise required.
  r = kvsim::ParseCommandLine({"--help"});
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_TRUE(r.options.help);
}

// Each line breaks one rule, mostly at its edge: 2147483648 is one more than a signed 32-bit
// number holds, and 0..100000 is one seed too many because both ends count. A job count of 0 is
// refused when typed, although it is the unset value inside the options.
TEST(KvsimCommandLine, BadArgumentsNameTheReason) {
  const struct {
    const char* line;
    const char* reason;
  } kCases[] = {
      {"", "--stage is required"},
      {"--hard 1", "--stage is required"},
      {"--stage", "--stage needs a value"},
      {"--stage one", "--stage wants a whole number, not 'one'"},
      {"--stage 1.5", "--stage wants a whole number"},
      {"--stage 2147483648", "--stage wants a whole number"},
      {"--stage 1 --stage 2", "--stage given twice"},
      {"--stage 1 --hard 3", "--hard wants 0, 1 or 2, not '3'"},
      {"--stage 1 --hard -1", "--hard wants 0, 1 or 2"},
      {"--stage 1 --seed 4294967296", "--seed wants a whole number from 0 to 4294967295"},
      {"--stage 1 --seed -1", "--seed wants a whole number"},
      {"--stage 1 --frames 0", "--frames wants a whole number from 1 to 100000000"},
      {"--stage 1 --frames 100000001", "--frames wants a whole number"},
      {"--stage 1 --frames 1e3", "--frames wants a whole number"},
      {"--stage 1 --hash-every 0", "--hash-every wants a whole number from 1"},
      {"--stage 1 --free=1", "--free takes no value"},
      {"--stage 1 --orders=", "--orders needs a non-empty value"},
      {"--stage 1 --fast", "unknown option '--fast'"},
      {"--stage 1 extra", "unexpected argument 'extra'"},
      {"--stage 1 --seeds 5..4", "--seeds wants A..B with A at most B, not '5..4'"},
      {"--stage 1 --seeds 1-8", "--seeds wants A..B, two whole numbers from 0 to 4294967295"},
      {"--stage 1 --seeds a..b", "--seeds wants A..B"},
      {"--stage 1 --seeds 1..", "--seeds wants A..B"},
      {"--stage 1 --seeds ..8", "--seeds wants A..B"},
      {"--stage 1 --seeds 1..4294967296", "--seeds wants A..B"},
      {"--stage 1 --seeds 0..100000", "--seeds covers at most 100000 seeds, not 100001"},
      {"--stage 1 --seeds 1..8 --seed 3", "--seed and --seeds cannot go together"},
      {"--stage 1 --seeds 1..8 --jobs 0", "--jobs wants a whole number from 1 to 1024, not '0'"},
      {"--stage 1 --seeds 1..8 --jobs -2", "--jobs wants a whole number from 1"},
      {"--stage 1 --seeds 1..8 --jobs many", "--jobs wants a whole number"},
      {"--stage 1 --jobs 4", "--jobs goes only with --seeds"},
  };
  for (const auto& c : kCases) {
    const kvsim::ParseResult r = kvsim::ParseCommandLine(Words(c.line));
    EXPECT_FALSE(r.ok) << c.line;
    // The reason may stand anywhere in the message, so a case can give just the start of a long
    // one.
    EXPECT_NE(r.error.find(c.reason), std::string::npos) << c.line << " -> " << r.error;
  }
}

TEST(KvsimSweep, TheClosingLineCountsOutcomesAndTakesMedians) {
  // The values come unsorted and the median comes back as text. An even count takes the mean of
  // the middle two: 3, 1, 2, 4 sorts to 1, 2, 3, 4 and gives 2.5. A whole mean has no decimal
  // part, as in 4 for 2, 2, 6, 6. The case -1, 0 guards the sign: whole-number division would turn
  // -1/2 into 0 and lose the minus.
  const struct {
    std::vector<int64_t> values;
    const char* median;
  } kMedians[] = {
      {{}, "0"},
      {{7}, "7"},
      {{9, 1, 5}, "5"},
      {{4, 1}, "2.5"},
      {{3, 1, 2, 4}, "2.5"},
      {{2, 2, 6, 6}, "4"},
      {{-3, -2}, "-2.5"},
      {{-1, 0}, "-0.5"},
  };
  for (const auto& c : kMedians) EXPECT_EQ(kvsim::Median(c.values), c.median) << c.median;

  const char* kEnds[] = {
      "end frames=300 outcome=victory coins=350 exp=10 kills=4 lost=0 waves=2/2 shots=84 peak=8 "
      "hash=1ee50daaf7419377",
      "end frames=900 outcome=defeat coins=-20 exp=0 kills=0 lost=3 waves=1/2 shots=9 peak=2 "
      "hash=0000000000000001",
      "end frames=600 outcome=timeout coins=100 exp=0 kills=1 lost=1 waves=2/2 shots=1 peak=1 "
      "hash=0000000000000002",
      "end frames=400 outcome=victory coins=200 exp=0 kills=1 lost=2 waves=2/2 shots=1 peak=1 "
      "hash=0000000000000003",
  };
  std::vector<kvsim::SeedResult> results;
  for (uint32_t i = 0; i < 4; ++i) {
    kvsim::SeedResult r;
    // An end line doesn't carry its seed, so the caller sets it, and the check after reading makes
    // sure ReadEndLine leaves it alone.
    r.seed = 10 + i;
    ASSERT_TRUE(kvsim::ReadEndLine(kEnds[i], &r)) << kEnds[i];
    EXPECT_EQ(r.seed, 10 + i);
    results.push_back(r);
  }
  EXPECT_EQ(results[1].outcome, "defeat");
  EXPECT_EQ(results[1].frames, 900);
  EXPECT_EQ(results[1].coins, -20);
  EXPECT_EQ(results[1].lost, 3);
  // Skipping 4 characters drops "end " from the original, so the rest of the line must come back
  // unchanged after the inserted seed.
  EXPECT_EQ(kvsim::SeedLine(results[0]), std::string("end seed=10 ") + (kEnds[0] + 4));

  kvsim::Options options;
  options.stage = 2;
  options.hardLevel = 0;
  options.seedFirst = 10;
  options.seedLast = 13;
  // Each median is taken on its own, so they need not come from one run. The frames sort to 300,
  // 400, 600, 900 and give 500; the coins to -20, 100, 200, 350 and give 150; the losses to 0, 1,
  // 2, 3 and give 1.5.
  EXPECT_EQ(kvsim::SweepLine(options, results),
            "sweep stage=2 hard=0 seeds=10..13 victories=2 defeats=1 timeouts=1 "
            "median_frames=500 median_coins=150 median_lost=1.5");

  // A line is refused if it isn't an end line, lacks a field the sweep needs, or has a number that
  // can't be read. This keeps a broken run from being counted with zeros.
  const char* kNotEnds[] = {
      "hash 60 1ee50daaf7419377",
      "end frames=300 outcome=victory coins=350 exp=10 kills=4 waves=2/2",  // no lost=
      "end frames=x outcome=victory coins=350 lost=0",
      "end frames=300 coins=350 lost=0",
      "",
  };
  for (const char* line : kNotEnds) {
    kvsim::SeedResult r;
    EXPECT_FALSE(kvsim::ReadEndLine(line, &r)) << line;
  }
}

TEST(KvsimOrders, GoodLinesAndWhatTheyMean) {
  // Mixes in what a hand-written file may hold: a comment line, a blank line, a Windows line
  // ending, leading spaces, a tab, a comment after an order and a last line without a newline.
  const kvsim::OrdersResult good = kvsim::ParseOrders(
      "# the opening\n"
      "\n"
      "1 buy 3 20 14\r\n"
      "  60\tmove #2 31 7   # and a comment\n"
      "90 wave\n"
      "30..300/30 crate\n"
      "120 damage #5 10 by #1\n"
      "121 damage base 1\n"
      "30..54000/30 damage enemies 5\n"
      "200 pause\n"
      "500 resume",
      "o.txt");
  ASSERT_TRUE(good.ok) << good.error;
  const std::vector<kvsim::Order>& o = good.orders;
  ASSERT_EQ(o.size(), 9u);
  EXPECT_EQ(o[0].kind, OrderKind::Buy);
  EXPECT_EQ(o[0].line, 3);
  EXPECT_EQ(o[0].shipId, 3);
  EXPECT_EQ(o[0].column, 20);
  EXPECT_EQ(o[0].row, 14);
  EXPECT_EQ(o[1].kind, OrderKind::Move);
  EXPECT_EQ(o[1].frames.first, 60);
  EXPECT_EQ(o[1].unit, 2u);
  EXPECT_EQ(o[1].column, 31);
  EXPECT_EQ(o[1].row, 7);
  EXPECT_EQ(o[2].kind, OrderKind::Wave);
  EXPECT_EQ(o[3].kind, OrderKind::Crate);
  EXPECT_EQ(o[4].kind, OrderKind::Damage);
  EXPECT_EQ(o[4].target, DamageTarget::Unit);
  EXPECT_EQ(o[4].unit, 5u);
  EXPECT_EQ(o[4].amount, 10);
  EXPECT_EQ(o[4].attacker, 1u);
  EXPECT_EQ(o[5].target, DamageTarget::Base);
  // Serials start at 1, so 0 is free to mean that no attacker was named.
  EXPECT_EQ(o[5].attacker, 0u);
  EXPECT_EQ(o[6].target, DamageTarget::Enemies);
  EXPECT_EQ(o[6].amount, 5);
  EXPECT_EQ(o[7].kind, OrderKind::Pause);
  EXPECT_EQ(o[8].kind, OrderKind::Resume);
  EXPECT_EQ(o[8].line, 11);

  // A range acts on its first frame, every step after it, and never past its last frame.
  const kvsim::FrameSpan& span = o[3].frames;
  // With 30..300/30 the frames are 30, 60, 90 and so on up to 300. Frame 330 fits the step but
  // lies past the end, and 31 lies inside but off the step.
  EXPECT_FALSE(span.Includes(29));
  EXPECT_TRUE(span.Includes(30));
  EXPECT_FALSE(span.Includes(31));
  EXPECT_TRUE(span.Includes(60));
  EXPECT_TRUE(span.Includes(300));
  EXPECT_FALSE(span.Includes(330));
  // A single frame number is a span of one frame, so the order acts once.
  EXPECT_TRUE(o[0].frames.Includes(1));
  EXPECT_FALSE(o[0].frames.Includes(2));
}

// Covers the frame, the order's name, its argument count, each argument's range and stray
// characters. The text before the first differing word shows which check speaks first: 'move # 3
// 4' loses its arguments to the comment and fails on the count, while 'move #0 3 4' has enough
// words and fails on the unit.
TEST(KvsimOrders, BadLinesAreRefusedNamingFileAndLine) {
  const struct {
    const char* line;
    const char* error;
  } kCases[] = {
      {"0 wave", "f:2: the frame wants a whole number from 1 to 100000000 or A..B/S, not '0'"},
      {"x wave", "f:2: the frame wants a whole number"},
      {"-5 wave", "f:2: the frame wants a whole number"},
      {"100000001 wave", "f:2: the frame wants a whole number"},
      {"10..5/1 wave", "f:2: the frame range 10..5/1 ends before it starts"},
      {"5..10 wave", "f:2: the frame range wants A..B/S"},
      {"5..10/0 wave", "f:2: the frame range wants A..B/S"},
      {"5../2 wave", "f:2: the frame range wants A..B/S"},
      {"12", "f:2: an order is missing after the frame"},
      {"12 fire", "f:2: unknown order 'fire'"},
      {"12 wave now", "f:2: 'wave' wants: wave"},
      {"12 wave#3", "f:2: unknown order 'wave#3'"},  // a '#' inside a word is part of it
      {"12 pause 3", "f:2: 'pause' wants: pause"},
      {"12 buy 3 20", "f:2: 'buy' wants: buy SHIP COL ROW"},
      {"12 buy -3 20 14", "f:2: the ship wants a whole number from 0, not '-3'"},
      {"12 buy 3 20 65536", "f:2: the tile wants COL ROW, whole numbers from 0 to 65535"},
      {"12 buy 3 x 1", "f:2: the tile wants COL ROW"},
      {"12 move 2 3 4", "f:2: the unit wants #N, N its serial from 1, not '2'"},
      {"12 move #0 3 4", "f:2: the unit wants #N"},
      {"12 move # 3 4", "f:2: 'move' wants: move #N COL ROW"},  // "#" starts a comment
      {"12 move #2 3", "f:2: 'move' wants: move #N COL ROW"},
      {"12 damage enemies", "f:2: 'damage' wants: damage #N|base|enemies AMOUNT [by #M]"},
      {"12 damage everyone 5", "f:2: the target wants #N, base or enemies, not 'everyone'"},
      {"12 damage base 0", "f:2: the amount wants a whole number from 1 to 1000000000"},
      {"12 damage base 1000000001", "f:2: the amount wants a whole number"},
      {"12 damage base 5 from #2", "f:2: 'damage' wants: damage #N|base|enemies AMOUNT [by #M]"},
      {"12 damage base 5 by 2", "f:2: the attacker wants #M, M its serial from 1, not '2'"},
      {"12 damage base 5 by #2 now", "f:2: 'damage' wants"},
      {"12 wave\x01", "f:2: unexpected character (code 1)"},
      {"12 w\xc3\xa4ve", "f:2: unexpected character (code 195)"},
  };
  for (const auto& c : kCases) {
    const kvsim::OrdersResult r = kvsim::ParseOrders(std::string("1 wave\n") + c.line + "\n", "f");
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_TRUE(r.orders.empty()) << c.line;
    // Searching backwards from position 0 can only match at the start, so the message must begin
    // with the file and line.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.line << " -> " << r.error;
  }
}

// The number of words after the launcher index decides the form: two are a column and a row, one
// is a unit's serial. A lone 9 is therefore refused as a target without its #, not as a tile
// missing its row.
TEST(KvsimOrders, LaunchOrdersAimAtATileOrAUnit) {
  const kvsim::OrdersResult good =
      kvsim::ParseOrders("5 launch #3 0 20 14\n6 launch #3 2 #9\n7 launch #4 -1 0 0\n", "o");
  ASSERT_TRUE(good.ok) << good.error;
  const std::vector<kvsim::Order>& o = good.orders;
  ASSERT_EQ(o.size(), 3u);
  EXPECT_EQ(o[0].kind, OrderKind::Launch);
  EXPECT_EQ(o[0].unit, 3u);
  EXPECT_EQ(o[0].launcher, 0);
  EXPECT_EQ(o[0].column, 20);
  EXPECT_EQ(o[0].row, 14);
  // An aimedAt of 0 marks a launch at a tile, as no unit has serial 0.
  EXPECT_EQ(o[0].aimedAt, 0u);
  EXPECT_EQ(o[1].launcher, 2);
  EXPECT_EQ(o[1].aimedAt, 9u);
  // The parser lets -1 through so that a script can try a refused launch; -2 is already an error
  // in the file.
  EXPECT_EQ(o[2].launcher, -1);  // refused when it acts, as the launch family refuses it
  const struct {
    const char* line;
    const char* error;
  } kCases[] = {
      {"5 launch #3 0", "o:1: 'launch' wants: launch #N INDEX COL ROW or launch #N INDEX #M"},
      {"5 launch 3 0 1 2", "o:1: the unit wants #N"},
      {"5 launch #3 x 1 2", "o:1: the launcher wants a whole number from -1, not 'x'"},
      {"5 launch #3 -2 1 2", "o:1: the launcher wants a whole number from -1"},
      {"5 launch #3 0 9", "o:1: the target wants #M, M its serial from 1, not '9'"},
      {"5 launch #3 0 1 x", "o:1: the tile wants COL ROW"},
  };
  for (const auto& c : kCases) {
    const kvsim::OrdersResult r = kvsim::ParseOrders(std::string(c.line) + "\n", "o");
    EXPECT_FALSE(r.ok) << c.line;
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.line << " -> " << r.error;
  }
}

TEST(KvsimOrders, LimitsOfTheFile) {
  // A NUL inside a line is a character no order uses, not the end of the text.
  EXPECT_EQ(kvsim::ParseOrders(std::string("1 wave\n2 wa\0ve\n", 15), "f").error,
            "f:2: unexpected character (code 0)");
  // The order itself is good and only trailing spaces push the line over, to 7 + 4096 bytes. So
  // the limit applies to the line as written, before blanks are dropped.
  const std::string longLine = "1 wave " + std::string(kvsim::kMaxOrderLineBytes, ' ') + "\n";
  EXPECT_EQ(kvsim::ParseOrders(longLine, "f").error, "f:1: the line is longer than 4096 bytes");
  std::string many;
  // The loop runs up to and including the limit, which makes one order too many, and the error
  // names the line of that extra order.
  for (size_t i = 0; i <= kvsim::kMaxOrders; ++i) many += "1 wave\n";
  EXPECT_EQ(kvsim::ParseOrders(many, "f").error, "f:100001: more than 100000 orders");
  // An empty file is valid and simply gives no error, whereas a file that can't be opened is
  // refused below, with its path but no line number.
  EXPECT_TRUE(kvsim::ParseOrders("", "f").ok);
  EXPECT_EQ(kvsim::ReadOrdersFile("/nonexistent/orders.txt").error,
            "/nonexistent/orders.txt: cannot be read");
}

}  // namespace
