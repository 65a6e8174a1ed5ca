#pragma once
// Downloaded update data: the "update_dlc" folder in the writable path, which overrides the
// packaged files, and its content version records in the settings store.

class GameUpdateScene {
 public:
  static constexpr const char* kUpdateFolder = "update_dlc";

  // Deletes the update folder with everything in it (links inside are removed, never followed),
  // clears both content version records and flushes the settings store, so the next launch uses
  // the packaged files. Used when a packaged data file fails to load. Nothing happens to the
  // folder when it does not exist; false when part of it could not be removed.
  static bool RemoveDownloadData();
};
