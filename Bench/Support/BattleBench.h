// What the battle benchmarks share: an open sea to play on, the sample content with a quiet stage
// 1 (no wave for hours, no oil), and a battle layer entered on it headless, on the Android
// phone's 1280 × 720 view with the null renderer not recording.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

class MapLayerHelper;

namespace kv::bench {

// An open sea of columns × rows tiles of 32 points, as Tiled writes it, with the base site at
// column 5 of the middle row.
std::string OpenSeaMap(int columns, int rows);

// Sets up the program's files (a scratch folder of its own, searched first, holding the map as
// "map/map1.tmx"), the null audio and the Android phone, and loads the built content with the
// sample catalogue whose stage 1 sends no wave for hours and pays no oil, edited further by `edit`
// when given. Returns the scratch folder; on failure prints why (naming the program) and exits.
std::filesystem::path LoadBattleContent(
    const std::string& program, const std::string& map,
    const std::function<void(nlohmann::ordered_json& catalogue)>& edit = {});

// A fresh director and scene with the game's generator seeded with 1, and stage 1's battle layer
// entered in it (one frame stepped before). The caller checks what it needs of the layer.
MapLayerHelper* EnterQuietBattle();
// The layer taken out and forgotten, the director reset.
void LeaveBattle(MapLayerHelper* layer);

}  // namespace kv::bench
