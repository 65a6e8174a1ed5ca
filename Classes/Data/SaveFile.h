#pragma once
// "savedata.bin": the player's progress, three identity texts and a scrambled trailer. SaveImage
// is the file's content as plain values; GameData turns it into its live state and back.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

inline constexpr int kSaveVersion = 30002;
inline constexpr int kSaveSubVersion = 3;
// The save is built in a buffer of this size; a record that would not fit is refused.
inline constexpr size_t kSaveBufferSize = 512 * 1024;
inline constexpr int kIdentityFieldWidth = 64;
// Digest, three identity fields, version and sub-version: anything shorter is corrupt.
inline constexpr size_t kMinSaveFileSize = 64 + 3 * 64 + 8;

struct StageSaveData {
  int stageId = 0;
  int state = 0;  // 0 locked, 1 unlocked, 2 free-mode record
  int stars = 0;
  int hardLevel = 0;
};

struct UnitSaveData {
  int shipId = 0;
  std::vector<int> weaponsA;
  std::vector<int> weaponsB;
  // Upgrade levels, in the file's order: HP, freeze, speed, load, build money.
  int hpLevel = 0;
  int freezeLevel = 0;
  int speedLevel = 0;
  int loadLevel = 0;
  int buildMoneyLevel = 0;
};

struct SaveImage {
  int version = kSaveVersion;
  int subVersion = kSaveSubVersion;
  std::map<int, int> kills;  // ship type id -> kills
  int victories = 0;
  int defeats = 0;
  int totalExpGained = 0;
  int exp = 0;
  int reservedCounter = 0;
  int shipSlots = 4;
  int curChapterId = -1;
  int curRoundId = -1;
  int reservedId = -1;
  int zhoumu = 0;
  std::vector<int> passedChapters;
  std::vector<int> selectedShips;
  std::vector<int> unlockedShips;
  std::vector<int> boughtWeapons;
  std::vector<StageSaveData> freeModeStages;
  std::vector<StageSaveData> stages;
  std::vector<UnitSaveData> units;
  std::vector<int> reservedList;  // present from sub-version 3
  std::string identity[3];        // ChainUDID, VirtualUDID, device id
};

// False with a reason for a short file, a digest mismatch, another format version, a bad count,
// or a body that does not end exactly at the identity fields. image is written only on success.
bool parseSaveFile(const std::vector<uint8_t>& file, SaveImage& image, std::string& error);
// The complete file (sub-version 3 layout). False, out empty, when it would not fit kSaveBufferSize.
bool writeSaveFile(const SaveImage& image, std::vector<uint8_t>& out);
