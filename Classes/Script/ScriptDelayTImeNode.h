#pragma once
// A node that waits a time and then resumes a script: the delay command adds one to the map
// layer. Its timer starts when it enters the scene (so it stands still while the map is paused)
// and fires once, on the frame the time is reached (a 60-frame delay on the 60th frame after the
// command ran; 0 on the next frame); the node then leaves its parent and fires the callback.
// Leaving the scene first fires nothing.

#include "Core/Node.h"
#include "Script/ScriptResume.h"

class ScriptDelayTImeNode : public kv::Node {
 public:
  // Negative seconds are 0.
  static ScriptDelayTImeNode* create(float seconds, const ScriptResume& resume);
  using kv::Node::init;
  bool init(float seconds, const ScriptResume& resume);
  void onEnter() override;

  // Drops the callback: the node then fires nothing.
  void ClearCallback() { m_resume.Reset(); }
  bool HasCallback() const { return bool(m_resume); }
  bool IsDone() const { return m_done; }

 private:
  void Done(float dt);

  float m_seconds = 0;
  ScriptResume m_resume;
  bool m_done = false;
};
