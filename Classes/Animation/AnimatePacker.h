#pragma once
// Frame-animation packs (format in AnimateSaxDelegator.h): each record becomes an engine
// animation in the AnimationCache under its name, and ready actions are handed out by name.
//
// loadAnimations(path): the pack is read through the engine's SAX parser; then, record by record
// in file order, its frames are looked up in the sprite-frame cache (the sheets must be loaded
// already) and an animation of those frames, `delay` seconds each, replaces any earlier one of
// that name in the AnimationCache and in the packer's records. Frames the cache lacks are left
// out (logged); a record left with no frames registers nothing and removes an earlier animation
// of its name, so getAnimation gives none rather than an animation that cannot play. A pack that
// is missing or not XML changes nothing and returns false.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "Animation/AnimateSaxDelegator.h"
#include "Base/Singleton.h"

namespace kv {
class Animation;
class Animate;
class FiniteTimeAction;
class Sequence;
}  // namespace kv

class AnimatePacker {
 public:
  static AnimatePacker* getInstance() { return kv::Singleton<AnimatePacker>::getInstance(); }

  bool loadAnimations(const std::string& path);
  // The same from bytes in memory; `path` names the pack.
  bool loadAnimationsFromData(const char* data, size_t size, const std::string& path);

  // nullptr for names no loaded pack registered.
  kv::Animation* getAnimation(const std::string& name) const;
  // A one-shot animate action (autoreleased), or nullptr.
  kv::Animate* getAnimate(const std::string& name) const;
  // FlipX(record.flipX), FlipY(record.flipY), then the animate action; nullptr for unknown names.
  kv::Sequence* getSequence(const std::string& name) const;

  // Chains the actions into one sequence (first with second, the result with the third, …).
  // Fewer than two actions, or a null one, is a programming error: logged, nullptr.
  static kv::Sequence* createSequence(const std::vector<kv::FiniteTimeAction*>& actions);
  // The same for an argument list ended by nullptr.
  template <class... Rest>
  static kv::Sequence* createSequence(kv::FiniteTimeAction* first, Rest... rest) {
    std::vector<kv::FiniteTimeAction*> all{first, static_cast<kv::FiniteTimeAction*>(rest)...};
    size_t end = 0;
    while (end < all.size() && all[end]) ++end;
    all.resize(end);
    return createSequence(all);
  }

  // nullptr when no loaded pack has a record of that name.
  const Animate* getRecord(const std::string& name) const;
  // What a loaded pack named: its sheets, and every frame name it used (found or not).
  const std::vector<std::string>* getPlists(const std::string& path) const;
  const std::set<std::string>* getFrameNames(const std::string& path) const;

  // Forgets every record and pack (the AnimationCache entries stay).
  void clear();

 private:
  void registerPack(const std::string& path, AnimateSaxDelegator& reader);

  std::map<std::string, Animate> m_animates;
  std::map<std::string, std::vector<std::string>> m_plists;
  std::map<std::string, std::set<std::string>> m_frameNames;
};
