#include "Battle/BattleStateHash.h"

#include <bit>

#include "Base/Random.h"
#include "Battle/AirPackage.h"
#include "Battle/MapLayerHelper.h"
#include "Data/GameData.h"
#include "Units/Battleship.h"

namespace {

// Writes values as little-endian bytes into the running hash (and the image when kept).
class ImageWriter {
 public:
  explicit ImageWriter(std::vector<uint8_t>* image) : m_image(image) {}

  void U8(uint8_t v) { Bytes(&v, 1); }
  void Flag(bool v) { U8(v ? 1 : 0); }
  void U32(uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    Bytes(b, 4);
  }
  void I32(int32_t v) { U32(uint32_t(v)); }
  void F32(float v) { U32(std::bit_cast<uint32_t>(v)); }
  void U64(uint64_t v) {
    U32(uint32_t(v));
    U32(uint32_t(v >> 32));
  }
  void Count(size_t n) { U32(uint32_t(n)); }
  uint64_t Hash() const { return m_hash; }

 private:
  void Bytes(const uint8_t* b, size_t n) {
    m_hash = Fnv1a64(b, n, m_hash);
    if (m_image) m_image->insert(m_image->end(), b, b + n);
  }

  std::vector<uint8_t>* m_image;
  uint64_t m_hash = kFnv1a64OffsetBasis;
};

void WriteUnit(ImageWriter& w, const BattleHashUnit& u) {
  w.U32(u.serial);
  w.I32(u.type);
  w.U8(uint8_t((u.myForce ? 1 : 0) | (u.control ? 2 : 0)));
  w.I32(u.moveState);
  w.I32(u.hp);
  w.I32(u.maxHp);
  w.F32(u.position.x);
  w.F32(u.position.y);
  w.F32(u.rotation);
  w.F32(u.speed);
  w.U32(u.pathLength);
  w.F32(u.frontWaypoint.x);
  w.F32(u.frontWaypoint.y);
  w.I32(u.acePoints);
  w.I32(u.aceLevel);
  w.Flag(u.killCredited);
}

void CaptureList(const UnitList& list, std::vector<BattleHashUnit>* out) {
  out->clear();
  for (const Vehicle* unit : list) out->push_back(CaptureUnit(*unit));
}

}  // namespace

uint64_t Fnv1a64(const uint8_t* bytes, size_t size, uint64_t hash) {
  for (size_t i = 0; i < size; ++i) {
    hash ^= bytes[i];
    hash *= 0x100000001b3ull;
  }
  return hash;
}

BattleHashUnit CaptureUnit(const Vehicle& unit) {
  BattleHashUnit u;
  u.serial = unit.GetBattleSerial();
  u.type = unit.GetSubType();
  u.myForce = unit.IsMyForce();
  u.control = unit.IsControl();
  u.moveState = unit.GetMoveState();
  u.hp = unit.GetHp();
  u.maxHp = unit.GetMaxHp();
  u.position = unit.getPosition();
  u.rotation = unit.GetRotation();
  u.speed = unit.GetSpeed();
  const std::vector<kv::Vec2>& path = unit.GetPath();
  u.pathLength = uint32_t(path.size());
  if (!path.empty()) u.frontWaypoint = path.front();
  u.aceLevel = unit.GetAceLevel();
  if (const auto* ship = dynamic_cast<const Battleship*>(&unit)) {
    u.acePoints = ship->GetAcePoints();
    u.killCredited = ship->IsKillCredited();
  }
  return u;
}

void CaptureBattleState(const MapLayerHelper& layer, BattleHashState* state) {
  BattleHashFields& f = state->fields;
  f.state = layer.GetBattleState();
  f.stateCounter = layer.GetStateCounter();
  f.battleOver = layer.IsBattleOver();
  f.waveIndex = layer.GetWaveIndex();
  f.spawnIndex = layer.GetSpawnIndex();
  f.waveFrameCounter = layer.GetWaveFrameCounter();
  f.coins = GameData::GetInstance()->GetCoin();
  f.expGained = layer.GetExpGained();
  f.myShipNum = layer.GetMyShipNum();
  f.crateCoins = layer.GetAirDropCoins();
  f.crateExp = layer.GetAirDropExp();
  f.crateCoinChance = layer.GetAirDropChance();
  f.generatorState = kv::gameRandom().state();

  CaptureList(layer.GetMyForce(), &state->myUnits);
  CaptureList(layer.GetEnemyForce(), &state->enemyUnits);

  state->crates.clear();
  for (const AirPackage* crate : layer.GetAirPackages()) {
    BattleHashCrate c;
    c.position = crate->getPosition();
    c.coins = crate->GetCoins();
    c.exp = crate->GetExp();
    c.coinChance = crate->GetCoinChance();
    c.touchable = crate->IsTouchable();
    state->crates.push_back(c);
  }

  state->coolDowns.clear();
  for (const auto& [shipId, seconds] : layer.GetShipCoolDowns())  // a map: ids ascending
    state->coolDowns.emplace_back(shipId, seconds);
}

uint64_t HashBattleState(const BattleHashState& state, std::vector<uint8_t>* image) {
  ImageWriter w(image);
  w.U32(kBattleHashLayoutVersion);

  const BattleHashFields& f = state.fields;
  w.I32(f.state);
  w.I32(f.stateCounter);
  w.Flag(f.battleOver);
  w.I32(f.waveIndex);
  w.I32(f.spawnIndex);
  w.I32(f.waveFrameCounter);
  w.I32(f.coins);
  w.I32(f.expGained);
  w.I32(f.myShipNum);
  w.I32(f.crateCoins);
  w.I32(f.crateExp);
  w.F32(f.crateCoinChance);
  w.U64(f.generatorState);

  for (const std::vector<BattleHashUnit>* list : {&state.myUnits, &state.enemyUnits}) {
    w.Count(list->size());
    for (const BattleHashUnit& unit : *list) WriteUnit(w, unit);
  }

  w.Count(state.crates.size());
  for (const BattleHashCrate& c : state.crates) {
    w.F32(c.position.x);
    w.F32(c.position.y);
    w.I32(c.coins);
    w.I32(c.exp);
    w.F32(c.coinChance);
    w.Flag(c.touchable);
  }

  w.Count(state.coolDowns.size());
  for (const auto& [shipId, seconds] : state.coolDowns) {
    w.I32(shipId);
    w.F32(seconds);
  }
  return w.Hash();
}

uint64_t BattleStateHash(const MapLayerHelper& layer) {
  BattleHashState state;
  CaptureBattleState(layer, &state);
  return HashBattleState(state);
}
