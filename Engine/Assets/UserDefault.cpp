/*
 * Keeps settings as text in one map and converts typed values on the way in and out. The typed
 * getters go through lookup and the setters through store; both take m_mutex and load the file on
 * first use. Setters change memory only, and flush writes the whole map. loadIfNeeded does not
 * lock, so a new method must take the mutex before calling it.
 */
#include "Assets/UserDefault.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Assets/FilePaths.h"
#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Base/NumberText.h"
#include "Base/Singleton.h"

namespace kv {
namespace {

// Number text is written with numberText and read with from_chars: locale-independent, the
// shortest form that reads back to the same value, and strict about what counts as a number.
template <class T>
bool parseNumber(const std::string& text, T& value) {
  const char* end = text.data() + text.size();
  auto result = std::from_chars(text.data(), end, value);
  // The number must use up the whole text: "12abc" yields 12 but stops at 'a', so it is refused.
  // Leading white space is not skipped, and an empty text or an out-of-range one sets ec.
  return result.ec == std::errc() && result.ptr == end;
}

}  // namespace

UserDefault* UserDefault::getInstance() { return Singleton<UserDefault>::getInstance(); }

void UserDefault::loadIfNeeded() {
  if (m_loaded) return;
  // Set before the read, so a missing or damaged file is dealt with once and later calls do not
  // clear values stored since.
  m_loaded = true;
  m_values.clear();
  FileUtils* files = FileUtils::getInstance();
  m_path = files->getWritablePath() + kFileName;
  const std::string copy = m_path + ".damaged";
  for (const std::string& written : {m_path, copy}) files->removeStaleTemporaries(written);
  std::vector<uint8_t> data;
  FileRead read = readRegularFile(m_path, FileUtils::kMaxFileSize, data);
  if (read == FileRead::Missing) return;  // first run
  if (read == FileRead::Done && parseSettingsFile(data.data(), data.size(), m_values)) return;
  m_values.clear();
  // The next flush replaces the file; a copy keeps what may still be recovered by hand. What
  // cannot be read cannot be copied, so it is moved to the copy's name instead.
  bool kept = read == FileRead::Done
                  ? !data.empty() && files->writeFileAtomically(copy, data.data(), data.size())
                  : std::rename(m_path.c_str(), copy.c_str()) == 0;
  // kept is also false for a file of zero bytes, which leaves nothing to copy; the message then
  // ends at "defaults".
  logError("settings file %s is damaged; starting from defaults%s%s", m_path.c_str(),
           kept ? ", a copy is kept as " : "", kept ? copy.c_str() : "");
}

bool UserDefault::lookup(const std::string& key, std::string& text) {
  std::lock_guard<std::mutex> lock(m_mutex);
  loadIfNeeded();
  auto it = m_values.find(key);
  if (it == m_values.end()) return false;
  text = it->second;
  return true;
}

void UserDefault::store(const std::string& key, const std::string& text) {
  if (key.empty() || key[0] == '\0') {
    logError("settings: empty key refused");
    return;
  }
  std::lock_guard<std::mutex> lock(m_mutex);
  loadIfNeeded();
  // c_str() cuts key and value at their first NUL, which the file cannot hold. A key that starts
  // with NUL would become empty here, so it is refused above.
  m_values[key.c_str()] = text.c_str();
}

bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) {
  std::string text;
  if (!lookup(key, text)) return defaultValue;
  if (text == "true") return true;
  if (text == "false") return false;
  return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) {
  std::string text;
  int value;
  // value is uninitialised until parseNumber succeeds, so the order of the tests matters. A stored
  // "0.5" stops at the '.', giving defaultValue rather than 0.
  return lookup(key, text) && parseNumber(text, value) ? value : defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) {
  std::string text;
  float value;
  // from_chars accepts "inf" and "nan" as floating-point text, hence the extra test.
  return lookup(key, text) && parseNumber(text, value) && std::isfinite(value) ? value : defaultValue;
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) {
  std::string text;
  double value;
  return lookup(key, text) && parseNumber(text, value) && std::isfinite(value) ? value : defaultValue;
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) {
  std::string text;
  return lookup(key, text) ? text : defaultValue;
}

void UserDefault::setBoolForKey(const std::string& key, bool value) { store(key, value ? "true" : "false"); }
void UserDefault::setIntegerForKey(const std::string& key, int value) { store(key, numberText(value)); }
void UserDefault::setFloatForKey(const std::string& key, float value) { store(key, numberText(value)); }
void UserDefault::setDoubleForKey(const std::string& key, double value) { store(key, numberText(value)); }
void UserDefault::setStringForKey(const std::string& key, const std::string& value) { store(key, value); }

bool UserDefault::flush() {
  std::lock_guard<std::mutex> lock(m_mutex);
  // A flush may be the first use of the store: without loading, m_path would be empty and the map
  // would lack the values already on disk.
  loadIfNeeded();
  std::string text = formatSettingsFile(m_values);
  if (!FileUtils::getInstance()->writeFileAtomically(m_path, text.data(), text.size())) {
    logError("settings were not saved to %s", m_path.c_str());
    return false;
  }
  return true;
}

void UserDefault::reload() {
  std::lock_guard<std::mutex> lock(m_mutex);
  m_loaded = false;
  loadIfNeeded();
}

std::string UserDefault::getFilePath() {
  std::lock_guard<std::mutex> lock(m_mutex);
  loadIfNeeded();
  return m_path;
}

}  // namespace kv
