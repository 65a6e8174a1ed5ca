// The SDL_mixer backend on SDL's dummy audio driver (no sound card needed): real mp3 decoding,
// effect channels and volumes. Skipped, saying why, when SDL audio does not open.
#include <gtest/gtest.h>

#include <unistd.h>

#include <SDL_mixer.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Audio/AudioEngine.h"

namespace {

using kv::AudioEngine;

// KV_BINARY_DIR comes from the build. The three paths below are built from this string, so it has
// to stay above them: globals in one file are initialised in order.
const std::string kSoundDir = std::string(KV_BINARY_DIR) + "/Resources/iphone/sound/";
const std::string kEffect = kSoundDir + "sound_sfx_click.mp3";
const std::string kOtherEffect = kSoundDir + "sound_sfx_cannon.mp3";
const std::string kMusic = kSoundDir + "sound_bgm_title.mp3";

// The device is opened once for the suite and shared by its tests through s_opened. Each test
// starts at full volume and leaves no effect or music behind, which the channel counts rely on.
class SdlAudioTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Must happen before the device opens, since SDL picks its driver at that point. The last
    // argument replaces a value already set in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    s_opened = AudioEngine::getInstance()->openDevice();
  }
  static void TearDownTestSuite() { AudioEngine::getInstance()->end(); }

  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown is still called.
    if (!s_opened) GTEST_SKIP() << "SDL audio does not open on the dummy driver: " << Mix_GetError();
    if (!std::filesystem::exists(kEffect) || !std::filesystem::exists(kMusic))
      GTEST_SKIP() << "generated sounds are missing; build the content_sounds target";
    ASSERT_TRUE(engine()->isUsingDevice());
    // No recorder exists while the device is in use, so the tests below query SDL_mixer directly
    // instead.
    ASSERT_EQ(engine()->getNullBackend(), nullptr);
    engine()->setEffectsVolume(1.0f);
    engine()->setBackgroundMusicVolume(1.0f);
  }
  void TearDown() override {
    // Reached after a skipped SetUp as well; without an open device there is nothing to stop.
    if (!s_opened) return;
    engine()->stopAllEffects();
    engine()->stopBackgroundMusic(true);
  }

  static AudioEngine* engine() { return AudioEngine::getInstance(); }
  static bool s_opened;
};

bool SdlAudioTest::s_opened = false;

TEST_F(SdlAudioTest, GeneratedMp3FilesPlayAsEffectsAndMusic) {
  engine()->preloadEffect(kEffect);
  EXPECT_NE(engine()->playEffect(kEffect, true), 0u);
  // With -1, Mix_Playing counts the busy effect channels. Music is not part of that count, and the
  // looping effect can't run out before the check.
  EXPECT_EQ(Mix_Playing(-1), 1);

  engine()->playBackgroundMusic(kMusic, true);
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
  engine()->pauseBackgroundMusic();
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  engine()->resumeBackgroundMusic();
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
  engine()->stopBackgroundMusic(false);
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  // Stopped but kept: it plays again without reloading.
  engine()->playBackgroundMusic(kMusic, false);
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
}

TEST_F(SdlAudioTest, MissingOrDamagedFilesPlayNothing) {
  // The process id keeps test runs that share a temporary folder from overwriting each other's
  // files.
  const std::string garbage = testing::TempDir() + std::to_string(getpid()) + "_kv_garbage.mp3";
  const std::string truncated = testing::TempDir() + std::to_string(getpid()) + "_kv_truncated.mp3";
  {
    std::ofstream out(garbage, std::ios::binary);
    // A fixed byte pattern, the same in every run: 0, 239, 222 and so on, because only the low
    // byte of the product is kept.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xff));
    std::ifstream real(kMusic, std::ios::binary);
    std::string head(200, '\0');
    real.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Writes as many bytes as were really read, at most 200. The stream is a temporary, so the
    // file is closed at the end of this statement; the garbage file is closed by the end of the
    // block.
    std::ofstream(truncated, std::ios::binary).write(head.data(), real.gcount());
  }
  const std::string empty = testing::TempDir() + std::to_string(getpid()) + "_kv_empty.mp3";
  std::ofstream(empty, std::ios::binary).close();

  // Three kinds of failure: no file, a file with unusable content and a file of zero length. Each
  // must give id 0 and leave the music silent.
  for (const std::string& name : {kSoundDir + "no_such_sound.mp3", garbage, empty}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(engine()->playEffect(name), 0u);
    engine()->preloadEffect(name);
    engine()->playBackgroundMusic(name, true);
    EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  }
  // A cut-off file may decode in part; it must not crash either way.
  engine()->playEffect(truncated);
  engine()->playBackgroundMusic(truncated, false);
  std::remove(garbage.c_str());
  std::remove(truncated.c_str());
  std::remove(empty.c_str());
}

TEST_F(SdlAudioTest, AnOldEffectIdNeverStopsTheEffectThatReusedItsChannel) {
  // Looping keeps the effect on its channel until it is stopped, so the counts don't depend on how
  // long the sound lasts.
  const unsigned first = engine()->playEffect(kEffect, true);
  ASSERT_NE(first, 0u);
  engine()->stopEffect(first);
  const unsigned second = engine()->playEffect(kOtherEffect, true);
  ASSERT_NE(second, 0u);
  ASSERT_EQ(Mix_Playing(-1), 1);
  // The first id is stale by now. If ids were mapped to channels alone, this would silence the
  // second effect and the count would drop to 0.
  engine()->stopEffect(first);
  EXPECT_EQ(Mix_Playing(-1), 1) << "stopping a finished effect stopped a newer one";
  engine()->stopEffect(second);
  EXPECT_EQ(Mix_Playing(-1), 0);
}

TEST_F(SdlAudioTest, UnloadingAPlayingEffectStopsItAndItCanPlayAgain) {
  ASSERT_NE(engine()->playEffect(kEffect, true), 0u);
  ASSERT_NE(engine()->playEffect(kOtherEffect, true), 0u);
  engine()->unloadEffect(kEffect);
  // Two looping effects were running; only the one from the unloaded file may stop, so one channel
  // stays busy.
  EXPECT_EQ(Mix_Playing(-1), 1);
  EXPECT_NE(engine()->playEffect(kEffect), 0u);
}

TEST_F(SdlAudioTest, VolumesReachTheMixerScaledToItsRange) {
  engine()->setEffectsVolume(0.5f);
  engine()->setBackgroundMusicVolume(0.25f);
  // Passing -1 reads a volume without changing it. MIX_MAX_VOLUME is 128, so 0.5 gives 64 for
  // effects and 0.25 gives 32 for music.
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
  // Clamped to 1 before scaling, so the channel gets 128 and not 384.
  engine()->setEffectsVolume(3.0f);
  EXPECT_EQ(Mix_Volume(0, -1), MIX_MAX_VOLUME);
}

}  // namespace
