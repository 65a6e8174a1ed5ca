#include "Base/Ref.h"

#include <algorithm>

#include "Base/Log.h"
#include "Base/Singleton.h"

namespace kv {

void Ref::release() {
  // A live object holds at least one reference: the count only reaches 0 on the way to delete.
  // Seeing 0 here means a release of an object already destroyed, or being destroyed.
  KV_ASSERT(m_referenceCount > 0);
  if (m_referenceCount == 0) return;
  if (--m_referenceCount == 0) delete this;
}

Ref* Ref::autorelease() {
  AutoreleasePool::getInstance().addObject(this);
  return this;
}

AutoreleasePool& AutoreleasePool::getInstance() {
  return *Singleton<AutoreleasePool>::getInstance();
}

void AutoreleasePool::drain() {
  // Swap first: a destructor may autorelease again, and that object belongs to the next drain.
  m_draining.swap(m_objects);
  for (Ref* object : m_draining) object->release();
  m_draining.clear();
}

bool AutoreleasePool::contains(const Ref* object) const {
  return std::find(m_objects.begin(), m_objects.end(), object) != m_objects.end();
}

}  // namespace kv
