/*
 * Maps string keys to shared GL programs and builds the three standard ones lazily, on the first
 * lookup or addition after start-up or a purge().
 */
#include "Sprites/ShaderCache.h"

#include "Base/Log.h"
#include "Base/Singleton.h"
#include "Sprites/GLProgram.h"

namespace kv {

ShaderCache* ShaderCache::getInstance() { return Singleton<ShaderCache>::getInstance(); }

void ShaderCache::loadDefaults() {
  m_defaultsLoaded = true;
  m_programs[kShaderPositionTextureColor] =
      GLProgram::createStandard(StandardProgram::PositionTextureColor);
  m_programs[kShaderPositionColor] = GLProgram::createStandard(StandardProgram::PositionColor);
  m_programs[kShaderGreyscale] = GLProgram::createStandard(StandardProgram::Greyscale);
}

GLProgram* ShaderCache::programForKey(const std::string& key) {
  if (!m_defaultsLoaded) loadDefaults();
  auto it = m_programs.find(key);
  return it == m_programs.end() ? nullptr : it->second.get();
}

void ShaderCache::addProgram(GLProgram* program, const std::string& key) {
  if (!program) {
    logError("ShaderCache::addProgram: no program for %s", key.c_str());
    return;
  }
  // The standard programs go in first; otherwise a program added under a standard key would be
  // overwritten when a later lookup ran loadDefaults().
  if (!m_defaultsLoaded) loadDefaults();
  m_programs[key] = program;
}

// Overwrites the standard keys only; programs under other keys stay.
void ShaderCache::reloadDefaultShaders() { loadDefaults(); }

void ShaderCache::purge() {
  m_programs.clear();
  m_defaultsLoaded = false;
}

}  // namespace kv
