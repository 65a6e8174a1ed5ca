/*
 * Shares loaded SCML files by keeping a counted reference to each in a map, so a cached file
 * outlives its other users until it is replaced or removed.
 */
#include "Animation/ScmlAnimationCache.h"

#include "Animation/ScmlAnimation.h"
#include "Base/Log.h"
#include "Base/Singleton.h"

namespace scml {

ScmlAnimationCache* ScmlAnimationCache::getInstance() {
  return kv::Singleton<ScmlAnimationCache>::getInstance();
}

ScmlAnimation* ScmlAnimationCache::getAnimation(const std::string& path) const {
  auto it = m_files.find(path);
  return it == m_files.end() ? nullptr : it->second.get();
}

void ScmlAnimationCache::addAnimation(ScmlAnimation* file) {
  if (!file) {
    kv::logWarning("ScmlAnimationCache: a null file is not cached");
    return;
  }
  // The key is copied here; a later change of the file's path does not move the entry.
  m_files[file->getPath()] = file;
}

void ScmlAnimationCache::removeAnimation(const std::string& path) { m_files.erase(path); }

void ScmlAnimationCache::removeAllAnimations() { m_files.clear(); }

}  // namespace scml
