#pragma once
// Finding a story script by name: the one lookup the script manager's loader and the campaign's
// ending check share.
//
// "data/script/" + name first, else the member `name` of the ZIP archive "data/script.bin" (stored
// or deflated), each resolved through the engine's search paths; a loose file that exists but is
// empty counts as missing. The name must pass the path rule for names built from data
// (kv::FileUtils::isSafeRelativeName); a refused name is a missing script. A damaged archive or
// member is missing too (with the engine's warning), never a crash.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr const char* kScriptFolder = "data/script/";
inline constexpr const char* kScriptArchive = "data/script.bin";

// True when the script exists; its bytes go to `bytes` when given.
bool FindScriptFile(const std::string& name, std::vector<uint8_t>* bytes = nullptr);
