/*
 * Holds named animations in one shared map, each retained until its entry is replaced or removed.
 */
#include "Sprites/AnimationCache.h"

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Sprites/Animate.h"

namespace kv {

AnimationCache* AnimationCache::getInstance() { return Singleton<AnimationCache>::getInstance(); }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
  if (!animation) {
    logError("AnimationCache::addAnimation: no animation for %s", name.c_str());
    return;
  }
  m_animations[name] = animation;
}

// Uses find so that an unknown name adds no empty entry; the caller gets a plain pointer and must
// retain it to outlast the entry.
Animation* AnimationCache::animationByName(const std::string& name) const {
  auto it = m_animations.find(name);
  return it == m_animations.end() ? nullptr : it->second.get();
}

void AnimationCache::removeAnimationByName(const std::string& name) { m_animations.erase(name); }

void AnimationCache::removeAllAnimations() { m_animations.clear(); }

}  // namespace kv
