#pragma once
// Music and sound effects for the whole process.
//
// Sounds are named as the game names them ("sound/sound_sfx_click.mp3") and found through the
// file utilities' search paths. It starts on the null backend (headless, tests); `openDevice()`
// moves it to the sound card through SDL_mixer and stays on the null backend when no device opens.
// Bad arguments never reach a backend: an empty name plays nothing, a volume is clamped to [0, 1]
// and a NaN volume is ignored.

#include <memory>
#include <string>

#include "Base/Singleton.h"

namespace kv {

class AudioBackend;
class NullAudioBackend;

class AudioEngine {
 public:
  static AudioEngine* getInstance();

  // Music.
  void playBackgroundMusic(const std::string& name, bool loop = false);
  // `release` also frees the loaded track.
  void stopBackgroundMusic(bool release = false);
  void pauseBackgroundMusic();
  void resumeBackgroundMusic();
  bool isBackgroundMusicPlaying() const;
  float getBackgroundMusicVolume() const { return m_musicVolume; }
  void setBackgroundMusicVolume(float volume);

  // Effects. playEffect returns a non-zero id, or 0 when nothing plays.
  unsigned playEffect(const std::string& name, bool loop = false);
  void stopEffect(unsigned id);
  void stopAllEffects();
  void pauseAllEffects();
  void resumeAllEffects();
  void preloadEffect(const std::string& name);
  void unloadEffect(const std::string& name);
  float getEffectsVolume() const { return m_effectsVolume; }
  void setEffectsVolume(float volume);

  // Stops and frees everything and closes the device; the engine continues on a fresh null
  // backend, so a late call after shutdown is harmless.
  void end();

  // Backend choice. openDevice() returns true when SDL_mixer has a device open (an open one is
  // kept); on failure the current backend stays. useNullBackend() replaces whatever is in use
  // with a fresh recorder. Either way the current volumes carry over.
  bool openDevice();
  void useNullBackend();
  bool isUsingDevice() const { return m_usingDevice; }
  // The recorder while the null backend is in use, else nullptr.
  NullAudioBackend* getNullBackend() const;

 private:
  friend class Singleton<AudioEngine>;
  AudioEngine();
  ~AudioEngine();
  void setBackend(std::unique_ptr<AudioBackend> backend, bool usingDevice);

  std::unique_ptr<AudioBackend> m_backend;
  bool m_usingDevice = false;
  float m_musicVolume = 1.0f;
  float m_effectsVolume = 1.0f;
  unsigned m_lastEffectId = 0;
};

}  // namespace kv
