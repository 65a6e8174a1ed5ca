#include "Script/ScriptCmd_Sound.h"

#include "Common/SoundArchive.h"

bool ScriptCmd_PlayMusic::Excute() {
  SoundArchive::GetInstance()->StopMusic(true);
  SoundArchive::GetInstance()->PlayMusic(kScriptSoundFolder + m_file, true);
  return false;
}

bool ScriptCmd_StopMusic::Excute() {
  SoundArchive::GetInstance()->StopMusic(true);
  return false;
}

bool ScriptCmd_PlaySFX::Excute() {
  SoundArchive::GetInstance()->PlaySFX(kScriptSoundFolder + m_file, false);
  return false;
}
