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

StageSaveData* findStage(std::vector<StageSaveData>& stages, int id) {
  for (auto& s : stages)
    if (s.stageId == id) return &s;
  return nullptr;
}

void postGameDataNotification(const char* name) { kv::NotificationCenter::getInstance()->postNotification(name); }

}  // namespace

GameData* GameData::GetInstance() { return kv::Singleton<GameData>::getInstance(); }

void GameData::Init() {
  ApplyImage(SaveImage());
  units_.clear();
  coin_ = 0;
  star_ = 0;
  const std::vector<int>& defaults = GameConfigData::GetInstance()->GetDefaultShipsID();
  for (int id : defaults) AddUnitSaveData(id);
  selectedShips_ = defaults;
}

void GameData::SpInit() {
  passedChapters_.clear();
  stages_.clear();
}

void GameData::SetIdentityTexts(const std::string& chain, const std::string& virtualId, const std::string& device) {
  identity_[0] = chain;
  identity_[1] = virtualId;
  identity_[2] = device;
}

SaveImage GameData::MakeImage() const {
  SaveImage s;
  for (const auto& [type, count] : kills_) s.kills[type] = count;
  s.victories = victories_;
  s.defeats = defeats_;
  s.totalExpGained = totalExp_;
  s.exp = exp_;
  s.reservedCounter = reservedCounter_;
  s.shipSlots = shipSlots_;
  s.curChapterId = curChapterId_;
  s.curRoundId = curRoundId_;
  s.reservedId = reservedId_;
  s.zhoumu = zhoumu_;
  s.passedChapters = passedChapters_;
  s.selectedShips = selectedShips_;
  s.unlockedShips = unlockedShips_;
  s.boughtWeapons = boughtWeapons_;
  s.freeModeStages = freeModeStages_;
  s.stages = stages_;
  s.units = units_;
  s.reservedList = reservedList_;
  for (int i = 0; i < 3; ++i) s.identity[i] = identity_[i];
  return s;
}

// Everything but the units, which the caller merges (a loaded unit replaces the new-game one).
void GameData::ApplyImage(const SaveImage& s) {
  kills_.clear();
  for (const auto& [type, count] : s.kills) kills_[type] = count;
  victories_ = s.victories;
  defeats_ = s.defeats;
  totalExp_ = s.totalExpGained;
  exp_ = s.exp;
  reservedCounter_ = s.reservedCounter;
  shipSlots_ = s.shipSlots > 6 ? 6 : s.shipSlots <= 3 ? 4 : s.shipSlots;
  curChapterId_ = s.curChapterId;
  curRoundId_ = s.curRoundId;
  reservedId_ = s.reservedId;
  zhoumu_ = s.zhoumu;
  passedChapters_ = s.passedChapters;
  selectedShips_ = s.selectedShips;
  unlockedShips_ = s.unlockedShips;
  boughtWeapons_ = s.boughtWeapons;
  freeModeStages_ = s.freeModeStages;
  stages_ = s.stages;
  reservedList_ = s.reservedList;
}

GameData::LoadResult GameData::LoadFromBuffer(const std::vector<uint8_t>& file) {
  SaveImage image;
  std::string error;
  LoadResult result = LoadResult::Loaded;
  if (parseSaveFile(file, image, error)) {
    ApplyImage(image);
    for (auto& unit : image.units) {
      UnitSaveData* existing = GetUnitSaveData(unit.shipId);
      if (existing) *existing = std::move(unit);
      else units_.push_back(std::move(unit));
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

void GameData::AddExp(int n, bool notify) {
  if (n == 0) return;
  exp_ += n;
  if (n > 0) totalExp_ += n;
  if (notify) {
    postGameDataNotification(kNotificationUpdateExp);
    postGameDataNotification(kNotificationUpdateWExp);
  }
}

void GameData::AddCoin(int n, bool notify) {
  if (n == 0) return;
  coin_ += n;
  if (notify) {
    postGameDataNotification(kNotificationUpdateCoin);
    postGameDataNotification(kNotificationUpdateBuyUnit);
  }
}

void GameData::AddStar(int n, bool notify) {
  star_ += n;
  if (notify) UpdateStar();
}

void GameData::UpdateStar() { postGameDataNotification(kNotificationUpdateWStar); }

UnitSaveData* GameData::GetUnitSaveData(int shipId) {
  for (auto& unit : units_)
    if (unit.shipId == shipId) return &unit;
  return nullptr;
}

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
  units_.push_back(std::move(unit));
  return &units_.back();
}

bool GameData::IsShipBought(int shipId) const {
  return std::any_of(units_.begin(), units_.end(), [&](const UnitSaveData& u) { return u.shipId == shipId; });
}

int GameData::GetSelectBaseID() const {
  for (int id : selectedShips_) {
    const _SHIP_DATA* ship = StageData::GetInstance()->GetShipData(id);
    if (ship && ship->IsBase()) return id;
  }
  return -1;
}

bool GameData::IsBoughtWeapon(int id) const { return contains(boughtWeapons_, id); }
void GameData::BuyWeapon(int id) { appendUnique(boughtWeapons_, id); }
void GameData::ShipUnlock(int shipId) { appendUnique(unlockedShips_, shipId); }
bool GameData::IsShipUnlock(int shipId) const { return contains(unlockedShips_, shipId); }
void GameData::ChapterPass(int chapterId) { appendUnique(passedChapters_, chapterId); }
bool GameData::IsChapterPass(int chapterId) const { return contains(passedChapters_, chapterId); }

int GameData::GetNextChapter() const {
  for (const ChapterData& chapter : StoryData::GetInstance()->GetChapterVecData()) {
    if (IsChapterPass(chapter.id)) continue;
    bool open = chapter.gated == 0 || std::all_of(chapter.requiredStages.begin(), chapter.requiredStages.end(),
                                                  [this](int stage) {
                                                    for (const auto& s : stages_)
                                                      if (s.stageId == stage) return s.stars >= 1;
                                                    return false;
                                                  });
    if (open) return chapter.id;
  }
  return -1;
}

void GameData::UnlockStage(int stageId) {
  if (StageSaveData* s = findStage(stages_, stageId)) s->state = 1;
  else stages_.push_back(StageSaveData{stageId, 1, 0, 0});
}

StageSaveData* GameData::GetStage(int stageId) { return findStage(stages_, stageId); }
StageSaveData* GameData::GetFreeModeStage(int stageId) { return findStage(freeModeStages_, stageId); }

bool GameData::IsInFreeMode(int stageId) const {
  return std::any_of(freeModeStages_.begin(), freeModeStages_.end(),
                     [&](const StageSaveData& s) { return s.stageId == stageId; });
}

void GameData::SetStageStar(int stageId, int stars, bool freeMode) {
  if (StageSaveData* s = findStage(freeMode ? freeModeStages_ : stages_, stageId)) s->stars = std::max(s->stars, stars);
}

void GameData::SetCompleteHardLevel(int stageId, int level, bool freeMode) {
  if (StageSaveData* s = findStage(freeMode ? freeModeStages_ : stages_, stageId))
    s->hardLevel = std::max(s->hardLevel, level);
}

void GameData::SetFreeModeStage(int stageId, int stars, int level) {
  if (StageSaveData* s = findStage(freeModeStages_, stageId)) {
    s->stars = std::max(s->stars, stars);
    s->hardLevel = std::max(s->hardLevel, level);
  } else {
    freeModeStages_.push_back(StageSaveData{stageId, 2, stars, level});
  }
}

int GameData::GetTotalStar() const {
  int64_t total = 0;
  for (const auto& s : stages_)
    if (s.state != 0) total += s.stars;
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

int GameData::GetUnlockStageMaxID() const {
  int best = 0;
  for (const auto& s : stages_)
    if (s.state != 0 && s.stageId < 1000) best = std::max(best, s.stageId);
  return best;
}

void GameData::AddShipKillNum(int typeId) {
  if (typeId < 0) return;
  auto [it, inserted] = kills_.try_emplace(typeId, 0);
  it->second += 1;
}

int GameData::GetKillNum(int typeId) const {
  auto it = kills_.find(typeId);
  return it == kills_.end() ? 0 : it->second.getInt();
}

int GameData::GetTotalKillNum() const {
  int64_t total = 0;
  for (const auto& [type, count] : kills_) total += count.getInt();
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}

int GameData::GetTotalKillScore() const {
  int64_t total = 0;
  for (const auto& [typeId, count] : kills_) {
    const _SHIP_TYPE_DATA* type = StageData::GetInstance()->GetShipTypeData(typeId);
    if (type && type->killScore.getInt() > 0) total += int64_t(count.getInt()) * type->killScore.getInt();
  }
  return static_cast<int>(std::clamp<int64_t>(total, INT_MIN, INT_MAX));
}
