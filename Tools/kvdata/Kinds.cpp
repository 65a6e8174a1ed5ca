/*
 * Converts the game's binary files to editable source and back, with a build, a dump and a summary
 * function for each kind gathered in the table of allKinds(). A JSON build parses the source,
 * reads it through Fields into the file's structs and passes them to a writer; a dump goes the
 * other way. A bad source throws SourceError and an unreadable file throws DamagedFile, while
 * names the game would refuse only add warnings. Build and dump must use the same keys, since
 * finish() rejects a key that build does not read. checkFile relies on this pairing: it dumps a
 * file, builds the dump and compares the bytes.
 */
#include "Kinds.h"

#include <climits>
#include <cmath>
#include <map>

#include "Data/CatalogueFile.h"
#include "Data/ConfigFile.h"
#include "Data/DataFile.h"
#include "Data/DataFormat.h"
#include "Data/SaveFile.h"
#include "Data/StoryData.h"
#include "Data/TextFile.h"
#include "JsonSource.h"
#include "SourceText.h"

namespace {

// Json is the ordered variant, so keys appear in the order the dump functions add them, not sorted
// by name.
std::string dumpJson(const Json& json) { return json.dump(2) + "\n"; }

// A text of a file as a dump writes it.
Json textJson(const std::string& text) { return escapeText(text, TextForm::Json); }

template <class Record>
void putUnique(std::map<int, Record>& table, Record record, Fields& where) {
  // Copied out first because the record is moved into emplace, and the message still needs the id.
  // A repeated id is an error, so no record silently replaces another.
  int id = record.id;
  if (!table.emplace(id, std::move(record)).second) where.fail("id", "id " + std::to_string(id) + " is used twice");
}

// ---- config ----

std::vector<uint8_t> buildConfig(const std::string& source, Warnings&) {
  // The form of the JSON value picks the record type: 3 is type 0, 3.0 or a text in the bits form
  // is type 1, [1, 2] is type 2, and {"type": 5} is a record of type 5 with no value.
  Json json = parseJsonSource(source);
  Fields top(json, "");                        // checks the top level is an object
  std::map<std::string, Config_Value> values;  // ascending name order
  for (auto it = json.begin(); it != json.end(); ++it) {
    // A key is any text the file can hold: the key mask stores the byte 0xA7 as a NUL, which
    // would end the name there, so only that byte is refused.
    const std::string& where = it.key();
    // where keeps the key as the source spells it, for messages; name holds the bytes that go into
    // the file.
    const std::string name = unescapeSourceText(it.key(), where);
    if (name.find(static_cast<char>(kDigestMask)) != std::string::npos)
      top.fail(where, "holds the byte 0xA7, which the key mask would turn into a NUL");
    const Json& value = it.value();
    float bits;
    Config_Value v;
    // True for signed and unsigned integers alike. 3000000000 lands here and is refused by
    // jsonToInt instead of becoming a float.
    if (value.is_number_integer()) {
      v.type = 0;
      v.intValue = jsonToInt(value, where);
    } else if (value.is_number_float() ||
               (value.is_string() && parseFloatBits(value.get<std::string>(), bits))) {
      v.type = 1;
      // Any rounds 0.1 to the nearest float without complaint. The dump then writes that float's
      // own value, which reads back to the same float.
      v.floatValue = jsonToFloat(value, where, FloatRule::Any);
    } else if (value.is_array()) {
      v.type = 2;
      for (size_t i = 0; i < value.size(); ++i)
        v.array.push_back(jsonToInt(value[i], where + "[" + std::to_string(i) + "]"));
    } else if (value.is_object()) {
      Fields odd(value, where);
      v.type = odd.integer("type", -1);
      // Types 0-2 carry a value that this form has no place for, so they must use their plain
      // spelling.
      if (v.type >= 0 && v.type <= 2) odd.fail("type", "types 0-2 are written as a plain value");
      odd.finish();
    } else {
      top.fail(where,
               "expected an integer, a number with a point, a list of integers or {\"type\": n}");
    }
    // parseJsonSource has already refused equal keys, but two keys spelt differently may still
    // unescape to the same name.
    if (!values.emplace(name, std::move(v)).second)
      top.fail(where, "names the same key as an earlier one");
  }
  // The map hands over the records sorted by name, so the order of keys in the source does not
  // affect the built file.
  std::vector<ConfigRecord> records(values.begin(), values.end());
  return writeConfigFile(records);
}

// Turns the parser's false and error text into an exception, so that dump and summary can use the
// result directly.
std::vector<ConfigRecord> parseConfigOrThrow(const std::vector<uint8_t>& file) {
  std::vector<ConfigRecord> records;
  std::string error;
  if (!parseConfigFile(file, records, error)) throw DamagedFile(error);
  return records;
}

// Keys come out sorted by name, whatever their order in the file. A file with another order still
// dumps, and layoutWarning then reports that its bytes differ from a build.
std::string dumpConfig(const std::vector<uint8_t>& file) {
  // A later record of a name replaces the earlier one, as in the game; the empty name is kept
  // (the game skips it) so that the file builds back.
  std::map<std::string, Config_Value> values;
  for (auto& [name, value] : parseConfigOrThrow(file)) values[name] = value;
  Json json = Json::object();
  for (const auto& [name, v] : values) {
    // buildConfig undoes this escaping with unescapeSourceText, so the two must stay a pair.
    Json& slot = json[escapeText(name, TextForm::Json)];
    if (v.type == 0)
      slot = v.intValue;
    else if (v.type == 1)
      slot = floatToJson(v.floatValue);
    else if (v.type == 2)
      slot = v.array;
    else
      slot = Json{{"type", v.type}};
  }
  return dumpJson(json);
}

std::string summaryConfig(const std::vector<uint8_t>& file, Warnings&) {
  // Counts the records as they stand in the file: a name stored twice counts as two here but gives
  // one key in the dump.
  return "config: " + std::to_string(parseConfigOrThrow(file).size()) + " records";
}

// ---- catalogue ----

_SHIP_DATA shipFromJson(Fields f) {
  // Serves both the ship table and the units of a wave. f is a copy, so the keys are marked as
  // used in this copy and finish() has to run here, not in the caller.
  _SHIP_DATA s;
  s.id = f.integer("id", 0);
  // Exact, so that a time the float would alter, such as 0.1, is refused rather than changed; 2.25
  // passes. The frame count on the next line is derived from this field, so it must be set first.
  s.fileSeconds = f.number("time", 0, FloatRule::Exact);
  s.time = secondsToFrames(s.fileSeconds);
  s.extraValue = f.integer("route", 0);
  s.typeId = f.integer("type", 0);
  s.hp = f.integer("hp", 0);
  s.speed = f.integer("speed", 0);
  s.buildMoney = f.integer("build_money", 0);
  s.freeze = f.integer("freeze", 0);
  s.load = f.integer("load", 0);
  s.weaponsA = f.list("weapons_a");
  s.weaponsB = f.list("weapons_b");
  s.expOnKill = f.integer("exp", 0);
  s.coinsOnKill = f.integer("coins", 0);
  s.roleType = f.integer("role", 0);
  s.extra = f.list("extra");
  f.finish();
  return s;
}

// The keys must match those shipFromJson reads: one written here but not read there would make
// every dump with a ship fail to build as an unknown field.
Json shipToJson(const _SHIP_DATA& s) {
  return Json{{"id", s.id},
              {"time", floatToJson(shipTimeSeconds(s))},
              {"route", s.extraValue},
              {"type", s.typeId},
              {"hp", s.hp},
              {"speed", s.speed},
              {"build_money", int(s.buildMoney)},
              {"freeze", s.freeze},
              {"load", int(s.load)},
              {"weapons_a", s.weaponsA},
              {"weapons_b", s.weaponsB},
              {"exp", s.expOnKill},
              {"coins", s.coinsOnKill},
              {"role", s.roleType},
              {"extra", s.extra}};
}

// Both shop lists share this form. Ids are not checked for repeats, because the rules go into a
// plain list and not into a table keyed by id.
_SHOP_DATA shopFromJson(Fields f) {
  _SHOP_DATA s;
  s.shopIds = f.list("shops");
  s.id = f.integer("id", 0);
  s.ruleKind = f.integer("rule", 0);
  s.conditional = f.integer("conditional", 0);
  s.requirements = f.list("requirements");
  f.finish();
  return s;
}

Json shopToJson(const _SHOP_DATA& s) {
  return Json{{"shops", s.shopIds},
              {"id", s.id},
              {"rule", s.ruleKind},
              {"conditional", s.conditional},
              {"requirements", s.requirements}};
}

// Used for prebuilt groups as well as waves. Paths grow with the nesting, so a bad unit is
// reported as, for example, stages[0].waves[1].units[2].hp.
_WAVEDATA waveFromJson(Fields f) {
  _WAVEDATA w;
  w.waitTime = f.integer("wait", 0);
  w.entrances = f.list("entrances");
  for (Fields unit : f.objects("units")) w.units.push_back(shipFromJson(unit));
  f.finish();
  return w;
}

Json waveToJson(const _WAVEDATA& w) {
  Json units = Json::array();
  for (const auto& u : w.units) units.push_back(shipToJson(u));
  return Json{{"wait", w.waitTime}, {"entrances", w.entrances}, {"units", units}};
}

// The index is the property number that also selects Catalogue::properties and a ship type's
// levels. Reordering the names would attach them to the wrong tables in both build and dump.
const char* const kPropertyKeys[kShipPropertyCount] = {"hp", "freeze", "speed", "load", "build_money"};

// Fills a Catalogue section by section. A missing section is read as empty and a missing field
// takes the default given at its getter; dumpCatalogue writes all of these keys, so defaults
// matter for sources written by hand.
std::vector<uint8_t> buildCatalogue(const std::string& source, Warnings& warnings) {
  Json json = parseJsonSource(source);
  Fields top(json, "");
  Catalogue c;
  c.version = top.integer("version", 2);
  // A source without a version gets 2, the lowest one accepted.
  if (c.version < 2) top.fail("version", "must be 2 or more");
  for (Fields f : top.objects("weapon_families")) {
    _WEAPON_INFO_DATA x;
    x.id = f.integer("id", 0);
    x.kind = f.integer("kind", 0);
    x.level = f.integer("level", 0);
    x.load = f.integer("load", 0);
    x.name = f.text("name", kTextFieldWidth);
    x.nameTextId = f.integer("name_text", 0);
    x.descTextId = f.integer("desc_text", 0);
    x.icon = f.text("icon", kTextFieldWidth);
    x.price = f.integer("price", 0);
    // A missing art index becomes -1, unlike the 0 of the other numbers here.
    x.artIndex = f.integer("art", -1);
    x.extra = f.list("extra");
    f.finish();
    // f still knows its path after finish(), so a repeated id is reported as
    // weapon_families[3].id.
    putUnique(c.weaponInfos, std::move(x), f);
  }
  for (Fields f : top.objects("weapons")) {
    _WEAPON_DATA x;
    x.id = f.integer("id", 0);
    x.kind = f.integer("kind", 0);
    x.familyId = f.integer("family", 0);
    x.damage = f.integer("damage", 0);
    x.range = f.integer("range", 0);
    x.splashRadius = f.integer("splash", 0);
    x.projectileSpeed = f.integer("speed", 0);
    x.reload = f.integer("reload", 0);
    x.magazine = f.integer("magazine", 0);
    x.multiHit = f.integer("multi_hit", 0);
    x.extra = f.list("extra");
    f.finish();
    putUnique(c.weapons, std::move(x), f);
  }
  // If "properties" is missing this is an empty object, and the loop below finds an empty list for
  // each property.
  Fields props = top.object("properties");
  for (int p = 0; p < kShipPropertyCount; ++p) {
    for (Fields f : props.objects(kPropertyKeys[p])) {
      _SHIP_PROPERTY_DATA x;
      x.id = f.integer("id", 0);
      x.value = f.integer("value", 0);
      x.cost = f.integer("cost", 0);
      x.titleTextId = f.integer("title_text", 0);
      x.descTextId = f.integer("desc_text", 0);
      f.finish();
      // Ids need to be unique within one property only: id 1 may appear under both "hp" and
      // "speed".
      putUnique(c.properties[p], std::move(x), f);
    }
  }
  // Rejects a property name that is not in kPropertyKeys.
  props.finish();
  for (Fields f : top.objects("ship_types")) {
    _SHIP_TYPE_DATA t;
    t.id = f.integer("id", 0);
    t.image = f.text("image", kTextFieldWidth);
    // The flag remembers that the name had the suffix, and dumpCatalogue appends ".scml" where it
    // is set. The width check above runs first, so it counts the suffix too.
    t.isScml = stripScmlSuffix(t.image);
    t.icon = f.text("icon", kTextFieldWidth);
    t.nameTextId = f.integer("name_text", 0);
    t.descTextId = f.integer("desc_text", 0);
    t.shopImage = f.text("shop_image", kTextFieldWidth);
    t.price = f.integer("price", 0);
    t.role = f.integer("role", 0);
    t.weaponSlots = f.list("weapon_slots");
    Fields levels = f.object("levels");
    // A property left out of "levels" gets an empty list.
    for (int p = 0; p < kShipPropertyCount; ++p) t.levels[p] = levels.list(kPropertyKeys[p]);
    levels.finish();
    t.acePointsOnKill = f.integer("ace_points", 0);
    t.aceThresholds = f.list("ace_thresholds");
    t.killScore = f.integer("kill_score", 0);
    t.extra = f.list("extra");
    f.finish();
    putUnique(c.shipTypes, std::move(t), f);
  }
  // shipFromJson reads and finishes its own copy of f; the f passed to putUnique only supplies the
  // path if the id is repeated.
  for (Fields f : top.objects("ships")) putUnique(c.ships, shipFromJson(f), f);
  // Shop rules keep the order of the source.
  for (Fields f : top.objects("ship_shop")) c.shipShops.push_back(shopFromJson(f));
  for (Fields f : top.objects("weapon_shop")) c.weaponShops.push_back(shopFromJson(f));
  for (Fields f : top.objects("stages")) {
    // The id is kept as the key of the stages map and not in the stage record, so putUnique, which
    // reads record.id, cannot be used and the repeat check is written out below.
    int id = f.integer("id", 0);
    _STAGEDATA s;
    s.mapName = f.text("map", kTextFieldWidth);
    s.preScriptName = f.text("pre_script", kTextFieldWidth);
    s.endScriptName = f.text("end_script", kTextFieldWidth);
    s.bgmName = f.text("bgm", kTextFieldWidth);
    s.coin = f.integer("coin", 0);
    s.expMax = f.integer("exp_max", 0);
    // The four percentages default to 100, not 0, when left out.
    s.easyHpPercent = f.integer("easy_hp_percent", 100);
    s.easyExpPercent = f.integer("easy_exp_percent", 100);
    s.hardHpPercent = f.integer("hard_hp_percent", 100);
    s.hardExpPercent = f.integer("hard_exp_percent", 100);
    s.shipMaxNum = f.integer("ship_max", 0);
    s.oil = f.integer("oil", 0);
    s.oilTime = f.integer("oil_time", 0);
    s.unlockShips = f.list("unlock_ships");
    for (Fields w : f.objects("prebuilt")) s.preBuilt.push_back(waveFromJson(w));
    for (Fields w : f.objects("waves")) s.waves.push_back(waveFromJson(w));
    f.finish();
    if (!c.stages.emplace(id, std::move(s)).second) f.fail("id", "stage id " + std::to_string(id) + " is used twice");
  }
  // Has to follow the last section read from top, or that section would be reported as an unknown
  // field.
  top.finish();
  // A refused name does not stop the build: the file is still written and the caller gets the
  // warnings.
  warnRefusedNames(refusedNames(c), warnings);
  return writeCatalogueFile(c);
}

Catalogue parseCatalogueOrThrow(const std::vector<uint8_t>& file) {
  Catalogue c;
  std::string error;
  if (!parseCatalogueFile(file, c, error)) throw DamagedFile(error);
  return c;
}

std::string dumpCatalogue(const std::vector<uint8_t>& file) {
  Catalogue c = parseCatalogueOrThrow(file);
  // Starts as null and becomes an object with the first key.
  Json json;
  json["version"] = c.version;
  // ordered_json keeps its members in a vector, so adding another key to json can move this array
  // and leave the reference dangling. Each section is therefore filled before the next key is
  // added; keep to that when inserting a section.
  Json& families = json["weapon_families"] = Json::array();
  for (const auto& [id, x] : c.weaponInfos)
    families.push_back(Json{{"id", x.id},
                            {"kind", x.kind},
                            {"level", x.level},
                            {"load", int(x.load)},
                            {"name", textJson(x.name)},
                            {"name_text", x.nameTextId},
                            {"desc_text", x.descTextId},
                            {"icon", textJson(x.icon)},
                            {"price", int(x.price)},
                            {"art", x.artIndex},
                            {"extra", x.extra}});
  Json& weapons = json["weapons"] = Json::array();
  for (const auto& [id, x] : c.weapons)
    weapons.push_back(Json{{"id", x.id},         {"kind", x.kind},           {"family", x.familyId},
                           {"damage", x.damage}, {"range", x.range},         {"splash", x.splashRadius},
                           {"speed", x.projectileSpeed}, {"reload", x.reload}, {"magazine", x.magazine},
                           {"multi_hit", x.multiHit}, {"extra", x.extra}});
  Json& props = json["properties"] = Json::object();
  // kPropertyFileOrder decides only the order of the keys in the dump; p itself selects both the
  // name and the table.
  for (ShipProperty p : kPropertyFileOrder) {
    Json& table = props[kPropertyKeys[p]] = Json::array();
    for (const auto& [id, x] : c.properties[p])
      table.push_back(Json{{"id", x.id},
                           {"value", x.value},
                           {"cost", int(x.cost)},
                           {"title_text", x.titleTextId},
                           {"desc_text", x.descTextId}});
  }
  Json& types = json["ship_types"] = Json::array();
  for (const auto& [id, t] : c.shipTypes) {
    Json levels = Json::object();
    for (ShipProperty p : kPropertyFileOrder) levels[kPropertyKeys[p]] = t.levels[p];
    // Puts back the suffix that buildCatalogue took off: an image "boat" with isScml set is
    // written as "boat.scml".
    types.push_back(Json{{"id", t.id},
                         {"image", textJson(t.isScml ? t.image + ".scml" : t.image)},
                         {"icon", textJson(t.icon)},
                         {"name_text", t.nameTextId},
                         {"desc_text", t.descTextId},
                         {"shop_image", textJson(t.shopImage)},
                         {"price", int(t.price)},
                         {"role", t.role},
                         {"weapon_slots", t.weaponSlots},
                         {"levels", levels},
                         {"ace_points", t.acePointsOnKill},
                         {"ace_thresholds", t.aceThresholds},
                         {"kill_score", int(t.killScore)},
                         {"extra", t.extra}});
  }
  Json& ships = json["ships"] = Json::array();
  for (const auto& [id, s] : c.ships) ships.push_back(shipToJson(s));
  // The two shop lists differ only in key and source list, so one loop writes both; list is a
  // pointer to avoid copying them.
  for (auto [key, list] : {std::pair{"ship_shop", &c.shipShops}, std::pair{"weapon_shop", &c.weaponShops}}) {
    Json& shops = json[key] = Json::array();
    for (const auto& s : *list) shops.push_back(shopToJson(s));
  }
  Json& stages = json["stages"] = Json::array();
  for (const auto& [id, s] : c.stages) {
    // Both arrays are filled before the stage object is made, since that object takes them as
    // finished values.
    Json pre = Json::array(), waves = Json::array();
    for (const auto& w : s.preBuilt) pre.push_back(waveToJson(w));
    for (const auto& w : s.waves) waves.push_back(waveToJson(w));
    stages.push_back(Json{{"id", id},
                          {"map", textJson(s.mapName)},
                          {"pre_script", textJson(s.preScriptName)},
                          {"end_script", textJson(s.endScriptName)},
                          {"bgm", textJson(s.bgmName)},
                          {"coin", int(s.coin)},
                          {"exp_max", s.expMax},
                          {"easy_hp_percent", s.easyHpPercent},
                          {"easy_exp_percent", s.easyExpPercent},
                          {"hard_hp_percent", s.hardHpPercent},
                          {"hard_exp_percent", s.hardExpPercent},
                          {"ship_max", int(s.shipMaxNum)},
                          {"oil", int(s.oil)},
                          {"oil_time", s.oilTime},
                          {"unlock_ships", s.unlockShips},
                          {"prebuilt", pre},
                          {"waves", waves}});
  }
  return dumpJson(json);
}

std::string summaryCatalogue(const std::vector<uint8_t>& file, Warnings& warnings) {
  Catalogue c = parseCatalogueOrThrow(file);
  // Repeats the name check of the build, so that a file made by other means gets the same
  // warnings.
  warnRefusedNames(refusedNames(c), warnings);
  size_t waves = 0, units = 0, properties = 0;
  for (const auto& [id, s] : c.stages)
    for (const auto* list : {&s.preBuilt, &s.waves})
      for (const auto& w : *list) {
        // The comparison adds 1 for a real wave and 0 for a prebuilt group, while units counts
        // both. One prebuilt group of 3 units and two waves of 4 give 2 waves and 11 units.
        waves += list == &s.waves;
        units += w.units.size();
      }
  for (const auto& table : c.properties) properties += table.size();
  return "catalogue: version " + std::to_string(c.version) + ", " + std::to_string(c.weaponInfos.size()) +
         " weapon families, " + std::to_string(c.weapons.size()) + " weapons, " + std::to_string(properties) +
         " property levels, " + std::to_string(c.shipTypes.size()) + " ship types, " + std::to_string(c.ships.size()) +
         " ships, " + std::to_string(c.shipShops.size()) + " ship shop rules, " + std::to_string(c.weaponShops.size()) +
         " weapon shop rules, " + std::to_string(c.stages.size()) + " stages, " + std::to_string(waves) + " waves, " +
         std::to_string(units) + " wave units";
}

// ---- save ----

std::vector<StageSaveData> stagesFromJson(Fields& top, const char* key) {
  // top is taken by reference so that the key is marked as used in the caller's object. With a
  // copy, top.finish() in buildSave would reject the stage list as unknown.
  std::vector<StageSaveData> out;
  for (Fields f : top.objects(key)) {
    StageSaveData s;
    s.stageId = f.integer("stage", 0);
    s.state = f.integer("state", 0);
    s.stars = f.integer("stars", 0);
    s.hardLevel = f.integer("hard_level", 0);
    f.finish();
    out.push_back(s);
  }
  return out;
}

// The counterpart of stagesFromJson, used for both the story stages and the free-mode ones, so a
// new field has to be added in both functions.
Json stagesToJson(const std::vector<StageSaveData>& stages) {
  Json out = Json::array();
  for (const auto& s : stages)
    out.push_back(Json{{"stage", s.stageId}, {"state", s.state}, {"stars", s.stars}, {"hard_level", s.hardLevel}});
  return out;
}

std::vector<uint8_t> buildSave(const std::string& source, Warnings&) {
  Json json = parseJsonSource(source);
  Fields top(json, "");
  SaveImage s;
  for (Fields f : top.objects("kills")) {
    int type = f.integer("type", 0);
    // The first count for a type stays and a second one is an error; the two are not added up.
    if (!s.kills.emplace(type, f.integer("kills", 0)).second) f.fail("type", "ship type listed twice");
    f.finish();
  }
  s.victories = top.integer("victories", 0);
  s.defeats = top.integer("defeats", 0);
  s.totalExpGained = top.integer("total_exp_gained", 0);
  s.exp = top.integer("exp", 0);
  s.reservedCounter = top.integer("reserved_counter", 0);
  // Not all defaults here are 0: a source without these keys gets 4 ship slots and -1 for the
  // chapter, the round and the reserved id.
  s.shipSlots = top.integer("ship_slots", 4);
  s.curChapterId = top.integer("chapter", -1);
  s.curRoundId = top.integer("round", -1);
  s.reservedId = top.integer("reserved_id", -1);
  s.zhoumu = top.integer("new_game_plus", 0);
  s.passedChapters = top.list("passed_chapters");
  s.selectedShips = top.list("selected_ships");
  s.unlockedShips = top.list("unlocked_ships");
  s.boughtWeapons = top.list("bought_weapons");
  s.freeModeStages = stagesFromJson(top, "free_mode_stages");
  s.stages = stagesFromJson(top, "stages");
  for (Fields f : top.objects("units")) {
    UnitSaveData u;
    u.shipId = f.integer("ship", 0);
    u.weaponsA = f.list("weapons_a");
    u.weaponsB = f.list("weapons_b");
    u.hpLevel = f.integer("hp_level", 0);
    u.freezeLevel = f.integer("freeze_level", 0);
    u.speedLevel = f.integer("speed_level", 0);
    u.loadLevel = f.integer("load_level", 0);
    u.buildMoneyLevel = f.integer("build_money_level", 0);
    f.finish();
    s.units.push_back(std::move(u));
  }
  s.reservedList = top.list("reserved_list");
  // The position in this array is the index into identity, and dumpSave writes the same three keys
  // from indexes 0, 1 and 2.
  const char* idKeys[3] = {"chain_udid", "virtual_udid", "device_id"};
  for (int i = 0; i < 3; ++i) {
    // The mask stores a NUL as 0xC9, so an identity may hold one; 0xC9 itself it cannot.
    s.identity[i] = top.bytes(idKeys[i], i < 2 ? "notuse" : "");
    // bytes() is used because text() would refuse a NUL, but it sets no length limit, so the width
    // rule of text() is repeated here.
    if (s.identity[i].size() >= static_cast<size_t>(kIdentityFieldWidth))
      top.fail(idKeys[i], "is " + std::to_string(s.identity[i].size()) +
                              " bytes; the field holds at most " +
                              std::to_string(kIdentityFieldWidth - 1));
    // The cast matters where char is signed: the mask byte has to be compared as the same char
    // value the string holds.
    if (s.identity[i].find(static_cast<char>(kIdentityMask)) != std::string::npos)
      top.fail(idKeys[i], "holds the byte 0xC9, which the identity mask would turn into a NUL");
  }
  top.finish();
  std::vector<uint8_t> out;
  // The writer reports a save that is too large by returning false. The source is at fault, so
  // this is a SourceError and not a DamagedFile.
  if (!writeSaveFile(s, out)) throw SourceError("the save does not fit the 512 KiB save buffer");
  return out;
}

SaveImage parseSaveOrThrow(const std::vector<uint8_t>& file) {
  SaveImage s;
  std::string error;
  if (!parseSaveFile(file, s, error)) throw DamagedFile(error);
  return s;
}

// Writes the keys buildSave reads. The sub-version is not among them; it is shown by summarySave.
std::string dumpSave(const std::vector<uint8_t>& file) {
  SaveImage s = parseSaveOrThrow(file);
  Json kills = Json::array(), units = Json::array();
  for (const auto& [type, n] : s.kills) kills.push_back(Json{{"type", type}, {"kills", n}});
  for (const auto& u : s.units)
    units.push_back(Json{{"ship", u.shipId},
                         {"weapons_a", u.weaponsA},
                         {"weapons_b", u.weaponsB},
                         {"hp_level", u.hpLevel},
                         {"freeze_level", u.freezeLevel},
                         {"speed_level", u.speedLevel},
                         {"load_level", u.loadLevel},
                         {"build_money_level", u.buildMoneyLevel}});
  Json json{{"kills", kills},
            {"victories", s.victories},
            {"defeats", s.defeats},
            {"total_exp_gained", s.totalExpGained},
            {"exp", s.exp},
            {"reserved_counter", s.reservedCounter},
            {"ship_slots", s.shipSlots},
            {"chapter", s.curChapterId},
            {"round", s.curRoundId},
            {"reserved_id", s.reservedId},
            {"new_game_plus", s.zhoumu},
            {"passed_chapters", s.passedChapters},
            {"selected_ships", s.selectedShips},
            {"unlocked_ships", s.unlockedShips},
            {"bought_weapons", s.boughtWeapons},
            {"free_mode_stages", stagesToJson(s.freeModeStages)},
            {"stages", stagesToJson(s.stages)},
            {"units", units},
            {"reserved_list", s.reservedList},
            {"chain_udid", textJson(s.identity[0])},
            {"virtual_udid", textJson(s.identity[1])},
            {"device_id", textJson(s.identity[2])}};
  return dumpJson(json);
}

std::string summarySave(const std::vector<uint8_t>& file, Warnings&) {
  SaveImage s = parseSaveOrThrow(file);
  return "save: sub-version " + std::to_string(s.subVersion) + ", " + std::to_string(s.units.size()) + " units, " +
         std::to_string(s.stages.size()) + " stages, " + std::to_string(s.freeModeStages.size()) +
         " free-mode stages, " + std::to_string(s.kills.size()) + " kill entries, exp " + std::to_string(s.exp);
}

// ---- text and notice ----

std::vector<uint8_t> buildTextKind(const std::string& source, const char* headerKey) {
  // Text and notice files share one layout and differ in the name of the header key and in whether
  // its value is checked.
  Json json = parseJsonSource(source);
  Fields top(json, "");
  TextFile file;
  file.marker = top.integer(headerKey, 0);
  // Converted to std::string because comparing two char pointers would compare addresses. A notice
  // may carry any 32-bit header value; a text file must have 0.
  if (std::string(headerKey) == "marker" && file.marker != 0) top.fail(headerKey, "must be 0");
  // object() has checked that "texts" is an object if it is present, so the loop below can walk
  // its keys. Fields cannot list keys, which is why raw() fetches the same value again.
  Fields texts = top.object("texts");
  const Json* raw = top.raw("texts");
  if (raw)
    for (auto it = raw->begin(); it != raw->end(); ++it) {
      const std::string& key = it.key();
      char* end = nullptr;
      long id = std::strtol(key.c_str(), &end, 10);
      // Converting the number back must give the same key, which refuses "07", "+7", " 7" and
      // "-0". With one spelling per id, two keys cannot fall on the same id, so no text overwrites
      // another.
      if (key.empty() || *end != '\0' || id < INT_MIN || id > INT_MAX || std::to_string(id) != key)
        texts.fail(key, "a text id is a decimal integer");
      // Width 0 means no length limit, though a NUL is still refused. Reading through texts gives
      // errors a path such as texts.12. The loop reads every key, so texts needs no finish().
      file.texts[static_cast<int>(id)] = texts.text(key.c_str(), 0);
    }
  top.finish();
  return writeTextFile(file);
}

TextFile parseTextOrThrow(const std::vector<uint8_t>& bytes) {
  TextFile file;
  std::string error;
  if (!parseTextFile(bytes.data(), bytes.size(), file, error)) throw DamagedFile(error);
  return file;
}

std::string dumpTextKind(const std::vector<uint8_t>& bytes, const char* headerKey) {
  TextFile file = parseTextOrThrow(bytes);
  Json texts = Json::object();
  // Ids become decimal keys in the plain form that buildTextKind demands.
  for (const auto& [id, text] : file.texts) texts[std::to_string(id)] = textJson(text);
  return dumpJson(Json{{headerKey, file.marker}, {"texts", texts}});
}

std::vector<uint8_t> buildText(const std::string& s, Warnings&) {
  return buildTextKind(s, "marker");
}
std::vector<uint8_t> buildNotice(const std::string& s, Warnings&) {
  return buildTextKind(s, "header");
}
std::string dumpText(const std::vector<uint8_t>& b) {
  // buildText would refuse any other marker, so such a file is reported as damaged here instead of
  // giving a dump that does not build.
  if (parseTextOrThrow(b).marker != 0) throw DamagedFile("format marker is not 0");
  return dumpTextKind(b, "marker");
}
std::string dumpNotice(const std::vector<uint8_t>& b) { return dumpTextKind(b, "header"); }
std::string summaryText(const std::vector<uint8_t>& b, Warnings&) {
  TextFile f = parseTextOrThrow(b);
  // The same rule as in dumpText, so a file that cannot be dumped for its marker is not summed up
  // as good either.
  if (f.marker != 0) throw DamagedFile("format marker is not 0");
  return "text: " + std::to_string(f.texts.size()) + " texts";
}
// No marker check here: the header of a notice may hold any value.
std::string summaryNotice(const std::vector<uint8_t>& b, Warnings&) {
  return "notice: " + std::to_string(parseTextOrThrow(b).texts.size()) + " texts";
}

// ---- story ----

std::vector<uint8_t> buildStory(const std::string& source, Warnings& warnings) {
  // Reads chapters, their rounds and the pots of each round in three nested loops. Ids are not
  // checked for repeats, and the order of the source is the order in the file.
  Json json = parseJsonSource(source);
  Fields top(json, "");
  StoryFile story;
  story.version = top.integer("version", 1);
  story.headerValue = top.integer("header", 0);
  for (Fields f : top.objects("chapters")) {
    ChapterData c;
    c.id = f.integer("id", 0);
    c.positionId = f.integer("position", 0);
    // A missing script is -1 here and in the rounds below, not 0.
    c.openingScript = f.integer("script", -1);
    c.hintTextId = f.integer("hint_text", 0);
    c.gated = f.integer("gated", 0);
    c.requiredStages = f.list("required_stages");
    c.roundMap = f.text("round_map", kTextFieldWidth);
    for (Fields rf : f.objects("rounds")) {
      RoundData r;
      r.id = rf.integer("id", 0);
      r.openingScript = rf.integer("script", -1);
      for (Fields pf : rf.objects("pots")) {
        MapPotData p;
        p.spareValue = pf.integer("spare", 0);
        p.positionId = pf.integer("position", 0);
        p.targetId = pf.integer("target", 0);
        p.nameTextId = pf.integer("name_text", 0);
        p.descTextId = pf.integer("desc_text", 0);
        p.type = pf.integer("type", 0);
        p.gated = pf.integer("gated", 0);
        p.requiredStages = pf.list("required_stages");
        p.extraValue = pf.integer("extra", 0);
        p.picture = pf.text("picture", kTextFieldWidth);
        p.pictureRotation = pf.integer("picture_rotation", 0);
        // The default rule is Finite: 0.1 is accepted and rounded to a float, while a text in the
        // bits form is refused.
        p.anchorX = pf.number("anchor_x", 0);
        p.anchorY = pf.number("anchor_y", 0);
        pf.finish();
        r.pots.push_back(std::move(p));
      }
      // At each level finish() follows the nested lists, because "pots" and "rounds" count as used
      // only once objects() has asked for them.
      rf.finish();
      c.rounds.push_back(std::move(r));
    }
    f.finish();
    story.chapters.push_back(std::move(c));
  }
  top.finish();
  warnRefusedNames(refusedNames(story), warnings);
  return writeStoryFile(story);
}

StoryFile parseStoryOrThrow(const std::vector<uint8_t>& file) {
  StoryFile story;
  std::string error;
  if (!parseStoryFile(file, story, error)) throw DamagedFile(error);
  return story;
}

std::string dumpStory(const std::vector<uint8_t>& file) {
  StoryFile story = parseStoryOrThrow(file);
  Json chapters = Json::array();
  // Builds from the inside out: the pots are complete before their round is made, and the rounds
  // before their chapter.
  for (const auto& c : story.chapters) {
    Json rounds = Json::array();
    for (const auto& r : c.rounds) {
      Json pots = Json::array();
      for (const auto& p : r.pots)
        pots.push_back(Json{{"spare", p.spareValue},
                            {"position", p.positionId},
                            {"target", p.targetId},
                            {"name_text", p.nameTextId},
                            {"desc_text", p.descTextId},
                            {"type", p.type},
                            {"gated", p.gated},
                            {"required_stages", p.requiredStages},
                            {"extra", p.extraValue},
                            {"picture", textJson(p.picture)},
                            {"picture_rotation", p.pictureRotation},
                            {"anchor_x", static_cast<double>(p.anchorX)},
                            {"anchor_y", static_cast<double>(p.anchorY)}});
      rounds.push_back(Json{{"id", r.id}, {"script", r.openingScript}, {"pots", pots}});
    }
    chapters.push_back(Json{{"id", c.id},
                            {"position", c.positionId},
                            {"script", c.openingScript},
                            {"hint_text", c.hintTextId},
                            {"gated", c.gated},
                            {"required_stages", c.requiredStages},
                            {"round_map", textJson(c.roundMap)},
                            {"rounds", rounds}});
  }
  return dumpJson(Json{{"version", story.version}, {"header", story.headerValue}, {"chapters", chapters}});
}

std::string summaryStory(const std::vector<uint8_t>& file, Warnings& warnings) {
  StoryFile story = parseStoryOrThrow(file);
  // Checks names in an existing file by the same rule that buildStory applies to a source.
  warnRefusedNames(refusedNames(story), warnings);
  size_t rounds = 0, pots = 0;
  // Rounds and pots are totals over all chapters, not counts per chapter.
  for (const auto& c : story.chapters) {
    rounds += c.rounds.size();
    for (const auto& r : c.rounds) pots += r.pots.size();
  }
  return "story: " + std::to_string(story.chapters.size()) + " chapters, " + std::to_string(rounds) + " rounds, " +
         std::to_string(pots) + " pots";
}

}  // namespace

// Adds one warning per name and does not throw, so the caller carries on with its build or
// summary. The name is escaped because it may hold bytes that would garble the message.
void warnRefusedNames(const std::vector<RefusedName>& names, Warnings& warnings) {
  for (const RefusedName& n : names)
    warnings.push_back(n.where + " \"" + escapeText(n.name, TextForm::Word) +
                       "\" is not an allowed file name ([A-Za-z0-9_./-], no \"..\"); the game "
                       "treats it as a missing file");
}

// Dumps the file, builds the dump and compares the result with the file; an empty return means the
// bytes are equal. A difference does not mean the file is unreadable, only that dumping and
// building it would change it.
std::string layoutWarning(const Kind& kind, const std::vector<uint8_t>& file) {
  std::vector<uint8_t> rebuilt;
  try {
    // Thrown away because checkFile has already collected the file's own warnings through
    // summary(), and the build would add the refused names a second time.
    Warnings ignored;
    rebuilt = kind.build(kind.dump(file), ignored);
  } catch (const SourceError& e) {
    // The file could be read, but it holds something the source rules refuse, so there is nothing
    // to compare.
    return std::string("its dump does not build: ") + e.what();
  }
  if (rebuilt == file) return "";
  // Ends at the first differing byte or at the end of the shorter one: if 96 rebuilt bytes equal
  // the start of a 100-byte file, the position is 96.
  size_t at = 0;
  while (at < file.size() && at < rebuilt.size() && file[at] == rebuilt[at]) ++at;
  return "not in the layout kvdata writes (records out of order or repeated, bytes after a text's "
         "end, a text "
         "filling its field): a build of its dump differs from byte " +
         std::to_string(at) + " on";
}

// The summary comes first, so its warnings stand before the one about the layout. A layout problem
// is only a warning, and the summary is still returned.
std::string checkFile(const Kind& kind, const std::vector<uint8_t>& file, Warnings& warnings) {
  std::string summary = kind.summary(file, warnings);
  std::string layout = layoutWarning(kind, file);
  if (!layout.empty()) warnings.push_back(layout);
  return summary;
}

// The table is built on the first call and lives until the program ends, so references and
// pointers into it stay valid. A new kind needs a row here to be found by findKind.
const std::vector<Kind>& allKinds() {
  static const std::vector<Kind> kinds = {
      {"config", "data/config.bin (JSON)", buildConfig, dumpConfig, summaryConfig},
      {"catalogue", "data/stage.bin (JSON)", buildCatalogue, dumpCatalogue, summaryCatalogue},
      {"save", "savedata.bin (JSON)", buildSave, dumpSave, summarySave},
      {"text", "data/text.bin (JSON)", buildText, dumpText, summaryText},
      {"notice", "the news notice buffer (JSON)", buildNotice, dumpNotice, summaryNotice},
      {"story", "data/story<n>.bin (JSON)", buildStory, dumpStory, summaryStory},
      {"script", "data/script/*.bin (line text)", buildScript, dumpScript, summaryScript},
  };
  return kinds;
}

// The match is exact, including case, and an unknown name gives nullptr, which the caller must
// check. The result points into the table of allKinds() and must not be deleted.
const Kind* findKind(const std::string& name) {
  for (const Kind& kind : allKinds())
    if (name == kind.name) return &kind;
  return nullptr;
}
