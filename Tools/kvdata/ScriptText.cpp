// The script kind's text form: one command a line, "word name=value ...", '#' starts a comment.
// Lists are comma-separated ints ("path=1,2" or "path=" for none); the ship of build_ship is given
// as ship.<field>=value with the fields of a catalogue ship. A text value is one word, escaped as
// SourceText.h says.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <sstream>

#include "Data/CatalogueFile.h"
#include "Data/DataFile.h"
#include "Data/DataFormat.h"
#include "Data/DataNames.h"
#include "Data/ScriptFile.h"
#include "JsonSource.h"
#include "Kinds.h"
#include "SourceText.h"

namespace {

// Carries a problem with one line up to buildScript, which catches it and rethrows a SourceError
// with "line N: " in front. The helpers that throw it see a value and its key, not the line
// number.
struct LineError {
  std::string message;
};

// The C parsers stop at a NUL, so "whole" is measured against the text's own length.
bool parsedWhole(const std::string& text, const char* end) {
  // On empty text the C parsers leave end at the start, which is then also the text's end, so
  // emptiness needs its own test.
  return !text.empty() && end == text.c_str() + text.size();
}

std::string shown(const std::string& text) { return escapeText(text, TextForm::Word); }

int parseInt(const std::string& text, const std::string& key) {
  // strtoll sets errno on overflow but does not clear it on success, so a value left by an earlier
  // call would refuse a good number.
  errno = 0;
  char* end = nullptr;
  long long v = std::strtoll(text.c_str(), &end, 10);
  // "3000000000" fits a long long and leaves errno at 0; the INT_MAX test is what refuses it.
  // errno catches the numbers too large even for a long long.
  if (!parsedWhole(text, end) || errno != 0 || v < INT_MIN || v > INT_MAX)
    throw LineError{key + ": \"" + shown(text) + "\" is not a 32-bit integer"};
  return static_cast<int>(v);
}

float parseFloat(const std::string& text, const std::string& key) {
  char* end = nullptr;
  float v = std::strtof(text.c_str(), &end);
  // strtof returns infinity for a number too large, such as "1e50", and also reads the words "inf"
  // and "nan"; isfinite refuses them all.
  if (!parsedWhole(text, end) || !std::isfinite(v))
    throw LineError{key + ": \"" + shown(text) + "\" is not a finite number"};
  return v;
}

// A ship's time, by the rule of the JSON kinds: the bits form, or a number a float holds exactly.
float parseSeconds(const std::string& text, const std::string& key) {
  float bits;
  // The bits form has to be tried first, because strtod reads hexadecimal too: "0x3F800000" means
  // the float 1.0 here, but strtod would take it as 1065353216.
  if (parseFloatBits(text, bits)) return bits;
  char* end = nullptr;
  // Read as a double, not a float, so that the exact rule still sees the number as written: "0.5"
  // passes, while "0.1" would already be rounded if strtof read it.
  double v = std::strtod(text.c_str(), &end);
  if (!parsedWhole(text, end) || !std::isfinite(v))
    throw LineError{key + ": \"" + shown(text) + "\" is not a finite number"};
  try {
    return jsonToFloat(Json(v), key, FloatRule::Exact);
  } catch (const SourceError& e) {
    // buildScript adds the line number to a LineError only, so a SourceError let through here
    // would reach the user without it.
    throw LineError{e.what()};
  }
}

std::vector<int> parseList(const std::string& text, const std::string& key) {
  std::vector<int> out;
  if (text.empty()) return out;
  std::stringstream parts(text);
  std::string part;
  while (std::getline(parts, part, ',')) out.push_back(parseInt(part, key));
  // getline gives no empty part after a final comma, so "1,2," would otherwise pass as two
  // numbers. An empty part elsewhere, as in "1,,2", reaches parseInt, which refuses it.
  if (text.back() == ',') throw LineError{key + ": list ends with a comma"};
  return out;
}

std::string formatFloat(float v) {
  char buffer[32];
  // Nine significant digits are enough for parseFloat to get the same finite float back: 0.1f is
  // written as 0.100000001.
  std::snprintf(buffer, sizeof buffer, "%.9g", static_cast<double>(v));
  return buffer;
}

// Every digit of the float's value, so that the exact rule of parseSeconds takes it back.
std::string formatSeconds(float v) {
  if (!std::isfinite(v)) return formatFloatBits(v);
  char buffer[40];
  // 0.1f gives 0.10000000149011612, which reads back as the very double the float converts to. The
  // shorter 0.100000001 of formatFloat is a different double, and the exact rule would refuse it.
  std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(v));
  return buffer;
}

std::string formatList(const std::vector<int>& list) {
  std::string out;
  for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + std::to_string(list[i]);
  return out;
}

// The ship fields, in file order: name, pointer to the int member (or time / lists, handled apart).
const char* const kShipIntKeys[] = {"id",     "route", "type", "hp",    "speed", "build_money",
                                    "freeze", "load",  "exp",  "coins", "role"};

// Stores one "ship.<field>" value; key is the full argument name and serves the messages only. The
// field names must match those formatShip writes, or a dump would not build again.
void setShipField(_SHIP_DATA& s, const std::string& field, const std::string& value,
                  const std::string& key) {
  if (field == "time") {
    // The frame count is derived from the seconds, so both are set together; changing one alone
    // would leave them disagreeing.
    s.fileSeconds = parseSeconds(value, key);
    s.time = secondsToFrames(s.fileSeconds);
  } else if (field == "weapons_a")
    s.weaponsA = parseList(value, key);
  else if (field == "weapons_b")
    s.weaponsB = parseList(value, key);
  else if (field == "extra")
    s.extra = parseList(value, key);
  else if (field == "id")
    s.id = parseInt(value, key);
  else if (field == "route")
    s.extraValue = parseInt(value, key);
  else if (field == "type")
    s.typeId = parseInt(value, key);
  else if (field == "hp")
    s.hp = parseInt(value, key);
  else if (field == "speed")
    s.speed = parseInt(value, key);
  else if (field == "build_money")
    s.buildMoney = parseInt(value, key);
  else if (field == "freeze")
    s.freeze = parseInt(value, key);
  else if (field == "load")
    s.load = parseInt(value, key);
  else if (field == "exp")
    s.expOnKill = parseInt(value, key);
  else if (field == "coins")
    s.coinsOnKill = parseInt(value, key);
  else if (field == "role")
    s.roleType = parseInt(value, key);
  else
    throw LineError{key + ": unknown ship field"};
}

std::string formatShip(const std::string& prefix, const _SHIP_DATA& s) {
  // Paired by index with kShipIntKeys, so both arrays must keep the same order and length: "route"
  // is second there, and extraValue is second here. The loop below takes its bound from the keys,
  // so a key without a value would read past the end of ints.
  const int ints[] = {s.id,        s.extraValue,      s.typeId,  s.hp,
                      s.speed,     int(s.buildMoney), s.freeze,  int(s.load),
                      s.expOnKill, s.coinsOnKill,     s.roleType};
  std::string out = " " + prefix + ".time=" + formatSeconds(shipTimeSeconds(s));
  for (size_t i = 0; i < std::size(kShipIntKeys); ++i)
    out += " " + prefix + "." + kShipIntKeys[i] + "=" + std::to_string(ints[i]);
  out += " " + prefix + ".weapons_a=" + formatList(s.weaponsA);
  out += " " + prefix + ".weapons_b=" + formatList(s.weaponsB);
  out += " " + prefix + ".extra=" + formatList(s.extra);
  return out;
}

// Gathers the name=value words in a map first, then lets each argument the command declares take
// its own out. The order on the line is therefore free, and whatever remains at the end is an
// unknown argument.
ScriptRecord parseLine(const std::string& line) {
  std::istringstream words(line);
  std::string word;
  words >> word;
  ScriptRecord record;
  std::map<std::string, std::string> values;
  std::string token;
  while (words >> token) {
    size_t eq = token.find('=');
    // The split is at the first '=', so "a=b=c" names a with the value "b=c". An empty value is
    // allowed, as "path=" needs; an empty name is not.
    if (eq == std::string::npos || eq == 0) throw LineError{"\"" + token + "\" is not name=value"};
    // emplace keeps the first value and reports false when the name is already there.
    if (!values.emplace(token.substr(0, eq), token.substr(eq + 1)).second)
      throw LineError{token.substr(0, eq) + ": given twice"};
  }
  auto take = [&](const std::string& key) -> std::string {
    auto it = values.find(key);
    if (it == values.end()) throw LineError{word + ": missing argument " + key};
    // Copied before the erase, which destroys the string the iterator refers to.
    std::string v = it->second;
    values.erase(it);
    return v;
  };
  if (word == "unknown") {
    record.id = parseInt(take("id"), "id");
    // A known id would give a record without the arguments its command declares, so this form is
    // kept for ids the command table lacks.
    if (scriptCommandInfo(record.id))
      throw LineError{"id " + std::to_string(record.id) + " is a known command"};
  } else {
    const ScriptCommandInfo* info = scriptCommandInfo(word);
    if (!info) throw LineError{"unknown command \"" + word + "\""};
    record.id = info->id;
    for (const ScriptArgInfo& arg : info->args) {
      // One value is appended for each declared argument, in the table's order; dumpScript finds
      // them by the same index.
      ScriptValue& v = record.args.emplace_back();
      switch (arg.kind) {
        case ScriptArgKind::Int:
        case ScriptArgKind::Bool: v.i = parseInt(take(arg.name), arg.name); break;
        case ScriptArgKind::Float: v.f = parseFloat(take(arg.name), arg.name); break;
        case ScriptArgKind::List: v.list = parseList(take(arg.name), arg.name); break;
        case ScriptArgKind::Text: {
          std::string problem;
          if (!unescapeText(take(arg.name), v.text, problem))
            throw LineError{arg.name + ": " + problem};
          // Tested after unescaping, since "\x00" becomes a NUL only then.
          if (v.text.find('\0') != std::string::npos)
            throw LineError{arg.name + ": text holds a NUL character"};
          // Counts the unescaped bytes, not characters: "\xE4" counts as one, a two-byte UTF-8
          // character as two.
          if (v.text.size() >= static_cast<size_t>(kTextFieldWidth))
            throw LineError{arg.name + ": \"" + shown(v.text) + "\" is " +
                            std::to_string(v.text.size()) + " bytes; the field holds at most " +
                            std::to_string(kTextFieldWidth - 1)};
          break;
        }
        case ScriptArgKind::Unit: {
          // A unit has no value of its own name; it takes every argument that starts with its name
          // and a dot. Fields the line leaves out raise no error and stay as the new record has
          // them.
          std::string prefix = arg.name + ".";
          for (auto it = values.begin(); it != values.end();) {
            if (it->first.compare(0, prefix.size(), prefix) == 0) {
              setShipField(v.unit, it->first.substr(prefix.size()), it->second, it->first);
              // erase returns the next position; the erased iterator must not be advanced, hence
              // the increment in the other branch only.
              it = values.erase(it);
            } else {
              ++it;
            }
          }
          break;
        }
      }
    }
  }
  if (!values.empty()) throw LineError{values.begin()->first + ": unknown argument of " + word};
  return record;
}

ScriptFile parseScriptOrThrow(const std::vector<uint8_t>& file) {
  ScriptFile script;
  std::string error;
  if (!parseScriptFile(file, script, error)) throw DamagedFile(error);
  return script;
}

}  // namespace

std::vector<uint8_t> buildScript(const std::string& source, Warnings& warnings) {
  ScriptFile script;
  std::istringstream lines(source);
  std::string line;
  int number = 0;
  while (std::getline(lines, line)) {
    // Blank and comment lines count too, so the number in a message is the one an editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Cuts at the first '#', even inside a word, so a text value has to spell it "\x23", as
    // escapeText does in the Word form.
    size_t hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    if (line.find_first_not_of(" \t") == std::string::npos) continue;
    try {
      script.records.push_back(parseLine(line));
    } catch (const LineError& e) {
      throw SourceError("line " + std::to_string(number) + ": " + e.message);
    }
  }
  // A refused name only adds a warning; the file is still built.
  warnRefusedNames(refusedNames(script), warnings);
  return writeScriptFile(script);
}

std::string dumpScript(const std::vector<uint8_t>& file) {
  ScriptFile script = parseScriptOrThrow(file);
  std::string out;
  for (const ScriptRecord& record : script.records) {
    const ScriptCommandInfo* info = scriptCommandInfo(record.id);
    if (!info) {
      out += "unknown id=" + std::to_string(record.id) + "\n";
      continue;
    }
    out += info->name;
    for (size_t a = 0; a < info->args.size(); ++a) {
      // Relies on parseScriptFile giving a known command one value for each argument it declares.
      const ScriptValue& v = record.args[a];
      const std::string& name = info->args[a].name;
      switch (info->args[a].kind) {
        case ScriptArgKind::Int:
        case ScriptArgKind::Bool: out += " " + name + "=" + std::to_string(v.i); break;
        case ScriptArgKind::Float: out += " " + name + "=" + formatFloat(v.f); break;
        case ScriptArgKind::List: out += " " + name + "=" + formatList(v.list); break;
        case ScriptArgKind::Text:
          out += " " + name + "=" + escapeText(v.text, TextForm::Word);
          break;
        case ScriptArgKind::Unit: out += formatShip(name, v.unit); break;
      }
    }
    out += "\n";
  }
  return out;
}

std::string summaryScript(const std::vector<uint8_t>& file, Warnings& warnings) {
  ScriptFile script = parseScriptOrThrow(file);
  warnRefusedNames(refusedNames(script), warnings);
  size_t unknown = 0;
  // The comparison adds 1 for each record whose id has no command.
  for (const auto& r : script.records) unknown += scriptCommandInfo(r.id) == nullptr;
  return "script: " + std::to_string(script.records.size()) + " records, " +
         std::to_string(unknown) + " unknown ids";
}
