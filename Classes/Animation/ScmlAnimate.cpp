/*
 * Plays one animation of an SCML file by turning the action's progress into a time inside the
 * animation and writing the poses for that time onto the target's sprites. The create overloads
 * all end in initWithAnimation, which picks the animation and fixes the cycle length.
 * startWithTarget then resets the throttle, and update does the drawing. The poses and picture
 * names kept between updates point into the file's own data, so they are usable only while m_file
 * holds that file.
 */
#include "Animation/ScmlAnimate.h"

#include <cmath>

#include "Animation/ScmlAnimationCache.h"
#include "Animation/ScmlSprite.h"
#include "Base/Log.h"
#include "Sprites/SpriteFrameCache.h"

namespace scml {

namespace {

const Animation& emptyAnimation() {
  // Static, so the address stored in m_animation stays good for any number of actions.
  static const Animation empty;
  return empty;
}

}  // namespace

ScmlAnimate* ScmlAnimate::create(const std::string& path, const std::string& entity,
                                 const std::string& animation) {
  // Any negative duration asks for one natural cycle; initWithAnimation replaces it with the
  // animation's length.
  return create(-1.0f, path, entity, animation);
}

ScmlAnimate* ScmlAnimate::create(float duration, const std::string& path, const std::string& entity,
                                 const std::string& animation) {
  auto* action = new ScmlAnimate();
  if (!action->initWithScml(duration, path, entity, animation)) {
    // Nothing has been autoreleased yet, so a failed action is deleted directly.
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

ScmlAnimate* ScmlAnimate::create(ScmlAnimation* file, const std::string& entity,
                                 const std::string& animation) {
  return create(-1.0f, file, entity, animation);
}

ScmlAnimate* ScmlAnimate::create(float duration, ScmlAnimation* file, const std::string& entity,
                                 const std::string& animation) {
  auto* action = new ScmlAnimate();
  if (!action->initWithAnimation(duration, file, entity, animation)) {
    delete action;
    return nullptr;
  }
  action->autorelease();
  return action;
}

bool ScmlAnimate::initWithScml(float duration, const std::string& path, const std::string& entity,
                               const std::string& animation) {
  ScmlAnimationCache* cache = ScmlAnimationCache::getInstance();
  ScmlAnimation* file = cache->getAnimation(path);
  if (!file) {
    file = ScmlAnimation::create(path);
    // The new file is autoreleased; the cache's reference keeps it for later actions on the same
    // path.
    cache->addAnimation(file);
  }
  return initWithAnimation(duration, file, entity, animation);
}

bool ScmlAnimate::initWithAnimation(float duration, ScmlAnimation* file, const std::string& entity,
                                    const std::string& animation) {
  if (!file) {
    kv::logError("ScmlAnimate: no file");
    return false;
  }
  m_file = file;
  m_entityName = entity;
  m_animationName = animation;
  // Set before the lookup so that a wrong name still leaves a valid animation: the action runs
  // with length 0 and no keys instead of failing.
  m_animation = &emptyAnimation();
  const Entity* foundEntity = file->findEntity(entity);
  const Animation* found = foundEntity ? foundEntity->findAnimation(animation) : nullptr;
  if (found) {
    m_animation = found;
  } else {
    kv::logWarning("ScmlAnimate: %s has no animation \"%s\" in entity \"%s\"; it draws nothing",
                   file->getPath().c_str(), animation.c_str(), entity.c_str());
  }
  // A length of 2007 ms gives 2.007 s. A negative length counts as 0, and a given duration, 0
  // included, is used as it is.
  m_cycleSeconds = duration < 0 ? std::max(m_animation->length, 0) / 1000.0 : duration;
  m_frameInterval = 1.0 / 60.0;
  m_nextFrameTime = 0;
  return initWithDuration(static_cast<float>(m_cycleSeconds));
}

void ScmlAnimate::setFPS(int n) {
  if (n <= 0) {
    kv::logWarning("ScmlAnimate: %d frames per second ignored", n);
    return;
  }
  m_frameInterval = 1.0 / n;
}

int ScmlAnimate::getFPS() const {
  // The small allowance keeps the rounding of 1 ÷ n from pushing n up by one.
  return static_cast<int>(std::ceil(1.0 / m_frameInterval - 1e-9));
}

void ScmlAnimate::startWithTarget(kv::Node* target) {
  ActionInterval::startWithTarget(target);
  // Zero is never later than the current time, so the first update of every run draws.
  m_nextFrameTime = 0;
  m_lastSkipped = false;
}

void ScmlAnimate::update(float progress) {
  auto* node = dynamic_cast<ScmlSprite*>(getTarget());
  if (!node) return;
  const double t = progress;
  const double now = t * m_cycleSeconds;
  // The update at t = 1 is exempt, so the final pose is shown whatever the frame rate.
  if (getFPS() != 60 && t < 1 && m_nextFrameTime > now) return;
  // Rounds up to the next multiple of the interval: at 30 frames per second and now = 0.04, ⌊1.2⌋
  // + 1 = 2, so the next frame is due at 2 ÷ 30 ≈ 0.067 s.
  m_nextFrameTime = t >= 1 ? 0 : (std::floor(now / m_frameInterval) + 1) * m_frameInterval;

  const double tau = animationTime(t, m_cycleSeconds, m_animation->length);
  m_lastSkipped = !computePoses(*m_animation, m_file->getFolders(), tau, m_poses);
  if (m_lastSkipped) return;

  kv::SpriteFrameCache* frames = kv::SpriteFrameCache::getInstance();
  m_pictureNames.clear();
  for (size_t i = 0; i < m_poses.size(); ++i) {
    const ObjectPose& pose = m_poses[i];
    const std::string* name = &pose.file->name;
    kv::SpriteFrame* frame = frames->spriteFrameByName(*name);
    if (!frame && !pose.file->nameAfterSlash.empty()) {
      frame = frames->spriteFrameByName(pose.file->nameAfterSlash);
      if (frame) name = &pose.file->nameAfterSlash;
    }
    // Recorded even when neither name has a frame; it is then the full name.
    m_pictureNames.push_back(name);

    kv::Sprite* sprite;
    if (i < node->getSprites().size()) {
      sprite = node->getSprites()[i].get();
      sprite->setVisible(true);
    } else {
      sprite = kv::Sprite::create();
      if (frame) sprite->setDisplayFrame(frame);
      // Appending keeps sprite i paired with pose i, because earlier passes have already used or
      // created sprites 0 to i − 1.
      node->AddSprite(sprite);
    }
    sprite->setPosition(pose.x, pose.y);
    // Model angles grow counter-clockwise, hence the sign change.
    sprite->setRotation(-pose.angle);
    sprite->setAnchorPoint({pose.pivotX, pose.pivotY});
    // Skips setting a frame that the sprite already shows, which is the usual case between two
    // keys.
    if (frame && !sprite->isFrameDisplayed(frame)) sprite->setDisplayFrame(frame);
    sprite->setScaleX(pose.scaleX);
    sprite->setScaleY(pose.scaleY);
    sprite->setOpacity(opacityForAlpha(pose.alpha));
  }
  const auto& sprites = node->getSprites();
  // Spare sprites are hidden, not removed, so a later pose can reuse them; the loop above makes
  // them visible again.
  for (size_t i = m_poses.size(); i < sprites.size(); ++i) sprites[i]->setVisible(false);
}

ScmlAnimate* ScmlAnimate::clone() const {
  // m_cycleSeconds is already resolved and not negative, so the copy keeps this duration even if
  // it came from the animation's length.
  ScmlAnimate* copy = create(static_cast<float>(m_cycleSeconds), m_file.get(), m_entityName, m_animationName);
  if (copy) copy->m_frameInterval = m_frameInterval;
  return copy;
}

}  // namespace scml
