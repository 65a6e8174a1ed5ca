// The thin file-system layer of the data loaders: everything else parses byte buffers.
#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "Assets/FilePaths.h"
#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Data/DataFile.h"
#include "Data/GameData.h"

namespace {

const char kSaveFileName[] = "savedata.bin";
const char kRejectedInfix[] = ".bad.";

// N of "<name>.bad.N" (N written without leading zeros, at most nine digits), else 0.
long rejectedNumber(const std::string& entry, const std::string& name) {
  const std::string prefix = name + kRejectedInfix;
  if (entry.size() <= prefix.size() || entry.size() > prefix.size() + 9 ||
      entry.compare(0, prefix.size(), prefix) != 0 || entry[prefix.size()] == '0')
    return 0;
  long number = 0;
  for (size_t i = prefix.size(); i < entry.size(); ++i) {
    if (entry[i] < '0' || entry[i] > '9') return 0;
    number = number * 10 + (entry[i] - '0');
  }
  return number;
}

// Renames folder + name to "<name>.bad.N", N one above every number already there, so no copy set
// aside before is ever replaced; then drops the lowest numbers (the oldest) until `keep` remain.
void setAsideRejected(const std::string& folder, const std::string& name, int keep) {
  std::vector<long> numbers;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error))
    if (long n = rejectedNumber(entry.path().filename(), name)) numbers.push_back(n);
  std::sort(numbers.begin(), numbers.end());
  const std::string kept =
      folder + name + kRejectedInfix + std::to_string(numbers.empty() ? 1 : numbers.back() + 1);
  // rename() would replace what has that name; a folder that could not be listed must not cost a
  // copy.
  if (std::filesystem::exists(std::filesystem::symlink_status(kept, error)) ||
      std::rename((folder + name).c_str(), kept.c_str()) != 0) {
    kv::logWarning("save: could not keep the rejected file as %s", kept.c_str());
    return;
  }
  kv::log("save: the rejected file is kept as %s", kept.c_str());
  for (size_t i = 0; i + keep < numbers.size() + 1; ++i) {
    const std::string old = folder + name + kRejectedInfix + std::to_string(numbers[i]);
    std::filesystem::remove_all(old, error);  // never follows a link
    if (error)
      kv::logWarning("save: could not remove the old rejected file %s: %s", old.c_str(),
                     error.message().c_str());
  }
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
  kv::FileUtils* files = kv::FileUtils::getInstance();
  const std::string folder = files->getWritablePath();
  files->removeStaleTemporaries(folder + kSaveFileName);
  std::vector<uint8_t> bytes;
  bool inWritable = true;
  kv::FileRead read = kv::readRegularFile(folder + kSaveFileName, kSaveBufferSize, bytes);
  if (read == kv::FileRead::Missing) {
    inWritable = false;
    read = kv::readRegularFile(kSaveFileName, kSaveBufferSize, bytes);
  }
  if (read == kv::FileRead::Missing) return 0;  // first run
  if (read == kv::FileRead::Done && LoadFromBuffer(bytes) == LoadResult::Loaded) return 1;
  if (read == kv::FileRead::Failed) RejectSave("the file cannot be read");
  // Kept for inspection instead of letting the next save overwrite it. Only the writable folder is
  // the game's; the working folder is the user's, and the next save does not go there.
  if (inWritable)
    setAsideRejected(folder, kSaveFileName, kKeptRejectedSaves);
  else
    kv::logWarning("save: the rejected %s in the working folder is left where it is",
                   kSaveFileName);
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
