#pragma once
// Frame animation. An Animation is a list of sprite frames, each shown for a number of delay
// units, played `loops` times; Animate shows them on a node that implements
// AnimationFrameTarget (sprites do). Duration = total units × delay per unit × loops.

#include <vector>

#include "Base/Ref.h"
#include "Core/Action.h"

namespace kv {

class SpriteFrame;

// What Animate changes. The target keeps its own displayed frame alive (a sprite retains the
// frame it shows), so the frame to restore at the end stays valid.
class AnimationFrameTarget {
 public:
  virtual ~AnimationFrameTarget() = default;
  virtual void setDisplayFrame(SpriteFrame* frame) = 0;
  virtual SpriteFrame* getDisplayFrame() const = 0;
};

class Animation : public Ref {
 public:
  struct Frame {
    SpriteFrame* frame = nullptr;
    RefPtr<Ref> keepAlive;  // the same object, retained
    float delayUnits = 1;
  };

  static Animation* create();
  static Animation* create(float delayPerUnit, unsigned loops = 1);
  // One delay unit per frame; null frames are skipped with a log line.
  static Animation* createWithSpriteFrames(const std::vector<SpriteFrame*>& frames,
                                           float delayPerUnit, unsigned loops = 1);
  bool init(float delayPerUnit = 0, unsigned loops = 1);

  // Takes any sprite frame type (a Ref); the animation retains it. Null frames and delays that
  // are not positive finite numbers are refused with a log line.
  template <class FrameType>
  void addSpriteFrame(FrameType* frame, float delayUnits = 1) {
    addFrame(frame, frame, delayUnits);
  }
  // The same with the frame's two faces given apart: the frame to show and the Ref that owns it.
  void addFrame(SpriteFrame* frame, Ref* owner, float delayUnits);

  const std::vector<Frame>& getFrames() const { return m_frames; }
  float getDelayPerUnit() const { return m_delayPerUnit; }
  void setDelayPerUnit(float seconds);
  unsigned getLoops() const { return m_loops; }
  void setLoops(unsigned loops) { m_loops = loops; }
  bool getRestoreOriginalFrame() const { return m_restoreOriginalFrame; }
  void setRestoreOriginalFrame(bool restore) { m_restoreOriginalFrame = restore; }
  float getTotalDelayUnits() const { return m_totalUnits; }
  // One loop, in seconds.
  float getDuration() const { return m_totalUnits * m_delayPerUnit; }
  Animation* clone() const;  // shares the frames

 private:
  std::vector<Frame> m_frames;
  float m_delayPerUnit = 0;
  float m_totalUnits = 0;
  unsigned m_loops = 1;
  bool m_restoreOriginalFrame = false;
};

class Animate : public ActionInterval {
 public:
  static Animate* create(Animation* animation);
  bool init(Animation* animation);

  void startWithTarget(Node* target) override;
  void stop() override;
  void update(float t) override;
  Animate* clone() const override;
  Animate* reverse() const override;  // the frames backwards
  Animation* getAnimation() const { return m_animation.get(); }

 private:
  RefPtr<Animation> m_animation;
  std::vector<double> m_frameStarts;  // seconds into one loop
  AnimationFrameTarget* m_frameTarget = nullptr;
  SpriteFrame* m_originalFrame = nullptr;
  size_t m_nextFrame = 0;
  unsigned m_executedLoops = 0;
};

}  // namespace kv
