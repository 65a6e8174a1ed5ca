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

#include "CommandLine.h"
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

// The run's input session as the program drives it: the battle clock, the replay (--input) and
// the recording (--record), between the view and the frame's end.
class SessionRun {
 public:
  // Reads the --input session (its settings become the run's options) and opens the --record
  // file (with a seed picked now when none is given, so the file can name it). False with the
  // reason ("FILE:LINE: ...") before anything has run.
  bool prepare(HostOptions& options, std::string* error);
  bool active() const { return m_player || m_recorder.isOpen(); }

  // How the view maps an event, and (a window's) how its own input is switched on and off; with
  // no switch the run is headless, where a session's screenshots are not taken.
  void setMapping(std::function<void(const kv::HostInputEvent&)> apply,
                  std::function<void(bool)> setLiveInput);

  // The view's hooks: before each frame steps, for each event its mapping took, after each frame.
  void beforeFrame();
  void observed(const kv::HostInputEvent& event);
  // Takes the screenshots the session asks for after this frame and ends the run after its end
  // line.
  void frameEnded();

  // Writes the recording's end line and closes it; false when the file could not be written.
  bool finish();
  bool screenshotFailed() const { return m_screenshotFailed; }

 private:
  BattleFrameClock m_clock;
  std::optional<SessionPlayer> m_player;
  SessionRecorder m_recorder;
  std::function<void(const kv::HostInputEvent&)> m_apply;
  std::function<void(bool)> m_setLiveInput;
  bool m_liveInputOn = false;
  bool m_screenshotNoted = false;
  bool m_screenshotFailed = false;
};

}  // namespace kvhost
