#pragma once
// Where the game's files are and how they are read and written.
//
// Names resolve in this order (the first existing regular file wins):
//   1. the update directory, getWritablePath() + "update_dlc/", when it exists — downloaded data
//      overrides packaged data, whatever the search paths are;
//   2. each search path in order (a relative one lives under the resource root, an absolute one is
//      used as it is);
//   3. the resource root itself.
// An absolute name is not searched: it is the full path when that file exists.
//
// Names built from data (map names, sound names, ZIP members, ...) must pass isSafeRelativeName()
// before they are resolved; a refused name is treated as a missing file.
//
// Safe to call from any thread; the game changes paths only at start-up.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "Base/Singleton.h"

namespace kv {

class FileUtils {
 public:
  static FileUtils* getInstance();

  // The folder packaged resources live in. Default: "Resources" next to the executable.
  void setResourceRoot(const std::string& dir);
  std::string getResourceRoot() const;

  void addSearchPath(const std::string& path);
  // Replaces the list; the update directory still resolves first.
  void setSearchPaths(const std::vector<std::string>& paths);
  // The list as it was given.
  std::vector<std::string> getSearchPaths() const;

  // Full path of the first match, or "" when there is none.
  std::string fullPathForFilename(const std::string& name) const;
  bool isFileExist(const std::string& name) const;

  // The whole file; empty (and a log line) when it is missing or unreadable.
  std::vector<uint8_t> getFileData(const std::string& name) const;
  // One member of a ZIP archive (the archive name is resolved like any file). Empty (and a log
  // line) when the archive or member is missing, the member name fails isSafeRelativeName, or the
  // member is damaged (bad data or checksum), encrypted or larger than kMaxFileSize.
  std::vector<uint8_t> getFileDataFromZip(const std::string& zipPath, const std::string& memberName) const;

  // Where the game may write; always ends with '/', created on first use.
  // Default: $XDG_DATA_HOME/korvane/, else ~/.local/share/korvane/.
  std::string getWritablePath() const;
  void setWritablePath(const std::string& dir);

  // Replaces fullPath with the bytes: a temporary file in the same folder is written, flushed,
  // synced and renamed over the target. On any failure returns false and the old file is intact;
  // a crash at any moment leaves either the old or the new content (plus, at worst, a stray
  // temporary "<name>.tmp.XXXXXX", which removeStaleTemporaries deletes).
  bool writeFileAtomically(const std::string& fullPath, const void* data, size_t size) const;

  // Removes the temporaries that interrupted writes of fullPath left: regular files in its folder
  // named exactly "<name>.tmp." and six letters or digits. Links are neither followed nor
  // removed, and nothing else is touched. For start-up, before anything writes fullPath again.
  void removeStaleTemporaries(const std::string& fullPath) const;

  // Deletes a directory tree. Symbolic links are removed, never followed, so nothing outside the
  // tree is touched; a link given as `path` is itself removed. True when the tree is gone (also
  // when it did not exist); false when `path` is not a directory or something could not be removed.
  bool removeDirectory(const std::string& path) const;

  // The rule for names built from data: non-empty, no leading '/', no "..", and only the
  // characters [A-Za-z0-9_./-] (so no '\', ':', NUL or control characters).
  static bool isSafeRelativeName(const std::string& name);

  // Reads refuse files larger than this (a damaged size field must not exhaust memory).
  static constexpr size_t kMaxFileSize = size_t{256} << 20;

 private:
  friend class Singleton<FileUtils>;
  FileUtils();

  mutable std::mutex m_mutex;
  std::string m_resourceRoot;  // ends with '/'
  std::vector<std::string> m_searchPaths;
  std::string m_writablePath;  // ends with '/'
};

}  // namespace kv
