#pragma once
// The game's sounds, played by number: the fixed sound table, the player's volumes and switches
// (kept in the settings store) and a rate limiter that keeps a burst of one battle sound from
// piling up. Playback is the engine's AudioEngine.
//
// Everything from outside is checked here, once for every caller: a sound number outside the
// table plays nothing; a file name that breaks the path rule plays nothing (like a missing file);
// volumes read from the store or given by a slider are finite and clamped to [0, 1].

#include <array>
#include <map>
#include <string>

#include "Base/Singleton.h"

class SoundArchive {
 public:
  static constexpr int kSoundCount = 32;
  static constexpr int kFirstEffect = 6;  // 0-5 are music, 6-31 effects
  static constexpr int kClickSound = 19;
  static constexpr int kErrorSound = 20;
  // Number -> file, as the resource folder holds them.
  static const std::array<const char*, kSoundCount> kSoundFiles;

  static SoundArchive* GetInstance();

  // Reads "music_vol" and "sfx_vol" (default 1.0), sets the engine volumes to 0.6 of them and
  // preloads effects 6-31. Starts from the launch state: both switches on, no rate-limit counts.
  void Init();

  void PlayMusic(int number, bool loop);
  void PlayMusic(const std::string& file, bool loop);
  void StopMusic(bool release);

  // Plays unless the effects volume is 0 or less; `limited` applies the rate limit. Returns the
  // engine's effect id, or 0 when nothing played.
  unsigned PlaySFX(int number, bool loop = false, bool limited = false);
  unsigned PlaySFX(const std::string& file, bool loop = false);
  void StopSFX(unsigned handle);
  void StopAllSFX();
  // Kept empty on purpose: pausing the battle leaves its effects sounding.
  void PauseAllSFX() {}
  void ResumeAllSFX() {}

  // Engine music volume := v x 0.6; engine effects volume := v x 0.9.
  void SetMusicVol(float volume);
  void SetSFXVol(float volume);
  float GetMusicVol() const { return m_musicVolume; }
  float GetSFXVol() const { return m_sfxVolume; }

  // On a change: store it, write the bool key "music" / "sfx" and flush; the engine volume becomes
  // 0.6 when on and 0 when off (the stored volume is not applied).
  void SetMusicOn(bool on);
  void SetSfxOn(bool on);
  bool IsMusicOn() const { return m_musicOn; }
  bool IsSFXOn() const { return m_sfxOn; }

  // Writes "music_vol" and "sfx_vol" and flushes the store.
  void flush();

  // Once a frame in battle: every 10th call opens a new rate-limit window.
  void RefreshCatchInfo();

 private:
  // kSoundFiles[number] as a string (number checked by the caller).
  static const std::string& SoundFileName(int number);
  friend class kv::Singleton<SoundArchive>;
  SoundArchive() = default;
  bool effectsSilent() const { return m_sfxVolume <= 0.0f; }

  bool m_musicOn = true;
  bool m_sfxOn = true;
  float m_musicVolume = 1.0f;
  float m_sfxVolume = 1.0f;
  std::map<int, int> m_playCounts;  // effect number -> limited plays in this window
  int m_refreshCounter = 0;
};
