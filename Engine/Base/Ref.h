#pragma once
// Intrusive reference counting for scene objects.
//
// A new object starts with one reference owned by its creator. `create()` functions hand that
// reference to the autorelease pool, which releases it when the frame ends; whoever wants to keep
// the object retains it (a parent retains its children, RefPtr retains what it holds).
// The pool is main-thread only.

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace kv {

class Ref {
 public:
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  virtual ~Ref() = default;

  void retain() { ++m_referenceCount; }
  void release();
  // Queues one release for the end of the frame; returns this for chaining.
  Ref* autorelease();
  uint32_t getReferenceCount() const { return m_referenceCount; }

 protected:
  Ref() = default;

 private:
  uint32_t m_referenceCount = 1;
};

// The frame's autorelease pool. Director drains it once per frame, after drawing.
class AutoreleasePool {
 public:
  static AutoreleasePool& getInstance();
  void addObject(Ref* object) { m_objects.push_back(object); }
  // Releases every queued object; objects autoreleased while draining wait for the next drain.
  void drain();
  bool contains(const Ref* object) const;
  size_t size() const { return m_objects.size(); }

 private:
  std::vector<Ref*> m_objects;
  std::vector<Ref*> m_draining;
};

// Owning pointer: retains what it holds, releases it on reset or destruction.
template <class T>
class RefPtr {
 public:
  RefPtr() = default;
  RefPtr(T* object) : m_ptr(object) { if (m_ptr) m_ptr->retain(); }  // NOLINT: implicit by design
  RefPtr(const RefPtr& other) : RefPtr(other.m_ptr) {}
  RefPtr(RefPtr&& other) noexcept : m_ptr(std::exchange(other.m_ptr, nullptr)) {}
  ~RefPtr() { if (m_ptr) m_ptr->release(); }

  RefPtr& operator=(RefPtr other) noexcept {
    std::swap(m_ptr, other.m_ptr);
    return *this;
  }

  void reset(T* object = nullptr) { *this = RefPtr(object); }
  T* get() const { return m_ptr; }
  T* operator->() const { return m_ptr; }
  T& operator*() const { return *m_ptr; }
  explicit operator bool() const { return m_ptr != nullptr; }
  bool operator==(const T* other) const { return m_ptr == other; }

 private:
  T* m_ptr = nullptr;
};

// Shared shape of `create()`: allocate, init, autorelease; nullptr when init fails.
template <class T, class... Args>
T* createAutoreleased(Args&&... args) {
  T* object = new T();
  if (!object->init(std::forward<Args>(args)...)) {
    delete object;
    return nullptr;
  }
  object->autorelease();
  return object;
}

}  // namespace kv
