#pragma once
// Sprite frames by name, loaded from texture packers' plist sheets.
//
// addSpriteFramesWithFile(plist) loads the texture the plist names (metadata textureFileName,
// relative to the plist's folder; else the plist's name with ".png") through the texture cache.
// Frames already in the cache under the same name are replaced. A missing or damaged plist or
// texture loads nothing and logs why; spriteFrameByName returns nullptr for names it does not
// hold (callers test for presence that way).

#include <map>
#include <string>

#include "Base/Ref.h"

namespace kv {

class SpriteFrame;
class Texture2D;

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();

  bool addSpriteFramesWithFile(const std::string& plist);
  bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
  bool addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);

  SpriteFrame* spriteFrameByName(const std::string& name) const;

  // Removes the frames that plist added (by plist name as given or resolved).
  void removeSpriteFramesFromFile(const std::string& plist);
  void removeSpriteFrameByName(const std::string& name);
  void removeSpriteFrames();
  // Drops the frames nobody else holds.
  void removeUnusedSpriteFrames();

  size_t size() const { return m_frames.size(); }

 private:
  bool loadSheet(const std::string& plist, const std::string& textureFile, Texture2D* texture);

  std::map<std::string, RefPtr<SpriteFrame>> m_frames;
  std::map<std::string, std::string> m_aliases;      // alias → frame name
  std::map<std::string, std::string> m_sheetOfFrame;  // frame name → resolved plist that added it
};

}  // namespace kv
