#pragma once
// Sound through SDL_mixer (mp3 music and effects). Sound files are read whole through the file
// utilities, so a sound can come from any search path.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace kv {

class SdlAudioBackend : public AudioBackend {
 public:
  // Opens the audio device; nullptr (with a log line) when there is none or it cannot play mp3.
  static std::unique_ptr<SdlAudioBackend> open();
  ~SdlAudioBackend() override;

  bool playMusic(const std::string& name, bool loop) override;
  void stopMusic(bool release) override;
  void pauseMusic() override;
  void resumeMusic() override;
  bool isMusicPlaying() const override;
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

 private:
  SdlAudioBackend() = default;
  Mix_Chunk* loadChunk(const std::string& name);
  void freeMusic();

  bool m_open = false;
  std::map<std::string, Mix_Chunk*> m_chunks;
  std::vector<unsigned> m_channelIds;  // the effect id last started on each channel
  _Mix_Music* m_music = nullptr;
  std::string m_musicName;
  std::vector<uint8_t> m_musicData;  // SDL_mixer streams music from this buffer while it is loaded
};

}  // namespace kv
