#pragma once
// A shader program made through the director's renderer, plus the uniform values its next draw
// carries.
//
// Attribute slots are fixed: a_position 0, a_color 1, a_texCoord 2 (addAttribute accepts exactly
// those). Built-in uniforms are set by the renderer on every draw: u_MVPMatrix (mat4: design
// points → clip space) and u_texture (sampler, unit 0). The standard vertex shader passes
// v_fragmentColor (vec4) and v_texCoord (vec2) to the fragment shader; custom fragment shaders
// pair with it:
//
//   GLProgram* p = GLProgram::createWithSources(GLProgram::kVertexPositionTextureColor, myFrag);
//   int loc = p->getUniformLocationForName("v_hsl");
//   p->setUniformLocationWith3f(loc, h, s, l);   // carried by the sprites drawn with p
//
// Uniform values set here are copied into each draw as it is submitted, so setting them right
// before a sprite draws gives that sprite its own values. At most Batch::kMaxUniforms are kept.

#include <string>

#include "Base/Ref.h"
#include "Render/Renderer.h"

namespace kv {

class GLProgram : public Ref {
 public:
  static const char* const kVertexPositionTextureColor;
  static const char* const kFragmentPositionTextureColor;
  static const char* const kVertexPositionColor;
  static const char* const kFragmentPositionColor;
  static const char* const kFragmentGreyscale;

  // Compiles and links; nullptr (logged) when the renderer refuses the sources.
  static GLProgram* createWithSources(const std::string& vertexSource,
                                      const std::string& fragmentSource);
  // Wraps one of the renderer's standard programs.
  static GLProgram* createStandard(StandardProgram which);

  GLProgram() = default;
  bool init() { return true; }
  ~GLProgram() override;

  // Classic two-step set-up: sources, attributes, then link().
  bool initWithVertexShaderByteArray(const char* vertexSource, const char* fragmentSource);
  // Only the fixed slots are accepted; anything else is logged and has no effect.
  void addAttribute(const char* name, unsigned index);
  bool link();
  // Built-ins are looked up by the renderer itself; kept for the classic call sequence.
  void updateUniforms() {}
  void use() {}
  void setUniformsForBuiltins() {}

  // -1 when the program has no such uniform (or is not linked).
  int getUniformLocationForName(const char* name) const;
  void setUniformLocationWith1f(int location, float v0);
  void setUniformLocationWith2f(int location, float v0, float v1);
  void setUniformLocationWith3f(int location, float v0, float v1, float v2);
  void setUniformLocationWith4f(int location, float v0, float v1, float v2, float v3);
  void clearUniforms() { m_uniformCount = 0; }

  ProgramId getProgram() const { return m_id; }
  bool isLinked() const { return m_id != 0; }
  const Uniform* getUniforms() const { return m_uniforms; }
  uint8_t getUniformCount() const { return m_uniformCount; }

 private:
  void setUniform(int location, uint8_t count, const float* values);
  // The director's renderer when it is the one the program id belongs to, else nullptr.
  Renderer* owner() const;

  uint64_t m_rendererSerial = 0;  // Renderer::serial() of the renderer the id belongs to
  ProgramId m_id = 0;
  bool m_standard = false;
  std::string m_vertexSource;
  std::string m_fragmentSource;
  Uniform m_uniforms[Batch::kMaxUniforms];
  uint8_t m_uniformCount = 0;
};

}  // namespace kv
