#pragma once
// Playing and recording an input session (InputSession.h) while the program runs: the battle's
// frame count, the replay of a session's lines and the recorder.
//
// The host calls beforeFrame() once its input for a frame is read and before the frame steps,
// and frameEnded() after the frame is drawn. The battle clock starts the first time beforeFrame()
// finds a battle map layer (the battle scene entered in the frame before): that frame is battle
// frame 0, and the count goes on through restarts and after the battle has left.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "InputSession.h"

namespace kvhost {

class BattleFrameClock {
 public:
  // The battle frame about to step, once the battle has begun.
  std::optional<uint64_t> beforeFrame();
  // The battle frame just drawn, once the battle has begun.
  std::optional<uint64_t> frameEnded() const;
  // The battle frame the next frame is, once the battle has begun (for input read mid-poll).
  std::optional<uint64_t> current() const;

 private:
  std::optional<uint64_t> m_origin;  // the director's frame count at battle frame 0
};

// Hands a session's lines out frame by frame.
class SessionPlayer {
 public:
  explicit SessionPlayer(std::vector<SessionLine> lines) : m_lines(std::move(lines)) {}
  // Applies every input line up to `frame` (lines of earlier frames too, should a frame have been
  // missed), in file order.
  void beforeFrame(uint64_t frame, const std::function<void(const kv::HostInputEvent&)>& apply);
  // The screenshots asked for after `frame`, and whether the session ends after it. Input lines
  // of later frames stay for their frames.
  std::vector<std::string> screenshotsAfter(uint64_t frame);
  bool endsAfter(uint64_t frame) const;

 private:
  std::vector<SessionLine> m_lines;
  size_t m_next = 0;
};

// Writes a session as it happens, line by line.
class SessionRecorder {
 public:
  ~SessionRecorder();
  // Creates (or empties) the file and writes the header; false with a reason when it cannot.
  bool open(const std::string& path, const SessionSettings& settings, std::string* error);
  void input(uint64_t frame, const kv::HostInputEvent& event);
  void screenshot(uint64_t frame, const std::string& name);
  // The last line; then the file is closed. False when anything could not be written.
  bool finish(std::optional<uint64_t> lastFrame);
  bool isOpen() const { return m_file != nullptr; }

 private:
  void write(const SessionLine& line);
  std::FILE* m_file = nullptr;
  bool m_failed = false;
};

}  // namespace kvhost
