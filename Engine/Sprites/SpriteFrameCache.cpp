/*
 * Loads sprite sheets and hands out their frames by name. Three maps work together: frames by
 * name, aliases pointing to frame names, and the sheet each loaded frame came from, which lets a
 * whole sheet be removed. The public loaders differ in where the texture comes from and meet in
 * loadSheet(), which reads the plist, settles on a texture, then converts pixels to points and
 * registers the frames.
 */
#include "Sprites/SpriteFrameCache.h"

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Core/Director.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteSheet.h"
#include "Sprites/Texture2D.h"
#include "Sprites/TextureCache.h"

namespace kv {

namespace {

// A name that cannot be found stands for itself, so adding and removing a sheet still have a key
// to share.
std::string resolved(const std::string& name) {
  const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
  return full.empty() ? name : full;
}

std::string folderOf(const std::string& name) {
  const size_t slash = name.find_last_of('/');
  return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

std::string withPngExtension(const std::string& plist) {
  const size_t dot = plist.find_last_of('.');
  const size_t slash = plist.find_last_of('/');
  // A dot counts only after the last slash: "ui/menu.plist" gives "ui/menu.png", and "v1.2/menu"
  // gives "v1.2/menu.png".
  const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExtension ? plist.substr(0, dot) : plist) + ".png";
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  return Singleton<SpriteFrameCache>::getInstance();
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return loadSheet(plist, "", nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
  if (textureFile.empty()) {
    logError("SpriteFrameCache: no texture file for %s", plist.c_str());
    return false;
  }
  return loadSheet(plist, textureFile, nullptr);
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, Texture2D* texture) {
  if (!texture) {
    logError("SpriteFrameCache: no texture for %s", plist.c_str());
    return false;
  }
  return loadSheet(plist, "", texture);
}

// The texture is the one passed in, else textureFile, else the name in the sheet, else the plist
// name with .png. Failures return before any frame map is touched, so the cache keeps the frames
// it had.
bool SpriteFrameCache::loadSheet(const std::string& plist, const std::string& textureFile, Texture2D* texture) {
  const std::vector<uint8_t> bytes = FileUtils::getInstance()->getFileData(plist);
  if (bytes.empty()) {
    logError("SpriteFrameCache: cannot read %s", plist.c_str());
    return false;
  }
  const SpriteSheetResult read = readSpriteSheet(bytes.data(), bytes.size());
  if (!read.ok) {
    logError("SpriteFrameCache: %s is not a sprite sheet: %s", plist.c_str(), read.error.c_str());
    return false;
  }
  const SpriteSheet& sheet = read.sheet;

  if (!texture) {
    std::string name = textureFile;
    if (name.empty() && !sheet.textureFileName.empty()) {
      // A name taken from the file: only plain relative names, beside the plist.
      if (!FileUtils::isSafeRelativeName(sheet.textureFileName)) {
        logError("SpriteFrameCache: %s names an unsafe texture file; sheet not loaded", plist.c_str());
        return false;
      }
      name = folderOf(plist) + sheet.textureFileName;
    }
    if (name.empty()) name = withPngExtension(plist);
    texture = TextureCache::getInstance()->addImage(name);
    if (!texture) {
      logError("SpriteFrameCache: texture %s of %s did not load; sheet not loaded", name.c_str(), plist.c_str());
      return false;
    }
  }

  const float scale = Director::getInstance()->getContentScaleFactor();
  const float texW = static_cast<float>(texture->getPixelsWide()), texH = static_cast<float>(texture->getPixelsHigh());
  const std::string sheetKey = resolved(plist);
  for (const SheetFrame& f : sheet.frames) {
    // A rotated frame occupies its height across and its width down. At x 90 in a 100-pixel-wide
    // texture, a 10 x 20 frame fits upright (100) but is skipped when rotated (110 > 100.5).
    const float w = f.rotated ? f.rect.size.height : f.rect.size.width;
    const float h = f.rotated ? f.rect.size.width : f.rect.size.height;
    if (f.rect.origin.x + w > texW + 0.5f || f.rect.origin.y + h > texH + 0.5f) {
      logError("SpriteFrameCache: frame %s of %s lies outside its texture; skipped", f.name.c_str(), plist.c_str());
      continue;
    }
    SpriteFrame* frame = SpriteFrame::createWithTexture(
        texture, {f.rect.origin.x / scale, f.rect.origin.y / scale, f.rect.size.width / scale, f.rect.size.height / scale},
        f.rotated, {f.offset.x / scale, f.offset.y / scale}, {f.originalSize.width / scale, f.originalSize.height / scale});
    if (!frame) continue;
    // A name already loaded is replaced and now belongs to this sheet, so removing the earlier
    // sheet leaves it alone.
    m_frames[f.name] = frame;
    m_sheetOfFrame[f.name] = sheetKey;
    for (const std::string& alias : f.aliases) m_aliases[alias] = f.name;
  }
  return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) {
    logError("SpriteFrameCache::addSpriteFrame: no frame for %s", name.c_str());
    return;
  }
  m_frames[name] = frame;
  // Without a sheet entry the frame is not removed along with a sheet.
  m_sheetOfFrame.erase(name);
}

// Frame names win over aliases, and an alias is followed one step only; if its frame is gone the
// result is nullptr.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
  auto it = m_frames.find(name);
  if (it != m_frames.end()) return it->second.get();
  auto alias = m_aliases.find(name);
  if (alias == m_aliases.end()) return nullptr;
  it = m_frames.find(alias->second);
  return it == m_frames.end() ? nullptr : it->second.get();
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
  const std::string key = resolved(plist);
  for (auto it = m_sheetOfFrame.begin(); it != m_sheetOfFrame.end();) {
    // The name as passed also matches, for sheets stored while the file could not be resolved.
    if (it->second == key || it->second == plist) {
      // Erase the frame first: it->first belongs to the entry erased next.
      m_frames.erase(it->first);
      it = m_sheetOfFrame.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = m_aliases.begin(); it != m_aliases.end();) {
    it = m_frames.count(it->second) ? std::next(it) : m_aliases.erase(it);
  }
}

// Given an alias, this removes just the alias; the frame stays under its own name.
void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
  m_frames.erase(name);
  m_sheetOfFrame.erase(name);
  m_aliases.erase(name);
}

void SpriteFrameCache::removeSpriteFrames() {
  m_frames.clear();
  m_aliases.clear();
  m_sheetOfFrame.clear();
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
  for (auto it = m_frames.begin(); it != m_frames.end();) {
    // A count of one is the cache's own reference; a sprite showing the frame holds another.
    if (it->second->getReferenceCount() == 1) {
      m_sheetOfFrame.erase(it->first);
      it = m_frames.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace kv
