#pragma once
// The configuration table: of the named values in "data/config.bin" the game keeps seven (ace
// experience per rank, the easy and hard experience percents, the default and tutorial ships).
// The named map exists only while a load runs.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Data/ConfigFile.h"

class GameConfigData {
 public:
  static GameConfigData* GetInstance();

  // Reads, verifies and parses the file; false (kept values zero) when it is missing or damaged.
  bool LoadData(const std::string& path);
  bool LoadFromBuffer(const std::vector<uint8_t>& file);

  // Only meaningful while a load runs (the map is cleared afterwards).
  int GetConfigValueInt(const std::string& key, int defaultValue) const;
  float GetConfigValueFloat(const std::string& key, float defaultValue) const;
  void GetConfigValueIntArray(const std::string& key, std::vector<int>& list) const;

  int GetAceToExp(int rank) const;  // ranks 1-3, else 0
  float GetAceToExpEasyModeRate() const { return m_aceToExpEasy * 0.01f; }
  float GetAceToExpHardModeRate() const { return m_aceToExpHard * 0.01f; }
  const std::vector<int>& GetDefaultShipsID() const { return m_defaultShips; }
  std::vector<int> GetTutorialShipID() const { return m_tutorialShips; }

 private:
  void ClearKeptValues();

  std::map<std::string, Config_Value> m_values;
  int m_aceToExp[3] = {0, 0, 0};
  int m_aceToExpEasy = 0;  // percent, 0..100
  int m_aceToExpHard = 0;  // percent, 0 or more
  std::vector<int> m_defaultShips;
  std::vector<int> m_tutorialShips;
};
