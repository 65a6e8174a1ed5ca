#pragma once
// The script archive "data/script.bin": a ZIP of compiled scripts that the game reads a member of
// when "data/script/" + name does not exist (Script/ScriptLookup.h).
//
// Written the same byte for byte from the same members: sorted by name, every time stamp 1980-01-01
// 00:00, no extra fields, deflated at the default level (or stored). The game reads stored and
// deflated members alike.

#include <cstdint>
#include <string>
#include <vector>

struct ArchiveMember {
  std::string name;  // must pass the path rule
  std::vector<uint8_t> bytes;
};

// The archive's bytes. Throws std::runtime_error for a refused or repeated member name, or when
// the archive cannot be written.
std::vector<uint8_t> writeScriptArchive(std::vector<ArchiveMember> members, bool deflate = true);

// Every member of an archive, in its order; throws std::runtime_error naming the member for a
// damaged archive or member.
std::vector<ArchiveMember> readScriptArchive(const std::vector<uint8_t>& archive);

// Whether the bytes start like a ZIP archive.
bool isZipArchive(const std::vector<uint8_t>& bytes);
