/*
 * Loads the game's content into the data singletons and the shared texture and sprite-frame
 * caches; no state is kept here. The steps can be called singly or chained by LoadAll. InitNewGame
 * has to run before LoadSave, or the fresh values would replace what the save restored.
 */
#include "App/ContentLoading.h"

#include "Animation/AnimatePacker.h"
#include "Base/Log.h"
#include "Data/GameConfigData.h"
#include "Data/GameData.h"
#include "Data/StageData.h"
#include "Data/StoryData.h"
#include "Sprites/SpriteFrameCache.h"
#include "Sprites/TextureCache.h"

namespace ContentLoading {

bool LoadTables() {
  const bool config = GameConfigData::GetInstance()->LoadData("data/config.bin");
  const bool stage = config && StageData::GetInstance()->LoadData("data/stage.bin");
  return config && stage;
}

void InitNewGame() { GameData::GetInstance()->Init(); }

// An index past the end of the list is ignored, as in LoadSharedSheet.
void LoadSharedTexture(size_t index) {
  if (index < kSharedTextureCount)
    kv::TextureCache::getInstance()->addImage(kSharedTextures[index]);
}

void LoadSharedSheet(size_t index) {
  if (index < kSharedSheetCount)
    kv::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kSharedSheets[index]);
}

void LoadAnimationPack() {
  if (!AnimatePacker::getInstance()->loadAnimations("anim/anim_inbattle.xml"))
    kv::logError("loading: the animation pack did not load; battle animations stay empty");
}

bool LoadSave() { return GameData::GetInstance()->Load(); }

void LoadStory() { StoryData::GetInstance()->LoadData(1); }

bool LoadAll(bool readSave) {
  if (!LoadTables()) return false;
  InitNewGame();
  for (size_t i = 0; i < kSharedTextureCount; ++i) LoadSharedTexture(i);
  for (size_t i = 0; i < kSharedSheetCount; ++i) LoadSharedSheet(i);
  LoadAnimationPack();
  // The result is dropped, so LoadAll's true means only that the tables loaded, not that a save
  // existed.
  if (readSave) LoadSave();
  LoadStory();
  return true;
}

}  // namespace ContentLoading
