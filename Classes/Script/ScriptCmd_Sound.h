#pragma once
// Music and sound effects by file name under "sound/"; none waits. A name that breaks the path
// rule on its own (checked before "sound/" goes in front, which would hide a leading "/" or an
// empty name), or a file that is missing, plays nothing.
//   20 ScriptCmd_PlayMusic: the music stops, then the file plays looping.
//   21 ScriptCmd_StopMusic.
//   22 ScriptCmd_PlaySFX: the file plays once.

#include <string>

#include "Script/ScriptCmd.h"

inline constexpr const char* kScriptSoundFolder = "sound/";

class ScriptCmd_PlayMusic : public ScriptCmd {
 public:
  explicit ScriptCmd_PlayMusic(const std::string& file) : m_file(file) {}
  bool Excute() override;

 private:
  std::string m_file;
};

class ScriptCmd_StopMusic : public ScriptCmd {
 public:
  bool Excute() override;
};

class ScriptCmd_PlaySFX : public ScriptCmd {
 public:
  explicit ScriptCmd_PlaySFX(const std::string& file) : m_file(file) {}
  bool Excute() override;

 private:
  std::string m_file;
};
