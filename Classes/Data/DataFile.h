#pragma once
// The integrity trailer that closes the packaged data files and the save file: the lowercase hex
// MD5 of every byte before it in a 64-byte field, its characters XORed with kDigestMask in files
// of the scrambled kind. It proves a file is whole, not where it came from.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

enum class DigestKind { Plain, Scrambled };

// Largest data file the tools write or the loaders accept; far above any real content.
inline constexpr size_t kMaxDataFileSize = size_t(256) << 20;

// True when the last 64 bytes hold the digest of the bytes before them. Fails (with a reason in
// *error when given) for files shorter than 64 bytes, uppercase or otherwise different digests.
bool verifyTrailer(const uint8_t* data, size_t size, DigestKind kind, std::string* error = nullptr);
inline bool verifyTrailer(const std::vector<uint8_t>& bytes, DigestKind kind, std::string* error = nullptr) {
  return verifyTrailer(bytes.data(), bytes.size(), kind, error);
}

// Appends the trailer for everything in bytes so far.
void appendTrailer(std::vector<uint8_t>& bytes, DigestKind kind);

// Reads a whole packaged file through the engine's search paths ("data/stage.bin"); empty when it
// is missing, unreadable or larger than kMaxDataFileSize. A file that is not there at all, or too
// large, puts the reason in *absent ("data/stage.bin is missing"), so the loader reports that
// rather than the damage an empty buffer shows.
std::vector<uint8_t> readDataFile(const std::string& name, std::string* absent = nullptr);

// The rule for names taken from data files that become paths (maps, scripts, art, music): empty
// (meaning none) or a safe relative name (see FileUtils::isSafeRelativeName). A name that breaks
// it counts as a missing file (DataNames.h).
bool isSafeDataName(const std::string& name);
