/*
 * Checks script sources against each other and against the game's resource files. lintScripts
 * compiles the sources into records that remember their line, then hands them all to one Linter,
 * which follows the jumps between scripts to learn where each one plays and walks its records in
 * order. Problems go to the error stream and the list of used and unused command ids to the output
 * stream. Errors make the result 1, while warnings leave it alone.
 */
#include "ScriptLint.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>

#include "Data/ScriptFile.h"
#include "Data/TextFile.h"
#include "JsonSource.h"
#include "Kinds.h"

namespace {

struct Line {
  int number = 0;
  ScriptRecord record;
};

// The stem is the name jumps find a script by: a source "script7.txt" has the stem "script7",
// which a jump to 7 looks up.
struct Script {
  std::string path;
  std::string stem;
  std::vector<Line> lines;
};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Each line compiled on its own, so every record keeps its line number.
bool readScript(const std::string& path, Script& script, std::ostream& err) {
  script.path = path;
  script.stem = std::filesystem::path(path).stem().string();
  std::istringstream text(readAll(path));
  std::string line;
  int number = 0;
  bool ok = true;
  while (std::getline(text, line)) {
    number += 1;
    const size_t start = line.find_first_not_of(" \t\r");
    // Blank and comment lines are skipped after counting, so the numbers in messages match the
    // source.
    if (start == std::string::npos || line[start] == '#') continue;
    Warnings warnings;
    try {
      std::vector<uint8_t> bytes = buildScript(line + "\n", warnings);
      ScriptFile file;
      std::string error;
      // Thrown to reach the handler below, which reports build and parse failures alike and goes
      // on to the next line, so one run shows every bad line.
      if (!parseScriptFile(bytes, file, error)) throw SourceError(error);
      for (ScriptRecord& record : file.records) script.lines.push_back({number, std::move(record)});
    } catch (const std::exception& e) {
      err << path << ":" << number << ": error: " << e.what() << "\n";
      ok = false;
    }
  }
  return ok;
}

// Of these, 12 is the jump to another script that Reach follows, and the only one LintOne accepts
// in a menu background.
bool isSceneEnd(int id) { return id == 9 || id == 10 || id == 11 || id == 12 || id == 37; }

// Whether the record holds up the ones after it; for some ids this depends on an argument, so id 1
// waits with args[2] = 30 but not with 0. Arguments are taken by position, so a change to a
// command's argument order must be made here too.
bool waits(const ScriptRecord& r) {
  switch (r.id) {
    case 1: return r.args[2].i > 0;
    case 2: return r.args[1].i > 0;
    case 7: return r.args[1].i != 0;
    case 8: return true;
    case 23: return r.args[4].i != 0;
    case 29:
    case 30:
    case 31:
    case 32: return true;
    case 46: return r.args[0].i >= 0 && r.args[2].i != 0;
    default: return false;
  }
}

// The argument names of text ids, unit ids and files, by command id.
const std::map<int, std::vector<std::string>> kTextArgs = {{7, {"text"}},
                                                           {15, {"text", "font_text"}},
                                                           {23, {"speaker", "message"}},
                                                           {35, {"text"}},
                                                           {46, {"text"}}};
const std::map<int, std::string> kUnitArgs = {{2, "unit"},     {3, "unit"},  {5, "unit"},
                                              {6, "attacker"}, {26, "unit"}, {31, "target"},
                                              {42, "unit"},    {45, "unit"}};

// Finds an argument by its name in the command table, whose order matches the record's args.
// LintOne uses the result without a null check, so the names in kTextArgs and kUnitArgs must be
// spelled as in that table.
const ScriptValue* arg(const ScriptRecord& record, const std::string& name) {
  const ScriptCommandInfo* info = scriptCommandInfo(record.id);
  if (!info) return nullptr;
  for (size_t i = 0; i < info->args.size() && i < record.args.size(); ++i)
    if (info->args[i].name == name) return &record.args[i];
  return nullptr;
}

class Linter {
 public:
  Linter(const std::string& resources, std::ostream& out, std::ostream& err)
      : m_root(resources), m_out(out), m_err(err) {
    const std::string bytes = readAll(m_root + "/data/text.bin");
    TextFile texts;
    std::string error;
    if (!parseTextFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), texts, error))
      m_err << m_root << "/data/text.bin: error: the text table does not read: " << error << "\n";
    for (const auto& [id, text] : texts.texts) m_texts.insert(id);
    // Kept as raw text and only searched for frame names; a missing file leaves it empty, and
    // portraits must then exist as files under head/.
    m_portraitSheet = readAll(m_root + "/head.plist");
  }

  bool ok() const { return m_errors == 0; }

  void lint(const std::vector<Script>& scripts) {
    std::map<std::string, const Script*> byStem;
    // All scripts are indexed before any jump is followed, since a jump may lead to a later
    // source. If two share a stem, jumps find the last one, but both are linted.
    for (const Script& s : scripts) byStem[s.stem] = &s;
    // The cinema's scripts and the menu backgrounds, followed through their jumps.
    std::set<std::string> cinema, background;
    for (const Script& s : scripts) {
      // Matches "script_main" (11 characters) plus one digit, such as "script_main3". These start
      // both sets, so every background script is also a cinema script; "script_end" starts only
      // the cinema set.
      const bool menu = s.stem.size() == 12 && s.stem.rfind("script_main", 0) == 0 &&
                        std::isdigit(static_cast<unsigned char>(s.stem[11]));
      if (menu) Reach(s.stem, byStem, background);
      if (menu || s.stem == "script_end") Reach(s.stem, byStem, cinema);
    }
    for (const Script& s : scripts)
      LintOne(s, cinema.count(s.stem) > 0, background.count(s.stem) > 0);
    m_out << "command ids used:";
    for (int id : m_used) m_out << " " << id;
    m_out << "\ncommand ids unused:";
    for (int id = 0; id < kScriptCommandCount; ++id)
      if (!m_used.count(id)) m_out << " " << id;
    m_out << "\n";
  }

 private:
  void Reach(const std::string& stem, const std::map<std::string, const Script*>& byStem,
             std::set<std::string>& reached) {
    // Inserting before following the jumps ends the recursion when scripts jump in a circle, as
    // looping backgrounds do.
    if (!reached.insert(stem).second) return;
    auto it = byStem.find(stem);
    if (it == byStem.end()) return;
    for (const Line& line : it->second->lines)
      if (line.record.id == 12 && line.record.args[0].i >= 0)
        Reach("script" + std::to_string(line.record.args[0].i), byStem, reached);
  }

  void Error(const Script& s, int line, const std::string& text) {
    m_err << s.path << ":" << line << ": error: " << text << "\n";
    m_errors += 1;
  }
  void Warning(const Script& s, int line, const std::string& text) {
    m_err << s.path << ":" << line << ": warning: " << text << "\n";
  }

  bool Exists(const std::string& name) const {
    return std::filesystem::is_regular_file(m_root + "/" + name);
  }

  void LintOne(const Script& s, bool cinema, bool background) {
    // Holds the units built so far, so a unit used before its build_ship is reported even if a
    // later line creates it.
    std::set<int> units;
    std::vector<int> tutorial;
    // After a scene-ending record the script runs on until something waits; the scene changes
    // during that wait. With a jump, a waiting record and then a third record, only the third is
    // reported as never running, because stuck is tested before it is set.
    bool ended = false, stuck = false;
    for (const Line& line : s.lines) {
      const ScriptRecord& r = line.record;
      const ScriptCommandInfo* info = scriptCommandInfo(r.id);
      if (!info) continue;
      m_used.insert(r.id);
      const std::string& word = info->name;
      if (stuck) Error(s, line.number, word + " never runs: the scene has changed before it");
      if (ended && isSceneEnd(r.id))
        Error(s, line.number, word + " is never queued: only the first scene-ending record is");
      if (ended && waits(r)) stuck = true;
      // Set after the test above, so the first scene-ending record is not reported against itself.
      if (isSceneEnd(r.id)) ended = true;
      if (background && (r.id == 9 || r.id == 10 || r.id == 11 || r.id == 37))
        Error(s, line.number, word + " in a menu background, which must loop");
      else if (cinema && r.id == 9)
        Error(s, line.number, word + " in a script a cinema plays (it has no battle to start)");
      if (auto it = kTextArgs.find(r.id); it != kTextArgs.end()) {
        for (const std::string& name : it->second) {
          const int id = arg(r, name)->i;
          if (name == "font_text" && id <= 0) continue;  // the default font
          if (!m_texts.count(id))
            Error(
                s, line.number,
                word + " " + name + "=" + std::to_string(id) + ": no such text in the text table");
        }
      }
      if (auto it = kUnitArgs.find(r.id); it != kUnitArgs.end()) {
        const int id = arg(r, it->second)->i;
        // A negative id names no unit and is not checked.
        if (id >= 0 && !units.count(id)) {
          const std::string text = word + " " + it->second + "=" + std::to_string(id) +
                                   ": no earlier build_ship creates this unit";
          // Only outside the cinema can the unit come from the stage, so there a missing
          // build_ship is no proof of a mistake.
          if (cinema)
            Error(s, line.number, text);
          else
            Warning(s, line.number, text + " (it may be a unit of the stage)");
        }
      }
      switch (r.id) {
        case 4: units.insert(r.args[0].i); break;
        case 17:
          if (!Exists("map/" + r.args[0].text))
            Error(s, line.number, "map map/" + r.args[0].text + " does not exist");
          break;
        case 18:
          // This name is taken from the resource root as it stands, while maps and sounds get
          // their folder put in front.
          if (!Exists(r.args[1].text))
            Error(s, line.number, "image_create " + r.args[1].text + " does not exist");
          break;
        case 20:
        case 22:
          if (!Exists("sound/" + r.args[0].text))
            Error(s, line.number, word + " sound/" + r.args[0].text + " does not exist");
          break;
        case 23: {
          const int portrait = r.args[3].i;
          const std::string frame = "role_" + std::to_string(portrait) + ".png";
          // Portrait 5 needs the frame role_5.png in the sheet or the file head/role_5.png; a
          // negative portrait is not checked. The key tags are part of the search, so only a whole
          // key matches.
          if (portrait >= 0 &&
              m_portraitSheet.find("<key>" + frame + "</key>") == std::string::npos &&
              !Exists("head/" + frame))
            Error(s, line.number,
                  "dialogue portrait=" + std::to_string(portrait) + ": neither the frame " + frame +
                      " nor head/" + frame);
          break;
        }
        case 29:
          // The list is empty until a tutorial_ships record is met, so a control_buy before it is
          // an error.
          if (std::find(tutorial.begin(), tutorial.end(), r.args[0].i) == tutorial.end())
            Error(s, line.number,
                  "control_buy target=" + std::to_string(r.args[0].i) +
                      ": not a ship of the script's tutorial_ships");
          break;
        // Replaces the earlier list instead of adding to it, so only the latest one counts.
        case 33: tutorial = r.args[0].list; break;
        default: break;
      }
    }
  }

  std::string m_root;
  std::ostream& m_out;
  std::ostream& m_err;
  std::set<int> m_texts;
  std::string m_portraitSheet;
  std::set<int> m_used;
  int m_errors = 0;
};

}  // namespace

int lintScripts(const std::string& resources, const std::vector<std::string>& sources,
                std::ostream& out, std::ostream& err) {
  std::vector<Script> scripts;
  bool ok = true;
  for (const std::string& path : sources) {
    Script script;
    // readScript stands on the left of the && so that it still runs after an earlier source has
    // failed.
    ok = readScript(path, script, err) && ok;
    // A script with bad lines is kept too, so its readable records are linted and jumps into it
    // are followed.
    scripts.push_back(std::move(script));
  }
  Linter linter(resources, out, err);
  linter.lint(scripts);
  return ok && linter.ok() ? 0 : 1;
}
