#pragma once
// What a sound output must do for AudioEngine. AudioEngine checks every argument first (names
// non-empty, volumes finite and in [0, 1], ids non-zero), so a backend only plays.

#include <string>

namespace kv {

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;

  // Music: one track at a time; a new one replaces the current one. False when it cannot play.
  virtual bool playMusic(const std::string& name, bool loop) = 0;
  virtual void stopMusic(bool release) = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual bool isMusicPlaying() const = 0;
  virtual void setMusicVolume(float volume) = 0;

  // Effects are addressed by the id AudioEngine gives them; an id is never reused in a process,
  // so stopping a finished effect never stops a newer one.
  virtual bool playEffect(unsigned id, const std::string& name, bool loop) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void stopAllEffects() = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual bool preloadEffect(const std::string& name) = 0;
  virtual void unloadEffect(const std::string& name) = 0;
  virtual void setEffectsVolume(float volume) = 0;

  // Stops everything and frees every sound; the backend is not used afterwards.
  virtual void end() = 0;
};

}  // namespace kv
