#include "SessionRun.h"

#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"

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

std::optional<uint64_t> BattleFrameClock::frameEnded() const {
  const uint64_t frames = kv::Director::getInstance()->getTotalFrames();
  if (!m_origin || frames <= *m_origin) return std::nullopt;
  return frames - 1 - *m_origin;
}

void SessionPlayer::beforeFrame(uint64_t frame,
                                const std::function<void(const kv::HostInputEvent&)>& apply) {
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
  if (std::fclose(m_file) != 0) m_failed = true;
  m_file = nullptr;
  return !m_failed;
}

}  // namespace kvhost
