#pragma once
// Reads TMX maps (and the external .tsx tilesets they name) into a TmxMap. Only orthogonal,
// finite maps are accepted. Every number, size and name in the file is checked; a map that
// fails a check is refused as a whole with one log line saying why, and nothing is half-built.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tmx/TmxMap.h"

namespace kv {

// How the parser reaches the files a map refers to, by resolved name (see resolveTmxReference).
struct TmxFiles {
  // Whole contents; empty when missing or unreadable. Needed for external tilesets.
  std::function<std::vector<uint8_t>(const std::string& name)> read;
  // Whether an image exists; a missing image is only a warning. May be empty (no check).
  std::function<bool(const std::string& name)> exists;
};

// Parses a map held in memory. `mapName` is the name the map is known by ("map/stage1.tmx"):
// references inside it are resolved against its folder. Returns nullopt (logged, and the reason
// in *error when given) when the map is refused.
std::optional<TmxMap> parseTmxMap(std::string_view xml, const std::string& mapName, const TmxFiles& files,
                                  std::string* error = nullptr);

// Reads only the map's own properties: no layers are decoded and no other file is read. For
// maps that carry settings rather than tiles.
std::optional<TmxProperties> parseTmxMapProperties(std::string_view xml, const std::string& mapName,
                                                   std::string* error = nullptr);

// The same two entry points on a file found through FileUtils (update folder, search paths);
// the files the map names are found the same way. `name` must pass
// FileUtils::isSafeRelativeName: a refused or missing file gives nullopt and a log line.
std::optional<TmxMap> loadTmxMap(const std::string& name);
std::optional<TmxProperties> loadTmxMapProperties(const std::string& name);

// The name a reference written in `fromFile` stands for: joined to that file's folder, with "."
// and ".." folded away ("maps/a.tmx" + "../images/t.png" → "images/t.png"). Nullopt for a
// reference that is empty or absolute, that climbs above the top of the name space, or whose
// result breaks FileUtils::isSafeRelativeName; such a reference is treated as a missing file.
// (A map loaded by an absolute path keeps its references under that path's folders.)
std::optional<std::string> resolveTmxReference(std::string_view fromFile, std::string_view reference);

}  // namespace kv
