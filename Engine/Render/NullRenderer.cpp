/*
 * Stands in for a drawing backend by keeping tables of resources and copying each finished batch
 * into a list. The base class calls bindRenderTarget(), clearTarget() and submitBatch(); the bound
 * target remembered by the first decides whether a clear restarts the list and is stamped on each
 * recorded draw. Textures, programs and render targets take their ids from one counter, so an id
 * is never shared between kinds. Pixel data is ignored throughout: only sizes, parameters and
 * names are kept.
 */
#include "Render/NullRenderer.h"

#include "Base/Log.h"

namespace kv {

namespace {
// Largest texture or target side accepted, as on the phones we support.
constexpr int kMaxSide = 8192;
// Both sides must lie in 1 to 8192: 8192x1 passes, 8193x1 and 0x16 do not.
bool validSize(int w, int h) { return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide; }
}  // namespace

NullRenderer::NullRenderer() {
  for (StandardProgram p :
       {StandardProgram::PositionTextureColor, StandardProgram::PositionColor, StandardProgram::Greyscale}) {
    // Indexing creates an empty uniform table, which is enough for hasProgram() and
    // getUniformLocation() to know the standard programs.
    m_programs[programId(p)];
  }
}

// Uniforms and quads are copied because the batch points into storage the base class clears right
// after this call. With recording off the draw is still counted, since Renderer::flush() counts
// before submitting.
void NullRenderer::submitBatch(const Batch& batch) {
  if (!m_recording) return;
  RecordedDraw d;
  d.texture = batch.texture;
  d.blend = batch.blend;
  d.program = batch.program;
  d.uniforms.assign(batch.uniforms, batch.uniforms + batch.uniformCount);
  d.scissorEnabled = batch.scissorEnabled;
  d.scissor = batch.scissor;
  d.target = m_boundTarget;
  d.quads.assign(batch.quads, batch.quads + batch.quadCount);
  m_draws.push_back(std::move(d));
}

void NullRenderer::clearTarget(const Color4F&) {
  // A frame's first clear (the screen) starts a fresh record.
  if (m_boundTarget == 0) m_draws.clear();
  // Counts clears of render targets as well as of the screen, and is not reset between frames.
  ++m_clears;
}

void NullRenderer::bindRenderTarget(RenderTargetId target, const Viewport&) { m_boundTarget = target; }

// The pointer refers to the map entry itself, so it stays valid until that texture is deleted.
const NullRenderer::TextureInfo* NullRenderer::findTexture(TextureId texture) const {
  auto it = m_textures.find(texture);
  return it == m_textures.end() ? nullptr : &it->second;
}

bool NullRenderer::hasProgram(ProgramId program) const { return m_programs.count(program) != 0; }

TextureId NullRenderer::createTexture(int width, int height, const uint8_t*) {
  if (!validSize(width, height)) {
    logError("createTexture: bad size %dx%d", width, height);
    return 0;
  }
  const TextureId id = m_nextId++;
  m_textures[id] = {width, height, {}};
  return id;
}

// Only the size changes; parameters set earlier survive the update.
void NullRenderer::updateTexture(TextureId texture, int width, int height, const uint8_t*) {
  auto it = m_textures.find(texture);
  if (it == m_textures.end() || !validSize(width, height)) {
    logError("updateTexture: unknown texture %u or bad size %dx%d", texture, width, height);
    return;
  }
  it->second.width = width;
  it->second.height = height;
}

void NullRenderer::setTextureParams(TextureId texture, const TextureParams& params) {
  auto it = m_textures.find(texture);
  if (it == m_textures.end()) {
    logError("setTextureParams: unknown texture %u", texture);
    return;
  }
  it->second.params = params;
}

void NullRenderer::deleteTexture(TextureId texture) {
  // Deleting id 0 is a silent no-op, while any other unknown id, such as one deleted twice, is
  // logged.
  if (m_textures.erase(texture) == 0 && texture != 0) logError("deleteTexture: unknown texture %u", texture);
}

ProgramId NullRenderer::createProgram(const std::string& vertexSource, const std::string& fragmentSource) {
  if (vertexSource.empty() || fragmentSource.empty()) {
    logError("createProgram: empty shader source");
    return 0;
  }
  const ProgramId id = m_nextId++;
  m_programs[id];
  return id;
}

// The table size is read before the insertion, so the first new name gets 0, the second 1, and
// asking for the first again still gives 0.
int NullRenderer::getUniformLocation(ProgramId program, const std::string& name) {
  auto it = m_programs.find(program);
  if (it == m_programs.end() || name.empty()) return -1;
  // Headless: every asked-for name exists; locations are stable per (program, name).
  auto [entry, inserted] = it->second.try_emplace(name, static_cast<int>(it->second.size()));
  return entry->second;
}

void NullRenderer::deleteProgram(ProgramId program) {
  if (program <= programId(StandardProgram::Greyscale)) return;  // the standard ones stay
  m_programs.erase(program);
}

// The texture takes its id first: on a fresh renderer the texture is 100 and the target 101. On a
// bad size the result is 0 and *texture is left untouched.
RenderTargetId NullRenderer::createRenderTarget(int width, int height, TextureId* texture) {
  const TextureId tex = createTexture(width, height, nullptr);
  if (tex == 0) return 0;
  const RenderTargetId id = m_nextId++;
  m_renderTargets[id] = tex;
  if (texture) *texture = tex;
  return id;
}

void NullRenderer::deleteRenderTarget(RenderTargetId target) {
  auto it = m_renderTargets.find(target);
  if (it == m_renderTargets.end()) return;
  // The colour texture goes with its target, so the id handed out by createRenderTarget() is
  // unknown from here on.
  deleteTexture(it->second);
  m_renderTargets.erase(it);
}

std::vector<uint8_t> NullRenderer::readPixels(int x, int y, int width, int height) {
  if (x < 0 || y < 0 || !validSize(width, height)) return {};
  return std::vector<uint8_t>(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
}

}  // namespace kv
