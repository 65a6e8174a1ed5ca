/*
 * Turns file names into full paths and reads them, with the resource root, search paths and
 * writable folder guarded by one mutex. Lookup copies the candidate folders under the lock and
 * touches the disk only after releasing it. getFileData builds on that lookup and hands the path
 * to readWholeFile. Both roots are stored with their final '/', so paths are joined by plain
 * concatenation.
 */
#include "Assets/FileUtils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Assets/FilePaths.h"
#include "Base/Log.h"
#include "Base/Singleton.h"

namespace kv {
namespace {

std::string executableDirectory() {
  char buffer[4096];
  // readlink adds no terminating NUL, so the string is built from the returned length.
  ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
  if (length <= 0) return "./";
  std::string path(buffer, static_cast<size_t>(length));
  // Keeps the last '/': "/opt/game/bin" gives "/opt/game/".
  return path.substr(0, path.find_last_of('/') + 1);
}

std::string defaultWritablePath() {
  // A relative XDG_DATA_HOME is invalid by its own rules and is ignored.
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  if (dataHome && dataHome[0] == '/') return withTrailingSlash(dataHome) + "korvane/";
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return withTrailingSlash(home) + ".local/share/korvane/";
  return "/tmp/korvane-" + std::to_string(getuid()) + "/";
}

}  // namespace

FileUtils* FileUtils::getInstance() { return Singleton<FileUtils>::getInstance(); }

FileUtils::FileUtils()
    : m_resourceRoot(executableDirectory() + "Resources/"), m_writablePath(defaultWritablePath()) {}

void FileUtils::setResourceRoot(const std::string& dir) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_resourceRoot = withTrailingSlash(dir);
}

std::string FileUtils::getResourceRoot() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_resourceRoot;
}

void FileUtils::addSearchPath(const std::string& path) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths.push_back(path);
}

void FileUtils::setSearchPaths(const std::vector<std::string>& paths) {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_searchPaths = paths;
}

std::vector<std::string> FileUtils::getSearchPaths() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_searchPaths;
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
  if (name.empty()) return "";
  if (name[0] == '/') return isRegularFile(name) ? name : "";

  std::vector<std::string> folders;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    folders.reserve(m_searchPaths.size() + 2);
    // Uses the member, not getWritablePath(), which would lock m_mutex a second time on this
    // thread and also create the folder.
    folders.push_back(m_writablePath + "update_dlc/");
    for (const std::string& path : m_searchPaths) {
      std::string folder = withTrailingSlash(path);
      // With the root "/g/Resources/", "maps" becomes "/g/Resources/maps/" while "/mnt/x" becomes
      // "/mnt/x/". An empty search path means the root itself.
      folders.push_back(!folder.empty() && folder[0] == '/' ? folder : m_resourceRoot + folder);
    }
    folders.push_back(m_resourceRoot);
  }
  if (!isDirectory(folders.front())) folders.erase(folders.begin());

  for (const std::string& folder : folders) {
    std::string candidate = folder + name;
    if (isRegularFile(candidate)) return candidate;
  }
  return "";
}

bool FileUtils::isFileExist(const std::string& name) const { return !fullPathForFilename(name).empty(); }

std::vector<uint8_t> FileUtils::getFileData(const std::string& name) const {
  std::string path = fullPathForFilename(name);
  if (path.empty()) {
    logWarning("file not found: %s", name.c_str());
    return {};
  }
  std::vector<uint8_t> data;
  // An existing file of zero bytes also gives an empty vector, but without a log line.
  if (!readWholeFile(path, data)) return {};
  return data;
}

std::string FileUtils::getWritablePath() const {
  std::string path;
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    path = m_writablePath;
  }
  // Runs on each call, so a folder deleted meanwhile is made again. The path is returned even when
  // this fails, and callers learn of it only when their own write fails.
  if (!makeDirectories(path)) logError("cannot create the writable folder %s: %s", path.c_str(), std::strerror(errno));
  return path;
}

void FileUtils::setWritablePath(const std::string& dir) {
  // An empty path would move the update folder and the game's writes to the current folder; the
  // previous path is kept instead.
  if (dir.empty()) {
    logError("empty writable path refused");
    return;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  m_writablePath = withTrailingSlash(dir);
}

bool FileUtils::isSafeRelativeName(const std::string& name) {
  if (name.empty() || name[0] == '/') return false;
  // Any two dots in a row are refused, so "a..b" fails as well as "../x".
  if (name.find("..") != std::string::npos) return false;
  for (char c : name) {
    bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                   c == '.' || c == '/' || c == '-';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace kv
