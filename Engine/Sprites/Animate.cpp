/*
 * Plays a list of sprite frames on a node as an interval action. Animate::init turns each frame's
 * delay units into a start time in seconds and sets the action's length; startWithTarget rewinds,
 * and update shows the frames whose start has been reached. The start times are worked out once,
 * while update reads the frames and loops from the retained Animation, so frames and delays must
 * stay as they were at init.
 */
#include "Sprites/Animate.h"

#include <algorithm>
#include <cmath>

#include "Base/Log.h"
#include "Core/Node.h"
#include "Sprites/SpriteFrame.h"

namespace kv {

namespace {

// NaN already fails v > 0; isfinite is there to turn away infinity.
bool isPositive(float v) { return std::isfinite(v) && v > 0; }

}  // namespace

// --- Animation ---

Animation* Animation::create() { return createAutoreleased<Animation>(); }

Animation* Animation::create(float delayPerUnit, unsigned loops) {
  return createAutoreleased<Animation>(delayPerUnit, loops);
}

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                             float delayPerUnit, unsigned loops) {
  Animation* animation = create(delayPerUnit, loops);
  for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
  return animation;
}

bool Animation::init(float delayPerUnit, unsigned loops) {
  setDelayPerUnit(delayPerUnit);
  m_loops = loops;
  return true;
}

void Animation::setDelayPerUnit(float seconds) {
  // Zero is let through: all frames then start at 0, and one update runs through to the last.
  if (seconds != 0 && !isPositive(seconds)) {
    logWarning("Animation: delay %f is not a positive number; 0 is used",
               static_cast<double>(seconds));
    seconds = 0;
  }
  m_delayPerUnit = seconds;
}

void Animation::addFrame(SpriteFrame* frame, Ref* owner, float delayUnits) {
  if (!frame || !owner) {
    logWarning("Animation: a missing frame was not added");
    return;
  }
  if (!isPositive(delayUnits)) {
    logWarning("Animation: frame delay %f is not a positive number; frame not added",
               static_cast<double>(delayUnits));
    return;
  }
  // getDuration() relies on the running total instead of summing the frames, so the two lines
  // belong together.
  m_frames.push_back({frame, RefPtr<Ref>(owner), delayUnits});
  m_totalUnits += delayUnits;
}

Animation* Animation::clone() const {
  Animation* copy = create(m_delayPerUnit, m_loops);
  copy->m_frames = m_frames;
  copy->m_totalUnits = m_totalUnits;
  copy->m_restoreOriginalFrame = m_restoreOriginalFrame;
  return copy;
}

// --- Animate ---

Animate* Animate::create(Animation* animation) { return createAutoreleased<Animate>(animation); }

bool Animate::init(Animation* animation) {
  if (!animation) {
    logError("Animate: no animation");
    return false;
  }
  m_animation = animation;
  m_frameStarts.clear();
  m_frameStarts.reserve(animation->getFrames().size());  // one allocation per explosion
  double start = 0;
  for (const Animation::Frame& f : animation->getFrames()) {
    // Stored before the frame's own delay is added: units 1, 2, 1 at 0.1 s give starts 0, 0.1 and
    // 0.3.
    m_frameStarts.push_back(start);
    start += static_cast<double>(f.delayUnits) * animation->getDelayPerUnit();
  }
  return initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

void Animate::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  m_frameTarget = dynamic_cast<AnimationFrameTarget*>(target);
  if (target && !m_frameTarget) logWarning("Animate: the target cannot show frames; skipped");
  m_originalFrame = m_frameTarget ? m_frameTarget->getDisplayFrame() : nullptr;
  m_nextFrame = 0;
  m_executedLoops = 0;
}

void Animate::stop() {
  // Stopping midway restores the frame too.
  if (m_frameTarget && getTarget() && m_animation->getRestoreOriginalFrame() && m_originalFrame) {
    m_frameTarget->setDisplayFrame(m_originalFrame);
  }
  m_frameTarget = nullptr;
  m_originalFrame = nullptr;
  ActionInterval::stop();
}

void Animate::update(float t) {
  if (!m_frameTarget || !getTarget()) return;
  const std::vector<Animation::Frame>& frames = m_animation->getFrames();
  const unsigned loops = m_animation->getLoops();
  if (frames.empty() || loops == 0) return;
  const double loopDuration = m_animation->getDuration();
  // Loop and time into it, in seconds with the completion tolerance, so a loop boundary that
  // falls on a frame boundary is not missed by rounding. At t = 1 the last loop plays out.
  unsigned loopNumber = loops - 1;
  double inLoop = loopDuration;
  if (t < 1 && loopDuration > 0) {
    const double time = static_cast<double>(t) * getDuration();
    // With units 1, 2, 1 at 0.1 s, 3 loops and t = 0.5, time is 0.6, loopNumber 1 and inLoop 0.2,
    // so the frames at 0 and 0.1 are due. The min keeps the tolerance from reaching past the last
    // loop.
    loopNumber = std::min(
        loops - 1, static_cast<unsigned>(std::max(0.0, (time + kTimeEpsilon) / loopDuration)));
    inLoop = time - loopNumber * loopDuration;
  }
  // Frames left over from the previous loop are dropped here, not shown late.
  if (loopNumber > m_executedLoops) {
    m_nextFrame = 0;
    m_executedLoops = loopNumber;
  }
  // A long step shows each frame it passed, in order, so the newest stays on.
  while (m_nextFrame < frames.size() && inLoop >= m_frameStarts[m_nextFrame] - kTimeEpsilon) {
    m_frameTarget->setDisplayFrame(frames[m_nextFrame].frame);
    ++m_nextFrame;
    // setDisplayFrame runs the target's code; if that stops this action, stop() has nulled
    // m_frameTarget and the loop must end.
    if (!getTarget()) return;
  }
}

Animate* Animate::clone() const { return create(m_animation->clone()); }

// Goes through addFrame so that the total is rebuilt; each frame keeps its own delay.
Animate* Animate::reverse() const {
  Animation* backwards = Animation::create(m_animation->getDelayPerUnit(), m_animation->getLoops());
  backwards->setRestoreOriginalFrame(m_animation->getRestoreOriginalFrame());
  const std::vector<Animation::Frame>& frames = m_animation->getFrames();
  for (auto it = frames.rbegin(); it != frames.rend(); ++it)
    backwards->addFrame(it->frame, it->keepAlive.get(), it->delayUnits);
  return create(backwards);
}

}  // namespace kv
