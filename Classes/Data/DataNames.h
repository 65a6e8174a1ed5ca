#pragma once
// File names inside the data files (maps, scripts, art, music) that break the path rule
// (isSafeDataName). Such a name does not damage its file: the loaders keep it as the file holds
// it, so the file and all its other records load and a rewrite gives the same bytes. It names no
// file, though: whoever would open it treats it as a missing file (a missing picture's
// placeholder, silence, no map). The game's loaders log each one once; `kvdata check` lists them.

#include <string>
#include <vector>

struct Catalogue;
struct StoryFile;
struct ScriptFile;

struct RefusedName {
  std::string where;  // the record and its field, e.g. "ship type 3 icon"
  std::string name;   // as the file holds it
};

// In file order.
std::vector<RefusedName> refusedNames(const Catalogue& catalogue);
std::vector<RefusedName> refusedNames(const StoryFile& story);
std::vector<RefusedName> refusedNames(const ScriptFile& script);

// Logs one warning per name: "<what>: <where> \"<name>\" is not an allowed file name; ...".
void logRefusedNames(const char* what, const std::vector<RefusedName>& names);
