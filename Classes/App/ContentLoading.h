#pragma once
// The loading steps, one call each. The loading scene runs them one per frame behind its label;
// kvsim and the battle tests run them at once, so every program loads the content the same way.

#include <cstddef>
#include <iterator>

namespace ContentLoading {

inline constexpr const char* kSharedTextures[] = {"ships.png", "inbattle.png", "commonUI.png"};
inline constexpr const char* kSharedSheets[] = {"ships.plist", "inbattle.plist", "commonUI.plist"};
inline constexpr size_t kSharedTextureCount = std::size(kSharedTextures);
inline constexpr size_t kSharedSheetCount = std::size(kSharedSheets);

// The configuration, then the catalogue; false when either fails (the catalogue is read only
// after the configuration loaded).
bool LoadTables();
// The new-game values (after LoadTables).
void InitNewGame();
void LoadSharedTexture(size_t index);
void LoadSharedSheet(size_t index);
// The battle's animation pack; a pack that does not load leaves the animations empty (logged).
void LoadAnimationPack();
// The save file over the new-game values; true when a save file existed.
bool LoadSave();
// The first story; an empty story leaves the menus empty, never a crash.
void LoadStory();

// Every step but the notice download, at once, in the loading scene's order; the save file only
// when readSave. False (nothing after them loaded) when the tables fail.
bool LoadAll(bool readSave);

}  // namespace ContentLoading
