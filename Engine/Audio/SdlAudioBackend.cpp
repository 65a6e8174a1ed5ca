/*
 * Plays music and effects through SDL_mixer from files read whole into memory. Effects are decoded
 * once, cached by name and played on a fixed set of channels, with m_channelIds linking each
 * channel to the engine's effect id. Music is one track at a time and keeps its file bytes for as
 * long as it is loaded. open() is the only way to get an instance, and end() gives everything back
 * in an order that frees sounds before the device closes.
 */
#include "Audio/SdlAudioBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>
#include <cmath>
#include <cstdint>

#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace kv {
namespace {

// The number of effects that can sound at once; when all channels are busy, a further effect fails
// to start.
constexpr int kEffectChannels = 32;

// SDL's memory streams take an int size.
SDL_RWops* openMemory(const std::vector<uint8_t>& data, const std::string& name) {
  if (data.empty()) {
    logWarning("audio: sound file '%s' is missing or empty", name.c_str());
    return nullptr;
  }
  if (data.size() > static_cast<size_t>(INT_MAX)) {
    logWarning("audio: sound file '%s' is too large", name.c_str());
    return nullptr;
  }
  // The stream points into data without copying it, so the vector must stay alive and unchanged
  // while the stream is in use.
  return SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
}

// Maps 0..1 onto SDL_mixer's 0..128, rounding to nearest: 0.3 gives 38.4 and so 38.
int mixerVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

}  // namespace

std::unique_ptr<SdlAudioBackend> SdlAudioBackend::open() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    logWarning("audio: SDL audio does not start: %s", SDL_GetError());
    return nullptr;
  }
  Mix_Init(MIX_INIT_MP3);
  // Stereo at 44100 Hz with 1024-frame buffers, about 23 ms each. On failure no backend object
  // exists yet to clean up, so the earlier steps are undone by hand.
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
    logWarning("audio: no audio device opens: %s", Mix_GetError());
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  std::unique_ptr<SdlAudioBackend> backend(new SdlAudioBackend());
  backend->m_open = true;
  // Sized by the count SDL_mixer reports, so each allocated channel has a slot; 0 means no effect
  // id.
  backend->m_channelIds.assign(static_cast<size_t>(Mix_AllocateChannels(kEffectChannels)), 0);
  return backend;
}

SdlAudioBackend::~SdlAudioBackend() { end(); }

bool SdlAudioBackend::playMusic(const std::string& name, bool loop) {
  // Playing the loaded track again skips reading and decoding, and also works after a stop without
  // release.
  if (!m_music || name != m_musicName) {
    freeMusic();
    m_musicData = FileUtils::getInstance()->getFileData(name);
    SDL_RWops* stream = openMemory(m_musicData, name);
    if (!stream) return false;
    // The 1 hands the stream to SDL_mixer to close. The bytes remain ours, which is why they sit
    // in a member and not in a local.
    m_music = Mix_LoadMUS_RW(stream, 1);
    if (!m_music) {
      logWarning("audio: music '%s' does not decode: %s", name.c_str(), Mix_GetError());
      m_musicData.clear();
      return false;
    }
    m_musicName = name;
  }
  return Mix_PlayMusic(m_music, loop ? -1 : 1) == 0;
}

void SdlAudioBackend::stopMusic(bool release) {
  Mix_HaltMusic();
  if (release) freeMusic();
}

void SdlAudioBackend::pauseMusic() { Mix_PauseMusic(); }
void SdlAudioBackend::resumeMusic() { Mix_ResumeMusic(); }
// SDL_mixer counts paused music as playing, hence the second test.
bool SdlAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }
void SdlAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixerVolume(volume)); }

bool SdlAudioBackend::playEffect(unsigned id, const std::string& name, bool loop) {
  Mix_Chunk* chunk = loadChunk(name);
  if (!chunk) return false;
  // -1 picks a free channel. The last argument counts extra repeats, so 0 plays once, while
  // Mix_PlayMusic above takes 1 for a single play.
  const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
  if (channel < 0 || static_cast<size_t>(channel) >= m_channelIds.size()) return false;
  // Overwrites the id of the effect that used this channel before, so stopping that old id can no
  // longer touch the new sound.
  m_channelIds[static_cast<size_t>(channel)] = id;
  return true;
}

void SdlAudioBackend::stopEffect(unsigned id) {
  for (size_t channel = 0; channel < m_channelIds.size(); ++channel) {
    if (m_channelIds[channel] != id) continue;
    Mix_HaltChannel(static_cast<int>(channel));
    m_channelIds[channel] = 0;
  }
}

void SdlAudioBackend::stopAllEffects() {
  Mix_HaltChannel(-1);
  std::fill(m_channelIds.begin(), m_channelIds.end(), 0u);
}

void SdlAudioBackend::pauseAllEffects() { Mix_Pause(-1); }
void SdlAudioBackend::resumeAllEffects() { Mix_Resume(-1); }
bool SdlAudioBackend::preloadEffect(const std::string& name) { return loadChunk(name) != nullptr; }

void SdlAudioBackend::unloadEffect(const std::string& name) {
  auto it = m_chunks.find(name);
  if (it == m_chunks.end()) return;
  for (size_t channel = 0; channel < m_channelIds.size(); ++channel) {
    // Channels that last used this chunk are halted before it is freed, and their ids are cleared
    // because those effects are over.
    if (Mix_GetChunk(static_cast<int>(channel)) == it->second) {
      Mix_HaltChannel(static_cast<int>(channel));
      m_channelIds[channel] = 0;
    }
  }
  Mix_FreeChunk(it->second);
  m_chunks.erase(it);
}

// Sets all channels, idle ones included, so effects started later also play at this volume.
void SdlAudioBackend::setEffectsVolume(float volume) { Mix_Volume(-1, mixerVolume(volume)); }

void SdlAudioBackend::end() {
  // Runs from AudioEngine and again from the destructor; the flag makes the later calls do
  // nothing, so SDL is shut down once.
  if (!m_open) return;
  m_open = false;
  Mix_HaltChannel(-1);
  freeMusic();
  for (auto& [name, chunk] : m_chunks) Mix_FreeChunk(chunk);
  m_chunks.clear();
  m_channelIds.clear();
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudioBackend::loadChunk(const std::string& name) {
  // After end() no sound can load, which makes playEffect and preloadEffect return false.
  if (!m_open) return nullptr;
  if (auto it = m_chunks.find(name); it != m_chunks.end()) return it->second;
  const std::vector<uint8_t> data = FileUtils::getInstance()->getFileData(name);
  SDL_RWops* stream = openMemory(data, name);
  if (!stream) return nullptr;
  // The chunk is decoded whole here, so the file bytes can go afterwards.
  Mix_Chunk* chunk = Mix_LoadWAV_RW(stream, 1);
  if (!chunk) {
    logWarning("audio: effect '%s' does not decode: %s", name.c_str(), Mix_GetError());
    return nullptr;
  }
  // Only successful loads are cached, so a failed name is read again at the next request. A cached
  // chunk lives until unloadEffect() or end().
  m_chunks.emplace(name, chunk);
  return chunk;
}

void SdlAudioBackend::freeMusic() {
  if (m_music) {
    Mix_HaltMusic();
    Mix_FreeMusic(m_music);
    m_music = nullptr;
  }
  m_musicName.clear();
  // Cleared after Mix_FreeMusic, because the music reads from this buffer until then.
  m_musicData.clear();
}

}  // namespace kv
