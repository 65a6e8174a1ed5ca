// The generated sounds behind the sound table, played through the archive on SDL's dummy audio
// driver: every file is found through the search paths, decodes, is not silent and differs from
// every other. Skipped, saying why, when SDL audio does not open.
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "Assets/FileUtils.h"
#include "Assets/UserDefault.h"
#include "Audio/AudioEngine.h"
#include "Base/Log.h"
#include "Common/SoundArchive.h"
#include "LogCapture.h"
#include "TempDir.h"

namespace {

const std::string kResources = std::string(KV_BINARY_DIR) + "/Resources";

class SoundFilesTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Cases run as parallel processes: each gets a writable folder of its own (removed when the
    // process ends).
    static kv::test::TempDir scratch;
    kv::FileUtils* files = kv::FileUtils::getInstance();
    files->setWritablePath(scratch.path());
    files->setResourceRoot(kResources);
    files->setSearchPaths({"iphone"});
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    s_opened = kv::AudioEngine::getInstance()->openDevice();
  }
  static void TearDownTestSuite() { kv::AudioEngine::getInstance()->end(); }

  void SetUp() override {
    if (!s_opened)
      GTEST_SKIP() << "SDL audio does not open on the dummy driver: " << Mix_GetError();
    if (!std::filesystem::is_directory(kResources + "/iphone/sound"))
      GTEST_SKIP() << "generated sounds are missing; build the content_sounds target";
    kv::UserDefault::getInstance()->setFloatForKey("music_vol", 1.0f);
    kv::UserDefault::getInstance()->setFloatForKey("sfx_vol", 1.0f);
  }
  static bool s_opened;
};

bool SoundFilesTest::s_opened = false;

TEST_F(SoundFilesTest, EverySoundOfTheTableLoadsAndPlaysThroughTheArchive) {
  kv::test::LogCapture logs;
  SoundArchive* archive = SoundArchive::GetInstance();
  archive->Init();  // preloads every effect
  for (int number = 0; number < SoundArchive::kFirstEffect; ++number) {
    SCOPED_TRACE(SoundArchive::kSoundFiles[number]);
    archive->PlayMusic(number, true);
    EXPECT_TRUE(kv::AudioEngine::getInstance()->isBackgroundMusicPlaying());
    archive->StopMusic(true);
  }
  for (int number = SoundArchive::kFirstEffect; number < SoundArchive::kSoundCount; ++number) {
    SCOPED_TRACE(SoundArchive::kSoundFiles[number]);
    EXPECT_NE(archive->PlaySFX(number), 0u);
    archive->StopAllSFX();
  }
  std::vector<std::string> problems;
  for (kv::LogLevel level : {kv::LogLevel::Warning, kv::LogLevel::Error, kv::LogLevel::Assert}) {
    for (const std::string& line : logs.linesAt(level)) problems.push_back(line);
  }
  EXPECT_TRUE(problems.empty()) << problems.front();
}

TEST_F(SoundFilesTest, EverySoundIsAudibleAndDifferentFromTheOthers) {
  std::map<std::vector<uint8_t>, std::string> seen;
  for (const char* name : SoundArchive::kSoundFiles) {
    SCOPED_TRACE(name);
    const std::string path = kv::FileUtils::getInstance()->fullPathForFilename(name);
    ASSERT_FALSE(path.empty());
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    ASSERT_NE(chunk, nullptr) << Mix_GetError();
    std::vector<uint8_t> pcm(chunk->abuf, chunk->abuf + chunk->alen);
    Mix_FreeChunk(chunk);

    // At least 30 ms at the mixer's rate, and not silence.
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_NE(Mix_QuerySpec(&frequency, &format, &channels), 0);
    const size_t bytesPerFrame = static_cast<size_t>(SDL_AUDIO_BITSIZE(format) / 8 * channels);
    EXPECT_GE(pcm.size() / bytesPerFrame, static_cast<size_t>(frequency * 3 / 100));
    int peak = 0;
    if (format == AUDIO_S16SYS) {
      const auto* samples = reinterpret_cast<const int16_t*>(pcm.data());
      for (size_t i = 0; i < pcm.size() / 2; ++i) peak = std::max(peak, std::abs(int{samples[i]}));
      EXPECT_GT(peak, 3000);
    }
    auto [it, fresh] = seen.emplace(std::move(pcm), name);
    EXPECT_TRUE(fresh) << "sounds the same as " << it->second;
  }
}

}  // namespace
