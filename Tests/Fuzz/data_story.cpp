// The story loader on arbitrary bytes: never crashes; what parses writes back canonically.
#include "Data/StoryData.h"
#include "data_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::fuzz::asIsAndForged(data, size, DigestKind::Plain, [](const std::vector<uint8_t>& file) {
    StoryData* story = StoryData::GetInstance();
    // The instance is shared by all inputs, so a refused load must also leave no chapters from an
    // earlier accepted one.
    if (!story->LoadFromBuffer(1, file)) KV_FUZZ_CHECK(story->GetChapterVecData().empty());
    StoryFile parsed, again;
    std::string error;
    if (!parseStoryFile(file, parsed, error)) return;
    std::vector<uint8_t> written = writeStoryFile(parsed);
    KV_FUZZ_CHECK(parseStoryFile(written, again, error));
    // Compared with the first rewrite, not with the input: an accepted file need not be canonical,
    // but rewriting must settle after one pass.
    KV_FUZZ_CHECK(writeStoryFile(again) == written);
  });
  return 0;
}
