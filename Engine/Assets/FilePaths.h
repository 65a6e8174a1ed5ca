#pragma once
// Small POSIX helpers shared by the asset code. Paths are plain strings with '/' separators.

#include <cstddef>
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

enum class FileRead { Done, Missing, Failed };

// Reads a whole regular file of at most maxSize bytes without ever waiting on it: the name is
// opened non-blocking and checked with fstat, so a FIFO, socket, device or folder is refused, not
// read. Missing only when nothing has that name (a link to nothing counts as nothing); whatever
// else stops the read (cannot be opened, not a regular file, too large, a read error or a file
// that shrinks) is Failed, with a log line. data is empty unless Done.
FileRead readRegularFile(const std::string& path, size_t maxSize, std::vector<uint8_t>& data);

// The same for a file expected to exist, of at most FileUtils::kMaxFileSize bytes: false (logged,
// data empty) on any failure, a missing file included.
bool readWholeFile(const std::string& path, std::vector<uint8_t>& data);

}  // namespace kv
