#pragma once
// Shader programs by key. The standard programs are always there under their keys; the game adds
// its own. Programs live in the renderer, which rebuilds them after a GL context loss, so entries
// stay valid; reloadDefaultShaders() re-creates the standard entries for the director's current
// renderer (after it was replaced).

#include <map>
#include <string>

#include "Base/Ref.h"

namespace kv {

class GLProgram;

constexpr const char* kShaderPositionTextureColor = "ShaderPositionTextureColor";
constexpr const char* kShaderPositionColor = "ShaderPositionColor";
constexpr const char* kShaderGreyscale = "ShaderGreyscale";

class ShaderCache {
 public:
  static ShaderCache* getInstance();

  // nullptr when no program has that key.
  GLProgram* programForKey(const std::string& key);
  // Replaces an existing entry; a null program is logged and ignored.
  void addProgram(GLProgram* program, const std::string& key);
  void reloadDefaultShaders();
  // Drops every entry (the standard ones come back on the next lookup).
  void purge();

 private:
  void loadDefaults();

  std::map<std::string, RefPtr<GLProgram>> m_programs;
  bool m_defaultsLoaded = false;
};

}  // namespace kv
