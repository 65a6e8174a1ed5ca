/*
 * Opens TrueType fonts on demand and caches them by name and pixel size, with one byte buffer per
 * name shared by its sizes. getFont() tries the requested name through open() and falls back to
 * the default font when that fails. Failed names are remembered, so later requests skip the file
 * work and the log line until purge().
 */
#include "Text/FontCache.h"

#include <SDL_ttf.h>

#include <algorithm>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Base/Singleton.h"

namespace kv {

FontCache* FontCache::getInstance() {
  // Never destroyed: closing fonts during static destruction could run after the host shut
  // SDL_ttf down, and fonts still reachable at exit are not leaks.
  return Singleton<FontCache>::getInstance();
}

FontCache::FontCache() {
  // SDL_ttf may already have been started elsewhere; it is initialised here only if it was not.
  m_ready = TTF_WasInit() > 0 || TTF_Init() == 0;
  if (!m_ready) logError("FontCache: SDL_ttf did not start: %s", TTF_GetError());
}

void FontCache::purge() {
  // Fonts must be closed before m_files is cleared, since they still read from those buffers.
  for (auto& entry : m_fonts) TTF_CloseFont(entry.second);
  m_fonts.clear();
  m_files.clear();
  m_refused.clear();
}

FontHandle FontCache::getFont(const std::string& name, int pixelSize) {
  // Clamping before the lookup makes out-of-range sizes share an entry: 0 becomes 1 and 9000
  // becomes 512.
  pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
  FontHandle handle;
  if (!name.empty()) {
    handle.font = open(name, pixelSize);
    if (handle.font) return handle;
    handle.missing = true;
  }
  handle.font = open(kDefaultFont, pixelSize);
  return handle;
}

TTF_Font* FontCache::open(const std::string& name, int pixelSize) {
  // Refusal is by name alone, so one failure covers every size.
  if (!m_ready || m_refused.count(name)) return nullptr;
  const auto key = std::make_pair(name, pixelSize);
  if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;

  auto refuse = [&](const char* why) -> TTF_Font* {
    logError("FontCache: font \"%s\" %s; using the default font", name.c_str(), why);
    m_refused.insert(name);
    return nullptr;
  };
  if (!FileUtils::isSafeRelativeName(name)) return refuse("is not an allowed file name");

  // operator[] inserts an empty entry for a new name, so the failure paths below erase it again.
  // The reference dangles after that, and each of them returns at once.
  std::shared_ptr<std::vector<uint8_t>>& bytes = m_files[name];
  if (!bytes) {
    const std::string path = FileUtils::getInstance()->fullPathForFilename(name);
    if (path.empty()) {
      m_files.erase(name);
      return refuse("was not found");
    }
    auto data = std::make_shared<std::vector<uint8_t>>(FileUtils::getInstance()->getFileData(path));
    if (data->empty() || data->size() > kMaxFontFileSize) {
      m_files.erase(name);
      return refuse("is empty, unreadable or too large");
    }
    bytes = std::move(data);
  }
  // SDL_ttf reads the font through this memory for as long as the font is open; m_files keeps it.
  SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
  // The 1 hands the stream to SDL_ttf, which closes it even when opening fails.
  TTF_Font* font = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
  if (!font) {
    // Other open sizes of this font read the same buffer, so it is freed only when there are none.
    const bool otherSizesOpen = std::any_of(m_fonts.begin(), m_fonts.end(),
                                            [&](const auto& e) { return e.first.first == name; });
    if (!otherSizesOpen) m_files.erase(name);
    return refuse("is damaged or not a TrueType font");
  }
  TTF_SetFontHinting(font, TTF_HINTING_NORMAL);
  TTF_SetFontKerning(font, 1);
  m_fonts[key] = font;
  return font;
}

}  // namespace kv
