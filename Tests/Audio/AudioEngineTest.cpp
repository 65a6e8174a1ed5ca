// AudioEngine through the null backend: what reaches the backend, in what order, with what values.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Audio/AudioEngine.h"
#include "Audio/NullAudioBackend.h"

namespace {

using kv::AudioCall;
using kv::AudioEngine;
using kv::AudioOp;

// The engine under test is one shared instance, so volumes, playing sounds and the backend would
// carry over from one test to the next. SetUp therefore puts all of it into a known state, and the
// helpers below reach that instance and its recorder.
class AudioEngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The backend comes first, because the recorder must be in place before the volume calls reach
    // it.
    engine()->useNullBackend();
    engine()->setBackgroundMusicVolume(1.0f);
    engine()->setEffectsVolume(1.0f);
    // Comes last: installing a backend and setting volumes both leave volume calls in the record,
    // and the tests compare whole sequences that must start with their own first call.
    recorder()->clearCalls();
  }
  static AudioEngine* engine() { return AudioEngine::getInstance(); }
  // Looked up on every use rather than kept, so a test that installs another null backend midway
  // reads the one now in place.
  static kv::NullAudioBackend* recorder() { return engine()->getNullBackend(); }
};

// A compact form of a call for comparing whole sequences.
std::string describe(const AudioCall& call) {
  // Indexed by the numeric value of call.op, so the strings must stand in the order of the AudioOp
  // enumerators. A value past the last entry would read outside the array.
  static const char* const kNames[] = {
      "playMusic", "stopMusic", "pauseMusic", "resumeMusic", "musicVolume",
      "playEffect", "stopEffect", "stopAllEffects", "pauseAllEffects", "resumeAllEffects",
      "preload", "unload", "effectsVolume", "end"};
  std::string text = kNames[static_cast<int>(call.op)];
  if (!call.name.empty()) text += " " + call.name;
  switch (call.op) {
    case AudioOp::PlayMusic:
    case AudioOp::PlayEffect:
    case AudioOp::StopMusic:
      // The flag means looping for the two play calls and release for StopMusic. A looping title
      // track reads "playMusic sound/title.mp3 +", and a stop that keeps the track loaded reads
      // "stopMusic -".
      text += call.flag ? " +" : " -";
      break;
    case AudioOp::SetMusicVolume:
    case AudioOp::SetEffectsVolume: {
      char buffer[32];
      // Three decimals hide float rounding, so 0.6f compares as "0.600".
      std::snprintf(buffer, sizeof buffer, " %.3f", call.volume);
      text += buffer;
      break;
    }
    default:
      break;
  }
  // Id 0 stands for no effect, so calls that concern no single effect get no "#" part.
  if (call.id != 0) text += " #" + std::to_string(call.id);
  return text;
}

std::vector<std::string> describeAll(const std::vector<AudioCall>& calls) {
  std::vector<std::string> result;
  for (const AudioCall& call : calls) result.push_back(describe(call));
  return result;
}

// Each engine call is expected to produce exactly one backend call, so a dropped, doubled or
// reordered call breaks the comparison.
TEST_F(AudioEngineTest, ScriptedUseReachesTheBackendInOrderWithItsVolumes) {
  engine()->setBackgroundMusicVolume(0.6f);
  engine()->setEffectsVolume(0.3f);
  engine()->preloadEffect("sound/a.mp3");
  engine()->playBackgroundMusic("sound/title.mp3", true);
  const unsigned shot = engine()->playEffect("sound/a.mp3");
  const unsigned engineHum = engine()->playEffect("sound/b.mp3", true);
  engine()->pauseBackgroundMusic();
  engine()->pauseAllEffects();
  engine()->resumeAllEffects();
  engine()->resumeBackgroundMusic();
  engine()->stopEffect(engineHum);
  engine()->stopBackgroundMusic(true);
  // The loop argument is left out here and the expected text ends in "-", which pins the default
  // to not looping.
  engine()->playBackgroundMusic("sound/battle.mp3");
  engine()->stopAllEffects();
  engine()->unloadEffect("sound/a.mp3");
  engine()->end();

  // The ids are taken from the return values, because the test assumes no particular starting
  // number.
  const std::string s = std::to_string(shot), h = std::to_string(engineHum);
  EXPECT_THAT(describeAll(recorder()->calls()),
              ::testing::ElementsAre("musicVolume 0.600", "effectsVolume 0.300", "preload sound/a.mp3",
                                     "playMusic sound/title.mp3 +", "playEffect sound/a.mp3 - #" + s,
                                     "playEffect sound/b.mp3 + #" + h, "pauseMusic", "pauseAllEffects",
                                     "resumeAllEffects", "resumeMusic", "stopEffect #" + h, "stopMusic +",
                                     "playMusic sound/battle.mp3 -", "stopAllEffects", "unload sound/a.mp3",
                                     "end"));
  // The volumes are read after end(), so this also checks that shutdown does not reset them.
  EXPECT_FLOAT_EQ(engine()->getBackgroundMusicVolume(), 0.6f);
  EXPECT_FLOAT_EQ(engine()->getEffectsVolume(), 0.3f);
}

TEST_F(AudioEngineTest, RecorderKeepsTheStateADeviceWouldHave) {
  auto* r = recorder();
  engine()->playBackgroundMusic("sound/title.mp3", true);
  EXPECT_EQ(r->musicName(), "sound/title.mp3");
  EXPECT_TRUE(r->musicLoops());
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
  engine()->pauseBackgroundMusic();
  EXPECT_TRUE(r->isMusicPaused());
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  engine()->resumeBackgroundMusic();
  EXPECT_TRUE(engine()->isBackgroundMusicPlaying());
  engine()->stopBackgroundMusic(false);
  EXPECT_FALSE(engine()->isBackgroundMusicPlaying());
  EXPECT_EQ(r->musicName(), "sound/title.mp3") << "stopping without release keeps the track loaded";
  engine()->stopBackgroundMusic(true);
  EXPECT_EQ(r->musicName(), "");

  engine()->preloadEffect("sound/a.mp3");
  const unsigned a = engine()->playEffect("sound/a.mp3", true);
  const unsigned b = engine()->playEffect("sound/b.mp3");
  engine()->pauseAllEffects();
  // Stops the test on a wrong count, since the at() lookups below throw for an id that is not
  // there.
  ASSERT_EQ(r->activeEffects().size(), 2u);
  EXPECT_TRUE(r->activeEffects().at(a).paused);
  EXPECT_TRUE(r->activeEffects().at(a).loop);
  engine()->resumeAllEffects();
  EXPECT_FALSE(r->activeEffects().at(b).paused);
  // Unloading a sound stops what plays it.
  engine()->unloadEffect("sound/a.mp3");
  EXPECT_EQ(r->activeEffects().count(a), 0u);
  EXPECT_EQ(r->activeEffects().count(b), 1u);
  EXPECT_TRUE(r->preloadedEffects().empty());
}

// With recording off, calls are not stored and one-shot effects are not tracked, so a long run
// does not grow the recorder. Of the 1000 shots and one loop played here, only the loop stays
// active.
TEST_F(AudioEngineTest, ARecorderThatDoesNotRecordKeepsOnlyLoopingEffects) {
  auto* r = recorder();
  r->setRecording(false);
  EXPECT_FALSE(r->isRecording());
  std::vector<unsigned> shots;
  for (int i = 0; i < 1000; ++i) shots.push_back(engine()->playEffect("sound/gun.mp3"));
  const unsigned engineHum = engine()->playEffect("sound/engine.mp3", true);
  engine()->playBackgroundMusic("sound/battle.mp3", true);
  // Ids and the state a device would have, as with recording on.
  EXPECT_NE(shots.front(), 0u);
  EXPECT_GT(shots.back(), shots.front());
  EXPECT_GT(engineHum, shots.back());
  EXPECT_EQ(r->musicName(), "sound/battle.mp3");
  EXPECT_TRUE(r->calls().empty());
  ASSERT_EQ(r->activeEffects().size(), 1u);
  EXPECT_EQ(r->activeEffects().count(engineHum), 1u);
  engine()->stopEffect(engineHum);
  EXPECT_TRUE(r->activeEffects().empty());

  // Switching back on does not bring back earlier calls: the record holds just the one play that
  // follows, and that one-shot now counts as active.
  r->setRecording(true);
  engine()->playEffect("sound/gun.mp3");
  EXPECT_EQ(r->calls().size(), 1u);
  EXPECT_EQ(r->activeEffects().size(), 1u);
}

TEST_F(AudioEngineTest, EffectIdsAreNonZeroAndNeverReused) {
  std::vector<unsigned> ids;
  for (int i = 0; i < 20; ++i) {
    ids.push_back(engine()->playEffect("sound/a.mp3"));
    // Each effect is stopped before the next starts, which gives an allocator that recycles freed
    // ids the chance to do so. The strictly rising order checked below rules that out.
    engine()->stopEffect(ids.back());
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    EXPECT_NE(ids[i], 0u);
    if (i > 0) {
      EXPECT_GT(ids[i], ids[i - 1]);
    }
  }
  // Stopping an old id again leaves the newest effect alone.
  const unsigned newest = engine()->playEffect("sound/b.mp3", true);
  engine()->stopEffect(ids.front());
  EXPECT_EQ(recorder()->activeEffects().count(newest), 1u);
}

TEST_F(AudioEngineTest, VolumesAreClampedAndNaNNeverReachesTheBackend) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float given;
    float expected;
  };
  // The allowed range is 0 to 1: 1.7 and plus infinity end at 1, -0.5 and minus infinity at 0, and
  // values inside pass unchanged.
  const Case cases[] = {{0.25f, 0.25f}, {-0.5f, 0.0f}, {1.7f, 1.0f}, {inf, 1.0f}, {-inf, 0.0f}, {0.0f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.given);
    engine()->setBackgroundMusicVolume(c.given);
    engine()->setEffectsVolume(c.given);
    EXPECT_FLOAT_EQ(engine()->getBackgroundMusicVolume(), c.expected);
    EXPECT_FLOAT_EQ(engine()->getEffectsVolume(), c.expected);
    // Both sides are checked, since the engine could store a clamped value and still forward the
    // raw one.
    EXPECT_FLOAT_EQ(recorder()->musicVolume(), c.expected);
    EXPECT_FLOAT_EQ(recorder()->effectsVolume(), c.expected);
  }

  engine()->setBackgroundMusicVolume(0.4f);
  engine()->setEffectsVolume(0.7f);
  // Drops the two valid volume calls above, so an empty record afterwards proves that neither NaN
  // was forwarded.
  recorder()->clearCalls();
  // NaN compares false with everything, so it can slip through a clamp built on comparisons. It
  // has to be ignored as a whole, leaving the previous 0.4 and 0.7 in force; both signs are tried.
  engine()->setBackgroundMusicVolume(std::nanf(""));
  engine()->setEffectsVolume(-std::nanf(""));
  EXPECT_TRUE(recorder()->calls().empty());
  EXPECT_FLOAT_EQ(engine()->getBackgroundMusicVolume(), 0.4f);
  EXPECT_FLOAT_EQ(engine()->getEffectsVolume(), 0.7f);
}

TEST_F(AudioEngineTest, EmptyNamesAndTheNullIdPlayNothing) {
  EXPECT_EQ(engine()->playEffect(""), 0u);
  engine()->playBackgroundMusic("", true);
  engine()->preloadEffect("");
  engine()->unloadEffect("");
  engine()->stopEffect(0);
  // Nothing is recorded for any of the five calls, so the engine filters empty names and id 0
  // before the backend sees them.
  EXPECT_TRUE(recorder()->calls().empty());
  EXPECT_EQ(recorder()->musicName(), "");
}

TEST_F(AudioEngineTest, BackendChangesAndShutdownKeepVolumesAndStaySafe) {
  engine()->setBackgroundMusicVolume(0.2f);
  engine()->setEffectsVolume(0.9f);
  engine()->playBackgroundMusic("sound/title.mp3", true);
  engine()->useNullBackend();
  // A fresh recorder starts silent but at the volumes already set.
  EXPECT_EQ(recorder()->musicName(), "");
  // The record is not cleared after the switch, so these two entries are the engine handing its
  // stored volumes to the new backend, music first.
  EXPECT_THAT(describeAll(recorder()->calls()), ::testing::ElementsAre("musicVolume 0.200", "effectsVolume 0.900"));
  EXPECT_FALSE(engine()->isUsingDevice());

  engine()->end();
  EXPECT_EQ(recorder()->calls().back().op, AudioOp::End);
  // Calls after shutdown are harmless and still recorded.
  EXPECT_NE(engine()->playEffect("sound/a.mp3"), 0u);
  engine()->stopAllEffects();
  EXPECT_TRUE(recorder()->activeEffects().empty());
}

}  // namespace
