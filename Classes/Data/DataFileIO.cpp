// The thin file-system layer of the data loaders: everything else parses byte buffers.
#include <cstdio>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Data/DataFile.h"
#include "Data/GameData.h"

namespace {

const char kSaveFileName[] = "savedata.bin";

// The whole file at path; exists tells a missing file from an unreadable or oversized one (both
// of which come back empty and so are rejected as corrupt).
std::vector<uint8_t> readSaveFile(const std::string& path, bool& exists) {
  exists = false;
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return {};
  exists = true;
  std::vector<uint8_t> bytes;
  uint8_t chunk[65536];
  size_t n;
  while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0) {
    if (bytes.size() + n > kSaveBufferSize) {
      kv::logError("save: %s is larger than %zu bytes", path.c_str(), kSaveBufferSize);
      bytes.clear();
      break;
    }
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  if (std::ferror(f)) bytes.clear();
  std::fclose(f);
  return bytes;
}

}  // namespace

std::vector<uint8_t> readDataFile(const std::string& name, std::string* absent) {
  kv::FileUtils* files = kv::FileUtils::getInstance();
  if (files->fullPathForFilename(name).empty()) {
    if (absent) *absent = name + " is missing";
    return {};
  }
  std::vector<uint8_t> bytes = files->getFileData(name);
  if (bytes.size() > kMaxDataFileSize) {
    if (absent) *absent = name + " is larger than " + std::to_string(kMaxDataFileSize) + " bytes";
    return {};
  }
  return bytes;
}

int GameData::Load() {
  std::string path = kv::FileUtils::getInstance()->getWritablePath() + kSaveFileName;
  bool exists = false;
  std::vector<uint8_t> bytes = readSaveFile(path, exists);
  if (!exists) {
    path = kSaveFileName;
    bytes = readSaveFile(path, exists);
  }
  if (!exists) return 0;
  if (LoadFromBuffer(bytes) == LoadResult::Rejected) {
    // Keep the rejected file for inspection instead of letting the next save overwrite it.
    std::string bad = path + ".bad";
    if (std::rename(path.c_str(), bad.c_str()) != 0)
      kv::logWarning("save: could not keep the rejected file as %s", bad.c_str());
  }
  return 1;
}

bool GameData::Save() {
  std::vector<uint8_t> bytes;
  if (!SaveToBuffer(bytes)) return false;
  std::string path = kv::FileUtils::getInstance()->getWritablePath() + kSaveFileName;
  if (!kv::FileUtils::getInstance()->writeFileAtomically(path, bytes.data(), bytes.size())) {
    kv::logError("save: could not write %s; the previous save is kept", path.c_str());
    return false;
  }
  return true;
}
