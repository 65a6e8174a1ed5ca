#pragma once
// TrueType fonts by name and pixel size, opened with SDL_ttf from the file utilities' search
// paths. Works with no window (SDL_ttf needs no video), so labels measure headless.
//
// Names are file names such as "fonts/Impact.ttf" and follow the path rule for names built from
// data (FileUtils::isSafeRelativeName). "" means the default font, the first bundled one. A name
// that is refused, missing, or not a font SDL_ttf can open is logged once and answered with the
// default font, flagged `missing` so the label can show that something is wrong. Font bytes stay
// in memory while any size of that font is open.
//
// Main thread only. Fonts stay open until purge(); sizes are clamped, so the cache is bounded.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "Base/Singleton.h"

typedef struct _TTF_Font TTF_Font;

namespace kv {

struct FontHandle {
  TTF_Font* font = nullptr;  // nullptr only when not even the default font could be opened
  bool missing = false;      // the requested font could not be used; `font` is the default
};

class FontCache {
 public:
  static constexpr const char* kDefaultFont = "fonts/Impact.ttf";
  static constexpr int kMinPixelSize = 1;
  static constexpr int kMaxPixelSize = 512;
  static constexpr size_t kMaxFontFileSize = size_t{32} << 20;

  static FontCache* getInstance();

  // pixelSize is clamped into [kMinPixelSize, kMaxPixelSize].
  FontHandle getFont(const std::string& name, int pixelSize);

  // Closes every font and forgets refused names (tests; after the content changed).
  void purge();

 private:
  friend class Singleton<FontCache>;
  FontCache();
  TTF_Font* open(const std::string& name, int pixelSize);  // nullptr when it cannot be used

  bool m_ready = false;                                               // TTF_Init succeeded
  std::map<std::string, std::shared_ptr<std::vector<uint8_t>>> m_files;  // name → font bytes
  std::map<std::pair<std::string, int>, TTF_Font*> m_fonts;
  std::set<std::string> m_refused;  // names already logged as unusable
};

}  // namespace kv
