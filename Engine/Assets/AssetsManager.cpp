/*
 * Resets the two stored version records together, with one flush after both writes.
 */
#include "Assets/AssetsManager.h"

#include "Assets/UserDefault.h"

namespace kv {

void AssetsManager::deleteVersion() {
  UserDefault* store = UserDefault::getInstance();
  store->setStringForKey(kCurrentVersionKey, "");
  store->setStringForKey(kDownloadedVersionKey, "");
  store->flush();
}

}  // namespace kv
