/*
 * Keeps a copy of a parsed group and builds one dictionary per object up front, so lookups need no
 * conversion.
 */
#include "Tmx/TMXObjectGroup.h"

namespace kv {

TMXObjectGroup* TMXObjectGroup::create(const TmxObjectGroup& group) {
  return createAutoreleased<TMXObjectGroup>(group);
}

bool TMXObjectGroup::init(const TmxObjectGroup& group) {
  m_group = group;
  m_objects.clear();
  m_objects.reserve(group.objects.size());
  for (const TmxObject& o : group.objects) m_objects.push_back(o.dictionary());
  return true;
}

// Scans in file order; the returned pointer is into m_objects and lasts until init runs again or
// the group is destroyed.
const TmxProperties* TMXObjectGroup::objectNamed(std::string_view name) const {
  for (const TmxProperties& o : m_objects) {
    const std::string* n = o.find("name");
    if (n && *n == name) return &o;
  }
  return nullptr;
}

}  // namespace kv
