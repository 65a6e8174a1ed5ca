// The battle map layer's screenshot, and what it does with a map it cannot play.

#include "Assets/Image.h"
#include "Base/Log.h"
#include "Battle/BattleExits.h"
#include "Battle/MapLayerHelper.h"
#include "Core/Director.h"
#include "Platform/MessageBox.h"
#include "Sprites/RenderTexture.h"
#include "Tmx/TMXTiledMap.h"

kv::Image* MapLayerHelper::ScreenShot() {
  if (!m_mapNode) return nullptr;
  kv::Director* director = kv::Director::getInstance();
  const kv::Size window = director->getWinSize();
  kv::RenderTexture* target = kv::RenderTexture::create(int(window.width), int(window.height));
  if (!target) return nullptr;
  target->beginWithClear(0, 0, 0, 1);
  m_mapNode->visit(*director->getRenderer());
  target->end();
  if (!target->saveToFile("screenshot.jpg")) {
    kv::logError("battle: the screenshot could not be saved");
    return nullptr;
  }
  kv::Image* image = target->newImage();
  if (image) image->autorelease();
  return image;
}

// The player is told, and the battle leaves the way it came: free mode back to free mode, the
// tutorials to the main menu, a campaign stage to its round map.
void MapLayerHelper::OnMapLoadFailed() {
  kv::logError("battle: stage %d has no map the battle can play; leaving it", m_stageId);
  kv::messageBox("map error!", "Error");
  if (m_freeMode)
    ExitToFreeMode();
  else if (m_stageId < 0)
    ExitToMainMenu();
  else
    ExitToRoundMap(m_stageId);
}
