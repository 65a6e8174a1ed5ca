#pragma once
// What the world map and the round maps read from their TMX files: the map properties "bgm" and
// "image" and the marker points of one object group ("chapter" or "pot"), by the objects' "id".
//
// An object's point is its x and y (y up from the map's bottom, as the map data gives it) cut to
// whole pixels and divided by the content scale factor when that is above 1. An object without a
// numeric "id" is skipped; a second object of the same id replaces the first. A missing or damaged
// map gives no points and no properties (logged by the map reader), and the screen shows without
// them. Names taken from the map ("bgm", "image") are checked by the path rule where they are used.

#include <map>
#include <optional>
#include <string>

#include "Base/Geometry.h"

struct CampaignMap {
  bool loaded = false;
  std::string bgm;
  std::string image;
  std::map<int, kv::Vec2> points;

  const kv::Vec2* Point(int id) const {
    auto found = points.find(id);
    return found == points.end() ? nullptr : &found->second;
  }
};

CampaignMap LoadCampaignMap(const std::string& mapName, const std::string& groupName);
// Plays "sound/" + bgm + ".mp3" looping; nothing for an empty name or one the path rule refuses
// (logged).
void PlayMapMusic(const std::string& bgm);
