#pragma once
// The one form of a process-wide manager, in the engine and the game alike:
//
//   Director* Director::getInstance() { return Singleton<Director>::getInstance(); }
//
// Created on first use and kept to the end of the process: never destroyed, so nothing runs
// during static destruction (nodes freed then still reach their scheduler, receivers still reach
// their download manager, fonts are not closed after SDL_ttf shut down), and what a manager
// holds at exit is still reachable, not leaked. A class with a private constructor names
// `friend class kv::Singleton<T>;`.
//
// The exception is an object the game replaces on purpose: the battle's map layer, purged when a
// battle ends and built afresh for the next, and the shared path finder it rebuilds for every
// map. Those keep a pointer of their own and say so where they are declared.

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
