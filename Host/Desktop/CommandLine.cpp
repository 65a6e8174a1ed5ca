/*
 * Reads the command line in two stages. The parser walks the words once, filling the options and
 * noting each name, then checks which options may stand together; it touches no files. The path
 * step runs afterwards on the parsed options, changes them in place and may create the writable
 * folder. The first problem ends either stage with one reason. The small value parsers serve both
 * the options and the exported value functions, so both accept the same forms.
 */
#include "CommandLine.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kvhost {

namespace {

// Decimal digits only (no sign, no spaces), at most `max`.
bool parseUnsigned(const std::string& text, uint64_t max, uint64_t* out) {
  // Twenty digits is the length of the largest 64-bit value. Leading zeros count towards it. `out`
  // is written only on success, so a caller's default survives a refusal.
  if (text.empty() || text.size() > 20) return false;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    // Tests for overflow before multiplying, so `value` cannot wrap. With max 16384 and value
    // 1638, digit 4 gives (16384 - 4) / 10 = 1638 and passes, while digit 5 gives 1637 and is
    // refused. `max` must be at least 9, or max - digit itself would wrap.
    if (value > (max - digit) / 10) return false;
    value = value * 10 + digit;
  }
  *out = value;
  return true;
}

bool parseSize(const std::string& text, int* width, int* height) {
  // Splits at the first lowercase 'x'. In "800x600x2" the second one lands in the height text and
  // fails as a non-digit. Width and height are stored only once both have passed, so they never
  // change singly.
  const size_t x = text.find('x');
  if (x == std::string::npos) return false;
  uint64_t w = 0, h = 0;
  if (!parseUnsigned(text.substr(0, x), kMaxWindowSide, &w)) return false;
  if (!parseUnsigned(text.substr(x + 1), kMaxWindowSide, &h)) return false;
  if (w == 0 || h == 0) return false;
  *width = static_cast<int>(w);
  *height = static_cast<int>(h);
  return true;
}

// A whole number of the int range: an optional '-' and decimal digits.
std::optional<int> parseInt(const std::string& text) {
  const bool negative = !text.empty() && text[0] == '-';
  uint64_t magnitude = 0;
  // The negative side reaches one further: 2147483648 is allowed after a '-', but not without it.
  // A lone '-' leaves an empty text, which parseUnsigned refuses.
  const uint64_t limit = negative ? uint64_t(INT32_MAX) + 1 : uint64_t(INT32_MAX);
  if (!parseUnsigned(negative ? text.substr(1) : text, limit, &magnitude)) return std::nullopt;
  // Negated in 64 bits, because the magnitude 2147483648 does not fit in an int although its
  // negative does.
  return negative ? int(-int64_t(magnitude)) : int(magnitude);
}

std::optional<kv::TargetPlatform> parsePlatform(std::string text) {
  // Works on the by-value copy, so the caller's text keeps its case. The lambda takes unsigned
  // char because std::tolower is undefined for negative char values.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (text == "android") return kv::TargetPlatform::Android;
  if (text == "iphone") return kv::TargetPlatform::iPhone;
  if (text == "ipad") return kv::TargetPlatform::iPad;
  if (text == "desktop") return kv::TargetPlatform::Linux;
  return std::nullopt;
}

// Starts from a fresh result, so `ok` stays false and options read before the error are not passed
// on.
ParseResult fail(std::string error) {
  ParseResult r;
  r.error = std::move(error);
  return r;
}

}  // namespace

ParseResult parseCommandLine(const std::vector<std::string>& args) {
  ParseResult result;
  HostOptions& o = result.options;
  std::vector<std::string> seen;
  for (size_t i = 0; i < args.size(); ++i) {
    // The console parser gets the first look at each word: 0 means the word is not its own, a
    // negative number an error, a positive one the words it used. One less is added to `i` because
    // the loop adds the last: for two words, 1 here and 1 there. These options skip the `seen`
    // list, so the duplicate check below does not apply to them.
    if (const int used = parseConsoleOption(args, i, &o.console, &result.error); used != 0) {
      if (used < 0) return fail(result.error);
      i += static_cast<size_t>(used) - 1;
      continue;
    }
    std::string name = args[i];
    std::optional<std::string> inlineValue;
    // rfind with position 0 can match only at the start, which makes it a prefix test.
    if (name.rfind("--", 0) != 0) return fail("unexpected argument '" + name + "'");
    // Only the first '=' splits, so a value may contain more: "--writable=a=b" gives "a=b".
    // "--frames=" gives an empty value and does not fall back to the next word.
    if (const size_t eq = name.find('='); eq != std::string::npos) {
      inlineValue = name.substr(eq + 1);
      name.resize(eq);
    }
    // Compared after the value is cut off, so "--seed 1 --seed=2" counts as a repeat.
    if (std::find(seen.begin(), seen.end(), name) != seen.end()) return fail(name + " given twice");
    seen.push_back(name);

    // A new option needs both an entry in one of these lists and a line below that stores it; with
    // the entry alone it would be accepted and have no effect.
    const bool takesValue = name == "--frames" || name == "--screenshot" || name == "--size" ||
                            name == "--resources" || name == "--writable" || name == "--seed" ||
                            name == "--platform" || name == "--stage" || name == "--hard" ||
                            name == "--record" || name == "--input" || name == "--script";
    const bool isFlag = name == "--help" || name == "--headless" || name == "--trace" ||
                        name == "--no-audio" || name == "--free" || name == "--autopilot" ||
                        name == "--report";
    if (!takesValue && !isFlag) return fail("unknown option '" + name + "'");
    if (isFlag) {
      if (inlineValue) return fail(name + " takes no value");
      if (name == "--help") o.help = true;
      if (name == "--headless") o.headless = true;
      if (name == "--trace") o.trace = true;
      if (name == "--no-audio") o.noAudio = true;
      if (name == "--free") o.freeMode = true;
      if (name == "--autopilot") o.autopilot = true;
      if (name == "--report") o.report = true;
      continue;
    }
    std::string value;
    if (inlineValue) {
      value = *inlineValue;
    } else if (i + 1 < args.size()) {
      // The next word is taken even when it begins with a dash, which is what lets "--stage -1"
      // work.
      value = args[++i];
    } else {
      return fail(name + " needs a value");
    }

    if (name == "--frames") {
      uint64_t n = 0;
      // Zero is refused because a stored 0 means running without a frame limit.
      if (!parseUnsigned(value, kMaxFrames, &n) || n == 0) {
        return fail("--frames wants a whole number from 1 to " + std::to_string(kMaxFrames) + ", not '" + value + "'");
      }
      o.frames = n;
    } else if (name == "--size") {
      if (!parseSize(value, &o.width, &o.height)) {
        return fail("--size wants WIDTHxHEIGHT, each from 1 to " + std::to_string(kMaxWindowSide) + ", not '" + value + "'");
      }
    } else if (name == "--seed") {
      uint64_t n = 0;
      if (!parseUnsigned(value, UINT32_MAX, &n)) {
        return fail("--seed wants a whole number from 0 to " + std::to_string(UINT32_MAX) + ", not '" + value + "'");
      }
      o.seed = static_cast<uint32_t>(n);
    } else if (name == "--stage") {
      std::optional<int> stage = parseInt(value);
      if (!stage) return fail("--stage wants a whole number, not '" + value + "'");
      o.stage = stage;
    } else if (name == "--hard") {
      std::optional<int> hard = parseInt(value);
      if (!hard || *hard < 0 || *hard > 2)
        return fail("--hard wants 0, 1 or 2, not '" + value + "'");
      o.hardLevel = *hard;
    } else if (name == "--platform") {
      o.platform = parsePlatform(value);
      if (!o.platform) return fail("--platform wants android, iphone, ipad or desktop, not '" + value + "'");
    } else {
      // In the options an empty string stands for "not given", so an empty value would pass
      // unnoticed if it were stored.
      if (value.empty()) return fail(name + " needs a non-empty value");
      if (name == "--screenshot") o.screenshot = value;
      if (name == "--resources") o.resources = value;
      if (name == "--writable") o.writable = value;
      if (name == "--record") o.record = value;
      if (name == "--input") o.input = value;
      if (name == "--script") o.script = value;
    }
  }
  // Asks whether the option was typed, which the fields cannot tell: "--hard 1" stores the same 1
  // as the default.
  const auto given = [&seen](const char* option) {
    return std::find(seen.begin(), seen.end(), option) != seen.end();
  };
  // Comes before the --stage rules so that "--input FILE --hard 2" is told that the file supplies
  // the level, rather than that --hard goes with --stage.
  if (!o.input.empty()) {
    for (const char* option : {"--size", "--seed", "--platform", "--stage", "--hard", "--free"}) {
      if (given(option)) return fail(std::string(option) + " comes from the --input file; drop it");
    }
    if (o.autopilot) return fail("--autopilot and --input would both play the battle");
    if (o.report) return fail("--report and --input both choose the first screen");
    if (!o.script.empty()) return fail("--script and --input both choose the first screen");
  }
  // Tests whether a stage was given, not its number, so stage 0 counts too.
  for (const char* option : {"--hard", "--free", "--autopilot"}) {
    if (!o.stage && given(option)) return fail(std::string(option) + " goes with --stage");
  }
  if (o.report && o.stage) return fail("--report and --stage both choose the first screen");
  if (o.report && !o.script.empty())
    return fail("--report and --script both choose the first screen");
  if (!o.record.empty() && !o.stage && o.input.empty()) {
    return fail("--record records a battle: it goes with --stage or --input");
  }
  if (o.stage && !o.script.empty()) return fail("--script and --stage each replace the title");
  if (o.headless && !o.screenshot.empty()) {
    return fail("--screenshot needs the window's renderer; --headless draws nothing to capture");
  }
  if (!o.screenshot.empty() && (o.width > kMaxScreenshotSide || o.height > kMaxScreenshotSide)) {
    return fail("--screenshot captures at most " + std::to_string(kMaxScreenshotSide) +
                " pixels a side, not --size " + std::to_string(o.width) + "x" +
                std::to_string(o.height));
  }
  // Set only after every check has passed. --help gets no shortcut: a bad option beside it still
  // fails the parse.
  result.ok = true;
  return result;
}

std::string defaultResourceRoot(const std::string& programDir) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Follows links and folds ".." as far as the path exists, and accepts a missing tail, so the
  // caller can name the folder in its error. If that fails, the path is tidied as text alone.
  const fs::path path = fs::weakly_canonical(fs::path(programDir) / ".." / ".." / "Resources", ec);
  if (ec) return (fs::path(programDir) / ".." / ".." / "Resources").lexically_normal().string();
  return path.string();
}

// The order matters: the writable folder is created only after the resource, screenshot and
// recording checks have passed, so a refusal there leaves no new folder behind. On failure
// `options` may already hold the default resource root.
bool resolvePaths(HostOptions& options, const std::string& programDir, std::string* error) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (options.resources.empty()) options.resources = defaultResourceRoot(programDir);
  if (!fs::is_directory(options.resources, ec)) {
    *error = "the resource folder '" + options.resources + "' does not exist or is not a folder";
    return false;
  }
  if (!options.screenshot.empty()) {
    // Found out now rather than after a long run.
    std::string extension = fs::path(options.screenshot).extension().string();
    // Lowercased so that "shot.PNG" passes. A file named just ".png" has no extension by the
    // filesystem library's rules and is refused.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png" && extension != ".jpg" && extension != ".jpeg") {
      *error = "--screenshot writes .png, .jpg or .jpeg files, not '" + options.screenshot + "'";
      return false;
    }
    if (fs::is_directory(options.screenshot, ec)) {
      *error = "the screenshot '" + options.screenshot + "' is a folder";
      return false;
    }
    fs::path folder = fs::path(options.screenshot).parent_path();
    // A bare file name has an empty parent path, which would fail the folder test; "." stands for
    // the working folder.
    if (folder.empty()) folder = ".";
    ec.clear();
    if (!fs::is_directory(folder, ec)) {
      *error = "the screenshot folder '" + folder.string() + "' does not exist";
      return false;
    }
  }
  if (!options.record.empty()) {
    ec.clear();
    fs::path folder = fs::path(options.record).parent_path();
    if (folder.empty()) folder = ".";
    if (fs::is_directory(options.record, ec)) {
      *error = "the --record file '" + options.record + "' is a folder";
      return false;
    }
    if (!fs::is_directory(folder, ec)) {
      *error = "the --record folder '" + folder.string() + "' does not exist";
      return false;
    }
    // Compares the files themselves, not their spelling, so "./a" and "a" are caught as the same.
    // A recording that does not exist yet gives false and passes.
    if (!options.input.empty() && fs::equivalent(options.record, options.input, ec)) {
      *error = "--record would overwrite the --input file '" + options.input + "'";
      return false;
    }
  }
  if (!options.writable.empty()) {
    ec.clear();
    // Creates missing parent folders too. If the path is an existing plain file, nothing is
    // created and the folder test below refuses it.
    if (!fs::exists(options.writable, ec)) fs::create_directories(options.writable, ec);
    if (ec || !fs::is_directory(options.writable, ec)) {
      *error = "the writable folder '" + options.writable + "' is not a folder and cannot be made one";
      return false;
    }
  }
  // The caches take a resolved path for a name and resolve it again: only an absolute root
  // survives that.
  for (std::string* root : {&options.resources, &options.writable}) {
    // Only the writable root can still be empty here, and it must stay so to mean the default.
    if (root->empty()) continue;
    ec.clear();
    // Joins a relative path to the working folder and then folds the dots: from /home/a, "../r"
    // becomes /home/a/../r and is stored as /home/r.
    const fs::path absolute = fs::absolute(*root, ec);
    if (ec) {
      *error = "the folder '" + *root + "' has no absolute path (" + ec.message() + ")";
      return false;
    }
    *root = absolute.lexically_normal().string();
  }
  return true;
}

bool parseSizeValue(const std::string& text, int* width, int* height) {
  return parseSize(text, width, height);
}

// An empty optional marks a bad text, since 0 is a valid seed.
std::optional<uint32_t> parseSeedValue(const std::string& text) {
  uint64_t n = 0;
  if (!parseUnsigned(text, UINT32_MAX, &n)) return std::nullopt;
  return static_cast<uint32_t>(n);
}

// Accepts the whole int range; a narrower one, such as 0 to 2 for the hard level, is for the
// caller to check.
std::optional<int> parseIntValue(const std::string& text) { return parseInt(text); }

std::optional<kv::TargetPlatform> parsePlatformValue(const std::string& text) {
  return parsePlatform(text);
}

// The inverse of parsePlatform for the four values it yields: Linux comes out as "desktop", which
// reads back as Linux.
std::string platformValueName(kv::TargetPlatform platform) {
  switch (platform) {
    case kv::TargetPlatform::Android: return "android";
    case kv::TargetPlatform::iPhone: return "iphone";
    case kv::TargetPlatform::iPad: return "ipad";
    default: return "desktop";
  }
}

// The screenshot limit and the default folder are filled in when the text is built. The frame and
// seed limits, the default window size and the default hard level are typed into it, so a change
// to those constants or defaults must be made here as well.
std::string usageText(const std::string& defaultResources) {
  return "usage: korvane [options]\n"
         "  --headless          no window: null renderer, null audio\n"
         "  --frames N          quit after N frames (1 to 1000000000)\n"
         "  --screenshot FILE   write the last frame to FILE (.png, or .jpg/.jpeg for JPEG); needs "
         "the\n"
         "                      window, at most " +
         std::to_string(kMaxScreenshotSide) +
         " pixels a side\n"
         "  --size WxH          window size in pixels (default 1136x640)\n"
         "  --resources DIR     resource root, the folder holding \"iphone\"\n"
         "                      (default: ../../Resources from the program, here\n"
         "                      " +
         defaultResources +
         ")\n"
         "  --writable DIR      where the game writes its settings and save (made if missing)\n"
         "  --seed N            seed the random sources (0 to 4294967295)\n"
         "  --trace             print \"scene: <class>\" per scene change, \"message: <title>: "
         "<text>\"\n"
         "                      per message box, \"tip: ...\" per tip dialog and the battle's\n"
         "                      \"battle: ...\", \"result: ...\" and \"exit: ...\" lines on "
         "standard output\n"
         "  --no-audio          no sound device\n"
         "  --platform P        android, iphone, ipad or desktop: the platform the game is told\n"
         "  --stage ID          after the logo and the loading, battle ID instead of the title\n"
         "                      (negative ids play the tutorial map)\n"
         "  --hard L            the battle's hard level: 0, 1 (the default) or 2\n"
         "  --free              the battle as free mode starts it\n"
         "  --autopilot         the battle played by kvsim's autopilot\n"
         "  --report            after the logo and the loading, the service record\n"
         "  --record FILE       write the battle's mouse and keys to FILE (an input session)\n"
         "  --input FILE        replay the input session FILE (its size, seed, platform, stage,\n"
         "                      hard level and free flag with it)\n"
         "  --script NAME       after the logo and the loading, a cinema playing the script\n"
         "                      NAME (data/script/NAME, else the member of data/script.bin)\n" +
         consoleUsageText() +
         "  --help              this text\n"
         "Mouse: left button = a finger (tap, drag); right-button drag = a two-finger pinch\n"
         "around the window centre; wheel = a pinch on the pointer. Keys: Escape = back, F1 or\n"
         "Menu = menu. See docs/controls.md.\n";
}

}  // namespace kvhost
