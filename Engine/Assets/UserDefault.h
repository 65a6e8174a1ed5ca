#pragma once
// The settings store: typed values under string keys, kept in memory and written to
// getWritablePath() + "UserDefault.xml" by flush().
//
// - The file is read on first use. A missing file means defaults; a damaged one is logged and
//   also means defaults. It stays on disk until the next flush replaces it, and a copy is kept
//   as "UserDefault.xml.damaged" (the latest damaged file only). One that cannot be read at all
//   (not a regular file, cannot be opened, too large) is itself moved to that name. The first
//   use also removes the temporaries that flushes cut short left beside both files.
// - flush() writes through FileUtils::writeFileAtomically, so a crash leaves the old or the new
//   file, never a mix. Changes not flushed are lost at exit.
// - A getter returns its default when the key is absent or its text does not read as that type
//   (an int out of range, a float that is not finite, a bool other than "true"/"false").
// - Strings are kept up to their first NUL character (memory and file agree).
// - Main thread only in the game; the store guards itself anyway.

#include <mutex>
#include <string>

#include "Assets/SettingsFile.h"
#include "Base/Singleton.h"

namespace kv {

class UserDefault {
 public:
  static constexpr const char* kFileName = "UserDefault.xml";

  static UserDefault* getInstance();

  bool getBoolForKey(const std::string& key, bool defaultValue = false);
  int getIntegerForKey(const std::string& key, int defaultValue = 0);
  float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
  double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
  std::string getStringForKey(const std::string& key, const std::string& defaultValue = "");

  // An empty key is refused with a log line.
  void setBoolForKey(const std::string& key, bool value);
  void setIntegerForKey(const std::string& key, int value);
  void setFloatForKey(const std::string& key, float value);
  void setDoubleForKey(const std::string& key, double value);
  void setStringForKey(const std::string& key, const std::string& value);

  // Writes every value; false (logged) when the file could not be replaced.
  bool flush();

  // Drops what is in memory and reads the file again from the current writable path: for the
  // host after it chose the writable path, and for tests that simulate a restart.
  void reload();

  // The file the store reads and writes.
  std::string getFilePath();

 private:
  friend class Singleton<UserDefault>;
  UserDefault() = default;
  void loadIfNeeded();  // needs m_mutex held
  bool lookup(const std::string& key, std::string& text);
  void store(const std::string& key, const std::string& text);

  std::mutex m_mutex;
  bool m_loaded = false;
  std::string m_path;
  SettingsMap m_values;
};

}  // namespace kv
