/*
 * Answers lookups by name and id over a loaded SCML file, and renames its pictures. The name maps
 * store positions in the vectors beside them, so vectors and maps have to change together.
 * Pointers returned from here lead into those vectors and end with the next load, which clears
 * them first.
 */
#include "Animation/ScmlAnimation.h"

namespace scml {

void File::setName(const std::string& newName) {
  name = newName;
  size_t slash = name.find('/');
  // Splits at the first slash only: "a/b/c.png" gives "b/c.png".
  nameAfterSlash = slash == std::string::npos ? std::string() : name.substr(slash + 1);
}

const Animation* Entity::findAnimation(const std::string& animationName) const {
  auto it = animationsByName.find(animationName);
  return it == animationsByName.end() ? nullptr : &animations[it->second];
}

ScmlAnimation* ScmlAnimation::create(const std::string& path) {
  auto* animation = kv::createAutoreleased<ScmlAnimation>();
  // The result is ignored on purpose: a failed load leaves an empty animation that carries its
  // error text.
  animation->initWithFile(path);
  return animation;
}

// Leaves m_path and m_loadError alone; the loading methods set those themselves.
void ScmlAnimation::clear() {
  m_scmlVersion.clear();
  m_generator.clear();
  m_generatorVersion.clear();
  m_folders.clear();
  m_entities.clear();
  m_entitiesByName.clear();
}

const Entity* ScmlAnimation::findEntity(const std::string& name) const {
  auto it = m_entitiesByName.find(name);
  return it == m_entitiesByName.end() ? nullptr : &m_entities[it->second];
}

const File* ScmlAnimation::getFile(int id) const {
  for (const Folder& folder : m_folders)
    for (const File& file : folder.files)
      if (file.id == id) return &file;
  return nullptr;
}

void ScmlAnimation::ChangeSkin(const std::string& name, const std::string& newName) {
  for (Folder& folder : m_folders)
    for (File& file : folder.files)
      if (file.name == name) file.setName(newName);
}

std::vector<std::string> ScmlAnimation::getPlistNames() const {
  std::vector<std::string> names;
  names.reserve(m_folders.size());
  for (const Folder& folder : m_folders) names.push_back(folder.name + ".plist");
  return names;
}

std::vector<std::string> ScmlAnimation::getEntitieNames() const {
  std::vector<std::string> names;
  names.reserve(m_entities.size());
  for (const Entity& entity : m_entities) names.push_back(entity.name);
  return names;
}

std::vector<std::string> ScmlAnimation::getAnimationNames(const std::string& entity) const {
  std::vector<std::string> names;
  if (const Entity* found = findEntity(entity))
    for (const Animation& animation : found->animations) names.push_back(animation.name);
  return names;
}

}  // namespace scml
