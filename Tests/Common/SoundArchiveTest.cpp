// The sound archive through the null audio backend: volumes, switches, the rate limiter and the
// checks on numbers, names and stored values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>

#include "Assets/FileUtils.h"
#include "Assets/UserDefault.h"
#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"
#include "Common/SoundArchive.h"
#include "TempDir.h"

namespace {

using kv::AudioOp;

// Every case starts with both stored volumes at 1 and an archive freshly read from the store. The
// two on/off keys are not written here.
class SoundArchiveTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // ctest runs every case as its own process, in parallel: each needs a folder of its own
    // (removed when the process ends).
    static kv::test::TempDir scratch;
    // This runs before the first SetUp, so the folder is in place before a case touches the store.
    kv::FileUtils::getInstance()->setWritablePath(scratch.path());
  }

  void SetUp() override {
    // The null backend has to be in place before Init, whose preloads and volume changes would
    // otherwise go to another backend.
    kv::AudioEngine::getInstance()->useNullBackend();
    store()->setFloatForKey("music_vol", 1.0f);
    store()->setFloatForKey("sfx_vol", 1.0f);
    archive()->Init();
    // Drops what Init itself recorded. Cases that expect an empty call list without clearing it
    // first depend on this.
    recorder()->clearCalls();
  }

  static SoundArchive* archive() { return SoundArchive::GetInstance(); }
  static kv::UserDefault* store() { return kv::UserDefault::getInstance(); }
  static kv::NullAudioBackend* recorder() {
    return kv::AudioEngine::getInstance()->getNullBackend();
  }
  static float engineMusicVolume() { return recorder()->musicVolume(); }
  static float engineEffectsVolume() { return recorder()->effectsVolume(); }
  static size_t effectPlays() { return recorder()->callsOf(AudioOp::PlayEffect).size(); }
};

// Finite values are clamped to 0..1, so -1 becomes 0 and 7 becomes 1. NaN and both infinities
// become full volume instead, even -inf, which a clamp alone would turn into 0.
TEST_F(SoundArchiveTest, InitReadsStoredVolumesAsFiniteValuesInRange) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float storedMusic, storedSfx;
    float music, sfx;  // what the archive keeps
  };
  const Case cases[] = {
      {1.0f, 1.0f, 1.0f, 1.0f},  {0.5f, 0.25f, 0.5f, 0.25f}, {0.0f, 0.0f, 0.0f, 0.0f},
      {-1.0f, 7.0f, 0.0f, 1.0f}, {nan, -nan, 1.0f, 1.0f},    {inf, -inf, 1.0f, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.storedMusic << " / " << c.storedSfx);
    store()->setFloatForKey("music_vol", c.storedMusic);
    store()->setFloatForKey("sfx_vol", c.storedSfx);
    archive()->Init();
    EXPECT_FLOAT_EQ(archive()->GetMusicVol(), c.music);
    EXPECT_FLOAT_EQ(archive()->GetSFXVol(), c.sfx);
    EXPECT_FLOAT_EQ(engineMusicVolume(), c.music * 0.6f);
    // Init scales effects by 0.6, like music; the 0.9 factor belongs to the slider's setter.
    EXPECT_FLOAT_EQ(engineEffectsVolume(), c.sfx * 0.6f);
  }
  // The final volumes alone would not show a NaN that reached the engine and was then overwritten,
  // so every volume call of all the Init runs is looked at.
  for (const kv::AudioCall& call : recorder()->calls()) {
    if (call.op == AudioOp::SetMusicVolume || call.op == AudioOp::SetEffectsVolume) {
      EXPECT_TRUE(std::isfinite(call.volume));
    }
  }
}

TEST_F(SoundArchiveTest, InitPreloadsEveryEffectAndNoMusic) {
  recorder()->clearCalls();
  archive()->Init();
  std::vector<std::string> preloaded;
  for (const kv::AudioCall& call : recorder()->callsOf(AudioOp::PreloadEffect))
    preloaded.push_back(call.name);
  std::vector<std::string> effects(SoundArchive::kSoundFiles.begin() + SoundArchive::kFirstEffect,
                                   SoundArchive::kSoundFiles.end());
  // Comparing the vectors checks the order as well: effects load in table order, starting after
  // the music entries.
  EXPECT_EQ(preloaded, effects);
  // A fixed count, so adding an effect to the table means changing this number too.
  EXPECT_EQ(preloaded.size(), 26u);
  EXPECT_TRUE(archive()->IsMusicOn());
  EXPECT_TRUE(archive()->IsSFXOn());
}

TEST_F(SoundArchiveTest, SlidersScaleMusicBySixTenthsAndEffectsByNineTenths) {
  struct Case {
    float given, kept;
  };
  const Case cases[] = {{0.5f, 0.5f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.5f, 1.0f}, {-0.2f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    archive()->SetMusicVol(c.given);
    archive()->SetSFXVol(c.given);
    EXPECT_FLOAT_EQ(archive()->GetMusicVol(), c.kept);
    EXPECT_FLOAT_EQ(archive()->GetSFXVol(), c.kept);
    EXPECT_FLOAT_EQ(engineMusicVolume(), c.kept * 0.6f);
    EXPECT_FLOAT_EQ(engineEffectsVolume(), c.kept * 0.9f);
  }
  // A slider that reports NaN changes nothing.
  archive()->SetMusicVol(0.4f);
  // Two different values away from 0 and 1, so a NaN that reset a volume or mixed up the two would
  // show. Unlike in Init, NaN here keeps the previous value rather than giving 1.
  archive()->SetSFXVol(0.8f);
  archive()->SetMusicVol(std::nanf(""));
  archive()->SetSFXVol(std::nanf(""));
  EXPECT_FLOAT_EQ(archive()->GetMusicVol(), 0.4f);
  EXPECT_FLOAT_EQ(archive()->GetSFXVol(), 0.8f);
  EXPECT_FLOAT_EQ(engineMusicVolume(), 0.4f * 0.6f);
  EXPECT_FLOAT_EQ(engineEffectsVolume(), 0.8f * 0.9f);
}

// A switch changes the engine's volume but not the volume the archive keeps, and it writes its key
// to the store at once.
TEST_F(SoundArchiveTest, SwitchesStoreTheirKeyAndSetTheFixedEngineVolume) {
  archive()->SetMusicVol(0.5f);
  archive()->SetSFXVol(0.5f);

  archive()->SetMusicOn(false);
  EXPECT_FALSE(archive()->IsMusicOn());
  // The default passed in is the opposite of the expected value, so a key that was never written
  // fails the check.
  EXPECT_FALSE(store()->getBoolForKey("music", true));
  EXPECT_FLOAT_EQ(engineMusicVolume(), 0.0f);
  // On again: 0.6, not the stored volume's 0.3.
  archive()->SetMusicOn(true);
  EXPECT_TRUE(store()->getBoolForKey("music", false));
  EXPECT_FLOAT_EQ(engineMusicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(archive()->GetMusicVol(), 0.5f);

  archive()->SetSfxOn(false);
  EXPECT_FALSE(archive()->IsSFXOn());
  EXPECT_FALSE(store()->getBoolForKey("sfx", true));
  EXPECT_FLOAT_EQ(engineEffectsVolume(), 0.0f);
  archive()->SetSfxOn(true);
  // Also the fixed 0.6, although the slider at 0.5 had set 0.45.
  EXPECT_FLOAT_EQ(engineEffectsVolume(), 0.6f);
  // Leaves one switch on and the other off, so the reload below has to bring back two different
  // values.
  archive()->SetSfxOn(false);

  // Each change was flushed: a restarted store reads it back.
  store()->reload();
  EXPECT_TRUE(store()->getBoolForKey("music", false));
  EXPECT_FALSE(store()->getBoolForKey("sfx", true));
  // Back on, so that both calls in the next block ask for the state already set.
  archive()->SetSfxOn(true);

  // Setting a switch to what it already is does nothing at all.
  recorder()->clearCalls();
  archive()->SetMusicOn(true);
  archive()->SetSfxOn(true);
  EXPECT_TRUE(recorder()->calls().empty());
}

// At volume 0 an effect is not started at all: the returned id is 0 and the engine sees no play.
// This holds for plays by number, rate-limited plays and plays by file name.
TEST_F(SoundArchiveTest, EffectsVolumeZeroSilencesEveryEffectWhateverTheSwitch) {
  store()->setFloatForKey("sfx_vol", 0.0f);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    archive()->Init();
    archive()->SetSfxOn(on);
    EXPECT_EQ(archive()->PlaySFX(SoundArchive::kClickSound), 0u);
    EXPECT_EQ(archive()->PlaySFX(6, true, true), 0u);
    EXPECT_EQ(archive()->PlaySFX("sound/sound_sfx_equip.mp3"), 0u);
    EXPECT_EQ(effectPlays(), 0u);
  }
  // Music is not affected.
  archive()->PlayMusic(4, true);
  EXPECT_EQ(recorder()->musicName(), "sound/sound_bgm_title.mp3");
  // A slider moved above 0 lets effects play again.
  archive()->SetSFXVol(0.1f);
  // The switch is still off from the loop's last round, yet the effect starts. Only a volume of 0
  // holds plays back; the switch just sets the engine's volume.
  EXPECT_NE(archive()->PlaySFX(SoundArchive::kClickSound), 0u);
}

// Each effect number has its own count of limited plays, and RefreshCatchInfo, called once per
// frame, clears the counts on every tenth call.
TEST_F(SoundArchiveTest, RateLimitAllowsSixLimitedPlaysPerTenFrameWindow) {
  auto playBurst = [](int number, int times) {
    int played = 0;
    // The third argument asks for the rate limit, and a non-zero id means the effect really
    // started.
    for (int i = 0; i < times; ++i) played += archive()->PlaySFX(number, false, true) != 0;
    return played;
  };
  EXPECT_EQ(playBurst(6, 7), 6);
  // Other effects keep their own counts; unlimited plays are never held back.
  EXPECT_EQ(playBurst(8, 3), 3);
  EXPECT_NE(archive()->PlaySFX(6, false, false), 0u);

  // Nine frames: still the same window.
  for (int frame = 0; frame < 9; ++frame) archive()->RefreshCatchInfo();
  EXPECT_EQ(playBurst(6, 1), 0);
  // Three of the six plays were used before the nine frames, so only three of these four get
  // through.
  EXPECT_EQ(playBurst(8, 4), 3);
  // The tenth frame opens a new window for every effect.
  archive()->RefreshCatchInfo();
  EXPECT_EQ(playBurst(6, 7), 6);
  EXPECT_EQ(playBurst(8, 7), 6);
  // And the next window is again ten frames long.
  for (int frame = 0; frame < 10; ++frame) archive()->RefreshCatchInfo();
  EXPECT_EQ(playBurst(6, 6), 6);
}

// A number is an index into the sound table. One outside it gives id 0 or no music, and nothing
// reaches the engine.
TEST_F(SoundArchiveTest, NumbersPlayTheirTableEntryAndOutsideNumbersPlayNothing) {
  const unsigned id = archive()->PlaySFX(SoundArchive::kErrorSound, true);
  ASSERT_NE(id, 0u);
  // Stops the case here if the id is unknown, because at() below would throw.
  ASSERT_EQ(recorder()->activeEffects().count(id), 1u);
  EXPECT_EQ(recorder()->activeEffects().at(id).name, "sound/sound_sfx_error.mp3");
  EXPECT_TRUE(recorder()->activeEffects().at(id).loop);
  archive()->StopSFX(id);
  EXPECT_TRUE(recorder()->activeEffects().empty());

  archive()->PlayMusic(1, true);
  EXPECT_EQ(recorder()->musicName(), "sound/sound_bgm_battlefield.mp3");
  archive()->StopMusic(true);
  EXPECT_EQ(recorder()->musicName(), "");

  recorder()->clearCalls();
  // The extreme ints are there for a range check that does arithmetic on the number first and
  // overflows.
  for (int number : {-1, 32, 1000, INT_MIN, INT_MAX}) {
    SCOPED_TRACE(number);
    EXPECT_EQ(archive()->PlaySFX(number), 0u);
    EXPECT_EQ(archive()->PlaySFX(number, false, true), 0u);
    archive()->PlayMusic(number, true);
  }
  EXPECT_TRUE(recorder()->calls().empty());
}

TEST_F(SoundArchiveTest, FileNamesFromDataFollowThePathRule) {
  // The name with the NUL needs its length of 12; built from the bare literal it would end after
  // "sound/a" and test something else. The other rows cover the empty name, an absolute path,
  // climbing with "..", a backslash, a colon, a control character, a space and bytes outside
  // ASCII.
  const std::string refused[] = {
      "",
      "/etc/passwd",
      "sound/../save.bin",
      "..",
      "sound\\a.mp3",
      "c:sound.mp3",
      std::string("sound/a\0.mp3", 12),
      "sound/a\n.mp3",
      "sound/a b.mp3",
      "sound/\xc3\xa9.mp3",
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_EQ(archive()->PlaySFX(name), 0u);
    archive()->PlayMusic(name, true);
  }
  EXPECT_TRUE(recorder()->calls().empty());

  // Letters, digits, slash, underscore, hyphen and dot are all accepted.
  archive()->PlayMusic("sound/stage_01-b.mp3", true);
  EXPECT_EQ(recorder()->musicName(), "sound/stage_01-b.mp3");
  EXPECT_NE(archive()->PlaySFX("sound/voice.mp3"), 0u);
}

// Both effects loop, so they stay active until something stops them.
TEST_F(SoundArchiveTest, StopAllAndThePauseCallsThatDoNothing) {
  archive()->PlaySFX(12, true);
  archive()->PlaySFX(13, true);
  // Forgets the two plays, so the list shows only what the pause and resume calls do.
  recorder()->clearCalls();
  archive()->PauseAllSFX();
  archive()->ResumeAllSFX();
  EXPECT_TRUE(recorder()->calls().empty()) << "pausing the battle keeps its effects sounding";
  archive()->StopAllSFX();
  EXPECT_TRUE(recorder()->activeEffects().empty());
}

// Unlike the switches, the volume setters change only the archive and the engine; flush writes the
// values to the store.
TEST_F(SoundArchiveTest, FlushKeepsTheVolumesForTheNextLaunch) {
  archive()->SetMusicVol(0.3f);
  archive()->SetSFXVol(0.7f);
  // The store only changes on flush.
  EXPECT_FLOAT_EQ(store()->getFloatForKey("music_vol", -1.0f), 1.0f);
  archive()->flush();
  store()->reload();  // as the next launch would read it
  EXPECT_FLOAT_EQ(store()->getFloatForKey("music_vol", -1.0f), 0.3f);
  EXPECT_FLOAT_EQ(store()->getFloatForKey("sfx_vol", -1.0f), 0.7f);
  archive()->Init();
  EXPECT_FLOAT_EQ(archive()->GetMusicVol(), 0.3f);
  // Init applies its own factor to the stored volume: 0.7 gives 0.42, where the slider had given
  // 0.63.
  EXPECT_FLOAT_EQ(engineEffectsVolume(), 0.7f * 0.6f);
}

}  // namespace
