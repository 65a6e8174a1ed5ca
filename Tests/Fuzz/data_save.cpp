// The save loader on arbitrary bytes: never crashes, a rejected file leaves the state as it was,
// and an accepted one saves back to bytes that load to the same state.
#include "Data/GameData.h"
#include "Data/SaveFile.h"
#include "Platform/MessageBox.h"
#include "data_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::fuzz::asIsAndForged(data, size, DigestKind::Scrambled, [](const std::vector<uint8_t>& file) {
    GameData* game = GameData::GetInstance();
    game->Init();
    std::vector<uint8_t> before, after;
    KV_FUZZ_CHECK(game->SaveToBuffer(before));
    if (game->LoadFromBuffer(file) == GameData::LoadResult::Rejected) {
      KV_FUZZ_CHECK(game->SaveToBuffer(after) && after == before);
    } else {
      std::vector<uint8_t> again;
      if (game->SaveToBuffer(after)) {
        KV_FUZZ_CHECK(game->LoadFromBuffer(after) == GameData::LoadResult::Loaded);
        KV_FUZZ_CHECK(game->SaveToBuffer(again) && again == after);
      }
    }
    kv::clearRecordedMessageBoxes();
  });
  return 0;
}
