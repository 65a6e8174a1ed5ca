#pragma once
// The backend with no sound card: plays nothing, records every call and keeps the state a real
// device would have (what music is loaded, paused or playing, which effects run, the volumes), so
// headless runs and tests can check what the player would have heard.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Audio/AudioBackend.h"

namespace kv {

enum class AudioOp {
  PlayMusic, StopMusic, PauseMusic, ResumeMusic, SetMusicVolume,
  PlayEffect, StopEffect, StopAllEffects, PauseAllEffects, ResumeAllEffects,
  PreloadEffect, UnloadEffect, SetEffectsVolume, End,
};

// One call as the backend received it; fields that do not apply to the call stay at their defaults.
struct AudioCall {
  AudioOp op = AudioOp::End;
  std::string name = {};
  bool flag = false;  // loop for plays, release for StopMusic
  float volume = 0.0f;
  unsigned id = 0;
};

struct NullEffect {
  std::string name;
  bool loop = false;
  bool paused = false;
};

class NullAudioBackend : public AudioBackend {
 public:
  bool playMusic(const std::string& name, bool loop) override;
  void stopMusic(bool release) override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override { return m_musicPlaying && !m_musicPaused; }
  void setMusicVolume(float volume) override;

  bool playEffect(unsigned id, const std::string& name, bool loop) override;
  void stopEffect(unsigned id) override;
  void stopAllEffects() override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  bool preloadEffect(const std::string& name) override;
  void unloadEffect(const std::string& name) override;
  void setEffectsVolume(float volume) override;
  void end() override;

  // On (the default) every call is recorded and every effect stays active until stopped. Off, as
  // headless battles run: nothing is recorded and an effect that does not loop is over at once,
  // as a device drops it when it ends, so thousands of shots keep no record growing with them.
  void setRecording(bool on) { m_recording = on; }
  bool isRecording() const { return m_recording; }

  // What was asked, oldest first.
  const std::vector<AudioCall>& calls() const { return m_calls; }
  void clearCalls() { m_calls.clear(); }
  // Calls of one kind, in order.
  std::vector<AudioCall> callsOf(AudioOp op) const;

  // The state a device would be in now.
  const std::string& musicName() const { return m_musicName; }  // "" when none is loaded
  bool musicLoops() const { return m_musicLoop; }
  bool isMusicPaused() const { return m_musicPaused; }
  float musicVolume() const { return m_musicVolume; }
  float effectsVolume() const { return m_effectsVolume; }
  // Effects still sounding (a real device would also drop one-shot effects as they finish).
  const std::map<unsigned, NullEffect>& activeEffects() const { return m_effects; }
  const std::set<std::string>& preloadedEffects() const { return m_preloaded; }

 private:
  void record(AudioCall call) {
    if (m_recording) m_calls.push_back(std::move(call));
  }

  std::vector<AudioCall> m_calls;
  bool m_recording = true;
  std::string m_musicName;
  bool m_musicLoop = false;
  bool m_musicPlaying = false;
  bool m_musicPaused = false;
  float m_musicVolume = 1.0f;
  float m_effectsVolume = 1.0f;
  std::map<unsigned, NullEffect> m_effects;
  std::set<std::string> m_preloaded;
};

}  // namespace kv
