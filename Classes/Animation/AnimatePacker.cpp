/*
 * Turns XML animation packs into named animations in the shared AnimationCache and builds actions
 * from them. Both load methods parse into an AnimateSaxDelegator and call registerPack only when
 * the parse succeeded, so a broken pack changes nothing. Frames are looked up in the
 * SpriteFrameCache during registration and have to be there by then. Records are kept by animation
 * name across all packs, while plists and frame names are kept by pack path.
 */
#include "Animation/AnimatePacker.h"

#include "Actions/CompositeActions.h"
#include "Actions/InstantActions.h"
#include "Base/Log.h"
#include "Sprites/Animate.h"
#include "Sprites/AnimationCache.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"

namespace {

// The parser is given the reader's address, so the reader must outlive the parse; both callers
// declare it first.
kv::SAXParser parserFor(AnimateSaxDelegator& reader) {
  kv::SAXParser parser;
  parser.init("UTF-8");
  parser.setDelegator(&reader);
  return parser;
}

}  // namespace

bool AnimatePacker::loadAnimations(const std::string& path) {
  AnimateSaxDelegator reader;
  if (!parserFor(reader).parse(path)) {
    kv::logError("animation pack %s did not load (missing or not XML)", path.c_str());
    return false;
  }
  registerPack(path, reader);
  return true;
}

bool AnimatePacker::loadAnimationsFromData(const char* data, size_t size, const std::string& path) {
  AnimateSaxDelegator reader;
  if (!parserFor(reader).parse(data, size)) {
    kv::logError("animation pack %s is not XML; nothing loaded", path.c_str());
    return false;
  }
  registerPack(path, reader);
  return true;
}

void AnimatePacker::registerPack(const std::string& path, AnimateSaxDelegator& reader) {
  kv::SpriteFrameCache* frames = kv::SpriteFrameCache::getInstance();
  kv::AnimationCache* animations = kv::AnimationCache::getInstance();
  std::set<std::string>& frameNames = m_frameNames[path];
  // Loading a path again starts its list afresh instead of adding to the old names.
  frameNames.clear();
  for (Animate& record : reader.animates) {
    kv::RefPtr<kv::Animation> animation(kv::Animation::create(record.delay));
    for (const std::string& frameName : record.spriteFrames) {
      // Noted before the lookup, so getFrameNames also lists names whose frame was not found.
      frameNames.insert(frameName);
      if (kv::SpriteFrame* frame = frames->spriteFrameByName(frameName)) {
        animation->addSpriteFrame(frame);
      } else {
        kv::logWarning("animation pack %s: \"%s\" has no frame \"%s\"; left out", path.c_str(),
                       record.name.c_str(), frameName.c_str());
      }
    }
    if (animation->getFrames().empty()) {
      kv::logWarning("animation pack %s: \"%s\" has no frame to show; not registered", path.c_str(),
                     record.name.c_str());
      // An earlier animation of this name is dropped as well, so that a reload cannot leave the
      // old one playing under it.
      animations->removeAnimationByName(record.name);
      m_animates.erase(record.name);
      continue;
    }
    animations->addAnimation(animation.get(), record.name);
    // The key is read before the assignment moves the record's contents, after which the record is
    // spent. A later pack with the same name replaces the entry.
    m_animates[record.name] = std::move(record);
  }
  m_plists[path] = std::move(reader.plists);
}

kv::Animation* AnimatePacker::getAnimation(const std::string& name) const {
  // The cache is shared, so a name is answered only if a pack registered it here.
  if (!m_animates.count(name)) return nullptr;
  return kv::AnimationCache::getInstance()->animationByName(name);
}

kv::Animate* AnimatePacker::getAnimate(const std::string& name) const {
  kv::Animation* animation = getAnimation(name);
  return animation ? kv::Animate::create(animation) : nullptr;
}

kv::Sequence* AnimatePacker::getSequence(const std::string& name) const {
  const Animate* record = getRecord(name);
  kv::Animate* animate = getAnimate(name);
  if (!record || !animate) return nullptr;
  // The flips come first so that they are set before the first frame shows. They are added even
  // when false, which turns off a flip left by an earlier sequence.
  return createSequence({kv::FlipX::create(record->flipX), kv::FlipY::create(record->flipY), animate});
}

kv::Sequence* AnimatePacker::createSequence(const std::vector<kv::FiniteTimeAction*>& actions) {
  if (actions.size() < 2) {
    kv::logAssert("AnimatePacker::createSequence needs at least two actions, got %zu", actions.size());
    return nullptr;
  }
  // All actions are checked before any is joined, so a null further on leaves no half-built
  // sequence.
  for (kv::FiniteTimeAction* action : actions) {
    if (!action) {
      kv::logAssert("AnimatePacker::createSequence: a null action");
      return nullptr;
    }
  }
  kv::Sequence* sequence = kv::Sequence::createWithTwoActions(actions[0], actions[1]);
  // Nests to the left: a, b, c, d becomes ((a, b), c), d, which plays in the order given.
  for (size_t i = 2; i < actions.size() && sequence; ++i)
    sequence = kv::Sequence::createWithTwoActions(sequence, actions[i]);
  return sequence;
}

// The pointer leads into m_animates, so it must not be kept across clear() or another load.
const Animate* AnimatePacker::getRecord(const std::string& name) const {
  auto it = m_animates.find(name);
  return it == m_animates.end() ? nullptr : &it->second;
}

const std::vector<std::string>* AnimatePacker::getPlists(const std::string& path) const {
  auto it = m_plists.find(path);
  return it == m_plists.end() ? nullptr : &it->second;
}

const std::set<std::string>* AnimatePacker::getFrameNames(const std::string& path) const {
  auto it = m_frameNames.find(path);
  return it == m_frameNames.end() ? nullptr : &it->second;
}

// The animations themselves stay in the AnimationCache, but getAnimation no longer returns them,
// since it asks m_animates first.
void AnimatePacker::clear() {
  m_animates.clear();
  m_plists.clear();
  m_frameNames.clear();
}
