#pragma once
// What the desktop program does at the end of every frame, after the scene was drawn and before
// it is shown: print the scene change (--trace) and, on the last frame, write the screenshot.

#include <cstdio>
#include <string>

#include "Base/Ref.h"
#include "Core/Scene.h"

namespace kvhost {

// The dynamic class of a scene, demangled, without "(anonymous namespace)::" ("LogoScene"). A
// plain kv::Scene that wraps a layer (the scene() functions of the battle and the service record)
// is named after its first child in draw order at z 0 or above ("GameScene"; the main menu's
// background below it does not count); an empty one is "kv::Scene".
std::string sceneClassName(const kv::Scene& scene);

// One line per change of the running scene: "scene: <class name>".
class SceneTracer {
 public:
  explicit SceneTracer(std::FILE* out) : m_out(out) {}
  void check(kv::Scene* running);

 private:
  std::FILE* m_out;
  // Held, so a new scene that reuses a freed scene's address still counts as a change.
  kv::RefPtr<kv::Scene> m_last;
};

// "message: <title>: <text>" with line breaks shown as "\n", so each message box stays one line.
std::string messageLine(const std::string& title, const std::string& text);

}  // namespace kvhost
