/*
 * Shares parsed font configurations by resolved path, so differing names for one file reach the
 * same entry. The map holds a reference to each, and removal drops only that one.
 */
#include "Text/BMFontCache.h"

#include "Assets/FileUtils.h"
#include "Base/Singleton.h"
#include "Text/BMFontConfiguration.h"

namespace kv {

BMFontCache* BMFontCache::getInstance() { return Singleton<BMFontCache>::getInstance(); }

BMFontConfiguration* BMFontCache::configurationFor(const std::string& fntFile) {
  const std::string path =
      FileUtils::isSafeRelativeName(fntFile) ? FileUtils::getInstance()->fullPathForFilename(fntFile) : std::string();
  // With no path there is nothing to look up, but create() below still runs so that the failure is
  // logged.
  if (!path.empty()) {
    if (auto it = m_configs.find(path); it != m_configs.end()) return it->second.get();
  }
  BMFontConfiguration* config = BMFontConfiguration::create(fntFile);  // logs why it failed
  if (config) m_configs[path] = config;
  return config;
}

void BMFontCache::removeConfiguration(const std::string& fntFile) {
  m_configs.erase(FileUtils::getInstance()->fullPathForFilename(fntFile));
}

void BMFontCache::removeAll() { m_configs.clear(); }

}  // namespace kv
