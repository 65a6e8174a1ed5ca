#pragma once
// Frame animations by name. Adding under an existing name replaces the entry; a name that is not
// held gives nullptr.

#include <map>
#include <string>

#include "Base/Ref.h"

namespace kv {

class Animation;

class AnimationCache {
 public:
  static AnimationCache* getInstance();

  // A null animation is logged and ignored.
  void addAnimation(Animation* animation, const std::string& name);
  Animation* animationByName(const std::string& name) const;
  void removeAnimationByName(const std::string& name);
  void removeAllAnimations();
  size_t size() const { return m_animations.size(); }

 private:
  std::map<std::string, RefPtr<Animation>> m_animations;
};

}  // namespace kv
