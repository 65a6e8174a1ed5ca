#pragma once
// The part of a Spriter SCML file the game plays: folders of picture files, and entities whose
// animations are a mainline (which objects show at which time) over timelines (each object's
// poses). Plain data, filled by ScmlAnimation's loader in document order.
//
// Indexes stored here come from the file and are not trusted: ObjectRef::timeline and ::key, and
// TimelineKey::folder and ::file, are list positions that playback checks before every use.

#include <map>
#include <string>
#include <vector>

namespace scml {

struct File {
  int id = 0;
  std::string name;
  int width = 0;
  int height = 0;
  float pivotX = 0.0f;
  float pivotY = 1.0f;
  // The name after its first "/" (empty when there is none): the second name playback tries.
  // Kept with the name so a frame lookup never builds a string.
  std::string nameAfterSlash;

  void setName(const std::string& newName);
};

struct Folder {
  int id = 0;
  std::string name;
  std::vector<File> files;
};

// What a timeline key's "object" element holds; copied into the key.
struct Object {
  int folder = 0;
  int file = 0;
  float x = 0.0f;
  float y = 0.0f;
  float pivotX = -1.0f;  // negative: take the file's pivot
  float pivotY = -1.0f;
  float angle = 0.0f;  // degrees, counter-clockwise
  float scaleX = 1.0f;
  float scaleY = 1.0f;
  float alpha = 1.0f;
};

struct TimelineKey : Object {
  int id = 0;
  int time = 0;  // milliseconds
  int spin = 0;  // -1 turns clockwise; anything else counter-clockwise
};

struct Timeline {
  int id = 0;
  std::vector<TimelineKey> keys;
};

struct ObjectRef {
  int id = 0;
  int timeline = 0;
  int key = 0;
  int zIndex = 0;  // read, not applied: drawing follows creation order
};

struct MainlineKey {
  int id = 0;
  int time = 0;  // milliseconds
  std::vector<ObjectRef> objectRefs;
};

struct Mainline {
  std::vector<MainlineKey> keys;
};

struct Animation {
  int id = 0;
  std::string name;
  int length = 0;  // milliseconds
  bool looping = true;
  Mainline mainline;
  std::vector<Timeline> timelines;
};

struct Entity {
  int id = 0;
  std::string name;
  std::vector<Animation> animations;
  // Name → position in `animations`; a later animation of the same name wins.
  std::map<std::string, size_t> animationsByName;

  // nullptr when the entity has no animation of that name.
  const Animation* findAnimation(const std::string& animationName) const;
};

}  // namespace scml
