/*
 * Gathers the names in parsed records that isSafeDataName refuses, and logs them. Each
 * refusedNames overload walks one kind of content and hands every name it picks, with a label of
 * its place, to note, which keeps the refused ones. The records are only read, so a refused name
 * stays where it is.
 */
#include "Data/DataNames.h"

#include "Base/Log.h"
#include "Data/CatalogueFile.h"
#include "Data/DataFile.h"
#include "Data/ScriptFile.h"
#include "Data/StoryData.h"

namespace {

// An empty name means none and passes the rule, so it is not listed.
void note(std::vector<RefusedName>& out, const std::string& where, const std::string& name) {
  if (!isSafeDataName(name)) out.push_back({where, name});
}

}  // namespace

std::vector<RefusedName> refusedNames(const Catalogue& c) {
  std::vector<RefusedName> out;
  for (const auto& [id, f] : c.weaponInfos)
    note(out, "weapon family " + std::to_string(id) + " icon", f.icon);
  for (const auto& [id, t] : c.shipTypes) {
    const std::string type = "ship type " + std::to_string(id);
    note(out, type + " image", t.image);
    note(out, type + " icon", t.icon);
    note(out, type + " shop image", t.shopImage);
  }
  for (const auto& [id, s] : c.stages) {
    const std::string stage = "stage " + std::to_string(id);
    note(out, stage + " map", s.mapName);
    note(out, stage + " pre script", s.preScriptName);
    note(out, stage + " end script", s.endScriptName);
    note(out, stage + " BGM", s.bgmName);
  }
  return out;
}

std::vector<RefusedName> refusedNames(const StoryFile& story) {
  std::vector<RefusedName> out;
  for (const auto& chapter : story.chapters) {
    const std::string where = "chapter " + std::to_string(chapter.id);
    note(out, where + " round map", chapter.roundMap);
    // Rounds are labelled by their stored id but pots by their index from 0, as in "chapter 2
    // round 5 pot 0 picture".
    for (const auto& round : chapter.rounds)
      for (size_t p = 0; p < round.pots.size(); ++p)
        note(
            out,
            where + " round " + std::to_string(round.id) + " pot " + std::to_string(p) + " picture",
            round.pots[p].picture);
  }
  return out;
}

std::vector<RefusedName> refusedNames(const ScriptFile& script) {
  std::vector<RefusedName> out;
  for (size_t n = 0; n < script.records.size(); ++n) {
    const ScriptRecord& record = script.records[n];
    const ScriptCommandInfo* info = scriptCommandInfo(record.id);
    // Without a command description there is no telling which arguments are text, so the record is
    // passed over.
    if (!info) continue;
    // Bounded by both lists, since a record may hold fewer or more arguments than its command
    // describes.
    for (size_t a = 0; a < info->args.size() && a < record.args.size(); ++a)
      if (info->args[a].kind == ScriptArgKind::Text)
        note(out, "record " + std::to_string(n) + " (" + info->name + ") " + info->args[a].name,
             record.args[a].text);
  }
  return out;
}

void logRefusedNames(const char* what, const std::vector<RefusedName>& names) {
  for (const RefusedName& n : names)
    kv::logWarning("%s: %s \"%s\" is not an allowed file name; it counts as a missing file", what,
                   n.where.c_str(), n.name.c_str());
}
