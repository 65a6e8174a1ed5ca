#pragma once
// The action that plays one animation of an SCML file on a ScmlSprite.
//
// Each update with progress t (see ScmlPlayback.h for the pose itself):
// 1. Frame throttling: when getFPS() is not 60 and t < 1, the update is skipped while the next
//    frame's time exceeds t × duration; otherwise the next frame's time becomes
//    (⌊t × duration ÷ frame interval⌋ + 1) × frame interval, and 0 at t = 1.
// 2. τ = animationTime(t, duration, length); the poses are computed for τ. When the non-looping
//    rule gives none, no sprite is touched (wasLastUpdateSkipped()).
// 3. Pose i goes to sprite i of the ScmlSprite, made visible, or to a new sprite appended with
//    AddSprite: position (x, y), rotation −angle, anchor (pivot x, pivot y), the frame named by
//    the pose's file (the name after its first "/" when the frame cache lacks the full name; the
//    sprite keeps what it shows when neither is there), scale x, scale y, opacity from alpha.
// 4. Sprites past the last pose are hidden.
// A target that is not a ScmlSprite is left alone. An entity or animation name that the file
// lacks selects an empty animation, which draws nothing.
//
// Steady-state updates allocate nothing once the sprites exist.

#include <string>
#include <vector>

#include "Animation/ScmlAnimation.h"
#include "Animation/ScmlPlayback.h"
#include "Core/Action.h"

namespace scml {

class ScmlAnimate : public kv::ActionInterval {
 public:
  // From the file cache (the file is loaded and cached when absent). A negative duration means
  // one cycle: the animation's length ÷ 1000 seconds.
  static ScmlAnimate* create(const std::string& path, const std::string& entity,
                             const std::string& animation);
  static ScmlAnimate* create(float duration, const std::string& path, const std::string& entity,
                             const std::string& animation);
  // From a loaded file (retained); nullptr when `file` is null.
  static ScmlAnimate* create(ScmlAnimation* file, const std::string& entity,
                             const std::string& animation);
  static ScmlAnimate* create(float duration, ScmlAnimation* file, const std::string& entity,
                             const std::string& animation);

  ScmlAnimate() = default;
  bool initWithScml(float duration, const std::string& path, const std::string& entity,
                    const std::string& animation);
  bool initWithAnimation(float duration, ScmlAnimation* file, const std::string& entity,
                         const std::string& animation);

  // Frames per second shown when not 60; n must be positive (others are logged and ignored).
  void setFPS(int n);
  // ⌈1 ÷ frame interval⌉.
  int getFPS() const;

  void startWithTarget(kv::Node* target) override;
  void update(float t) override;
  ScmlAnimate* clone() const override;
  ScmlAnimate* reverse() const override { return nullptr; }

  ScmlAnimation* getFile() const { return m_file.get(); }
  const Animation& getAnimation() const { return *m_animation; }
  double getCycleDuration() const { return m_cycleSeconds; }

  // What the last update that was not throttled did.
  bool wasLastUpdateSkipped() const { return m_lastSkipped; }
  const std::vector<ObjectPose>& getLastPoses() const { return m_poses; }
  // The picture name each pose's sprite was given (step 3), one per pose.
  const std::vector<const std::string*>& getLastPictureNames() const { return m_pictureNames; }

 private:
  kv::RefPtr<ScmlAnimation> m_file;
  std::string m_entityName, m_animationName;
  const Animation* m_animation = nullptr;  // inside m_file, or the shared empty animation
  double m_cycleSeconds = 0;
  double m_frameInterval = 1.0 / 60.0;
  double m_nextFrameTime = 0;
  bool m_lastSkipped = false;
  std::vector<ObjectPose> m_poses;
  std::vector<const std::string*> m_pictureNames;
};

}  // namespace scml
