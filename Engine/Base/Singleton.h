#pragma once
// Process-wide instance created on first use and kept to process end.

namespace kv {

template <class T>
class Singleton {
 public:
  static T* getInstance() {
    static T* instance = new T();
    return instance;
  }
};

}  // namespace kv
