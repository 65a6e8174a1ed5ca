/*
 * Replays a recorded session at the battle frames its lines name and writes new recordings, both
 * timed by one battle clock. SessionRun::prepare turns the options into a player, an open recorder
 * or both. Around each frame, beforeFrame hands due input to the view's mapping, observed records
 * what the mapping took, and frameEnded takes due screenshots and ends the run. The player walks
 * its lines with a single cursor, so input, screenshots and the end check must be asked for in
 * that order. Write errors are remembered and reported by finish.
 */
#include "SessionRun.h"

#include <random>

#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Render/Screenshot.h"

namespace kvhost {

std::optional<uint64_t> BattleFrameClock::beforeFrame() {
  const uint64_t frames = kv::Director::getInstance()->getTotalFrames();
  if (!m_origin && MapLayerHelper::Peek()) m_origin = frames;
  return current();
}

std::optional<uint64_t> BattleFrameClock::current() const {
  if (!m_origin) return std::nullopt;
  return kv::Director::getInstance()->getTotalFrames() - *m_origin;
}

// The director's count has already moved past a frame when it ends, hence the 1: with the origin
// at 50, the first battle frame ends at count 51 and gives 0. The comparison also keeps the
// unsigned subtraction from wrapping.
std::optional<uint64_t> BattleFrameClock::frameEnded() const {
  const uint64_t frames = kv::Director::getInstance()->getTotalFrames();
  if (!m_origin || frames <= *m_origin) return std::nullopt;
  return frames - 1 - *m_origin;
}

void SessionPlayer::beforeFrame(uint64_t frame,
                                const std::function<void(const kv::HostInputEvent&)>& apply) {
  // Stops at the first line that is not input, even one already due: input behind a screenshot
  // waits until screenshotsAfter has moved the cursor past it.
  while (m_next < m_lines.size() && m_lines[m_next].frame <= frame &&
         m_lines[m_next].kind == SessionLine::Kind::Input) {
    apply(m_lines[m_next].input);
    ++m_next;
  }
}

std::vector<std::string> SessionPlayer::screenshotsAfter(uint64_t frame) {
  std::vector<std::string> names;
  while (m_next < m_lines.size() && m_lines[m_next].frame <= frame &&
         m_lines[m_next].kind == SessionLine::Kind::Screenshot) {
    names.push_back(m_lines[m_next].screenshot);
    ++m_next;
  }
  return names;
}

// Sees the end line only when the cursor stands on it, so screenshotsAfter must have consumed this
// frame's screenshots first. The cursor does not move here.
bool SessionPlayer::endsAfter(uint64_t frame) const {
  return m_next < m_lines.size() && m_lines[m_next].kind == SessionLine::Kind::End &&
         m_lines[m_next].frame <= frame;
}

SessionRecorder::~SessionRecorder() {
  if (m_file) std::fclose(m_file);
}

bool SessionRecorder::open(const std::string& path, const SessionSettings& settings,
                           std::string* error) {
  m_file = std::fopen(path.c_str(), "wb");
  if (!m_file) {
    *error = "cannot write the --record file '" + path + "'";
    return false;
  }
  const std::string header = formatSessionHeader(settings);
  // A short header write does not fail open; it is remembered and makes finish return false.
  m_failed = std::fwrite(header.data(), 1, header.size(), m_file) != header.size();
  return true;
}

void SessionRecorder::write(const SessionLine& line) {
  if (!m_file) return;
  const std::string text = formatSessionLine(line);
  if (std::fwrite(text.data(), 1, text.size(), m_file) != text.size()) m_failed = true;
}

void SessionRecorder::input(uint64_t frame, const kv::HostInputEvent& event) {
  SessionLine line;
  line.frame = frame;
  line.input = event;
  write(line);
}

void SessionRecorder::screenshot(uint64_t frame, const std::string& name) {
  SessionLine line;
  line.frame = frame;
  line.kind = SessionLine::Kind::Screenshot;
  line.screenshot = name;
  write(line);
}

bool SessionRecorder::finish(std::optional<uint64_t> lastFrame) {
  if (!m_file) return !m_failed;
  if (lastFrame) {
    SessionLine line;
    line.frame = *lastFrame;
    line.kind = SessionLine::Kind::End;
    write(line);
  }
  // Buffered text may reach the file only now, so a failed close counts as a failed write.
  if (std::fclose(m_file) != 0) m_failed = true;
  m_file = nullptr;
  return !m_failed;
}

bool SessionRun::prepare(HostOptions& options, std::string* error) {
  if (!options.input.empty()) {
    SessionReadResult read = readInputSession(options.input);
    if (!read.ok) {
      *error = read.error;
      return false;
    }
    const SessionSettings& s = read.session.settings;
    options.width = s.width;
    options.height = s.height;
    options.seed = s.seed;
    options.platform = s.platform;
    options.stage = s.stage;
    options.hardLevel = s.hardLevel;
    options.freeMode = s.freeMode;
    // --screenshot and the session's own screenshot lines both draw at the session's size, so
    // either brings in the limit. A session without screenshots may be larger.
    bool shots = !options.screenshot.empty();
    for (const SessionLine& line : read.session.lines)
      shots = shots || line.kind == SessionLine::Kind::Screenshot;
    if (shots && (s.width > kMaxScreenshotSide || s.height > kMaxScreenshotSide)) {
      *error = options.input + ": screenshots are at most " + std::to_string(kMaxScreenshotSide) +
               " pixels a side, not the session's " + std::to_string(s.width) + "x" +
               std::to_string(s.height);
      return false;
    }
    m_player.emplace(std::move(read.session.lines));
  }
  // Runs after the replay's settings are in place, so recording a replay puts those same settings
  // in the new header.
  if (!options.record.empty()) {
    // The picked seed goes back into the options, because the game has to run with the seed the
    // file names.
    if (!options.seed) options.seed = std::random_device{}();
    SessionSettings s;
    s.width = options.width;
    s.height = options.height;
    s.seed = *options.seed;
    s.platform = options.platform.value_or(kv::Application::getTargetPlatform());
    s.stage = options.stage.value_or(0);
    s.hardLevel = options.hardLevel;
    s.freeMode = options.freeMode;
    if (!m_recorder.open(options.record, s, error)) return false;
  }
  return true;
}

void SessionRun::setMapping(std::function<void(const kv::HostInputEvent&)> apply,
                            std::function<void(bool)> setLiveInput) {
  m_apply = std::move(apply);
  m_setLiveInput = std::move(setLiveInput);
}

void SessionRun::beforeFrame() {
  const std::optional<uint64_t> frame = m_clock.beforeFrame();
  if (!frame) return;
  // A recording takes the window's mouse from the battle's first frame on: clicks on the logo or
  // the loading would be missing from the file.
  if (m_recorder.isOpen() && !m_player && m_setLiveInput && !m_liveInputOn) {
    m_setLiveInput(true);
    m_liveInputOn = true;
  }
  if (m_player && m_apply) m_player->beforeFrame(*frame, m_apply);
}

// Events from before battle frame 0 have no frame number and are dropped.
void SessionRun::observed(const kv::HostInputEvent& event) {
  if (const std::optional<uint64_t> frame = m_clock.current()) m_recorder.input(*frame, event);
}

void SessionRun::frameEnded() {
  const std::optional<uint64_t> frame = m_clock.frameEnded();
  if (!frame || !m_player) return;
  kv::Director* director = kv::Director::getInstance();
  for (const std::string& name : m_player->screenshotsAfter(*frame)) {
    // Recorded before the picture is attempted, so the new file keeps the line even when the run
    // is headless or the save fails.
    m_recorder.screenshot(*frame, name);
    if (!m_setLiveInput) {
      if (!m_screenshotNoted)
        std::fprintf(stderr, "korvane: headless: the session's screenshots are not taken\n");
      m_screenshotNoted = true;
    } else if (!kv::saveScreenshot(*director->getRenderer(), name)) {
      std::fprintf(stderr, "korvane: cannot write the session's screenshot %s\n", name.c_str());
      m_screenshotFailed = true;
    }
  }
  if (m_player->endsAfter(*frame)) director->end();
}

// If no battle frame has ended there is no last frame, and the recording closes without an end
// line.
bool SessionRun::finish() { return m_recorder.finish(m_clock.frameEnded()); }

}  // namespace kvhost
