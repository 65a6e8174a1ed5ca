#pragma once
// The renderer of headless runs: every drawing decision of Renderer (transforms, batching,
// scissor, counting) happens as usual; the finished draw calls are recorded instead of drawn.
// Tests read what the frame drew through draws(); resources are bookkept so misuse shows up.

#include <map>
#include <string>
#include <vector>

#include "Render/Renderer.h"

namespace kv {

class NullRenderer : public Renderer {
 public:
  struct RecordedDraw {
    TextureId texture;
    BlendFunc blend;
    ProgramId program;
    std::vector<Uniform> uniforms;
    bool scissorEnabled;
    Rect scissor;
    RenderTargetId target;
    std::vector<Quad> quads;  // design points
  };
  struct TextureInfo {
    int width;
    int height;
    TextureParams params;
  };

  NullRenderer();

  // Draw calls since the current frame began (the last frame's until the next beginFrame).
  const std::vector<RecordedDraw>& draws() const { return m_draws; }
  // On by default; benchmarks and the headless program turn it off to keep only the counts.
  void setRecording(bool record) { m_recording = record; }
  bool isRecording() const { return m_recording; }
  uint32_t clearCount() const { return m_clears; }

  const TextureInfo* findTexture(TextureId texture) const;
  size_t liveTextureCount() const { return m_textures.size(); }
  bool hasProgram(ProgramId program) const;
  size_t liveRenderTargetCount() const { return m_renderTargets.size(); }

  TextureId createTexture(int width, int height, const uint8_t* rgba) override;
  void updateTexture(TextureId texture, int width, int height, const uint8_t* rgba) override;
  void setTextureParams(TextureId texture, const TextureParams& params) override;
  void deleteTexture(TextureId texture) override;
  ProgramId createProgram(const std::string& vertexSource, const std::string& fragmentSource) override;
  int getUniformLocation(ProgramId program, const std::string& name) override;
  void deleteProgram(ProgramId program) override;
  RenderTargetId createRenderTarget(int width, int height, TextureId* texture) override;
  void deleteRenderTarget(RenderTargetId target) override;
  // A blank (transparent black) image of the requested size; empty for a bad rectangle.
  std::vector<uint8_t> readPixels(int x, int y, int width, int height) override;

 protected:
  void submitBatch(const Batch& batch) override;
  void clearTarget(const Color4F& color) override;
  void bindRenderTarget(RenderTargetId target, const Viewport& viewport) override;

 private:
  std::vector<RecordedDraw> m_draws;
  bool m_recording = true;
  uint32_t m_clears = 0;
  RenderTargetId m_boundTarget = 0;
  uint32_t m_nextId = 100;
  std::map<TextureId, TextureInfo> m_textures;
  std::map<ProgramId, std::map<std::string, int>> m_programs;  // uniform names → locations
  std::map<RenderTargetId, TextureId> m_renderTargets;
};

}  // namespace kv
