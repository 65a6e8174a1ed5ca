#include "Sprites/SpriteFrameCache.h"

#include "Base/Log.h"
#include "Sprites/SpriteFrame.h"

namespace kv {

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache instance;
  return &instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return loadSheet(plist, "", nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  return loadSheet(plist, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  return loadSheet(plist, "", texture);
}

bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string&, Texture2D*) {
  logError("SpriteFrameCache: %s not loaded (sheets not readable yet)", plist.c_str());
  return false;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) {
    logError("SpriteFrameCache::addSpriteFrame: no frame for %s", name.c_str());
    return;
  }
  m_frames[name] = frame;
}

SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto it = m_frames.find(name);
  if (it != m_frames.end()) return it->second.get();
  auto alias = m_aliases.find(name);
  if (alias == m_aliases.end()) return nullptr;
  it = m_frames.find(alias->second);
  return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) { m_frames.erase(name); }

void SpriteFrameCache::removeSpriteFrames() {
  m_frames.clear();
  m_aliases.clear();
  m_framesOfSheet.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    it = it->second->getReferenceCount() == 1 ? m_frames.erase(it) : std::next(it);
  }
}

}  // namespace kv
