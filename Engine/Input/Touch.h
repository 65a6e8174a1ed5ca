#pragma once
// One finger (or the mouse) on the screen. Locations are design points with the origin at the
// bottom-left corner, y up.

#include "Base/Geometry.h"
#include "Base/Ref.h"

namespace kv {

enum class TouchPhase { Began, Moved, Ended, Cancelled };

class Touch : public Ref {
 public:
  static Touch* create(int id, const Vec2& location);
  bool init(int id, const Vec2& location);

  int getID() const { return m_id; }
  Vec2 getLocation() const { return m_location; }
  Vec2 getPreviousLocation() const { return m_previous; }
  Vec2 getStartLocation() const { return m_start; }
  Vec2 getDelta() const { return m_location - m_previous; }

  // A move: the current location becomes the previous one.
  void moveTo(const Vec2& location);

 private:
  int m_id = 0;
  Vec2 m_location;
  Vec2 m_previous;
  Vec2 m_start;
};

}  // namespace kv
