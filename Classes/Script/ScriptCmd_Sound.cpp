#include "Script/ScriptCmd_Sound.h"

#include "Assets/FileUtils.h"
#include "Common/SoundArchive.h"

namespace {
// The script's name is checked on its own: "sound/" in front must not make "/etc/x" or ".." pass.
bool Playable(const std::string& file) { return kv::FileUtils::isSafeRelativeName(file); }
}  // namespace

bool ScriptCmd_PlayMusic::Excute() {
  SoundArchive::GetInstance()->StopMusic(true);
  if (Playable(m_file)) SoundArchive::GetInstance()->PlayMusic(kScriptSoundFolder + m_file, true);
  return false;
}

bool ScriptCmd_StopMusic::Excute() {
  SoundArchive::GetInstance()->StopMusic(true);
  return false;
}

bool ScriptCmd_PlaySFX::Excute() {
  if (Playable(m_file)) SoundArchive::GetInstance()->PlaySFX(kScriptSoundFolder + m_file, false);
  return false;
}
