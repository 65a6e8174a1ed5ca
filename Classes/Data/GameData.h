#pragma once
// The player's progress: experience, ships and their upgrades, weapons, stage records, kills,
// the campaign position. Starts at new-game values, is replaced by "savedata.bin" when that
// verifies, and is written back atomically at the save points.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Base/Singleton.h"
#include "Data/CChaosNumber.h"
#include "Data/SaveFile.h"

class GameData {
 public:
  static GameData* GetInstance();

  // New-game values; one unit per default ship (configuration) and those ships selected.
  void Init();
  // New game plus: clears the passed chapters and the campaign stage records.
  void SpInit();
  // 0 when there is no save file (first run), else 1, also when the file was rejected: then the
  // player is told, the values stay as they were and the file is set aside so no save replaces it.
  // Only a missing file is a first run: one that cannot be read (not a regular file, cannot be
  // opened, too large, a read error) is rejected. The file is read from the writable folder, else
  // from the working folder; one rejected in the writable folder is renamed "savedata.bin.bad.N"
  // (N one above any already there; the kKeptRejectedSaves newest are kept), one in the working
  // folder is left where it is. Also removes the temporaries of saves cut short.
  int Load();
  static constexpr int kKeptRejectedSaves = 5;
  // Writes "savedata.bin" in the writable directory through a temporary file and a rename, so a
  // crash or a full disk leaves the previous save intact. False (logged) on any failure.
  bool Save();

  // The same without the file system: the whole file content.
  enum class LoadResult { Loaded, Rejected };
  LoadResult LoadFromBuffer(const std::vector<uint8_t>& file);
  bool SaveToBuffer(std::vector<uint8_t>& file) const;
  SaveImage MakeImage() const;

  // The three identity texts recorded in the file (ChainUDID, VirtualUDID, device id).
  void SetIdentityTexts(const std::string& chain, const std::string& virtualId, const std::string& device);

  int GetExp() const { return exp_; }
  void SetExp(int v) { exp_ = v; }
  int GetCoin() const { return coin_; }
  void SetCoin(int v) { coin_ = v; }
  int GetStar() const { return star_; }
  // Saturating. n > 0 also adds to the total gained; notify posts "UpdateExp" then "UpdateWExp".
  void AddExp(int n, bool notify);
  // Saturating; notify posts "UpdateCoin" then "UpdateBuyUnit".
  void AddCoin(int n, bool notify);
  void AddStar(int n, bool notify);
  void UpdateStar();
  int GetTotalExpGained() const { return totalExp_; }

  UnitSaveData* GetUnitSaveData(int shipId);
  std::vector<UnitSaveData>& GetVecUnitSaveDData() { return units_; }
  // Adds a unit with levels 0 and the ship's default weapons (unknown weapon ids dropped) unless
  // one exists; nullptr for a ship not in the catalogue.
  UnitSaveData* AddUnitSaveData(int shipId);
  bool IsShipBought(int shipId) const;
  const std::vector<int>& GetVecSelectShipID() const { return selectedShips_; }
  void SetVecSelectShipID(const std::vector<int>& ships) { selectedShips_ = ships; }
  int GetSelectBaseID() const;
  int GetShipSlotNum() const { return shipSlots_; }

  bool IsBoughtWeapon(int id) const;
  void BuyWeapon(int id);
  const std::vector<int>& GetBoughtWeapons() const { return boughtWeapons_; }
  void ShipUnlock(int shipId);
  bool IsShipUnlock(int shipId) const;
  void ChapterPass(int chapterId);
  bool IsChapterPass(int chapterId) const;
  // The first chapter of the story, in order, not passed and open (ungated, no required stages,
  // or every required stage starred); -1 when none.
  int GetNextChapter() const;

  void UnlockStage(int stageId);
  StageSaveData* GetStage(int stageId);
  void SetStageStar(int stageId, int stars, bool freeMode);
  void SetCompleteHardLevel(int stageId, int level, bool freeMode);
  void SetFreeModeStage(int stageId, int stars, int level);
  StageSaveData* GetFreeModeStage(int stageId);
  bool IsInFreeMode(int stageId) const;
  const std::vector<StageSaveData>& GetStages() const { return stages_; }
  const std::vector<StageSaveData>& GetFreeModeStages() const { return freeModeStages_; }
  int GetTotalStar() const;
  int GetUnlockStageMaxID() const;

  void AddShipKillNum(int typeId);
  int GetKillNum(int typeId) const;
  int GetTotalKillNum() const;
  // Sum of kills x the type's kill score over types scoring above 0, clamped to the int range.
  int GetTotalKillScore() const;
  void AddVictoryNum() { victories_ += 1; }
  void AddLoseNum() { defeats_ += 1; }
  int GetVictoryNum() const { return victories_; }
  int GetLoseNum() const { return defeats_; }

  void SetCurChapterID(int id) { curChapterId_ = id; }
  int GetCurChapterID() const { return curChapterId_; }
  void SetCurRoundID(int id) { curRoundId_ = id; }
  int GetCurRoundID() const { return curRoundId_; }
  void ZhouMuPlus() { zhoumu_ += 1; }
  int GetZhoumu() const { return zhoumu_; }
  bool IsShipCanUse(int) const { return true; }

 private:
  friend class kv::Singleton<GameData>;
  GameData() = default;
  void ApplyImage(const SaveImage& image);
  // Logs why and tells the player, once per rejected file.
  void RejectSave(const std::string& why);

  CChaosNumber exp_, coin_, star_, reservedCounter_;
  CChaosNumber victories_, defeats_, totalExp_, zhoumu_;
  std::map<int, CChaosNumber> kills_;
  std::vector<UnitSaveData> units_;
  std::vector<int> boughtWeapons_;
  std::vector<StageSaveData> stages_;
  std::vector<StageSaveData> freeModeStages_;
  std::vector<int> selectedShips_;
  int shipSlots_ = 4;
  int curChapterId_ = -1;
  int curRoundId_ = -1;
  int reservedId_ = -1;
  std::vector<int> passedChapters_;
  std::vector<int> unlockedShips_;
  std::vector<int> reservedList_;
  std::string identity_[3] = {"notuse", "notuse", ""};
};
