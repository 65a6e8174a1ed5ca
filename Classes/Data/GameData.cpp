/*
 * Keeps the player's progress in memory and converts it to and from SaveImage, the plain form that
 * the save format code reads and writes. Init lays down new-game values, and LoadFromBuffer then
 * puts a parsed file over them, merging the units one by one. The configuration and the ship
 * catalogue have to be loaded before Init, which takes the starting ships from them. Queries work
 * on the same lists that the setters change, and totals are summed anew at each call.
 */
#include "Data/GameData.h"

#include <algorithm>
#include <climits>

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Common/Notifications.h"
#include "Core/NotificationCenter.h"
#include "Data/GameConfigData.h"
#include "Data/StageData.h"
#include "Data/StoryData.h"
#include "Platform/MessageBox.h"

namespace {

const char kCorruptSaveText[] = "The save data is corrupt. It will not be loaded.";

bool contains(const std::vector<int>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }

void appendUnique(std::vector<int>& list, int v) {
  if (!contains(list, v)) list.push_back(v);
}

// The result points into the vector, so it must not be kept across a call that adds a record to
// that list or replaces the list.
StageSaveData* findStage(std::vector<StageSaveData>& stages, int id) {
  for (auto& s : stages)
    if (s.stageId == id) return &s;
  return nullptr;
}

void postGameDataNotification(const char* name) { kv::NotificationCenter::getInstance()->postNotification(name); }

}  // namespace

GameData* GameData::GetInstance() { return kv::Singleton<GameData>::getInstance(); }

void GameData::Init() {
  // A default-constructed image resets the fields that ApplyImage covers. Units, coins and stars
  // lie outside it and are cleared separately below.
  ApplyImage(SaveImage());
  m_units.clear();
  m_coin = 0;
  m_star = 0;
  const std::vector<int>& defaults = GameConfigData::GetInstance()->GetDefaultShipsID();
  for (int id : defaults) AddUnitSaveData(id);
  m_selectedShips = defaults;
}

// Ships, weapons, kills and free-mode records survive. With no chapter passed, GetNextChapter
// searches again from the top of the story.
void GameData::SpInit() {
  m_passedChapters.clear();
  m_stages.clear();
}

void GameData::SetIdentityTexts(const std::string& chain, const std::string& virtualId, const std::string& device) {
  m_identity[0] = chain;
  m_identity[1] = virtualId;
  m_identity[2] = device;
}

// Version and sub-version keep the defaults of SaveImage. Coins and stars have no field in the
// image, so a new persistent value needs a field there and a line both here and in ApplyImage.
SaveImage GameData::MakeImage() const {
  SaveImage s;
  for (const auto& [type, count] : m_kills) s.kills[type] = count;
  s.victories = m_victories;
  s.defeats = m_defeats;
  s.totalExpGained = m_totalExp;
  s.exp = m_exp;
  s.reservedCounter = m_reservedCounter;
  s.shipSlots = m_shipSlots;
  s.curChapterId = m_curChapterId;
  s.curRoundId = m_curRoundId;
  s.reservedId = m_reservedId;
  s.zhoumu = m_zhoumu;
  s.passedChapters = m_passedChapters;
  s.selectedShips = m_selectedShips;
  s.unlockedShips = m_unlockedShips;
  s.boughtWeapons = m_boughtWeapons;
  s.freeModeStages = m_freeModeStages;
  s.stages = m_stages;
  s.units = m_units;
  s.reservedList = m_reservedList;
  for (int i = 0; i < 3; ++i) s.identity[i] = m_identity[i];
  return s;
}

// Everything but the units, which the caller merges (a loaded unit replaces the new-game one).
void GameData::ApplyImage(const SaveImage& s) {
  m_kills.clear();
  for (const auto& [type, count] : s.kills) m_kills[type] = count;
  m_victories = s.victories;
  m_defeats = s.defeats;
  m_totalExp = s.totalExpGained;
  m_exp = s.exp;
  m_reservedCounter = s.reservedCounter;
  // The slot count is forced into 4..6: 9 becomes 6, 2 becomes 4 and 5 stays 5.
  m_shipSlots = s.shipSlots > 6 ? 6 : s.shipSlots <= 3 ? 4 : s.shipSlots;
  m_curChapterId = s.curChapterId;
  m_curRoundId = s.curRoundId;
  m_reservedId = s.reservedId;
  m_zhoumu = s.zhoumu;
  m_passedChapters = s.passedChapters;
  m_selectedShips = s.selectedShips;
  m_unlockedShips = s.unlockedShips;
  m_boughtWeapons = s.boughtWeapons;
  m_freeModeStages = s.freeModeStages;
  m_stages = s.stages;
  m_reservedList = s.reservedList;
}

GameData::LoadResult GameData::LoadFromBuffer(const std::vector<uint8_t>& file) {
  SaveImage image;
  std::string error;
  LoadResult result = LoadResult::Loaded;
  if (parseSaveFile(file, image, error)) {
    ApplyImage(image);
    // For a ship present on both sides the file's record replaces the whole unit, and ships known
    // only in memory stay. With units 1 and 2 from Init and units 2 and 7 in the file, the result
    // is 1, the file's 2, then 7.
    for (auto& unit : image.units) {
      UnitSaveData* existing = GetUnitSaveData(unit.shipId);
      if (existing) *existing = std::move(unit);
      else
        m_units.push_back(std::move(unit));
    }
  } else {
    RejectSave(error);
    result = LoadResult::Rejected;
  }
  UpdateStar();
  return result;
}

void GameData::RejectSave(const std::string& why) {
  kv::logError("save: %s", why.c_str());
  kv::messageBox(kCorruptSaveText, "Error");
}

bool GameData::SaveToBuffer(std::vector<uint8_t>& file) const {
  if (writeSaveFile(MakeImage(), file)) return true;
  kv::logError("save: the record does not fit the %zu-byte save buffer; not saved", kSaveBufferSize);
  return false;
}

// A negative n is spending: it lowers the experience but not the total gained. From zero, gaining
// 100 and then spending 30 leaves 70 experience and a total of 100.
void GameData::AddExp(int n, bool notify) {
  if (n == 0) return;
  m_exp += n;
  if (n > 0) m_totalExp += n;
  if (notify) {
    postGameDataNotification(kNotificationUpdateExp);
    postGameDataNotification(kNotificationUpdateWExp);
  }
}

void GameData::AddCoin(int n, bool notify) {
  if (n == 0) return;
  m_coin += n;
  if (notify) {
    postGameDataNotification(kNotificationUpdateCoin);
    postGameDataNotification(kNotificationUpdateBuyUnit);
  }
}

// There is no early return for 0 as in AddExp and AddCoin, so AddStar(0, true) still posts the
// notification.
void GameData::AddStar(int n, bool notify) {
  m_star += n;
  if (notify) UpdateStar();
}

void GameData::UpdateStar() { postGameDataNotification(kNotificationUpdateWStar); }

UnitSaveData* GameData::GetUnitSaveData(int shipId) {
  for (auto& unit : m_units)
    if (unit.shipId == shipId) return &unit;
  return nullptr;
}

// Adding a unit can move the others in memory, so pointers obtained earlier from here or from
// GetUnitSaveData must be fetched again afterwards.
UnitSaveData* GameData::AddUnitSaveData(int shipId) {
  if (UnitSaveData* existing = GetUnitSaveData(shipId)) return existing;
  const StageData* catalogue = StageData::GetInstance();
  const _SHIP_DATA* ship = catalogue->GetShipData(shipId);
  if (!ship) return nullptr;
  UnitSaveData unit;
  unit.shipId = shipId;
  for (int w : ship->weaponsA)
    if (catalogue->GetWeaponData(w)) unit.weaponsA.push_back(w);
  for (int w : ship->weaponsB)
    if (catalogue->GetWeaponData(w)) unit.weaponsB.push_back(w);
  m_units.push_back(std::move(unit));
  return &m_units.back();
}

bool GameData::IsShipBought(int shipId) const {
  return std::any_of(m_units.begin(), m_units.end(),
                     [&](const UnitSaveData& u) { return u.shipId == shipId; });
}

// The first base in selection order wins. Ids the catalogue does not know are passed over, and -1
// means that no base is selected.
int GameData::GetSelectBaseID() const {
  for (int id : m_selectedShips) {
    const _SHIP_DATA* ship = StageData::GetInstance()->GetShipData(id);
    if (ship && ship->IsBase()) return id;
  }
  return -1;
}

bool GameData::IsBoughtWeapon(int id) const { return contains(m_boughtWeapons, id); }
void GameData::BuyWeapon(int id) { appendUnique(m_boughtWeapons, id); }
void GameData::ShipUnlock(int shipId) { appendUnique(m_unlockedShips, shipId); }
bool GameData::IsShipUnlock(int shipId) const { return contains(m_unlockedShips, shipId); }
void GameData::ChapterPass(int chapterId) { appendUnique(m_passedChapters, chapterId); }
bool GameData::IsChapterPass(int chapterId) const { return contains(m_passedChapters, chapterId); }

int GameData::GetNextChapter() const {
  for (const ChapterData& chapter : StoryData::GetInstance()->GetChapterVecData()) {
    if (IsChapterPass(chapter.id)) continue;
    // Only campaign records count, and a required stage without a record keeps the chapter closed.
    // all_of is true for an empty list, which opens a gated chapter without required stages. If a
    // chapter needs stages 5 and 6 and they hold 3 and 0 stars, it is skipped and the next one is
    // tried.
    bool open = chapter.gated == 0 || std::all_of(chapter.requiredStages.begin(),
                                                  chapter.requiredStages.end(), [this](int stage) {
                                                    for (const auto& s : m_stages)
                                                      if (s.stageId == stage) return s.stars >= 1;
                                                    return false;
                                                  });
    if (open) return chapter.id;
  }
  return -1;
}

// An existing record keeps its stars and hard level; only its state is set back to 1.
void GameData::UnlockStage(int stageId) {
  if (StageSaveData* s = findStage(m_stages, stageId))
    s->state = 1;
  else
    m_stages.push_back(StageSaveData{stageId, 1, 0, 0});
}

StageSaveData* GameData::GetStage(int stageId) { return findStage(m_stages, stageId); }
StageSaveData* GameData::GetFreeModeStage(int stageId) {
  return findStage(m_freeModeStages, stageId);
}

bool GameData::IsInFreeMode(int stageId) const {
  return std::any_of(m_freeModeStages.begin(), m_freeModeStages.end(),
                     [&](const StageSaveData& s) { return s.stageId == stageId; });
}

// Keeps the best result: after 3 stars, a replay with 2 changes nothing. A stage without a record
// in the chosen list is ignored, so the record has to exist before the result is stored.
void GameData::SetStageStar(int stageId, int stars, bool freeMode) {
  if (StageSaveData* s = findStage(freeMode ? m_freeModeStages : m_stages, stageId))
    s->stars = std::max(s->stars, stars);
}

void GameData::SetCompleteHardLevel(int stageId, int level, bool freeMode) {
  if (StageSaveData* s = findStage(freeMode ? m_freeModeStages : m_stages, stageId))
    s->hardLevel = std::max(s->hardLevel, level);
}

// Creates the record when there is none, which SetStageStar and SetCompleteHardLevel do not do.
void GameData::SetFreeModeStage(int stageId, int stars, int level) {
  if (StageSaveData* s = findStage(m_freeModeStages, stageId)) {
    s->stars = std::max(s->stars, stars);
    s->hardLevel = std::max(s->hardLevel, level);
  } else {
    m_freeModeStages.push_back(StageSaveData{stageId, 2, stars, level});
  }
}

int GameData::GetTotalStar() const {
  // The sum is kept in 64 bits and clamped at the end, so large star counts cannot wrap around.
  int64_t total = 0;
  for (const auto& s : m_stages)
    if (s.state != 0) total += s.stars;
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

// Ids from 1000 up do not take part: with 12, 40 and 1003 unlocked the answer is 40. Without a
// match it is 0.
int GameData::GetUnlockStageMaxID() const {
  int best = 0;
  for (const auto& s : m_stages)
    if (s.state != 0 && s.stageId < 1000) best = std::max(best, s.stageId);
  return best;
}

void GameData::AddShipKillNum(int typeId) {
  if (typeId < 0) return;
  // try_emplace leaves an existing counter alone, so the first kill takes a type from 0 to 1 and
  // later ones add to it.
  auto [it, inserted] = m_kills.try_emplace(typeId, 0);
  it->second += 1;
}

int GameData::GetKillNum(int typeId) const {
  auto it = m_kills.find(typeId);
  return it == m_kills.end() ? 0 : it->second.getInt();
}

std::vector<int> GameData::GetKilledTypeIDs() const {
  std::vector<int> types;
  types.reserve(m_kills.size());
  for (const auto& [type, count] : m_kills) types.push_back(type);
  return types;
}

int GameData::GetTotalKillNum() const {
  int64_t total = 0;
  for (const auto& [type, count] : m_kills) total += count.getInt();
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

int GameData::GetTotalKillScore() const {
  int64_t total = 0;
  for (const auto& [typeId, count] : m_kills) {
    const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(typeId);
    // The count is widened before the multiplication, because the product alone can exceed an int:
    // 100000 kills at 50000 points are 5000000000, which the clamp below turns into INT_MAX.
    if (type && type->killScore.getInt() > 0) total += int64_t(count.getInt()) * type->killScore.getInt();
  }
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}
