#pragma once
// A loaded SCML file.
//
// Loading reads "spriter_data", its folders with their files, then its entities with their
// animations, mainline keys and timeline keys, all in document order; every other element and
// attribute is ignored. Absent attributes take the game's defaults (see ScmlModel.h). A timeline
// key whose object has a negative pivot (none given) takes the pivot of the first file, in any
// folder, whose id equals the object's file value.
//
// A file that is missing, larger than kMaxFileBytes, not XML, without "spriter_data", with an
// attribute that is not a number where one is expected (or is not finite, or is huge), or with
// more than kMaxObjectRefsPerKey references in one mainline key, loads nothing: the animation
// stays empty (no folders, no entities), getLoadError() says why and a log line is written.
// Indexes inside a loaded file are checked when it plays, not here.

#include <map>
#include <string>
#include <vector>

#include "Animation/ScmlModel.h"
#include "Base/Ref.h"

namespace scml {

class ScmlAnimation : public kv::Ref {
 public:
  static constexpr size_t kMaxFileBytes = 4u << 20;
  static constexpr size_t kMaxObjectRefsPerKey = 1024;

  // Never nullptr: a file that does not load gives an empty animation.
  static ScmlAnimation* create(const std::string& path);
  bool init() { return true; }
  // The path is resolved through FileUtils and kept as the cache key. False when nothing loaded.
  bool initWithFile(const std::string& path);
  // The same from bytes in memory; `path` is only recorded.
  bool initWithData(const char* data, size_t size, const std::string& path);

  const std::string& getPath() const { return m_path; }
  const std::string& getLoadError() const { return m_loadError; }
  const std::string& getScmlVersion() const { return m_scmlVersion; }
  const std::string& getGenerator() const { return m_generator; }
  const std::string& getGeneratorVersion() const { return m_generatorVersion; }

  const std::vector<Folder>& getFolders() const { return m_folders; }
  const std::vector<Entity>& getEntities() const { return m_entities; }
  // nullptr when there is no entity of that name (a later entity of the same name wins).
  const Entity* findEntity(const std::string& name) const;

  // The first file with that id in any folder, or nullptr.
  const File* getFile(int id) const;
  // Renames every file called `name` to `newName`, in every folder.
  void ChangeSkin(const std::string& name, const std::string& newName);
  // Each folder's name + ".plist", in folder order.
  std::vector<std::string> getPlistNames() const;
  std::vector<std::string> getEntitieNames() const;
  // Empty when there is no such entity.
  std::vector<std::string> getAnimationNames(const std::string& entity) const;

 private:
  friend struct Loader;
  void clear();

  std::string m_path;
  std::string m_loadError;
  std::string m_scmlVersion, m_generator, m_generatorVersion;
  std::vector<Folder> m_folders;
  std::vector<Entity> m_entities;
  std::map<std::string, size_t> m_entitiesByName;  // name → position in m_entities
};

}  // namespace scml
