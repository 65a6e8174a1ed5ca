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

  int GetExp() const { return m_exp; }
  void SetExp(int v) { m_exp = v; }
  int GetCoin() const { return m_coin; }
  void SetCoin(int v) { m_coin = v; }
  int GetStar() const { return m_star; }
  // Saturating. n > 0 also adds to the total gained; notify posts "UpdateExp" then "UpdateWExp".
  void AddExp(int n, bool notify);
  // Saturating; notify posts "UpdateCoin" then "UpdateBuyUnit".
  void AddCoin(int n, bool notify);
  void AddStar(int n, bool notify);
  void UpdateStar();
  int GetTotalExpGained() const { return m_totalExp; }

  UnitSaveData* GetUnitSaveData(int shipId);
  std::vector<UnitSaveData>& GetVecUnitSaveDData() { return m_units; }
  // Adds a unit with levels 0 and the ship's default weapons (unknown weapon ids dropped) unless
  // one exists; nullptr for a ship not in the catalogue.
  UnitSaveData* AddUnitSaveData(int shipId);
  bool IsShipBought(int shipId) const;
  const std::vector<int>& GetVecSelectShipID() const { return m_selectedShips; }
  void SetVecSelectShipID(const std::vector<int>& ships) { m_selectedShips = ships; }
  int GetSelectBaseID() const;
  int GetShipSlotNum() const { return m_shipSlots; }

  bool IsBoughtWeapon(int id) const;
  void BuyWeapon(int id);
  const std::vector<int>& GetBoughtWeapons() const { return m_boughtWeapons; }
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
  const std::vector<StageSaveData>& GetStages() const { return m_stages; }
  const std::vector<StageSaveData>& GetFreeModeStages() const { return m_freeModeStages; }
  int GetTotalStar() const;
  int GetUnlockStageMaxID() const;

  void AddShipKillNum(int typeId);
  int GetKillNum(int typeId) const;
  // The ship type ids with a kill entry, ascending.
  std::vector<int> GetKilledTypeIDs() const;
  int GetTotalKillNum() const;
  // Sum of kills x the type's kill score over types scoring above 0, clamped to the int range.
  int GetTotalKillScore() const;
  void AddVictoryNum() { m_victories += 1; }
  void AddLoseNum() { m_defeats += 1; }
  int GetVictoryNum() const { return m_victories; }
  int GetLoseNum() const { return m_defeats; }

  void SetCurChapterID(int id) { m_curChapterId = id; }
  int GetCurChapterID() const { return m_curChapterId; }
  void SetCurRoundID(int id) { m_curRoundId = id; }
  int GetCurRoundID() const { return m_curRoundId; }
  void ZhouMuPlus() { m_zhoumu += 1; }
  int GetZhoumu() const { return m_zhoumu; }
  bool IsShipCanUse(int) const { return true; }

 private:
  friend class kv::Singleton<GameData>;
  GameData() = default;
  void ApplyImage(const SaveImage& image);
  // Logs why and tells the player, once per rejected file.
  void RejectSave(const std::string& why);

  CChaosNumber m_exp, m_coin, m_star, m_reservedCounter;
  CChaosNumber m_victories, m_defeats, m_totalExp, m_zhoumu;
  std::map<int, CChaosNumber> m_kills;
  std::vector<UnitSaveData> m_units;
  std::vector<int> m_boughtWeapons;
  std::vector<StageSaveData> m_stages;
  std::vector<StageSaveData> m_freeModeStages;
  std::vector<int> m_selectedShips;
  int m_shipSlots = 4;
  int m_curChapterId = -1;
  int m_curRoundId = -1;
  int m_reservedId = -1;
  std::vector<int> m_passedChapters;
  std::vector<int> m_unlockedShips;
  std::vector<int> m_reservedList;
  std::string m_identity[3] = {"notuse", "notuse", ""};
};
