/*
 * Wraps a shader program id of the director's renderer and holds the uniform values set for it.
 * Custom shaders go from sources through link() to uniform lookup and setting; createWithSources
 * does the first two at once, while createStandard takes an id the renderer already has. An id
 * means something only to the renderer that made it, so that renderer's serial is stored with it,
 * and owner() compares the two before the id is used for lookup or deletion.
 */
#include "Sprites/GLProgram.h"

#include <cstring>

#include "Base/Log.h"
#include "Core/Director.h"

namespace kv {

// The varyings must keep the names and types the fragment shaders declare, or the pair will not
// link.
const char* const GLProgram::kVertexPositionTextureColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_texCoord;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
  v_texCoord = a_texCoord;
}
)";

// The vertex colour scales the texel per channel, so opaque white shows the texture unchanged.
const char* const GLProgram::kFragmentPositionTextureColor = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord);
}
)";

const char* const GLProgram::kVertexPositionColor = R"(
attribute vec4 a_position;
attribute vec4 a_color;
uniform mat4 u_MVPMatrix;
varying lowp vec4 v_fragmentColor;
void main() {
  gl_Position = u_MVPMatrix * a_position;
  v_fragmentColor = a_color;
}
)";

const char* const GLProgram::kFragmentPositionColor = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
void main() {
  gl_FragColor = v_fragmentColor;
}
)";

// Textures are premultiplied: the grey of the straight colour times alpha is the grey of the
// premultiplied colour, so no division is needed.
const char* const GLProgram::kFragmentGreyscale = R"(
precision mediump float;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
void main() {
  vec4 c = texture2D(u_texture, v_texCoord);
  float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
  gl_FragColor = vec4(grey, grey, grey, c.a);
}
)";

GLProgram* GLProgram::createWithSources(const std::string& vertexSource,
                                        const std::string& fragmentSource) {
  RefPtr<GLProgram> program(createAutoreleased<GLProgram>());
  if (!program->initWithVertexShaderByteArray(vertexSource.c_str(), fragmentSource.c_str()) ||
      !program->link()) {
    return nullptr;
  }
  return program.get();
}

GLProgram* GLProgram::createStandard(StandardProgram which) {
  GLProgram* program = createAutoreleased<GLProgram>();
  // Serial and id are set as a pair, or owner() would not recognise the program; m_standard keeps
  // the destructor from deleting the renderer's own program.
  program->m_rendererSerial = Director::getInstance()->getRenderer()->serial();
  program->m_id = programId(which);
  program->m_standard = true;
  return program;
}

Renderer* GLProgram::owner() const {
  Renderer* current = Director::getInstance()->getRenderer();
  // Once the director has another renderer, an old id could name a different program there; the
  // serials differ, so lookups give -1 and nothing is deleted.
  return m_id != 0 && current->serial() == m_rendererSerial ? current : nullptr;
}

GLProgram::~GLProgram() {
  if (Renderer* renderer = owner(); renderer && !m_standard) renderer->deleteProgram(m_id);
}

bool GLProgram::initWithVertexShaderByteArray(const char* vertexSource,
                                              const char* fragmentSource) {
  if (!vertexSource || !fragmentSource || !*vertexSource || !*fragmentSource) {
    logError("GLProgram: empty shader source");
    return false;
  }
  m_vertexSource = vertexSource;
  m_fragmentSource = fragmentSource;
  return true;
}

void GLProgram::addAttribute(const char* name, unsigned index) {
  static const char* const kSlots[] = {"a_position", "a_color", "a_texCoord"};
  // The range test comes before kSlots is read. "a_color" at 1 passes, at 2 it is logged; nothing
  // is stored either way.
  if (!name || index > 2 || std::strcmp(name, kSlots[index]) != 0) {
    logError("GLProgram::addAttribute: %s at %u is not one of the fixed slots",
             name ? name : "(null)", index);
  }
}

bool GLProgram::link() {
  if (m_standard) return true;
  if (m_vertexSource.empty()) {
    logError("GLProgram::link: no sources");
    return false;
  }
  Renderer* renderer = Director::getInstance()->getRenderer();
  const ProgramId id = renderer->createProgram(m_vertexSource, m_fragmentSource);
  if (id == 0) return false;  // logged by the renderer
  // The old program goes only after the new one exists, so a failed relink leaves the former id
  // and uniforms in use. This must precede the assignments below, because owner() and
  // deleteProgram need the old serial and id.
  if (owner() == renderer) renderer->deleteProgram(m_id);
  m_rendererSerial = renderer->serial();
  m_id = id;
  // Stored locations belong to the replaced program.
  m_uniformCount = 0;
  return true;
}

int GLProgram::getUniformLocationForName(const char* name) const {
  Renderer* renderer = owner();
  if (!name || !renderer) return -1;
  return renderer->getUniformLocation(m_id, name);
}

void GLProgram::setUniform(int location, uint8_t count, const float* values) {
  if (location < 0) return;  // as GL: location -1 is silently ignored
  for (uint8_t i = 0; i < m_uniformCount; ++i) {
    if (m_uniforms[i].location == location) {
      m_uniforms[i].count = count;
      // Clears what a wider earlier value left, such as three floats when a 4f location is now set
      // with 1f.
      std::memset(m_uniforms[i].values, 0, sizeof(m_uniforms[i].values));
      std::memcpy(m_uniforms[i].values, values, count * sizeof(float));
      return;
    }
  }
  // Reached only for a new location, so those already held can still be changed when the table is
  // full.
  if (m_uniformCount >= Batch::kMaxUniforms) {
    logError("GLProgram: more than %d uniforms; location %d ignored", Batch::kMaxUniforms,
             location);
    return;
  }
  Uniform& u = m_uniforms[m_uniformCount++];
  // clearUniforms() and link() reset only the count, so the slot may still hold old values.
  u = Uniform();
  u.location = location;
  u.count = count;
  std::memcpy(u.values, values, count * sizeof(float));
}

// In these four setters the count passed must match the array length, as setUniform copies that
// many floats.
void GLProgram::setUniformLocationWith1f(int location, float v0) {
  const float v[] = {v0};
  setUniform(location, 1, v);
}
void GLProgram::setUniformLocationWith2f(int location, float v0, float v1) {
  const float v[] = {v0, v1};
  setUniform(location, 2, v);
}
void GLProgram::setUniformLocationWith3f(int location, float v0, float v1, float v2) {
  const float v[] = {v0, v1, v2};
  setUniform(location, 3, v);
}
void GLProgram::setUniformLocationWith4f(int location, float v0, float v1, float v2, float v3) {
  const float v[] = {v0, v1, v2, v3};
  setUniform(location, 4, v);
}

}  // namespace kv
