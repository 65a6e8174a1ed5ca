/*
 * Turns input sessions from text into settings and timed actions, and back. readInputSession
 * checks the file and passes its text to parseInputSession, which splits each line into words for
 * parseHeaderLine or parseLine. Those two judge a line by itself; the rules between lines, such as
 * the order of frames, are kept in parseInputSession. The first bad line ends the reading with an
 * error that names its place. formatSessionHeader and formatSessionLine write the same forms, so a
 * change to the wording has to be made on both sides.
 */
#include "InputSession.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "CommandLine.h"

namespace kvhost {

namespace {

constexpr const char* kMagic = "korvane-session";
constexpr int kVersion = 1;

// Runs of blanks count as one separator and there is no quoting, so a word cannot contain a space.
// A blank line gives an empty list, which parseInputSession skips; that is why parseLine may read
// w[0] unchecked.
std::vector<std::string> words(const std::string& line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    if (i > start) out.push_back(line.substr(start, i - start));
  }
  return out;
}

std::optional<uint64_t> parseFrame(const std::string& text) {
  // Ten digits stay far below the limit of uint64_t, so the sum cannot overflow before the range
  // check below. Leading zeros are fine within that length: "0007" is 7.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value > kMaxFrames) return std::nullopt;
  return value;
}

// A finite decimal number ("560", "-3.5", "1e3"); no "nan", "inf", hex or leading '+'.
std::optional<float> parseCoordinate(const std::string& text) {
  if (text.empty()) return std::nullopt;
  float value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, std::chars_format::general);
  // Each test catches something different: ec a text that is no number or is out of range, ptr a
  // tail as in "12px", and isfinite the "inf" and "nan" that from_chars itself accepts.
  if (ec != std::errc() || ptr != end || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string formatFloat(float value) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so a
  // point survives writing and parsing unchanged.
  const auto [ptr, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return ec == std::errc() ? std::string(buffer, ptr) : "0";
}

struct KeyName {
  kv::HostKey key;
  const char* name;
};
// Used in both directions: parseLine looks up the name, keyName the key. A new key needs its entry
// here, because keyName writes "escape" for one it does not find.
constexpr KeyName kKeys[] = {{kv::HostKey::Escape, "escape"},
                             {kv::HostKey::Back, "back"},
                             {kv::HostKey::F1, "f1"},
                             {kv::HostKey::Menu, "menu"}};

const char* keyName(kv::HostKey key) {
  for (const KeyName& k : kKeys) {
    if (k.key == key) return k.name;
  }
  return "escape";
}

const char* buttonName(kv::MouseButton button) {
  return button == kv::MouseButton::Left ? "left" : "right";
}

// One line after the header into `line`; "" when it is good, else the reason.
std::string parseLine(const std::vector<std::string>& w, SessionLine* line) {
  const std::optional<uint64_t> frame = parseFrame(w[0]);
  if (!frame) {
    return "'" + w[0] + "' is not a frame (a whole number from 0 to " + std::to_string(kMaxFrames) +
           ")";
  }
  line->frame = *frame;
  if (w.size() < 2) return "a frame with nothing to do";
  const std::string& what = w[1];
  kv::HostInputEvent& e = line->input;
  // `count` leaves out the frame and the action, hence the + 2: "12 down left 560 320" has five
  // words, three of them counted. Each action calls this before it reads w[2] or beyond, which
  // keeps those reads inside the list.
  const auto wants = [&w, &what](size_t count, const char* form) -> std::string {
    if (w.size() == count + 2) return "";
    return "'" + what + "' wants " + form;
  };
  // Reads two words without a length check, so `wants` must have passed first. The event is
  // changed only when both numbers are good.
  const auto point = [&w](size_t at, kv::HostInputEvent& event) -> std::string {
    const std::optional<float> x = parseCoordinate(w[at]);
    const std::optional<float> y = parseCoordinate(w[at + 1]);
    if (!x || !y) return "'" + w[at] + " " + w[at + 1] + "' is not a point (two finite numbers)";
    event.x = *x;
    event.y = *y;
    return "";
  };
  if (what == "down" || what == "up") {
    if (std::string r = wants(3, "left or right, then X Y"); !r.empty()) return r;
    e.kind = what == "down" ? kv::HostInputKind::ButtonDown : kv::HostInputKind::ButtonUp;
    if (w[2] == "left") {
      e.button = kv::MouseButton::Left;
    } else if (w[2] == "right") {
      e.button = kv::MouseButton::Right;
    } else {
      return "'" + w[2] + "' is not a button (left or right)";
    }
    return point(3, e);
  }
  if (what == "move") {
    if (std::string r = wants(2, "X Y"); !r.empty()) return r;
    e.kind = kv::HostInputKind::Motion;
    return point(2, e);
  }
  if (what == "wheel") {
    if (std::string r = wants(3, "NOTCHES X Y"); !r.empty()) return r;
    e.kind = kv::HostInputKind::Wheel;
    const std::optional<int> notches = parseIntValue(w[2]);
    const int limit = kv::DesktopTouches::kMaxNotchesPerEvent;
    // Zero is refused along with steps beyond the limit, which is taken from DesktopTouches so
    // that the two cannot drift apart.
    if (!notches || *notches == 0 || *notches < -limit || *notches > limit) {
      return "'" + w[2] + "' is not a wheel step (a whole number from -" + std::to_string(limit) +
             " to " + std::to_string(limit) + ", not 0)";
    }
    e.notches = *notches;
    return point(3, e);
  }
  if (what == "key") {
    if (std::string r = wants(1, "escape, back, f1 or menu"); !r.empty()) return r;
    e.kind = kv::HostInputKind::Key;
    for (const KeyName& k : kKeys) {
      if (w[2] == k.name) {
        e.key = k.key;
        return "";
      }
    }
    return "'" + w[2] + "' is not a key (escape, back, f1 or menu)";
  }
  if (what == "cancel") {
    if (std::string r = wants(0, "nothing after it"); !r.empty()) return r;
    e.kind = kv::HostInputKind::Cancel;
    return "";
  }
  if (what == "screenshot") {
    if (std::string r = wants(1, "a file name"); !r.empty()) return r;
    if (!isSessionScreenshotName(w[2])) {
      return "'" + w[2] +
             "' is not a screenshot name (a plain file name ending in .png, .jpg or .jpeg)";
    }
    // Only screenshot and end set the kind. The input actions leave it as SessionLine starts out,
    // so that default has to be Input.
    line->kind = SessionLine::Kind::Screenshot;
    line->screenshot = w[2];
    return "";
  }
  if (what == "end") {
    if (std::string r = wants(0, "nothing after it"); !r.empty()) return r;
    line->kind = SessionLine::Kind::End;
    return "";
  }
  return "'" + what + "' is not something a session does";
}

// The header's seven lines, in order; "" when `w` is the one expected at `index`.
std::string parseHeaderLine(size_t index, const std::vector<std::string>& w, SessionSettings* s) {
  // `index` is the number of header lines already read, 1 to 6, as the caller handles the first
  // line itself. So "size" comes at index 1 and is entry 0; an index of 0 would read before the
  // table.
  static const char* const kNames[] = {"size", "seed", "platform", "stage", "hard", "free"};
  const char* name = kNames[index - 1];
  if (w.size() != 2 || w[0] != name) return std::string("the header wants '") + name + " ...' here";
  const std::string& v = w[1];
  switch (index) {
    case 1:
      if (!parseSizeValue(v, &s->width, &s->height))
        return "'" + v + "' is not a window size (WxH)";
      return "";
    case 2:
      if (std::optional<uint32_t> seed = parseSeedValue(v)) {
        s->seed = *seed;
        return "";
      }
      return "'" + v + "' is not a seed (0 to 4294967295)";
    case 3:
      if (std::optional<kv::TargetPlatform> p = parsePlatformValue(v)) {
        s->platform = *p;
        return "";
      }
      return "'" + v + "' is not a platform (android, iphone, ipad or desktop)";
    case 4:
      // Any whole number that parseIntValue takes is accepted; whether such a stage exists is not
      // checked here.
      if (std::optional<int> stage = parseIntValue(v)) {
        s->stage = *stage;
        return "";
      }
      return "'" + v + "' is not a stage id";
    case 5:
      if (v == "0" || v == "1" || v == "2") {
        s->hardLevel = v[0] - '0';
        return "";
      }
      return "'" + v + "' is not a hard level (0, 1 or 2)";
    default:
      if (v == "0" || v == "1") {
        s->freeMode = v == "1";
        return "";
      }
      return "'" + v + "' is not a free-mode flag (0 or 1)";
  }
}

SessionReadResult failAt(const std::string& name, size_t lineNumber, const std::string& reason) {
  // Starts from a fresh result, so a failure carries none of the lines read before it.
  SessionReadResult r;
  r.error = name + ":" + std::to_string(lineNumber) + ": " + reason;
  return r;
}

}  // namespace

// Only letters, digits, '-', '_' and '.' may appear, so a name cannot hold a path separator, and
// the ban on a leading dot rules out "..". The ending is compared in lower case: "shot.PNG"
// passes.
bool isSessionScreenshotName(const std::string& name) {
  if (name.empty() || name.size() > 64 || name[0] == '.') return false;
  for (char c : name) {
    const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                       c == '-' || c == '_' || c == '.';
    if (!plain) return false;
  }
  std::string lower = name;
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  for (const char* ending : {".png", ".jpg", ".jpeg"}) {
    const std::string e = ending;
    // The size test comes first because the subtraction after it would wrap for a name shorter
    // than the ending.
    if (lower.size() > e.size() && lower.compare(lower.size() - e.size(), e.size(), e) == 0)
      return true;
  }
  return false;
}

SessionReadResult parseInputSession(const std::string& text, const std::string& name) {
  SessionReadResult result;
  InputSession& session = result.session;
  size_t header = 0;  // header lines read
  size_t lineNumber = 0;
  bool ended = false;
  std::optional<uint64_t> drawn;  // the frame of the last screenshot line
  for (size_t at = 0; at < text.size();) {
    size_t next = text.find('\n', at);
    // A last line without a line feed is still read; `at` then lands past the end and stops the
    // loop.
    if (next == std::string::npos) next = text.size();
    std::string line = text.substr(at, next - at);
    at = next + 1;
    ++lineNumber;
    // Accepts files with CR LF line ends, which would otherwise leave the CR on the last word.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find('\0') != std::string::npos)
      return failAt(name, lineNumber, "a NUL byte in the line");
    const std::vector<std::string> w = words(line);
    // Blank lines and comments may stand anywhere, even before the header or after the end. They
    // are counted in lineNumber already, so errors give the line as an editor shows it.
    if (w.empty() || w[0][0] == '#') continue;
    if (header == 0) {
      if (w[0] != kMagic) {
        // Cut to 40 characters, since a file of another sort may hold one enormous line.
        return failAt(name, lineNumber,
                      "not a korvane input session (it starts with '" + line.substr(0, 40) +
                          "', not '" + kMagic + " 1')");
      }
      if (w.size() != 2 || w[1] != std::to_string(kVersion)) {
        return failAt(name, lineNumber,
                      "session version '" + (w.size() > 1 ? w[1] : "") +
                          "': this program reads version " + std::to_string(kVersion));
      }
      ++header;
      continue;
    }
    if (header < 7) {
      if (std::string reason = parseHeaderLine(header, w, &session.settings); !reason.empty()) {
        return failAt(name, lineNumber, reason);
      }
      ++header;
      continue;
    }
    if (ended) return failAt(name, lineNumber, "a line after the session's end");
    SessionLine parsed;
    if (std::string reason = parseLine(w, &parsed); !reason.empty())
      return failAt(name, lineNumber, reason);
    // Equal frames pass, so several actions can share one frame. Comparing with the last line is
    // enough, as all earlier ones were checked the same way.
    if (!session.lines.empty() && parsed.frame < session.lines.back().frame) {
      return failAt(name, lineNumber,
                    "frames go backwards (" + std::to_string(parsed.frame) + " after " +
                        std::to_string(session.lines.back().frame) + ")");
    }
    // After "120 screenshot a.png", a "120 move 5 5" is refused while "121 move 5 5" is fine. A
    // second screenshot of frame 120 also passes, because it changes nothing in the frame.
    if (parsed.kind == SessionLine::Kind::Input && drawn && parsed.frame <= *drawn) {
      return failAt(name, lineNumber,
                    "input for frame " + std::to_string(parsed.frame) +
                        " after a screenshot of frame " + std::to_string(*drawn) +
                        " (a frame's input comes before it is drawn)");
    }
    if (parsed.kind == SessionLine::Kind::Screenshot) drawn = parsed.frame;
    ended = parsed.kind == SessionLine::Kind::End;
    session.lines.push_back(std::move(parsed));
  }
  // An empty text arrives here with 0 of 7. A complete header is enough for success: neither an
  // action nor an end line is required.
  if (header < 7) {
    SessionReadResult r;
    r.error = name + ": the header ends early (" + std::to_string(header) + " of its 7 lines)";
    return r;
  }
  result.ok = true;
  return result;
}

SessionReadResult readInputSession(const std::string& path) {
  SessionReadResult r;
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    r.error = path + ": no such file";
    return r;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  // The size is checked before anything is loaded, so an oversized file costs no memory. ec is
  // tested first because file_size returns a huge value on failure.
  if (ec || size > kMaxSessionBytes) {
    r.error = path + ": " +
              (ec ? ec.message() : "larger than " + std::to_string(kMaxSessionBytes) + " bytes");
    return r;
  }
  // Binary mode passes the bytes on as they are; parseInputSession deals with the line ends.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  if (!file.good() && !file.eof()) {
    r.error = path + ": cannot be read";
    return r;
  }
  return parseInputSession(text.str(), path);
}

std::string formatSessionHeader(const SessionSettings& s) {
  // The order has to match kNames in parseHeaderLine, which accepts each setting only at its own
  // place.
  return std::string(kMagic) + " " + std::to_string(kVersion) + "\n" + "size " +
         std::to_string(s.width) + "x" + std::to_string(s.height) + "\n" + "seed " +
         std::to_string(s.seed) + "\n" + "platform " + platformValueName(s.platform) + "\n" +
         "stage " + std::to_string(s.stage) + "\n" + "hard " + std::to_string(s.hardLevel) + "\n" +
         "free " + (s.freeMode ? "1" : "0") + "\n";
}

std::string formatSessionLine(const SessionLine& line) {
  std::string out = std::to_string(line.frame) + " ";
  const kv::HostInputEvent& e = line.input;
  const auto point = [&e] { return formatFloat(e.x) + " " + formatFloat(e.y); };
  switch (line.kind) {
    // Screenshot and end lines return here, since they use nothing from line.input.
    case SessionLine::Kind::Screenshot: return out + "screenshot " + line.screenshot + "\n";
    case SessionLine::Kind::End: return out + "end\n";
    case SessionLine::Kind::Input: break;
  }
  switch (e.kind) {
    case kv::HostInputKind::ButtonDown:
      out += std::string("down ") + buttonName(e.button) + " " + point();
      break;
    case kv::HostInputKind::ButtonUp:
      out += std::string("up ") + buttonName(e.button) + " " + point();
      break;
    case kv::HostInputKind::Motion: out += "move " + point(); break;
    case kv::HostInputKind::Wheel:
      out += "wheel " + std::to_string(e.notches) + " " + point();
      break;
    case kv::HostInputKind::Key: out += std::string("key ") + keyName(e.key); break;
    case kv::HostInputKind::Cancel: out += "cancel"; break;
  }
  return out + "\n";
}

}  // namespace kvhost
