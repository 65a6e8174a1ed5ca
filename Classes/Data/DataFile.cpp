/*
 * Checks and writes the digest field that closes a data file, and applies the file name rule.
 * verifyTrailer and appendTrailer mirror each other: both hash only the bytes before the field and
 * must be given the same kind.
 */
#include "Data/DataFile.h"

#include <cstring>

#include "Assets/FileUtils.h"
#include "Data/DataFormat.h"
#include "Data/FileDataWriter.h"
#include "Data/MD5.h"

bool verifyTrailer(const uint8_t* data, size_t size, DigestKind kind, std::string* error) {
  auto fail = [&](const char* why) {
    if (error) *error = why;
    return false;
  };
  if (!data || size < kTrailerSize) return fail("shorter than the 64-byte digest field");
  const uint8_t* field = data + size - kTrailerSize;
  const void* nul = std::memchr(field, 0, kTrailerSize);
  // The NUL is searched in the raw field, before unmasking, because the padding is stored
  // unmasked.
  size_t length = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - field) : kTrailerSize;
  std::string stored(reinterpret_cast<const char*>(field), length);
  if (kind == DigestKind::Scrambled)
    for (char& c : stored) c = static_cast<char>(static_cast<uint8_t>(c) ^ kDigestMask);
  if (stored != MD5(data, size - kTrailerSize).toString()) return fail("digest does not match the contents");
  return true;
}

void appendTrailer(std::vector<uint8_t>& bytes, DigestKind kind) {
  // Hash first: the writer below appends to this same vector, and its capacity counts the bytes
  // already there.
  std::string digest = MD5(bytes.data(), bytes.size()).toString();
  FileDataWriter writer(bytes, bytes.size() + kTrailerSize);
  writer.writeStringEncode(digest, static_cast<int>(kTrailerSize), kind == DigestKind::Scrambled ? kDigestMask : 0);
}

bool isSafeDataName(const std::string& name) {
  return name.empty() || kv::FileUtils::isSafeRelativeName(name);
}
