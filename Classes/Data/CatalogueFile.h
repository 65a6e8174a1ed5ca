#pragma once
// "data/stage.bin": the catalogue (weapons, upgrade tables, ship types, ships, shop rules) and the
// stages, in a file with a plain trailer. Shared by StageData and kvdata.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "Data/CatalogueRecords.h"

class FileDataReader;
class FileDataWriter;

struct Catalogue {
  int version = 2;
  std::map<int, _WEAPON_INFO_DATA> weaponInfos;
  std::map<int, _WEAPON_DATA> weapons;
  std::map<int, _SHIP_PROPERTY_DATA> properties[kShipPropertyCount];  // by ShipProperty
  std::map<int, _SHIP_TYPE_DATA> shipTypes;
  std::map<int, _SHIP_DATA> ships;
  std::vector<_SHOP_DATA> shipShops;    // file order
  std::vector<_SHOP_DATA> weaponShops;  // file order
  std::map<int, _STAGEDATA> stages;

  Catalogue() = default;
  // Records point into the maps (weapon family, ship type): moving keeps the nodes, copying would not.
  Catalogue(Catalogue&&) = default;
  Catalogue& operator=(Catalogue&&) = default;
  Catalogue(const Catalogue&) = delete;
  Catalogue& operator=(const Catalogue&) = delete;

  // Points every weapon at its family and every ship (catalogue and wave units) at its type.
  void resolveReferences();
};

// The property tables in file order: HP, speed, build money, freeze, load.
inline constexpr ShipProperty kPropertyFileOrder[kShipPropertyCount] = {kPropertyHP, kPropertySpeed, kPropertyBuildMoney,
                                                                        kPropertyFreeze, kPropertyLoad};

// False with a reason in error for a bad trailer, a version below 2, a bad count or truncation;
// catalogue is then empty. A file name that breaks the path rule is kept (see DataNames.h).
bool parseCatalogueFile(const std::vector<uint8_t>& file, Catalogue& catalogue, std::string& error);
// A complete file with the trailer; keyed records in ascending id order.
std::vector<uint8_t> writeCatalogueFile(const Catalogue& catalogue);

// One ship record (catalogue ship, wave unit, script unit). The time value is stored as float
// seconds and held as frames: finite values clamped to 0 .. INT_MAX / 60, x 60, truncated.
// The float read is kept beside the frames and written back unchanged while it gives them.
void readShipRecord(FileDataReader& reader, _SHIP_DATA& ship);
void writeShipRecord(FileDataWriter& writer, const _SHIP_DATA& ship);
inline constexpr size_t kMinShipRecordSize = 60;

// Strips a trailing ".scml" from a ship type's image name; true when there was one.
bool stripScmlSuffix(std::string& image);

// Seconds (float, from a file) to frames, safely: NaN and negatives give 0, huge values clamp.
int secondsToFrames(float seconds);
// The float the writer stores for a frame count (see the .cpp for why it is not just frames / 60).
float framesToSeconds(int frames);
// The float the writer stores for a ship's time: the one it was read with while that still gives
// its frames, else framesToSeconds(time).
float shipTimeSeconds(const _SHIP_DATA& ship);
