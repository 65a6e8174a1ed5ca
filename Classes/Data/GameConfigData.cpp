/*
 * Loads the tuning values the game keeps. m_values is only a staging table: parsed records go in,
 * the known keys are copied to members through the getters, and the table is emptied. Lookups by
 * key therefore serve the load itself, while GetAceToExp reads a kept member.
 */
#include "Data/GameConfigData.h"

#include <algorithm>

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Data/DataFile.h"

GameConfigData* GameConfigData::GetInstance() {
  return kv::Singleton<GameConfigData>::getInstance();
}

bool GameConfigData::LoadData(const std::string& path) {
  std::string absent;
  const std::vector<uint8_t> file = readDataFile(path, &absent);
  // An unreadable file sets no reason, so its empty buffer goes on to the parser, which reports
  // it.
  if (absent.empty()) return LoadFromBuffer(file);
  ClearKeptValues();
  kv::logError("config: %s", absent.c_str());
  return false;
}

// The two ship lists are not touched here and keep their contents when a load fails.
void GameConfigData::ClearKeptValues() {
  m_values.clear();
  std::fill(std::begin(m_aceToExp), std::end(m_aceToExp), 0);
  m_aceToExpEasy = m_aceToExpHard = 0;
}

bool GameConfigData::LoadFromBuffer(const std::vector<uint8_t>& file) {
  ClearKeptValues();

  std::vector<ConfigRecord> records;
  std::string error;
  if (!parseConfigFile(file, records, error)) {
    kv::logError("config: %s", error.c_str());
    return false;
  }
  // When a name occurs twice, the later record wins.
  for (auto& [name, value] : records)
    if (!name.empty()) m_values[name] = std::move(value);

  m_aceToExp[0] = GetConfigValueInt("ACE1_TO_EXP", 0);
  m_aceToExp[1] = GetConfigValueInt("ACE2_TO_EXP", 0);
  m_aceToExp[2] = GetConfigValueInt("ACE3_TO_EXP", 0);
  // A percentage above 100 is cut, so 130 becomes 100; the hard value below has only a floor of 0.
  m_aceToExpEasy = std::clamp(GetConfigValueInt("ACE_TO_EXP_EASY", 0), 0, 100);
  m_aceToExpHard = std::max(GetConfigValueInt("ACE_TO_EXP_HARD", 0), 0);
  GetConfigValueIntArray("DEFAULT_SHIPS_ID", m_defaultShips);
  GetConfigValueIntArray("TUTORIAL_SHIP_ID", m_tutorialShips);
  m_values.clear();
  return true;
}

int GameConfigData::GetConfigValueInt(const std::string& key, int defaultValue) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? defaultValue : it->second.intValue;
}

float GameConfigData::GetConfigValueFloat(const std::string& key, float defaultValue) const {
  auto it = m_values.find(key);
  return it == m_values.end() ? defaultValue : it->second.floatValue;
}

// A missing key leaves list as it was, so the caller's contents act as the default.
void GameConfigData::GetConfigValueIntArray(const std::string& key, std::vector<int>& list) const {
  auto it = m_values.find(key);
  if (it != m_values.end()) list = it->second.array;
}

int GameConfigData::GetAceToExp(int rank) const {
  // Ranks count from 1: rank 2 reads index 1.
  return rank >= 1 && rank <= 3 ? m_aceToExp[rank - 1] : 0;
}
