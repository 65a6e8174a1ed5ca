/*
 * Checks sound requests and passes them to the one backend in use, either a recorder or an SDL
 * device. The engine keeps only what must outlive a backend: the two volumes and the last effect
 * id. Every change of backend goes through setBackend, which ends the old one and gives the new
 * one the current volumes. Play and preload failures are logged here, so callers need not check
 * for them.
 */
#include "Audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "Audio/NullAudioBackend.h"
#include "Audio/SdlAudioBackend.h"
#include "Base/Log.h"
#include "Base/Singleton.h"

namespace kv {
namespace {

// False (with a log line) for a volume no backend should see.
bool checkVolume(float& volume, const char* what) {
  // This must come before the clamp: comparisons with NaN are false, so std::clamp would hand it
  // back unchanged. Infinities do clamp, and 1.5 becomes 1.0 in the caller's variable.
  if (std::isnan(volume)) {
    logWarning("audio: %s volume is not a number; ignored", what);
    return false;
  }
  volume = std::clamp(volume, 0.0f, 1.0f);
  return true;
}

bool checkName(const std::string& name, const char* what) {
  if (name.empty()) {
    logWarning("audio: %s with an empty sound name; nothing plays", what);
    return false;
  }
  return true;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() { return Singleton<AudioEngine>::getInstance(); }

// Starting on a recorder means m_backend is never null, so the methods call it without a check.
AudioEngine::AudioEngine() : m_backend(std::make_unique<NullAudioBackend>()) {}

// Defined here because the header only forward-declares AudioBackend, and unique_ptr needs the
// complete type to delete it.
AudioEngine::~AudioEngine() = default;

void AudioEngine::playBackgroundMusic(const std::string& name, bool loop) {
  if (!checkName(name, "playBackgroundMusic")) return;
  if (!m_backend->playMusic(name, loop)) logWarning("audio: music '%s' cannot be played", name.c_str());
}

void AudioEngine::stopBackgroundMusic(bool release) { m_backend->stopMusic(release); }
void AudioEngine::pauseBackgroundMusic() { m_backend->pauseMusic(); }
void AudioEngine::resumeBackgroundMusic() { m_backend->resumeMusic(); }
bool AudioEngine::isBackgroundMusicPlaying() const { return m_backend->isMusicPlaying(); }

void AudioEngine::setBackgroundMusicVolume(float volume) {
  if (!checkVolume(volume, "music")) return;
  m_musicVolume = volume;
  m_backend->setMusicVolume(volume);
}

unsigned AudioEngine::playEffect(const std::string& name, bool loop) {
  if (!checkName(name, "playEffect")) return 0;
  // Ids only grow, so an old id never names a newer effect; 0 is kept for "nothing played".
  if (++m_lastEffectId == 0) m_lastEffectId = 1;
  // A failed play still uses up its id: if 5 cannot be played, the caller gets 0 and the next
  // effect gets 6.
  const unsigned id = m_lastEffectId;
  if (!m_backend->playEffect(id, name, loop)) {
    logWarning("audio: effect '%s' cannot be played", name.c_str());
    return 0;
  }
  return id;
}

void AudioEngine::stopEffect(unsigned id) {
  if (id != 0) m_backend->stopEffect(id);
}

void AudioEngine::stopAllEffects() { m_backend->stopAllEffects(); }
void AudioEngine::pauseAllEffects() { m_backend->pauseAllEffects(); }
void AudioEngine::resumeAllEffects() { m_backend->resumeAllEffects(); }

void AudioEngine::preloadEffect(const std::string& name) {
  if (!checkName(name, "preloadEffect")) return;
  if (!m_backend->preloadEffect(name)) logWarning("audio: effect '%s' cannot be loaded", name.c_str());
}

void AudioEngine::unloadEffect(const std::string& name) {
  if (!name.empty()) m_backend->unloadEffect(name);
}

void AudioEngine::setEffectsVolume(float volume) {
  if (!checkVolume(volume, "effects")) return;
  m_effectsVolume = volume;
  m_backend->setEffectsVolume(volume);
}

void AudioEngine::end() {
  m_backend->end();
  // The recorder keeps its record of the shutdown; a device is gone, so a fresh recorder follows.
  if (m_usingDevice) setBackend(std::make_unique<NullAudioBackend>(), false);
}

bool AudioEngine::openDevice() {
  if (m_usingDevice) return true;
  std::unique_ptr<AudioBackend> device = SdlAudioBackend::open();
  if (!device) {
    logWarning("audio: no audio device; sounds are recorded but not heard");
    return false;
  }
  // The device is already open at this point, so a failed open never costs the current backend its
  // state.
  setBackend(std::move(device), true);
  return true;
}

void AudioEngine::useNullBackend() { setBackend(std::make_unique<NullAudioBackend>(), false); }

// m_usingDevice is what makes the cast valid, so setBackend must be given a flag that matches the
// backend's type. The pointer dies with the recorder; fetch it again after openDevice or
// useNullBackend.
NullAudioBackend* AudioEngine::getNullBackend() const {
  return m_usingDevice ? nullptr : static_cast<NullAudioBackend*>(m_backend.get());
}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend, bool usingDevice) {
  m_backend->end();
  m_backend = std::move(backend);
  m_usingDevice = usingDevice;
  // A new backend knows nothing of earlier volume calls. On a fresh recorder these two are
  // therefore the first calls in its record.
  m_backend->setMusicVolume(m_musicVolume);
  m_backend->setEffectsVolume(m_effectsVolume);
}

}  // namespace kv
