// The catalogue and stage loader on arbitrary bytes: never crashes; what parses writes back
// canonically (a second write gives the same bytes).
#include "Data/CatalogueFile.h"
#include "Data/StageData.h"
#include "data_fuzz.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::fuzz::asIsAndForged(data, size, DigestKind::Plain, [](const std::vector<uint8_t>& file) {
    StageData* stages = StageData::GetInstance();
    if (stages->LoadFromBuffer(file)) {
      // Lookups over whatever loaded.
      for (const auto& [id, ship] : stages->GetCatalogue().ships)
        for (int level = -1; level < 7; ++level) ship.GetHP(level), ship.GetLoad(level);
      for (const auto& [id, stage] : stages->GetCatalogue().stages)
        for (int w = -1; w <= stages->GetWaveNum(id); ++w) stages->GetWaveWaitTime(id, w), stages->GetUnitData(id, w);
    }
    Catalogue c;
    std::string error;
    if (!parseCatalogueFile(file, c, error)) return;
    std::vector<uint8_t> written = writeCatalogueFile(c);
    Catalogue again;
    KV_FUZZ_CHECK(parseCatalogueFile(written, again, error));
    KV_FUZZ_CHECK(writeCatalogueFile(again) == written);
  });
  return 0;
}
