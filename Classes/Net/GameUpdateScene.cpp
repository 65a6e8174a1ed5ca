#include "Net/GameUpdateScene.h"

#include "Assets/AssetsManager.h"
#include "Assets/FileUtils.h"

bool GameUpdateScene::RemoveDownloadData() {
  kv::FileUtils* files = kv::FileUtils::getInstance();
  const bool removed = files->removeDirectory(files->getWritablePath() + kUpdateFolder);
  // The records go even when a stray file survived: the version they describe is gone.
  kv::AssetsManager::deleteVersion();
  return removed;
}
