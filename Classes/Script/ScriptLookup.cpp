/*
 * Fetches a script's bytes by name and writes the caller's buffer only on success, so a miss
 * leaves it untouched; with no buffer it is a plain existence test.
 */
#include "Script/ScriptLookup.h"

#include "Assets/FileUtils.h"

bool FindScriptFile(const std::string& name, std::vector<uint8_t>* bytes) {
  if (!kv::FileUtils::isSafeRelativeName(name)) return false;
  kv::FileUtils* files = kv::FileUtils::getInstance();
  std::vector<uint8_t> data;
  const std::string loose = kScriptFolder + name;
  if (files->isFileExist(loose)) data = files->getFileData(loose);
  if (data.empty() && files->isFileExist(kScriptArchive))
    data = files->getFileDataFromZip(kScriptArchive, name);
  if (data.empty()) return false;
  if (bytes) *bytes = std::move(data);
  return true;
}
