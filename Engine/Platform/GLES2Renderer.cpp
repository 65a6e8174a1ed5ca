/*
 * Draws batches of quads through OpenGL ES 2 and keeps enough in memory to rebuild its GL objects
 * after the context is lost. Callers hold ids, and the records behind them hold the GL names,
 * which change with the context. create() runs initGL(); from then on bindRenderTarget() sets the
 * framebuffer and viewport, and submitBatch() draws, skipping state changes that GLState says are
 * already in place. Code that binds a texture outside submitBatch() must reset boundTexture. After
 * a loss, onContextRecreated() runs initGL() again, then restores uniform locations, textures and
 * framebuffers from the records.
 */
#include "Platform/GLES2Renderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "Base/Log.h"
#include "Core/NotificationCenter.h"
#include "Sprites/GLProgram.h"

namespace kv {

namespace {

// Itself a power of two (2^13), so capping a rounded-up side at this value still gives a power of
// two.
constexpr int kMaxSide = 8192;

bool validSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }
// A power of two has a single set bit, which v - 1 clears: 8 & 7 is 0, while 6 & 5 is 4.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }
// Gives the smallest power of two not below v: 5 becomes 8, and 8 stays 8.
int nextPowerOfTwo(int v) {
  int p = 1;
  while (p < v) p <<= 1;
  return p;
}

// Bilinear resample of RGBA8 pixels; used to give repeat-wrapped textures power-of-two sides,
// which GLES2 needs for GL_REPEAT.
std::vector<uint8_t> resample(const std::vector<uint8_t>& src, int sw, int sh, int dw, int dh) {
  std::vector<uint8_t> dst(static_cast<size_t>(dw) * static_cast<size_t>(dh) * 4);
  for (int y = 0; y < dh; ++y) {
    // Maps the centre of a target row to source coordinates. Going from 3 rows to 4, row 1 lands
    // at 1.5 * 3 / 4 - 0.5 = 0.625, between source rows 0 and 1; row 0 would land at -0.125 and is
    // clamped to 0.
    const float fy = std::clamp((y + 0.5f) * sh / dh - 0.5f, 0.0f, static_cast<float>(sh - 1));
    const int y0 = static_cast<int>(fy);
    // On the last source row both samples are the same row, so nothing is read past the end.
    const int y1 = std::min(y0 + 1, sh - 1);
    const float ty = fy - y0;
    for (int x = 0; x < dw; ++x) {
      const float fx = std::clamp((x + 0.5f) * sw / dw - 0.5f, 0.0f, static_cast<float>(sw - 1));
      const int x0 = static_cast<int>(fx);
      const int x1 = std::min(x0 + 1, sw - 1);
      const float tx = fx - x0;
      for (int c = 0; c < 4; ++c) {
        auto at = [&](int xx, int yy) {
          return static_cast<float>(src[(static_cast<size_t>(yy) * sw + xx) * 4 + c]);
        };
        const float top = at(x0, y0) * (1 - tx) + at(x1, y0) * tx;
        const float bottom = at(x0, y1) * (1 - tx) + at(x1, y1) * tx;
        // A weighted mean of bytes stays within 0 to 255, so the rounded value fits the cast.
        dst[(static_cast<size_t>(y) * dw + x) * 4 + c] =
            static_cast<uint8_t>(std::lround(top * (1 - ty) + bottom * ty));
      }
    }
  }
  return dst;
}

// Returns a shader the caller must delete, or 0. The log is written only when compilation fails,
// not when glCreateShader gives no object.
GLuint compileShader(GLenum kind, const std::string& source, std::string* log) {
  GLuint shader = glCreateShader(kind);
  if (!shader) return 0;
  const char* text = source.c_str();
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = GL_FALSE;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char buffer[1024] = {0};
    glGetShaderInfoLog(shader, sizeof(buffer) - 1, nullptr, buffer);
    *log = buffer;
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

// One texture as callers know it. The size is the one they asked for, even when the GL copy was
// resampled to larger sides for repeat.
struct GLES2Renderer::TextureRecord {
  GLuint name = 0;
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;  // as uploaded (rows bottom-up); empty for render-target textures
  TextureParams params;
  bool renderTarget = false;
};

// The sources are kept so that initGL() can build the program again in a new context. uniformNames
// and glLocations run in parallel: entry i of both describes the same uniform.
struct GLES2Renderer::ProgramRecord {
  GLuint name = 0;
  std::string vertexSource, fragmentSource;
  // -1 means the linked program has no such uniform; submitBatch() then leaves it unset.
  GLint mvp = -1, sampler = -1;
  std::vector<std::string> uniformNames;  // our location = index here
  std::vector<GLint> glLocations;         // per index, for the current context
  uint64_t mvpGeneration = 0;             // viewport generation the matrix was set for
};

// Ties a framebuffer to the texture it draws into. The target owns that texture: deleteTexture()
// refuses it while this record exists.
struct GLES2Renderer::TargetRecord {
  GLuint fbo = 0;
  TextureId texture = 0;
  int width = 0, height = 0;
};

// The objects shared by all draws, plus a cache of what GL currently has bound. The starting
// values mean "unknown", so the first batch sets its program, texture, blend and scissor switch
// explicitly.
struct GLES2Renderer::GLState {
  bool alive = false;
  GLuint vbo = 0, ibo = 0, white = 0;
  GLint defaultFramebuffer = 0;
  Viewport viewport;
  // Starts at 1 while a program's mvpGeneration starts at 0, so a fresh program always gets its
  // matrix on first use.
  uint64_t viewportGeneration = 1;
  GLuint boundTexture = ~0u;
  ProgramId boundProgram = 0;
  BlendFunc blend{~0u, ~0u};
  int scissorState = -1;  // -1 unknown, 0 off, 1 on
  GLint scissorBox[4] = {0, 0, 0, 0};
  uint32_t lastError = 0;
  // Texture ids already logged as unknown, so that a missing texture drawn every frame is reported
  // once per context.
  std::set<TextureId> reportedMissing;
};

std::unique_ptr<GLES2Renderer> GLES2Renderer::create(std::string* error) {
  std::unique_ptr<GLES2Renderer> renderer(new GLES2Renderer());
  std::string reason;
  // On failure the renderer is destroyed on return, and its destructor frees whatever initGL() had
  // made if it got as far as setting alive.
  if (!renderer->initGL(&reason)) {
    logError("GLES2Renderer: %s", reason.c_str());
    if (error) *error = reason;
    return nullptr;
  }
  return renderer;
}

GLES2Renderer::GLES2Renderer() : m_gl(std::make_unique<GLState>()) {
  // The standard programs live under their fixed ids; they are built like any other.
  const std::pair<StandardProgram, std::pair<const char*, const char*>> standard[] = {
      {StandardProgram::PositionTextureColor,
       {GLProgram::kVertexPositionTextureColor, GLProgram::kFragmentPositionTextureColor}},
      {StandardProgram::PositionColor,
       {GLProgram::kVertexPositionColor, GLProgram::kFragmentPositionColor}},
      {StandardProgram::Greyscale,
       {GLProgram::kVertexPositionTextureColor, GLProgram::kFragmentGreyscale}},
  };
  // Only the sources are stored here. No GL call is made until initGL() compiles every record in
  // m_programs.
  for (const auto& [id, sources] : standard) {
    ProgramRecord& r = m_programs[programId(id)];
    r.vertexSource = sources.first;
    r.fragmentSource = sources.second;
  }
}

GLES2Renderer::~GLES2Renderer() {
  // Without a live context the stored names refer to nothing, so no GL call may be made.
  if (!m_gl->alive) return;
  for (auto& [id, t] : m_targets) glDeleteFramebuffers(1, &t.fbo);
  for (auto& [id, t] : m_textures) glDeleteTextures(1, &t.name);
  for (auto& [id, p] : m_programs) glDeleteProgram(p.name);
  glDeleteBuffers(1, &m_gl->vbo);
  glDeleteBuffers(1, &m_gl->ibo);
  glDeleteTextures(1, &m_gl->white);
}

// Builds one program record in the current context.
static bool buildProgram(GLuint* out, GLint* mvp, GLint* sampler, const std::string& vs,
                         const std::string& fs, std::string* log) {
  GLuint v = compileShader(GL_VERTEX_SHADER, vs, log);
  if (!v) return false;
  GLuint f = compileShader(GL_FRAGMENT_SHADER, fs, log);
  if (!f) {
    glDeleteShader(v);
    return false;
  }
  GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  // Attribute slots must be fixed before linking to take effect. submitBatch() relies on them: 0
  // is position, 1 colour, 2 texture coordinates.
  glBindAttribLocation(program, 0, "a_position");
  glBindAttribLocation(program, 1, "a_color");
  glBindAttribLocation(program, 2, "a_texCoord");
  glLinkProgram(program);
  // The linked program no longer needs the shader objects. GL keeps an attached shader until its
  // program goes, so deleting here leaves only the program to manage.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = GL_FALSE;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char buffer[1024] = {0};
    glGetProgramInfoLog(program, sizeof(buffer) - 1, nullptr, buffer);
    *log = buffer;
    glDeleteProgram(program);
    return false;
  }
  *out = program;
  *mvp = glGetUniformLocation(program, "u_MVPMatrix");
  *sampler = glGetUniformLocation(program, "u_texture");
  return true;
}

// Sets up the shared buffers, the fixed GL state and every program in m_programs. A context must
// be current. It runs both at creation and after a loss, so it generates new names and never
// deletes old ones.
bool GLES2Renderer::initGL(std::string* error) {
  const GLubyte* version = glGetString(GL_VERSION);
  if (!version) {
    *error = "no current GL context";
    return false;
  }
  GLState& gl = *m_gl;
  // Drops every cached binding, the viewport included, so bindRenderTarget() has to run again
  // before drawing.
  gl = GLState();
  // The screen's framebuffer is not 0 on every platform, so the one bound now is remembered as the
  // screen.
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &gl.defaultFramebuffer);
  glGenBuffers(1, &gl.vbo);
  glGenBuffers(1, &gl.ibo);
  // The corner order is the same for every quad, so the indices are built once and reused by all
  // draws. Quad 2 starts at vertex 8 and gets 8, 9, 10, 10, 9, 11.
  std::vector<GLushort> indices(Batch::kMaxQuads * 6);
  for (size_t q = 0; q < Batch::kMaxQuads; ++q) {
    const auto base = static_cast<GLushort>(q * 4);
    // Corners tl, bl, tr, br: triangles (tl, bl, tr) and (tr, bl, br).
    const GLushort quad[6] = {base,
                              static_cast<GLushort>(base + 1),
                              static_cast<GLushort>(base + 2),
                              static_cast<GLushort>(base + 2),
                              static_cast<GLushort>(base + 1),
                              static_cast<GLushort>(base + 3)};
    std::copy(quad, quad + 6, indices.begin() + static_cast<ptrdiff_t>(q * 6));
  }
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
  // Untextured draws with a textured program sample this: white keeps the vertex colour.
  const uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &gl.white);
  glBindTexture(GL_TEXTURE_2D, gl.white);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  for (int a = 0; a < 3; ++a) glEnableVertexAttribArray(static_cast<GLuint>(a));
  // Set before the programs are built, so that if a standard program fails the destructor still
  // frees the buffers and the white texture.
  gl.alive = true;
  for (auto& [id, p] : m_programs) {
    std::string log;
    p.glLocations.clear();
    p.mvpGeneration = 0;
    if (!buildProgram(&p.name, &p.mvp, &p.sampler, p.vertexSource, p.fragmentSource, &log)) {
      // A standard program that fails makes the whole setup fail. Any other is logged and left
      // with name 0, which submitBatch() and getUniformLocation() check for.
      if (id <= programId(StandardProgram::Greyscale)) {
        *error = "standard program " + std::to_string(id) + " does not build: " + log;
        return false;
      }
      logError("GLES2Renderer: program %u does not build: %s", id, log.c_str());
      p.name = 0;
    }
  }
  return true;
}

// --- Textures ---

namespace {
// Sends pixels and sampling settings to an existing GL texture. It leaves that texture bound
// without updating the cache, so callers reset boundTexture, or run while it is still unknown.
void uploadTexture(GLuint name, int width, int height, const std::vector<uint8_t>& pixels,
                   const TextureParams& params, bool renderTarget) {
  glBindTexture(GL_TEXTURE_2D, name);
  const bool repeat = params.repeat && !renderTarget;
  // A null pointer makes glTexImage2D allocate storage without filling it, which is what a render
  // target needs.
  const void* data = pixels.empty() ? nullptr : pixels.data();
  std::vector<uint8_t> padded;
  // A repeating 100x60 image is uploaded as 128x64. Texture coordinates run from 0 to 1 whatever
  // the size, so quads need no change, and the record keeps 100x60.
  if (repeat && (!isPowerOfTwo(width) || !isPowerOfTwo(height)) && data) {
    const int pw = std::min(nextPowerOfTwo(width), kMaxSide),
              ph = std::min(nextPowerOfTwo(height), kMaxSide);
    padded = resample(pixels, width, height, pw, ph);
    width = pw;
    height = ph;
    data = padded.data();
  }
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, data);
  const GLint filter = params.linearFilter ? GL_LINEAR : GL_NEAREST;
  // GL's default minifying filter expects mipmaps. None are uploaded, so without this the texture
  // would be incomplete and not sample properly.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  // GLES2 accepts sides that are not powers of two only with clamped wrapping.
  const GLint wrap = repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}
}  // namespace

// Uploads the image and keeps a copy of it for later rebuilds. Returns 0 on a bad size or a GL
// error, and then no record is left behind. A null rgba allocates storage only.
TextureId GLES2Renderer::createTexture(int width, int height, const uint8_t* rgba) {
  if (!validSize(width, height)) {
    logError("GLES2Renderer::createTexture: bad size %dx%d", width, height);
    return 0;
  }
  TextureRecord r;
  r.width = width;
  r.height = height;
  if (rgba)
    r.pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glGenTextures(1, &r.name);
  uploadTexture(r.name, width, height, r.pixels, r.params, false);
  // ~0u matches no texture in use, so the next batch binds its own again.
  m_gl->boundTexture = ~0u;
  if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
    logError("GLES2Renderer::createTexture: GL error 0x%x for %dx%d", err, width, height);
    glDeleteTextures(1, &r.name);
    return 0;
  }
  // Textures, programs and render targets draw ids from this one counter, so a new id is never
  // shared between two kinds.
  const TextureId id = m_nextId++;
  m_textures[id] = std::move(r);
  return id;
}

// Replaces image and size under the same id and GL name, so holders of the id see the new picture.
// Render-target textures are refused; a null rgba also drops the kept copy.
void GLES2Renderer::updateTexture(TextureId texture, int width, int height, const uint8_t* rgba) {
  auto it = m_textures.find(texture);
  if (it == m_textures.end() || !validSize(width, height) || it->second.renderTarget) {
    logError("GLES2Renderer::updateTexture: unknown texture %u or bad size %dx%d", texture, width,
             height);
    return;
  }
  TextureRecord& r = it->second;
  r.width = width;
  r.height = height;
  if (rgba) {
    r.pixels.assign(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  } else {
    r.pixels.clear();
  }
  uploadTexture(r.name, width, height, r.pixels, r.params, false);
  m_gl->boundTexture = ~0u;
}

void GLES2Renderer::setTextureParams(TextureId texture, const TextureParams& params) {
  auto it = m_textures.find(texture);
  if (it == m_textures.end()) {
    logError("GLES2Renderer::setTextureParams: unknown texture %u", texture);
    return;
  }
  TextureRecord& r = it->second;
  // Only a change of repeat can alter the stored pixels. A filter change needs just the two
  // parameters below.
  const bool reupload = params.repeat != r.params.repeat;
  r.params = params;
  if (reupload) {
    // A power-of-two copy may be needed (or no longer needed): upload again.
    uploadTexture(r.name, r.width, r.height, r.pixels, r.params, r.renderTarget);
  } else {
    glBindTexture(GL_TEXTURE_2D, r.name);
    const GLint filter = params.linearFilter ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  }
  if (params.repeat && r.renderTarget)
    logWarning("GLES2Renderer: render-target textures do not repeat");
  m_gl->boundTexture = ~0u;
}

void GLES2Renderer::deleteTexture(TextureId texture) {
  auto it = m_textures.find(texture);
  if (it == m_textures.end()) {
    if (texture != 0) logError("GLES2Renderer::deleteTexture: unknown texture %u", texture);
    return;
  }
  // Deleting a target's texture here would leave its framebuffer without an attachment.
  // deleteRenderTarget() is the way to free both.
  for (const auto& [id, t] : m_targets) {
    if (t.texture == texture) {
      logError("GLES2Renderer::deleteTexture: texture %u belongs to render target %u; ignored",
               texture, id);
      return;
    }
  }
  if (m_gl->alive) glDeleteTextures(1, &it->second.name);
  m_textures.erase(it);
  // GL may hand the freed name to the next texture, and a stale cache entry would then skip a bind
  // that is needed.
  m_gl->boundTexture = ~0u;
}

// --- Programs ---

ProgramId GLES2Renderer::createProgram(const std::string& vertexSource,
                                       const std::string& fragmentSource) {
  if (vertexSource.empty() || fragmentSource.empty()) {
    logError("GLES2Renderer::createProgram: empty shader source");
    return 0;
  }
  ProgramRecord r;
  r.vertexSource = vertexSource;
  r.fragmentSource = fragmentSource;
  std::string log;
  if (!buildProgram(&r.name, &r.mvp, &r.sampler, vertexSource, fragmentSource, &log)) {
    logError("GLES2Renderer: shader program does not build: %s", log.c_str());
    return 0;
  }
  const ProgramId id = m_nextId++;
  m_programs[id] = std::move(r);
  return id;
}

// Returns an index into the program's own uniform list, not the GL location. GL locations can
// change when a program is rebuilt, while the index stays valid: the first name asked for gets 0,
// and onContextRecreated() refills glLocations[0] for it.
int GLES2Renderer::getUniformLocation(ProgramId program, const std::string& name) {
  auto it = m_programs.find(program);
  if (it == m_programs.end() || name.empty() || it->second.name == 0) return -1;
  ProgramRecord& r = it->second;
  for (size_t i = 0; i < r.uniformNames.size(); ++i) {
    if (r.uniformNames[i] == name) return static_cast<int>(i);
  }
  const GLint location = glGetUniformLocation(r.name, name.c_str());
  // An unused uniform gives -1 and takes no slot; submitBatch() skips negative locations.
  if (location < 0) return -1;
  r.uniformNames.push_back(name);
  r.glLocations.push_back(location);
  return static_cast<int>(r.uniformNames.size() - 1);
}

void GLES2Renderer::deleteProgram(ProgramId program) {
  if (program <= programId(StandardProgram::Greyscale)) return;  // the standard ones stay
  auto it = m_programs.find(program);
  if (it == m_programs.end()) return;
  if (m_gl->alive && it->second.name) glDeleteProgram(it->second.name);
  // Clears the cached id so that the next batch selects its program explicitly.
  if (m_gl->boundProgram == program) m_gl->boundProgram = 0;
  m_programs.erase(it);
}

// --- Render targets ---

RenderTargetId GLES2Renderer::createRenderTarget(int width, int height, TextureId* texture) {
  if (!validSize(width, height)) {
    logError("GLES2Renderer::createRenderTarget: bad size %dx%d", width, height);
    return 0;
  }
  const TextureId tex = createTexture(width, height, nullptr);
  if (tex == 0) return 0;
  // Marks the texture as having no kept pixels and no repeat. The flag also makes updateTexture()
  // refuse it.
  m_textures[tex].renderTarget = true;
  TargetRecord t;
  t.texture = tex;
  t.width = width;
  t.height = height;
  glGenFramebuffers(1, &t.fbo);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_textures[tex].name,
                         0);
  const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  // Creation leaves the screen bound, so bindRenderTarget() must be called before drawing into the
  // new target.
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_gl->defaultFramebuffer));
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    logError("GLES2Renderer::createRenderTarget: framebuffer incomplete (0x%x)", status);
    glDeleteFramebuffers(1, &t.fbo);
    m_textures[tex].renderTarget = false;
    // The target is not in m_targets yet, so deleteTexture() does not refuse.
    deleteTexture(tex);
    return 0;
  }
  const RenderTargetId id = m_nextId++;
  m_targets[id] = t;
  if (texture) *texture = tex;
  return id;
}

void GLES2Renderer::deleteRenderTarget(RenderTargetId target) {
  auto it = m_targets.find(target);
  if (it == m_targets.end()) return;
  const TextureId tex = it->second.texture;
  if (m_gl->alive) glDeleteFramebuffers(1, &it->second.fbo);
  // The record must go before the texture, because deleteTexture() ignores a texture that a target
  // still lists.
  m_targets.erase(it);
  deleteTexture(tex);
}

// Reads from the framebuffer bound at the moment, as RGBA with the bottom row first. An empty
// result means bad arguments, no live context or a GL error.
std::vector<uint8_t> GLES2Renderer::readPixels(int x, int y, int width, int height) {
  if (x < 0 || y < 0 || !validSize(width, height) || !m_gl->alive) return {};
  flush();
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  const GLenum err = glGetError();
  if (err != GL_NO_ERROR) {
    m_gl->lastError = err;
    logError("GLES2Renderer::readPixels: GL error 0x%x", err);
    return {};
  }
  return pixels;
}

// --- Context loss ---

void GLES2Renderer::onContextLost() {
  m_gl->alive = false;
  for (auto& [id, t] : m_textures) t.name = 0;
  for (auto& [id, p] : m_programs) p.name = 0;
  for (auto& [id, t] : m_targets) t.fbo = 0;
}

// Rebuilds in dependency order: initGL() builds the programs, then uniform locations, textures,
// and last the framebuffers that attach those textures. One failed program or target gives false,
// but the rest is still rebuilt.
bool GLES2Renderer::onContextRecreated() {
  onContextLost();
  std::string error;
  if (!initGL(&error)) {
    logError("GLES2Renderer: rebuilding after context loss: %s", error.c_str());
    return false;
  }
  bool ok = true;
  for (auto& [id, p] : m_programs) {
    if (!p.name) {
      ok = false;
      continue;
    }
    for (size_t i = 0; i < p.uniformNames.size(); ++i) {
      // initGL() emptied glLocations, so pushing in the order of uniformNames gives each name its
      // old index.
      p.glLocations.push_back(glGetUniformLocation(p.name, p.uniformNames[i].c_str()));
    }
  }
  for (auto& [id, t] : m_textures) {
    glGenTextures(1, &t.name);
    // Render targets have no kept pixels, so they come back with undefined contents and must be
    // drawn again.
    uploadTexture(t.name, t.width, t.height, t.pixels, t.params, t.renderTarget);
  }
  for (auto& [id, t] : m_targets) {
    glGenFramebuffers(1, &t.fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D,
                           m_textures[t.texture].name, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      logError("GLES2Renderer: render target %u did not rebuild", id);
      ok = false;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(m_gl->defaultFramebuffer));
  return ok;
}

bool GLES2Renderer::recoverFromContextLoss() {
  const bool ok = onContextRecreated();
  // Posted after the rebuild, so listeners find the GL objects restored, and posted even when part
  // of the rebuild failed.
  NotificationCenter::getInstance()->postNotification(kEventComeToForeground);
  return ok;
}

// Returns the newest GL error, or else one readPixels() stored earlier, and resets the stored
// value so that each is reported once.
uint32_t GLES2Renderer::takeLastGLError() {
  if (m_gl->alive) {
    const GLenum err = glGetError();
    if (err != GL_NO_ERROR) m_gl->lastError = err;
  }
  return std::exchange(m_gl->lastError, 0);
}

// --- Drawing ---

void GLES2Renderer::clearTarget(const Color4F& color) {
  if (!m_gl->alive) return;
  // glClear obeys the scissor box, so a box left on by the last batch would clear only part of the
  // target. The cache is updated to match.
  glDisable(GL_SCISSOR_TEST);
  m_gl->scissorState = 0;
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}

void GLES2Renderer::bindRenderTarget(RenderTargetId target, const Viewport& viewport) {
  if (!m_gl->alive) return;
  GLuint fbo = static_cast<GLuint>(m_gl->defaultFramebuffer);
  if (target != 0) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
      logError("GLES2Renderer: unknown render target %u; drawing to the screen", target);
    } else {
      fbo = it->second.fbo;
    }
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glViewport(0, 0, static_cast<GLsizei>(viewport.targetPixels.width),
             static_cast<GLsizei>(viewport.targetPixels.height));
  m_gl->viewport = viewport;
  // Uniforms belong to each program, so the matrix cannot be set once for all. The new number
  // makes every program reload it at its next draw.
  ++m_gl->viewportGeneration;
}

// Brings GL to the state the batch asks for, touching only what differs from the cache, then
// uploads the quads and draws them. An unknown or unbuilt program skips the draw; an unknown
// texture is replaced by white.
void GLES2Renderer::submitBatch(const Batch& batch) {
  GLState& gl = *m_gl;
  if (!gl.alive) return;
  auto pit = m_programs.find(batch.program);
  if (pit == m_programs.end() || pit->second.name == 0) {
    logError("GLES2Renderer: unknown program %u; draw skipped", batch.program);
    return;
  }
  ProgramRecord& program = pit->second;

  if (gl.boundProgram != batch.program) {
    glUseProgram(program.name);
    gl.boundProgram = batch.program;
  }
  if (program.mvpGeneration != gl.viewportGeneration) {
    // Design points → pixels (origin + p × scale) → clip space.
    const Viewport& vp = gl.viewport;
    const float w = std::max(1.0f, vp.targetPixels.width),
                h = std::max(1.0f, vp.targetPixels.height);
    // Stored column by column, as GL expects. With a width of 800, scaleX 2 and origin 0, the
    // point x = 100 is pixel 200 and becomes 4 / 800 * 100 - 1 = -0.5 in clip space.
    const float m[16] = {2 * vp.scaleX / w,
                         0,
                         0,
                         0,
                         0,
                         2 * vp.scaleY / h,
                         0,
                         0,
                         0,
                         0,
                         1,
                         0,
                         2 * vp.originPixels.x / w - 1,
                         2 * vp.originPixels.y / h - 1,
                         0,
                         1};
    if (program.mvp >= 0) glUniformMatrix4fv(program.mvp, 1, GL_FALSE, m);
    if (program.sampler >= 0) glUniform1i(program.sampler, 0);
    program.mvpGeneration = gl.viewportGeneration;
  }
  for (uint8_t i = 0; i < batch.uniformCount; ++i) {
    const Uniform& u = batch.uniforms[i];
    // Also covers a program whose locations were not refilled, where the index lies past the end.
    if (u.location < 0 || static_cast<size_t>(u.location) >= program.glLocations.size()) continue;
    const GLint loc = program.glLocations[static_cast<size_t>(u.location)];
    switch (u.count) {
      case 1: glUniform1fv(loc, 1, u.values); break;
      case 2: glUniform2fv(loc, 1, u.values); break;
      case 3: glUniform3fv(loc, 1, u.values); break;
      case 4: glUniform4fv(loc, 1, u.values); break;
      default: break;
    }
  }

  GLuint textureName = gl.white;
  if (batch.texture != 0) {
    auto tit = m_textures.find(batch.texture);
    if (tit != m_textures.end()) {
      textureName = tit->second.name;
    } else if (gl.reportedMissing.insert(batch.texture).second) {
      logError("GLES2Renderer: unknown texture %u; drawn white", batch.texture);
    }
  }
  if (gl.boundTexture != textureName) {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, textureName);
    gl.boundTexture = textureName;
  }
  if (gl.blend != batch.blend) {
    glBlendFunc(batch.blend.src, batch.blend.dst);
    gl.blend = batch.blend;
  }
  if (batch.scissorEnabled) {
    const Viewport& vp = gl.viewport;
    const Vec2 a = vp.pointsToPixels(batch.scissor.origin);
    const Vec2 b = vp.pointsToPixels({batch.scissor.getMaxX(), batch.scissor.getMaxY()});
    // Pixel edges, clamped so a huge rectangle never overflows the int conversion.
    auto edge = [](float v) {
      return static_cast<GLint>(std::clamp(std::floor(v + 0.5f), -1.0e8f, 1.0e8f));
    };
    // Both edges are rounded first and the size is their difference, so rectangles that share an
    // edge also share its pixel. Edges 10.4 and 20.5 give 10 and 21, a width of 11. An inverted
    // rectangle gets size 0, as glScissor rejects negatives.
    const GLint box[4] = {edge(a.x), edge(a.y), std::max(0, edge(b.x) - edge(a.x)),
                          std::max(0, edge(b.y) - edge(a.y))};
    if (gl.scissorState != 1) {
      glEnable(GL_SCISSOR_TEST);
      gl.scissorState = 1;
    }
    if (!std::equal(box, box + 4, gl.scissorBox)) {
      glScissor(box[0], box[1], box[2], box[3]);
      std::copy(box, box + 4, gl.scissorBox);
    }
  } else if (gl.scissorState != 0) {
    // Also reached from the unknown state (-1), so the first unclipped batch turns the test off
    // explicitly.
    glDisable(GL_SCISSOR_TEST);
    gl.scissorState = 0;
  }

  glBindBuffer(GL_ARRAY_BUFFER, gl.vbo);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl.ibo);
  // The renderer never hands over more than the index buffer addresses; the bound keeps a draw
  // inside it whatever the caller.
  const size_t count = std::min(Batch::kMaxQuads, batch.quadCount);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Quad)), batch.quads,
               GL_STREAM_DRAW);
  constexpr GLsizei stride = sizeof(V3F_C4B_T2F);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(0));
  // Colour starts after three 4-byte floats, and its four bytes put the texture coordinates at 16.
  // GL_TRUE scales the bytes, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<const void*>(12));
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(16));
  // With an index buffer bound, the null pointer means offset 0 in it. Each quad takes six
  // indices, so 2 quads draw 12.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
}

}  // namespace kv
