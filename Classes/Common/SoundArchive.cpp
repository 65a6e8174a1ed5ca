/*
 * Plays music and effects by table number or file name, passing each request to the audio engine
 * after checking it. The player's volumes are kept here unscaled and the engine gets them times a
 * factor, so what is stored never includes the factor. Init comes first, as it loads the volumes
 * and preloads the effects. Volume changes stay in memory until flush, while the two switches
 * write to the store at once. Limited effects are counted per number until RefreshCatchInfo clears
 * the counts.
 */
#include "Common/SoundArchive.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Assets/FileUtils.h"
#include "Assets/UserDefault.h"
#include "Audio/AudioEngine.h"
#include "Base/Log.h"
#include "Base/Singleton.h"

namespace {

constexpr float kInitVolumeFactor = 0.6f;
// SetSFXVol scales by 0.9 where Init and the switch use 0.6; both are kept as the game has them.
constexpr float kSliderSfxFactor = 0.9f;
constexpr float kSwitchVolume = 0.6f;
constexpr int kMaxRepeatsPerWindow = 5;  // a limited effect plays at most 6 times per window
constexpr int kFramesPerWindow = 10;

const char* const kMusicVolumeKey = "music_vol";
const char* const kSfxVolumeKey = "sfx_vol";

// A volume is finite and in [0, 1]; anything else falls back (NaN must never reach the engine).
float sanitizeVolume(float value, float fallback, const char* what) {
  // Clamping would let NaN through, since comparisons with NaN are false, so this test comes
  // first. Infinity also takes the fallback instead of becoming 1.
  if (!std::isfinite(value)) {
    kv::logWarning("sound: %s volume is not a finite number; using %.2f", what, fallback);
    return fallback;
  }
  return std::clamp(value, 0.0f, 1.0f);
}

bool checkFileName(const std::string& file) {
  if (kv::FileUtils::isSafeRelativeName(file)) return true;
  kv::logWarning("sound: refused sound file name '%s'", file.c_str());
  return false;
}

// Must pass before kSoundFiles or SoundFileName is indexed, as neither checks the range.
bool checkNumber(int number) {
  if (number >= 0 && number < SoundArchive::kSoundCount) return true;
  kv::logWarning("sound: no sound number %d", number);
  return false;
}

kv::AudioEngine* audio() { return kv::AudioEngine::getInstance(); }

}  // namespace

// The position is the sound number, so entries cannot be reordered: music must fill 0 to 5, and
// click and error must stay at 19 and 20. Too few entries would leave null pointers, which cannot
// become strings in SoundFileName.
const std::array<const char*, SoundArchive::kSoundCount> SoundArchive::kSoundFiles = {
    "sound/sound_bgm_worldmap.mp3",
    "sound/sound_bgm_battlefield.mp3",
    "sound/sound_bgm_reorganize.mp3",
    "sound/sound_bgm_final.mp3",
    "sound/sound_bgm_title.mp3",
    "sound/sound_bgm_end.mp3",
    "sound/sound_sfx_cannon.mp3",
    "sound/sound_sfx_missile.mp3",
    "sound/sound_sfx_explode_general.mp3",
    "sound/sound_sfx_plane.mp3",
    "sound/sound_sfx_b2.mp3",
    "sound/sound_sfx_torpedo.mp3",
    "sound/sound_sfx_wave.mp3",
    "sound/sound_sfx_nuclear.mp3",
    "sound/sound_sfx_laser.mp3",
    "sound/sound_sfx_break.mp3",
    "sound/sound_sfx_submarine.mp3",
    "sound/sound_sfx_bomb.mp3",
    "sound/sound_sfx_unit.mp3",
    "sound/sound_sfx_click.mp3",
    "sound/sound_sfx_error.mp3",
    "sound/sound_sfx_destination.mp3",
    "sound/sound_sfx_equip.mp3",
    "sound/sound_sfx_star_1.mp3",
    "sound/sound_sfx_star_2.mp3",
    "sound/sound_sfx_star_3.mp3",
    "sound/sound_sfx_upgrade.mp3",
    "sound/sound_sfx_logo.mp3",
    "sound/sound_sfx_chopper.mp3",
    "sound/sound_sfx_aceup.mp3",
    "sound/sound_sfx_affirmtive_fm.mp3",
    "sound/sound_sfx_roger_fm.mp3",
};

// The file names as strings, made once: a battle plays a sound with each of its thousands of
// shots, and each would otherwise build its name again.
const std::string& SoundArchive::SoundFileName(int number) {
  static const std::vector<std::string> names(kSoundFiles.begin(), kSoundFiles.end());
  return names[size_t(number)];
}

SoundArchive* SoundArchive::GetInstance() { return kv::Singleton<SoundArchive>::getInstance(); }

void SoundArchive::Init() {
  kv::UserDefault* store = kv::UserDefault::getInstance();
  m_musicVolume =
      sanitizeVolume(store->getFloatForKey(kMusicVolumeKey, 1.0f), 1.0f, "stored music");
  m_sfxVolume = sanitizeVolume(store->getFloatForKey(kSfxVolumeKey, 1.0f), 1.0f, "stored effects");
  m_musicOn = true;
  m_sfxOn = true;
  m_playCounts.clear();
  m_refreshCounter = 0;
  audio()->setBackgroundMusicVolume(m_musicVolume * kInitVolumeFactor);
  audio()->setEffectsVolume(m_sfxVolume * kInitVolumeFactor);
  // Music is left out: the loop starts at 6, the first effect.
  for (int number = kFirstEffect; number < kSoundCount; ++number)
    audio()->preloadEffect(kSoundFiles[number]);
}

void SoundArchive::PlayMusic(int number, bool loop) {
  if (checkNumber(number)) audio()->playBackgroundMusic(kSoundFiles[number], loop);
}

void SoundArchive::PlayMusic(const std::string& file, bool loop) {
  if (checkFileName(file)) audio()->playBackgroundMusic(file, loop);
}

void SoundArchive::StopMusic(bool release) { audio()->stopBackgroundMusic(release); }

unsigned SoundArchive::PlaySFX(int number, bool loop, bool limited) {
  // Tested before the count, so a call refused here uses up none of the window. The stored volume
  // decides, not m_sfxOn.
  if (effectsSilent() || !checkNumber(number)) return 0;
  if (limited) {
    // The first play stores 1 and passes. Later ones raise the count up to 6, which is the sixth
    // play; the seventh finds 6 > 5 and returns 0.
    auto [it, first] = m_playCounts.try_emplace(number, 1);
    if (!first) {
      // The count stops once the effect is held back: outside a battle no window ever resets it.
      if (it->second > kMaxRepeatsPerWindow) return 0;
      ++it->second;
    }
  }
  return audio()->playEffect(SoundFileName(number), loop);
}

unsigned SoundArchive::PlaySFX(const std::string& file, bool loop) {
  if (effectsSilent() || !checkFileName(file)) return 0;
  return audio()->playEffect(file, loop);
}

void SoundArchive::StopSFX(unsigned handle) { audio()->stopEffect(handle); }
void SoundArchive::StopAllSFX() { audio()->stopAllEffects(); }

void SoundArchive::SetMusicVol(float volume) {
  // A non-finite value keeps the current volume.
  m_musicVolume = sanitizeVolume(volume, m_musicVolume, "music");
  audio()->setBackgroundMusicVolume(m_musicVolume * kInitVolumeFactor);
}

void SoundArchive::SetSFXVol(float volume) {
  m_sfxVolume = sanitizeVolume(volume, m_sfxVolume, "effects");
  // A volume of 0.5 reaches the engine as 0.45, where Init would give 0.3.
  audio()->setEffectsVolume(m_sfxVolume * kSliderSfxFactor);
}

void SoundArchive::SetMusicOn(bool on) {
  if (on == m_musicOn) return;
  m_musicOn = on;
  kv::UserDefault* store = kv::UserDefault::getInstance();
  store->setBoolForKey("music", on);
  store->flush();
  // m_musicVolume keeps the player's value, so a later flush still saves it.
  audio()->setBackgroundMusicVolume(on ? kSwitchVolume : 0.0f);
}

void SoundArchive::SetSfxOn(bool on) {
  if (on == m_sfxOn) return;
  m_sfxOn = on;
  kv::UserDefault* store = kv::UserDefault::getInstance();
  store->setBoolForKey("sfx", on);
  store->flush();
  audio()->setEffectsVolume(on ? kSwitchVolume : 0.0f);
}

void SoundArchive::flush() {
  kv::UserDefault* store = kv::UserDefault::getInstance();
  store->setFloatForKey(kMusicVolumeKey, m_musicVolume);
  store->setFloatForKey(kSfxVolumeKey, m_sfxVolume);
  store->flush();
}

void SoundArchive::RefreshCatchInfo() {
  // Calls 1 to 9 stop here and the tenth clears. The window is shared by all effects and not
  // started by a first play, so one effect can play 6 times just before the clear and 6 times just
  // after.
  if (++m_refreshCounter < kFramesPerWindow) return;
  m_refreshCounter = 0;
  m_playCounts.clear();
}
