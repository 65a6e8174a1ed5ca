/*
 * Turns one object group of a TMX map into points by id, next to the map's music and picture
 * names, and starts that music. Loading returns early with whatever is filled in so far, so
 * callers get a partly empty result instead of an error.
 */
#include "Menu/CampaignMap.h"

#include <cmath>

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Common/SoundArchive.h"
#include "Core/Director.h"
#include "Tmx/TmxMap.h"
#include "Tmx/TmxParser.h"

CampaignMap LoadCampaignMap(const std::string& mapName, const std::string& groupName) {
  CampaignMap result;
  if (!kv::FileUtils::isSafeRelativeName(mapName)) {
    kv::logError("campaign map name refused: %s", mapName.c_str());
    return result;
  }
  std::optional<kv::TmxMap> map = kv::loadTmxMap(mapName);
  if (!map) return result;  // the reader logged why
  result.loaded = true;
  result.bgm = map->properties.valueOr("bgm");
  result.image = map->properties.valueOr("image");
  const float scale = kv::Director::getInstance()->getContentScaleFactor();
  const kv::TmxObjectGroup* group = map->objectGroupNamed(groupName);
  // A map without the group still counts as loaded and keeps its names; only the points are empty.
  if (!group) return result;
  for (const kv::TmxObject& object : group->objects) {
    const std::optional<int> id = object.properties.intValue("id");
    if (!id || !std::isfinite(object.x) || !std::isfinite(object.y)) continue;
    // Cut before dividing, so the result may be fractional: x 101.7 at scale 2 becomes 101, then
    // 50.5.
    kv::Vec2 point(std::trunc(object.x), std::trunc(object.y));
    if (scale > 1) point = kv::Vec2(point.x / scale, point.y / scale);
    result.points[*id] = point;
  }
  return result;
}

void PlayMapMusic(const std::string& bgm) {
  if (bgm.empty()) return;
  const std::string file = "sound/" + bgm + ".mp3";
  if (!kv::FileUtils::isSafeRelativeName(file)) {
    kv::logError("map music name refused: %s", bgm.c_str());
    return;
  }
  SoundArchive::GetInstance()->PlayMusic(file, true);
}
