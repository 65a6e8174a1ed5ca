#pragma once
// Small POSIX helpers shared by the asset code. Paths are plain strings with '/' separators.

#include <cstdint>
#include <string>
#include <vector>

namespace kv {

// "dir" → "dir/"; "" stays "" (the current folder or the resource root, depending on the caller).
std::string withTrailingSlash(const std::string& dir);

// Follow symbolic links, as opening the file would.
bool isRegularFile(const std::string& path);
bool isDirectory(const std::string& path);

// mkdir -p; true when the folder exists afterwards.
bool makeDirectories(const std::string& path);

// Reads a whole regular file of at most FileUtils::kMaxFileSize bytes; logs and returns false
// on any failure (data is then empty).
bool readWholeFile(const std::string& path, std::vector<uint8_t>& data);

}  // namespace kv
