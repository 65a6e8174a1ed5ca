/*
 * Translates the catalogue of weapons, ship types, ships, shops and stages between a binary data
 * file and linked tables in memory. Reading checks the trailer, reads the sections in a fixed
 * order into a local catalogue, links records by id and hands the result over only when no read
 * failed. Writing walks the same sections in the same order. Fields carry no tags, so position
 * alone tells what a value is, and the code that reads a record must change together with the code
 * that writes it. Ship times are seconds in the file and frames in memory.
 */
#include "Data/CatalogueFile.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "Data/DataFile.h"
#include "Data/DataFormat.h"
#include "Data/FileDataReader.h"
#include "Data/FileDataWriter.h"

namespace {

// Smallest encoded size of each record, for the count checks.
constexpr size_t kMinFamily = 100, kMinWeapon = 44, kMinProperty = 20, kMinShipType = 156, kMinShop = 20,
                 kMinStage = 180, kMinWave = 12;

// An array, not a pointer, so that stripScmlSuffix() can take its length from sizeof.
const char kScmlSuffix[] = ".scml";

void readFamily(FileDataReader& r, _WEAPON_INFO_DATA& f) {
  f.id = r.readInt();
  f.kind = r.readInt();
  f.level = r.readInt();
  f.load = r.readInt();
  f.name = r.readString(kTextFieldWidth);
  f.nameTextId = r.readInt();
  f.descTextId = r.readInt();
  f.icon = r.readString(kTextFieldWidth);
  f.price = r.readInt();
  f.artIndex = r.readInt();
  f.extra = r.readIntList();
}

void writeFamily(FileDataWriter& w, const _WEAPON_INFO_DATA& f) {
  w.writeInt(f.id);
  w.writeInt(f.kind);
  w.writeInt(f.level);
  w.writeInt(f.load);
  w.writeString(f.name, kTextFieldWidth);
  w.writeInt(f.nameTextId);
  w.writeInt(f.descTextId);
  w.writeString(f.icon, kTextFieldWidth);
  w.writeInt(f.price);
  w.writeInt(f.artIndex);
  w.writeIntList(f.extra);
}

// Ten 4-byte ints and the count of an empty list make the 44 bytes of kMinWeapon; a field added or
// dropped here changes that constant too.
void readWeapon(FileDataReader& r, _WEAPON_DATA& x) {
  x.id = r.readInt();
  x.kind = r.readInt();
  x.familyId = r.readInt();
  x.damage = r.readInt();
  x.range = r.readInt();
  x.splashRadius = r.readInt();
  x.projectileSpeed = r.readInt();
  x.reload = r.readInt();
  x.magazine = r.readInt();
  x.multiHit = r.readInt();
  x.extra = r.readIntList();
}

void writeWeapon(FileDataWriter& w, const _WEAPON_DATA& x) {
  for (int v : {x.id, x.kind, x.familyId, x.damage, x.range, x.splashRadius, x.projectileSpeed, x.reload, x.magazine,
                x.multiHit})
    w.writeInt(v);
  w.writeIntList(x.extra);
}

void readProperty(FileDataReader& r, _SHIP_PROPERTY_DATA& p) {
  p.id = r.readInt();
  p.value = r.readInt();
  p.cost = r.readInt();
  p.titleTextId = r.readInt();
  p.descTextId = r.readInt();
}

void writeProperty(FileDataWriter& w, const _SHIP_PROPERTY_DATA& p) {
  for (int v : {p.id, p.value, int(p.cost), p.titleTextId, p.descTextId}) w.writeInt(v);
}

void readShipType(FileDataReader& r, _SHIP_TYPE_DATA& t) {
  t.id = r.readInt();
  t.image = r.readString(kTextFieldWidth);
  t.icon = r.readString(kTextFieldWidth);
  t.nameTextId = r.readInt();
  t.descTextId = r.readInt();
  t.shopImage = r.readString(kTextFieldWidth);
  t.price = r.readInt();
  t.role = r.readInt();
  t.weaponSlots = r.readIntList();
  // File order of the level lists: HP, speed, build money, freeze, load.
  for (ShipProperty p : kPropertyFileOrder) t.levels[p] = r.readIntList();
  t.acePointsOnKill = r.readInt();
  t.aceThresholds = r.readIntList();
  t.killScore = r.readInt();
  t.extra = r.readIntList();
  // A name such as "ship.scml" is held as "ship" with isScml set; writeShipType() adds the suffix
  // again.
  t.isScml = stripScmlSuffix(t.image);
}

void writeShipType(FileDataWriter& w, const _SHIP_TYPE_DATA& t) {
  w.writeInt(t.id);
  w.writeString(t.isScml ? t.image + kScmlSuffix : t.image, kTextFieldWidth);
  w.writeString(t.icon, kTextFieldWidth);
  w.writeInt(t.nameTextId);
  w.writeInt(t.descTextId);
  w.writeString(t.shopImage, kTextFieldWidth);
  w.writeInt(t.price);
  w.writeInt(t.role);
  w.writeIntList(t.weaponSlots);
  for (ShipProperty p : kPropertyFileOrder) w.writeIntList(t.levels[p]);
  w.writeInt(t.acePointsOnKill);
  w.writeIntList(t.aceThresholds);
  w.writeInt(t.killScore);
  w.writeIntList(t.extra);
}

void readShop(FileDataReader& r, _SHOP_DATA& s) {
  s.shopIds = r.readIntList();
  s.id = r.readInt();
  s.ruleKind = r.readInt();
  s.conditional = r.readInt();
  s.requirements = r.readIntList();
}

void writeShop(FileDataWriter& w, const _SHOP_DATA& s) {
  w.writeIntList(s.shopIds);
  w.writeInt(s.id);
  w.writeInt(s.ruleKind);
  w.writeInt(s.conditional);
  w.writeIntList(s.requirements);
}

// With no entrances and no units a wave is three 4-byte ints, the 12 bytes of kMinWave.
void readWave(FileDataReader& r, _WAVEDATA& wave) {
  wave.waitTime = r.readInt();
  wave.entrances = r.readIntList();
  int count = r.readCount(kMinShipRecordSize);
  wave.units.resize(static_cast<size_t>(count));
  for (auto& unit : wave.units) readShipRecord(r, unit);
}

void writeWave(FileDataWriter& w, const _WAVEDATA& wave) {
  w.writeInt(wave.waitTime);
  w.writeIntList(wave.entrances);
  w.writeInt(static_cast<int32_t>(wave.units.size()));
  for (const auto& unit : wave.units) writeShipRecord(w, unit);
}

void readWaves(FileDataReader& r, std::vector<_WAVEDATA>& waves) {
  int count = r.readCount(kMinWave);
  waves.clear();
  for (int i = 0; i < count && !r.failed(); ++i) readWave(r, waves.emplace_back());
}

// The id becomes the map key and is not stored in the record here, so stages cannot go through
// readSection(), which relies on record.id.
void readStage(FileDataReader& r, std::map<int, _STAGEDATA>& stages) {
  int id = r.readInt();
  // Assigning a fresh record wipes an earlier stage with the same id, so its values cannot leak
  // into this one.
  _STAGEDATA& s = stages[id] = _STAGEDATA();
  for (std::string* text : {&s.mapName, &s.preScriptName, &s.endScriptName, &s.bgmName})
    *text = r.readString(kTextFieldWidth);
  s.coin = r.readInt();
  s.expMax = r.readInt();
  s.easyHpPercent = r.readInt();
  s.easyExpPercent = r.readInt();
  s.hardHpPercent = r.readInt();
  s.hardExpPercent = r.readInt();
  s.shipMaxNum = r.readInt();
  s.oil = r.readInt();
  s.oilTime = r.readInt();
  s.unlockShips = r.readIntList();
  readWaves(r, s.preBuilt);
  readWaves(r, s.waves);
}

void writeStage(FileDataWriter& w, int id, const _STAGEDATA& s) {
  w.writeInt(id);
  for (const std::string* text : {&s.mapName, &s.preScriptName, &s.endScriptName, &s.bgmName})
    w.writeString(*text, kTextFieldWidth);
  for (int v : {int(s.coin), s.expMax, s.easyHpPercent, s.easyExpPercent, s.hardHpPercent, s.hardExpPercent,
                int(s.shipMaxNum), int(s.oil), s.oilTime})
    w.writeInt(v);
  w.writeIntList(s.unlockShips);
  // Both lists go out as a count followed by the waves, preBuilt first, matching the two
  // readWaves() calls in readStage().
  for (const auto* list : {&s.preBuilt, &s.waves}) {
    w.writeInt(static_cast<int32_t>(list->size()));
    for (const auto& wave : *list) writeWave(w, wave);
  }
}

// A keyed section: a count, then records; a repeated id replaces the earlier record.
template <class Record, class ReadFn>
void readSection(FileDataReader& r, size_t minSize, std::map<int, Record>& table, ReadFn read) {
  int count = r.readCount(minSize);
  for (int i = 0; i < count && !r.failed(); ++i) {
    Record record;
    read(r, record);
    table[record.id] = std::move(record);
  }
}

// std::map iterates by ascending id, so records leave sorted: entries read as 7, 3, 5 are written
// as 3, 5, 7.
template <class Record, class WriteFn>
void writeSection(FileDataWriter& w, const std::map<int, Record>& table, WriteFn write) {
  w.writeInt(static_cast<int32_t>(table.size()));
  for (const auto& entry : table) write(w, entry.second);
}

// Shops stay a plain list: file order and repeated ids are kept, unlike in the keyed sections.
void readShops(FileDataReader& r, std::vector<_SHOP_DATA>& shops) {
  int count = r.readCount(kMinShop);
  shops.resize(static_cast<size_t>(count));
  for (auto& shop : shops) readShop(r, shop);
}

void writeShops(FileDataWriter& w, const std::vector<_SHOP_DATA>& shops) {
  w.writeInt(static_cast<int32_t>(shops.size()));
  for (const auto& shop : shops) writeShop(w, shop);
}

}  // namespace

bool stripScmlSuffix(std::string& image) {
  const size_t suffix = sizeof kScmlSuffix - 1;
  // The size test comes first because image.size() - suffix would wrap around for a shorter name.
  // The match is case-sensitive, and a bare ".scml" leaves an empty name.
  if (image.size() < suffix || image.compare(image.size() - suffix, suffix, kScmlSuffix) != 0) return false;
  image.resize(image.size() - suffix);
  return true;
}

// Fractions of a frame are dropped: the float nearest 0.7 lies just below it, so 0.7 s gives 41
// frames, not 42. Negative, NaN and infinite times give 0, and long ones stop at 2147483640, the
// largest multiple of 60 in an int.
int secondsToFrames(float seconds) {
  if (!std::isfinite(seconds) || seconds <= 0.0f) return 0;
  double frames = static_cast<double>(seconds) * 60.0;
  return frames >= double(INT_MAX / 60 * 60) ? INT_MAX / 60 * 60 : static_cast<int>(frames);
}

// For 42 frames the first guess, 42 / 60 as a float, reads back as 41, so the second loop moves up
// one float, to about 0.70000005, which reads back as 42. The clamp uses the same ceiling as
// secondsToFrames(); above it no float would reach `frames` and that loop would not end.
float framesToSeconds(int frames) {
  // The smallest float that reads back as at least `frames`: exact for every frame count a float
  // can tell apart, and the same float for every count that reads back the same, so a rewrite of
  // a parsed file is always byte-identical.
  frames = std::clamp(frames, 0, INT_MAX / 60 * 60);
  float seconds = static_cast<float>(frames / 60.0);
  while (seconds > 0.0f && secondsToFrames(std::nextafter(seconds, 0.0f)) >= frames) seconds = std::nextafter(seconds, 0.0f);
  while (secondsToFrames(seconds) < frames) seconds = std::nextafter(seconds, INFINITY);
  return seconds;
}

// The float from the file is used as long as it still yields the ship's frame count: 0.51 s
// becomes 30 frames and is written as 0.51, not 0.5. Once time has been changed, the seconds are
// computed from it.
float shipTimeSeconds(const _SHIP_DATA& s) {
  return secondsToFrames(s.fileSeconds) == s.time ? s.fileSeconds : framesToSeconds(s.time);
}

void readShipRecord(FileDataReader& r, _SHIP_DATA& s) {
  s.id = r.readInt();
  s.fileSeconds = r.readFloat();
  s.time = secondsToFrames(s.fileSeconds);
  s.extraValue = r.readInt();
  s.typeId = r.readInt();
  s.hp = r.readInt();
  s.speed = r.readInt();
  s.buildMoney = r.readInt();
  s.freeze = r.readInt();
  s.load = r.readInt();
  s.weaponsA = r.readIntList();
  s.weaponsB = r.readIntList();
  s.expOnKill = r.readInt();
  s.coinsOnKill = r.readInt();
  s.roleType = r.readInt();
  s.extra = r.readIntList();
  // Only typeId comes from the file; the pointer stays null until Catalogue::resolveReferences()
  // looks it up.
  s.type = nullptr;
}

void writeShipRecord(FileDataWriter& w, const _SHIP_DATA& s) {
  w.writeInt(s.id);
  w.writeFloat(shipTimeSeconds(s));
  for (int v : {s.extraValue, s.typeId, s.hp, s.speed, int(s.buildMoney), s.freeze, int(s.load)}) w.writeInt(v);
  w.writeIntList(s.weaponsA);
  w.writeIntList(s.weaponsB);
  w.writeInt(s.expOnKill);
  w.writeInt(s.coinsOnKill);
  w.writeInt(s.roleType);
  w.writeIntList(s.extra);
}

// Links weapons to families and ships to types. The pointers aim at map nodes, which stay put
// while other entries come and go, but erasing a target leaves them dangling. An id without a
// match gives nullptr, so users must test for it.
void Catalogue::resolveReferences() {
  for (auto& [id, weapon] : weapons) {
    auto it = weaponInfos.find(weapon.familyId);
    weapon.family = it == weaponInfos.end() ? nullptr : &it->second;
  }
  auto resolve = [this](_SHIP_DATA& ship) {
    auto it = shipTypes.find(ship.typeId);
    ship.type = it == shipTypes.end() ? nullptr : &it->second;
  };
  for (auto& [id, ship] : ships) resolve(ship);
  for (auto& [id, stage] : stages)
    for (auto* list : {&stage.preBuilt, &stage.waves})
      for (auto& wave : *list)
        for (auto& unit : wave.units) resolve(unit);
}

bool parseCatalogueFile(const std::vector<uint8_t>& file, Catalogue& catalogue, std::string& error) {
  // Cleared before the first check, so a failed parse leaves an empty catalogue, not the previous
  // one.
  catalogue = Catalogue();
  if (!verifyTrailer(file, DigestKind::Plain, &error)) return false;
  FileDataReader r(file.data(), file.size() - kTrailerSize);
  Catalogue parsed;
  parsed.version = r.readInt();
  // Tested only after a successful read, so that a read error is not replaced by a version
  // message.
  if (!r.failed() && parsed.version < 2) r.fail("format version " + std::to_string(parsed.version) + " is below 2");
  readSection(r, kMinFamily, parsed.weaponInfos, readFamily);
  readSection(r, kMinWeapon, parsed.weapons, readWeapon);
  for (ShipProperty p : kPropertyFileOrder) readSection(r, kMinProperty, parsed.properties[p], readProperty);
  readSection(r, kMinShipType, parsed.shipTypes, readShipType);
  readSection(r, kMinShipRecordSize, parsed.ships, readShipRecord);
  readShops(r, parsed.shipShops);
  readShops(r, parsed.weaponShops);
  int stageCount = r.readCount(kMinStage);
  for (int i = 0; i < stageCount && !r.failed(); ++i) readStage(r, parsed.stages);
  // One check covers all sections, since whatever was read after a failure is dropped together
  // with `parsed`.
  if (r.failed()) {
    error = r.error();
    return false;
  }
  // Linking precedes the move: moving a std::map hands over its nodes, so pointers to them remain
  // valid.
  parsed.resolveReferences();
  catalogue = std::move(parsed);
  return true;
}

std::vector<uint8_t> writeCatalogueFile(const Catalogue& c) {
  std::vector<uint8_t> bytes;
  FileDataWriter w(bytes, kMaxDataFileSize);
  w.writeInt(c.version);
  writeSection(w, c.weaponInfos, writeFamily);
  writeSection(w, c.weapons, writeWeapon);
  for (ShipProperty p : kPropertyFileOrder) writeSection(w, c.properties[p], writeProperty);
  writeSection(w, c.shipTypes, writeShipType);
  writeSection(w, c.ships, writeShipRecord);
  writeShops(w, c.shipShops);
  writeShops(w, c.weaponShops);
  w.writeInt(static_cast<int32_t>(c.stages.size()));
  for (const auto& [id, stage] : c.stages) writeStage(w, id, stage);
  // A write error gives an empty vector, which callers must test for before saving. The trailer
  // goes on last because parseCatalogueFile() expects it as the final kTrailerSize bytes.
  if (w.failed()) return {};
  appendTrailer(bytes, DigestKind::Plain);
  return bytes;
}
