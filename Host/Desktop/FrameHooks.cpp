#include "FrameHooks.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

namespace kvhost {

namespace {

std::string className(const kv::Node& node) {
  const char* mangled = typeid(node).name();
  int status = 0;
  char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : mangled;
  std::free(demangled);
  // Classes local to one file carry this prefix; the class name alone is what a reader looks for.
  const std::string local = "(anonymous namespace)::";
  for (size_t at = name.find(local); at != std::string::npos; at = name.find(local))
    name.erase(at, local.size());
  return name;
}

}  // namespace

std::string sceneClassName(const kv::Scene& scene) {
  // A screen made as a layer in a plain scene (GameScene::scene(), GameReportLayer::scene()) is
  // named after its layer: the scene object's own class says nothing. A background the screen
  // puts below itself (the main menu's cinema at z -1) is not the screen.
  if (typeid(scene) == typeid(kv::Scene)) {
    const std::vector<kv::Node*>& children = scene.getChildren();
    for (const kv::Node* child : children) {
      if (child && child->getZOrder() >= 0) return className(*child);
    }
    if (!children.empty() && children.front()) return className(*children.front());
  }
  return className(scene);
}

void SceneTracer::check(kv::Scene* running) {
  // Null is remembered as well: it releases the held scene and prints nothing.
  if (running == m_last.get()) return;
  m_last.reset(running);
  if (!running) return;
  std::fprintf(m_out, "scene: %s\n", sceneClassName(*running).c_str());
  std::fflush(m_out);
}

std::string messageLine(const std::string& title, const std::string& text) {
  std::string line = "message: ";
  for (const std::string* part : {&title, &text}) {
    for (char c : *part) {
      if (c == '\n') {
        line += "\\n";
      } else if (c == '\r') {
        line += "\\r";
      } else {
        line += c;
      }
    }
    if (part == &title) line += ": ";
  }
  return line;
}

}  // namespace kvhost
