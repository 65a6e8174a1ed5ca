#pragma once
// What the battle benchmarks share: a generated open sea as stage 1's map, the built content with
// a catalogue edited for the run, and a battle map layer entered on the null backends (the Android
// phone's 1280 × 720 headless view, as kvsim runs it).
//
// Stage 1 of the edited catalogue never sends a wave and pays no oil; the map is open water but
// for the base site at (5, rows / 2).

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

class MapLayerHelper;

namespace kv::bench {

using Catalogue = nlohmann::ordered_json;

// Loads the built content from the build's resources, with a scratch folder of the process's own
// holding the open sea of that size as map1.tmx, and the sample catalogue after `edit` (which
// may add records). False, with a line on standard error, when anything does not load.
bool LoadOpenSeaContent(const std::string& program, int columns, int rows,
                        const std::function<void(Catalogue&)>& edit);
// Removes the scratch folder.
void RemoveOpenSeaContent();

// A fresh director and a battle layer of stage 1 entered in a scene (one frame stepped); nullptr,
// with a line on standard error, when the map did not load.
MapLayerHelper* EnterOpenSea(const std::string& program);
// Takes the layer out and resets the director.
void LeaveOpenSea(MapLayerHelper* layer);

}  // namespace kv::bench
