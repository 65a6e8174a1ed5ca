/*
 * Imitates a sound device in memory: each method first passes its call to record, then updates the
 * music, effect or preload state. Requests that change nothing, such as pausing when no music
 * plays, are recorded too. Turning recording off stops the call list, while the state is still
 * kept.
 */
#include "Audio/NullAudioBackend.h"

namespace kv {

bool NullAudioBackend::playMusic(const std::string& name, bool loop) {
  record({AudioOp::PlayMusic, name, loop});
  m_musicName = name;
  m_musicLoop = loop;
  m_musicPlaying = true;
  m_musicPaused = false;
  return true;
}

void NullAudioBackend::stopMusic(bool release) {
  record({AudioOp::StopMusic, {}, release});
  m_musicPlaying = false;
  m_musicPaused = false;
  if (release) m_musicName.clear();
}

void NullAudioBackend::pauseMusic() {
  record({AudioOp::PauseMusic});
  if (m_musicPlaying) m_musicPaused = true;
}

void NullAudioBackend::resumeMusic() {
  record({AudioOp::ResumeMusic});
  m_musicPaused = false;
}

void NullAudioBackend::setMusicVolume(float volume) {
  // AudioCall is filled by position, so {} and false hold the places of name and flag to let
  // volume land in its own field.
  record({AudioOp::SetMusicVolume, {}, false, volume});
  m_musicVolume = volume;
}

bool NullAudioBackend::playEffect(unsigned id, const std::string& name, bool loop) {
  // With recording off, a one-shot reports success but never enters m_effects. A looping effect is
  // still tracked, because it sounds until it is stopped.
  if (!m_recording && !loop) return true;
  record({AudioOp::PlayEffect, name, loop, 0.0f, id});
  m_effects[id] = NullEffect{name, loop, false};
  return true;
}

void NullAudioBackend::stopEffect(unsigned id) {
  record({AudioOp::StopEffect, {}, false, 0.0f, id});
  m_effects.erase(id);
}

void NullAudioBackend::stopAllEffects() {
  record({AudioOp::StopAllEffects});
  m_effects.clear();
}

void NullAudioBackend::pauseAllEffects() {
  record({AudioOp::PauseAllEffects});
  // Only effects already in the map are paused; one started afterwards begins unpaused.
  for (auto& [id, effect] : m_effects) effect.paused = true;
}

void NullAudioBackend::resumeAllEffects() {
  record({AudioOp::ResumeAllEffects});
  for (auto& [id, effect] : m_effects) effect.paused = false;
}

bool NullAudioBackend::preloadEffect(const std::string& name) {
  record({AudioOp::PreloadEffect, name});
  m_preloaded.insert(name);
  return true;
}

void NullAudioBackend::unloadEffect(const std::string& name) {
  record({AudioOp::UnloadEffect, name});
  m_preloaded.erase(name);
  // A device stops the effects that use a sound before freeing it.
  std::erase_if(m_effects, [&](const auto& entry) { return entry.second.name == name; });
}

void NullAudioBackend::setEffectsVolume(float volume) {
  record({AudioOp::SetEffectsVolume, {}, false, volume});
  m_effectsVolume = volume;
}

// The volumes and the recorded calls survive, so the shutdown can still be examined with callsOf.
void NullAudioBackend::end() {
  record({AudioOp::End});
  m_musicName.clear();
  m_musicPlaying = false;
  m_musicPaused = false;
  m_effects.clear();
  m_preloaded.clear();
}

std::vector<AudioCall> NullAudioBackend::callsOf(AudioOp op) const {
  std::vector<AudioCall> result;
  for (const AudioCall& call : m_calls)
    if (call.op == op) result.push_back(call);
  return result;
}

}  // namespace kv
