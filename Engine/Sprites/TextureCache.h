#pragma once
// Textures loaded from files, shared by name.
//
// Keys are resolved full paths: "ships.png" and the path it resolves to are the same entry, and
// either removes it. Removal only drops the cache's reference: a sprite still showing the texture
// keeps it alive. A file that is missing or fails to decode gives nullptr and a log line; nothing
// is cached for it.

#include <map>
#include <string>
#include <vector>

#include "Base/Ref.h"

namespace kv {

class Image;
class Texture2D;

class TextureCache {
 public:
  static TextureCache* getInstance();

  // Synchronous. Returns the cached texture when the resolved path is already loaded.
  Texture2D* addImage(const std::string& name);
  // Caches an image under `key` (taken as given); an existing entry is returned unchanged.
  Texture2D* addUIImage(const Image& image, const std::string& key);
  // By short name or full path; nullptr when not cached.
  Texture2D* textureForKey(const std::string& name) const;

  void removeTexture(Texture2D* texture);
  void removeTextureForKey(const std::string& name);
  void removeAllTextures();
  // Drops the textures nobody else holds.
  void removeUnusedTextures();

  // Re-decodes every file-backed texture and re-uploads it under its id (GL context loss).
  void reloadAllTextures();

  // For tests and diagnostics: the cached keys (resolved paths), sorted.
  std::vector<std::string> cachedKeys() const;
  size_t size() const { return m_textures.size(); }

 private:
  std::string keyFor(const std::string& name) const;

  std::map<std::string, RefPtr<Texture2D>> m_textures;
};

}  // namespace kv
