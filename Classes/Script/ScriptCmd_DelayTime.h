#pragma once
// Record 8: the script sleeps for a number of frames (1/60 s each; a negative count is 0, so the
// script resumes on the next frame). A ScriptDelayTImeNode on the host layer keeps the callback.

#include "Script/ScriptCmd.h"

class ScriptCmd_DelayTime : public ScriptCmd {
 public:
  explicit ScriptCmd_DelayTime(int frames) : m_frames(frames) {}
  bool Excute() override;

 private:
  int m_frames = 0;
};
