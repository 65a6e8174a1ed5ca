#pragma once
// The content version records of downloaded update data. They live in the settings store; the
// downloaded files themselves live in getWritablePath() + "update_dlc/".

namespace kv {

class AssetsManager {
 public:
  static constexpr const char* kCurrentVersionKey = "current-version-code";
  static constexpr const char* kDownloadedVersionKey = "downloaded-version-code";

  // Sets both records to "" and flushes the settings store, so the next run downloads afresh.
  static void deleteVersion();
};

}  // namespace kv
