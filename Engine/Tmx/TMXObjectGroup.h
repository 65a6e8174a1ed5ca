#pragma once
// An object group of a TMX map, as the map node hands it out: its name, offset, properties and
// objects, each object as one string dictionary ("name", "type", "x", "y", "width", "height" and
// its custom properties, which replace attributes of the same name; see TmxObject::dictionary).
// Positions are map pixels from the bottom-left corner, y up. Values stay text: read numbers with
// TmxProperties::intValue / floatValue.

#include <string>
#include <string_view>
#include <vector>

#include "Base/Ref.h"
#include "Tmx/TmxMap.h"

namespace kv {

class TMXObjectGroup : public Ref {
 public:
  static TMXObjectGroup* create(const TmxObjectGroup& group);
  bool init(const TmxObjectGroup& group);

  const std::string& getGroupName() const { return m_group.name; }
  // The group's offset from the file, in pixels (x right, y down); not added to the objects.
  const Vec2& getPositionOffset() const { return m_group.offset; }
  const TmxProperties& getProperties() const { return m_group.properties; }
  // The value, or nullptr when the group has no such property.
  const std::string* propertyNamed(std::string_view name) const { return m_group.properties.find(name); }

  // File order.
  const std::vector<TmxProperties>& getObjects() const { return m_objects; }
  // The first object whose "name" is `name`, or nullptr.
  const TmxProperties* objectNamed(std::string_view name) const;
  // The objects as parsed (shapes, points, gids), in the same order.
  const std::vector<TmxObject>& getObjectData() const { return m_group.objects; }

 private:
  TmxObjectGroup m_group;
  std::vector<TmxProperties> m_objects;
};

}  // namespace kv
