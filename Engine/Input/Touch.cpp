/*
 * Tracks one touch: each move shifts the current location into the previous one and leaves the
 * start unchanged.
 */
#include "Input/Touch.h"

namespace kv {

Touch* Touch::create(int id, const Vec2& location) { return createAutoreleased<Touch>(id, location); }

bool Touch::init(int id, const Vec2& location) {
  m_id = id;
  m_location = m_previous = m_start = location;
  return true;
}

void Touch::moveTo(const Vec2& location) {
  m_previous = m_location;
  m_location = location;
}

}  // namespace kv
