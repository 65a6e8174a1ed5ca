/*
 * Maps string keys to reference-counted textures so that repeated requests for one file share a
 * single upload. File textures are keyed by resolved path, while images supplied by the caller use
 * their key exactly as given, which is why lookup and removal by name try the literal string
 * before resolving it. Pointers handed out are not retained for the caller.
 */
#include "Sprites/TextureCache.h"

#include "Assets/FileUtils.h"
#include "Assets/Image.h"
#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Sprites/Texture2D.h"

namespace kv {

TextureCache* TextureCache::getInstance() { return Singleton<TextureCache>::getInstance(); }

// An unresolvable name serves as its own key, so callers always get something to look up or to
// report.
std::string TextureCache::keyFor(const std::string& name) const {
  const std::string full = FileUtils::getInstance()->fullPathForFilename(name);
  return full.empty() ? name : full;
}

Texture2D* TextureCache::addImage(const std::string& name) {
  if (name.empty()) {
    logError("TextureCache::addImage: empty name");
    return nullptr;
  }
  const std::string key = keyFor(name);
  if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.get();
  Image image;
  if (!image.initWithImageFile(key)) return nullptr;  // logged by Image
  // The RefPtr holds the texture while it is being set up; it enters the map only after
  // initialisation succeeds, so a failure caches nothing.
  RefPtr<Texture2D> texture(createAutoreleased<Texture2D>());
  if (!texture->initWithImage(image)) return nullptr;
  // The path is what later lets reload() find the file; textures from addUIImage() never receive
  // one here.
  texture->setPath(key);
  m_textures[key] = texture;
  return texture.get();
}

Texture2D* TextureCache::addUIImage(const Image& image, const std::string& key) {
  if (auto it = m_textures.find(key); it != m_textures.end()) return it->second.get();
  RefPtr<Texture2D> texture(createAutoreleased<Texture2D>());
  if (!texture->initWithImage(image)) return nullptr;
  m_textures[key] = texture;
  return texture.get();
}

Texture2D* TextureCache::textureForKey(const std::string& name) const {
  if (auto it = m_textures.find(name); it != m_textures.end()) return it->second.get();
  if (auto it = m_textures.find(keyFor(name)); it != m_textures.end()) return it->second.get();
  return nullptr;
}

void TextureCache::removeTexture(Texture2D* texture) {
  if (!texture) return;
  // Scans the whole map because the same texture could be stored under more than one key. erase()
  // returns the next valid iterator, which keeps the loop sound.
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    it = it->second.get() == texture ? m_textures.erase(it) : std::next(it);
  }
}

void TextureCache::removeTextureForKey(const std::string& name) {
  if (m_textures.erase(name) == 0) m_textures.erase(keyFor(name));
}

void TextureCache::removeAllTextures() { m_textures.clear(); }

void TextureCache::removeUnusedTextures() {
  for (auto it = m_textures.begin(); it != m_textures.end();) {
    // A count of 1 is the map's own reference, so nobody else holds the texture.
    it = it->second->getReferenceCount() == 1 ? m_textures.erase(it) : std::next(it);
  }
}

void TextureCache::reloadAllTextures() {
  for (auto& [key, texture] : m_textures) {
    // Textures without a path have no file to decode and are passed over.
    if (!texture->getPath().empty()) texture->reload();
  }
}

std::vector<std::string> TextureCache::cachedKeys() const {
  std::vector<std::string> keys;
  for (const auto& entry : m_textures) keys.push_back(entry.first);
  return keys;
}

}  // namespace kv
