// ZIP member reads through minizip.

#include <unzip.h>

#include <algorithm>

#include "Assets/FileUtils.h"
#include "Base/Log.h"

namespace kv {
namespace {

// Reads the member the archive is positioned on; false when it is damaged in any way.
bool readCurrentMember(unzFile zip, const std::string& where, std::vector<uint8_t>& data) {
  unz_file_info64 info;
  if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
    logWarning("damaged ZIP entry %s", where.c_str());
    return false;
  }
  if (info.flag & 1) {
    logWarning("encrypted ZIP member refused: %s", where.c_str());
    return false;
  }
  if (info.uncompressed_size > FileUtils::kMaxFileSize) {
    logWarning("ZIP member too large (%llu bytes): %s", static_cast<unsigned long long>(info.uncompressed_size),
               where.c_str());
    return false;
  }
  if (unzOpenCurrentFile(zip) != UNZ_OK) {
    logWarning("cannot open ZIP member %s", where.c_str());
    return false;
  }
  // minizip never returns more than the declared size; the checksum, checked on close once all
  // of it was read, catches data that inflates to something else.
  data.resize(static_cast<size_t>(info.uncompressed_size));
  size_t got = 0;
  bool ok = true;
  while (got < data.size()) {
    size_t chunk = std::min<size_t>(data.size() - got, 1u << 20);
    int n = unzReadCurrentFile(zip, data.data() + got, static_cast<unsigned>(chunk));
    if (n <= 0) {
      ok = false;
      break;
    }
    got += static_cast<size_t>(n);
  }
  int closed = unzCloseCurrentFile(zip);
  if (!ok || closed != UNZ_OK) {
    logWarning("damaged ZIP member %s", where.c_str());
    return false;
  }
  return true;
}

}  // namespace

std::vector<uint8_t> FileUtils::getFileDataFromZip(const std::string& zipPath, const std::string& memberName) const {
  std::string where = zipPath + ":" + memberName;
  if (!isSafeRelativeName(memberName)) {
    logWarning("refused ZIP member name in %s", where.c_str());
    return {};
  }
  std::string path = fullPathForFilename(zipPath);
  if (path.empty()) {
    logWarning("ZIP archive not found: %s", zipPath.c_str());
    return {};
  }
  unzFile zip = unzOpen64(path.c_str());
  if (!zip) {
    logWarning("not a readable ZIP archive: %s", path.c_str());
    return {};
  }
  std::vector<uint8_t> data;
  bool ok = false;
  if (unzLocateFile(zip, memberName.c_str(), 1) != UNZ_OK) {
    logWarning("ZIP member not found: %s", where.c_str());
  } else {
    ok = readCurrentMember(zip, where, data);
  }
  unzClose(zip);
  if (!ok) data.clear();
  return data;
}

}  // namespace kv
