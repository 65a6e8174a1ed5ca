#pragma once
// Helpers shared by the data tests: the compiled sample files and small byte builders.

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Data/DataFile.h"
#include "Data/FileDataWriter.h"
#include "Data/StageData.h"
#include "FileContents.h"

// What the player is shown when the save is rejected.
inline constexpr char kCorruptSaveText[] = "The save data is corrupt. It will not be loaded.";

// A sample file compiled by the content build, e.g. "data/stage.bin"; empty when absent.
inline std::vector<uint8_t> sampleFile(const std::string& name) {
  return kv::test::readFileBytes(std::string(KV_BINARY_DIR) + "/Resources/iphone/" + name);
}

// Bytes written by fn, closed with a trailer of the given kind.
template <class Fn>
std::vector<uint8_t> withTrailer(DigestKind kind, Fn fn) {
  std::vector<uint8_t> bytes;
  FileDataWriter w(bytes, kMaxDataFileSize);
  fn(w);
  appendTrailer(bytes, kind);
  return bytes;
}

// Replaces the trailer after an edit of the body, as a forger would.
inline void retrailer(std::vector<uint8_t>& bytes, DigestKind kind) {
  bytes.resize(bytes.size() - 64);
  appendTrailer(bytes, kind);
}

// Routes the stage's ships start on: every wave ship, friendly escort and target, and the placed
// ships of the first pre-built group. Air drops and messages spawn no ship.
inline std::set<int> routesUsed(const _STAGEDATA& stage) {
  std::set<int> ids;
  auto add = [&](const _WAVEDATA& wave) {
    for (const _SHIP_DATA& ship : wave.units)
      if (ship.roleType == 0 || ship.roleType == 1 || ship.roleType == 3)
        ids.insert(ship.extraValue);
  };
  for (const _WAVEDATA& wave : stage.waves) add(wave);
  if (!stage.preBuilt.empty()) add(stage.preBuilt.front());
  return ids;
}
