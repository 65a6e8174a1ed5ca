#pragma once
// Bitmap-font configurations shared by file: every label of "Console/Console.fnt" uses one
// configuration, parsed once. Entries are reference counted: a label (or a view that measures
// with the font) holds its configuration, so removing the entry never frees one in use.
// Failed loads are not cached (each attempt logs).

#include <map>
#include <string>

#include "Base/Ref.h"

namespace kv {

class BMFontConfiguration;

class BMFontCache {
 public:
  static BMFontCache* getInstance();

  // The cached configuration, loading it on first use; nullptr when it fails to load.
  BMFontConfiguration* configurationFor(const std::string& fntFile);
  void removeConfiguration(const std::string& fntFile);
  void removeAll();
  size_t size() const { return m_configs.size(); }

 private:
  std::map<std::string, RefPtr<BMFontConfiguration>> m_configs;  // resolved path → configuration
};

}  // namespace kv
