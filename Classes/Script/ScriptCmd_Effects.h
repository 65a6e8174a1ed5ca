#pragma once
// The records that shake the map and set off effects on it; none waits.
//   40 ScriptCmd_CameraShake: the map node shakes for frames / 60 s (a negative count is 0) with
//      the two strengths, and ends where it started.
//   41 ScriptCmd_ExplodeEffect: an explosion at the tile after the delay (Script_AddExplode).
//   43 ScriptCmd_SmokeEffect: fire smoke at the tile after the delay (Script_AddSmoke).

#include "Base/Geometry.h"
#include "Script/ScriptCmd.h"

class ScriptCmd_CameraShake : public ScriptCmd {
 public:
  ScriptCmd_CameraShake(int frames, const kv::Vec2& strength)
      : m_frames(frames), m_strength(strength) {}
  bool Excute() override;

 private:
  int m_frames;
  kv::Vec2 m_strength;
};

class ScriptCmd_ExplodeEffect : public ScriptCmd {
 public:
  ScriptCmd_ExplodeEffect(int delayFrames, int kind, const kv::Vec2& tile)
      : m_delayFrames(delayFrames), m_kind(kind), m_tile(tile) {}
  bool Excute() override;

 private:
  int m_delayFrames;
  int m_kind;
  kv::Vec2 m_tile;
};

class ScriptCmd_SmokeEffect : public ScriptCmd {
 public:
  ScriptCmd_SmokeEffect(int delayFrames, int rotation, const kv::Vec2& tile)
      : m_delayFrames(delayFrames), m_rotation(rotation), m_tile(tile) {}
  bool Excute() override;

 private:
  int m_delayFrames;
  int m_rotation;
  kv::Vec2 m_tile;
};
