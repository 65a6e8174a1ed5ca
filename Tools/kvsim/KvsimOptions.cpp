/*
 * Turns the command-line words into an Options value or one reason line. ParseCommandLine goes
 * over the words once, splitting off inline values, refusing repeats and range-checking numbers
 * through ParseInteger. Rules that span several options wait until after that pass, when the list
 * of names seen is complete. The first error ends the parse, and ok is set only at the very end.
 */
#include "KvsimOptions.h"

#include <algorithm>
#include <climits>

namespace kvsim {

namespace {

// A failed result holds default options, not those read so far, because it is built afresh here.
ParseResult Fail(std::string error) {
  ParseResult r;
  r.error = std::move(error);
  return r;
}

std::string Range(int64_t min, int64_t max) {
  return std::to_string(min) + " to " + std::to_string(max);
}

}  // namespace

// Writes *out only on success. Leading zeros are accepted ("007" gives 7); a '+', a blank or an
// empty text fails.
bool ParseInteger(const std::string& text, int64_t min, int64_t max, int64_t* out) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  // Also refuses a lone "-". Leading zeros count toward the 18 digits; the largest value,
  // 999999999999999999, is well below the int64_t limit of about 9.2e18, so the loop needs no
  // overflow check.
  if (i >= text.size() || text.size() - i > 18) return false;  // 18 digits cannot overflow
  int64_t value = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  if (negative) value = -value;
  if (value < min || value > max) return false;
  *out = value;
  return true;
}

// --help does not end the parse: it only lifts the need for --stage, and a bad word after it still
// fails.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  Options& o = result.options;
  std::vector<std::string> seen;
  bool stageGiven = false;
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    // With position 0, rfind can match only at the start, so this is a prefix test. Separate value
    // words do not reach it, since their option consumes them below.
    if (name.rfind("--", 0) != 0) return Fail("unexpected argument '" + name + "'");
    bool hasInline = false;
    std::string value;
    // Cutting at the first '=' lets the value hold others: "--save=a=b" gives the name "--save"
    // and the value "a=b".
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      hasInline = true;
      value = name.substr(eq + 1);
      name.resize(eq);
    }
    // Compared after the cut, so "--seed 7 --seed=7" counts as a repeat.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) return Fail(name + " given twice");
    seen.push_back(name);

    if (name == "--help" || name == "--free" || name == "--autopilot") {
      if (hasInline) return Fail(name + " takes no value");
      if (name == "--help") o.help = true;
      if (name == "--free") o.freeMode = true;
      if (name == "--autopilot") o.autopilot = true;
      continue;
    }
    const bool takesValue = name == "--stage" || name == "--hard" || name == "--seed" ||
                            name == "--frames" || name == "--orders" || name == "--hash-every" ||
                            name == "--save" || name == "--resources" || name == "--seeds" ||
                            name == "--jobs";
    if (!takesValue) return Fail("unknown option '" + name + "'");
    if (!hasInline) {
      if (i + 1 >= args.size()) return Fail(name + " needs a value");
      // The next word is taken as it stands, even with a leading '-'; that is what lets "--stage
      // -3" name a negative stage.
      value = args[++i];
    }

    int64_t n = 0;
    if (name == "--stage") {
      if (!ParseInteger(value, INT_MIN, INT_MAX, &n))
        return Fail("--stage wants a whole number, not '" + value + "'");
      o.stage = int(n);
      // A flag is needed because 0, the default, is also a stage number the parser accepts.
      stageGiven = true;
    } else if (name == "--hard") {
      if (!ParseInteger(value, 0, 2, &n))
        return Fail("--hard wants 0, 1 or 2, not '" + value + "'");
      o.hardLevel = int(n);
    } else if (name == "--seed") {
      if (!ParseInteger(value, 0, UINT32_MAX, &n))
        return Fail("--seed wants a whole number from " + Range(0, UINT32_MAX) + ", not '" + value +
                    "'");
      o.seed = uint32_t(n);
    } else if (name == "--frames") {
      if (!ParseInteger(value, 1, kMaxFrames, &n))
        return Fail("--frames wants a whole number from " + Range(1, kMaxFrames) + ", not '" +
                    value + "'");
      o.frames = n;
    } else if (name == "--hash-every") {
      if (!ParseInteger(value, 1, kMaxFrames, &n))
        return Fail("--hash-every wants a whole number from " + Range(1, kMaxFrames) + ", not '" +
                    value + "'");
      o.hashEvery = n;
    } else if (name == "--seeds") {
      // For "3..7" dots is 1 and the halves are "3" and "7". A missing half is an empty text,
      // which ParseInteger refuses.
      const size_t dots = value.find("..");
      int64_t first = 0, last = 0;
      if (dots == std::string::npos ||
          !ParseInteger(value.substr(0, dots), 0, UINT32_MAX, &first) ||
          !ParseInteger(value.substr(dots + 2), 0, UINT32_MAX, &last))
        return Fail("--seeds wants A..B, two whole numbers from " + Range(0, UINT32_MAX) +
                    ", not '" + value + "'");
      if (first > last) return Fail("--seeds wants A..B with A at most B, not '" + value + "'");
      // Both ends count: 1..100000 is exactly 100000 seeds and passes, 0..100000 is one more and
      // fails. In int64_t even the widest range, 4294967296 seeds, is counted without wrapping.
      if (last - first + 1 > kMaxSweepSeeds)
        return Fail("--seeds covers at most " + std::to_string(kMaxSweepSeeds) + " seeds, not " +
                    std::to_string(last - first + 1));
      o.sweep = true;
      o.seedFirst = uint32_t(first);
      o.seedLast = uint32_t(last);
    } else if (name == "--jobs") {
      if (!ParseInteger(value, 1, kMaxJobs, &n))
        return Fail("--jobs wants a whole number from " + Range(1, kMaxJobs) + ", not '" + value +
                    "'");
      o.jobs = int(n);
    } else {
      // Only --orders, --save and --resources get here. Empty is refused because "" in Options
      // means the option was not given.
      if (value.empty()) return Fail(name + " needs a non-empty value");
      if (name == "--orders") o.orders = value;
      if (name == "--save") o.save = value;
      if (name == "--resources") o.resources = value;
    }
  }
  if (!o.help && !stageGiven) return Fail("--stage is required");
  // The option values cannot answer this: "--seed 1" leaves the same value as no --seed, so the
  // names seen are searched.
  const auto given = [&seen](const char* option) {
    return std::find(seen.begin(), seen.end(), option) != seen.end();
  };
  if (given("--seeds") && given("--seed")) return Fail("--seed and --seeds cannot go together");
  if (given("--jobs") && !given("--seeds")) return Fail("--jobs goes only with --seeds");
  result.ok = true;
  return result;
}

// The defaults and the seed limit are written out as plain text, so changing them in the header
// means changing them here too.
std::string UsageText() {
  return "usage: kvsim --stage ID [options]\n"
         "Plays a battle headless, frame by frame, and prints its hash, events and outcome.\n"
         "  --stage ID        the stage (negative ids play the tutorial map)\n"
         "  --hard L          hard level 0, 1 or 2 (default 1)\n"
         "  --free            the battle as free mode starts it\n"
         "  --seed N          the game generator's seed, 0 to 4294967295 (default 1)\n"
         "  --frames N        at most N frames of 1/60 s (default 36000)\n"
         "  --autopilot       play the player's side: crates, purchases, ships sent to the enemy\n"
         "  --orders FILE     timed orders, one a line: FRAME ORDER ARGS (see docs/kvsim.md)\n"
         "  --hash-every N    a hash line every N frames (default 60), and at the last\n"
         "  --save FILE       start from this save file, read only (default: a new game)\n"
         "  --resources DIR   resource root, the folder holding \"iphone\" (default: the build's)\n"
         "  --seeds A..B      play the battle once per seed from A to B, side by side, and print\n"
         "                    one end line per seed and a closing sweep line\n"
         "  --jobs N          worker processes of a sweep (default: one per core)\n"
         "  --help            this text\n"
         "Exit status: 0 the battle ran, 2 bad arguments or orders, 3 the content or map did not "
         "load.\n";
}

}  // namespace kvsim
