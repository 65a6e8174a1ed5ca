#pragma once
// Pixel tests: a real OpenGL ES 2.0 context (SDL's offscreen driver on Mesa, or a window under
// xvfb-run), the GLES2 renderer as the director's, and screenshots compared with reference PNGs.
//
// A test skips, saying why, when no GL ES context can be made. References live in
// Tests/Render/reference/<name>.png; KV_UPDATE_REFERENCES=1 rewrites them from the current
// output. A mismatch writes the actual image next to the build (render-failures/<name>.png).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "../Sprites/SpritesTestSupport.h"
#include "Assets/Image.h"
#include "Base/Ref.h"
#include "GLContext.h"
#include "Platform/GLES2Renderer.h"
#include "Platform/SdlGLContext.h"

namespace kv::test {

constexpr int kScreenW = 480;
constexpr int kScreenH = 320;

// How far a screenshot may stray from its reference: a pixel differs when any channel differs
// by more than `channel`; at most `fraction` of the pixels may differ.
struct Tolerance {
  int channel = 8;
  double fraction = 0.005;
};

// Art shared by the scenes, generated into the test's resource folder.
struct SceneArt {
  // 64 × 64: quadrants red (top-left), green (top-right), blue (bottom-left), white (bottom-right).
  std::string quadrants = "quadrants.png";
  // 40 × 40 white with a soft alpha edge.
  std::string disc = "disc.png";
  // 30 × 30 (not a power of two): left half orange, right half teal.
  std::string stripes = "stripes.png";
  // 64 × 64 atlas with frames "a.png" (16 × 32: top half yellow with a black 4 × 4 mark in its
  // top-left corner, bottom half magenta), "b.png" (the same picture stored turned) and "c.png"
  // (a 12 × 12 cyan square trimmed from a 24 × 24 image, in its top-right quarter).
  std::string atlasPlist = "atlas.plist";
};

class GLTest : public SpritesTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  kv::GLES2Renderer* gl() const { return m_gl->renderer(); }
  // Steps one frame (which draws) and reads the screen back; the caller owns the image.
  kv::RefPtr<kv::Image> frame();
  // RGBA at (x, y), y = 0 the top row of the screen.
  static kv::Color4B pixelAt(const kv::Image& image, int x, int y);
  // Fails the test on a mismatch (or a missing reference) and says why.
  void expectMatchesReference(const std::string& name, const kv::Image& image, Tolerance tolerance = {});
  // Writes every SceneArt file into the resource folder.
  void writeSceneArt(const SceneArt& art) const;

  std::unique_ptr<kv::test::GLContext> m_gl;
};

// A node that clips its subtree to a rectangle in world points (nests with outer clips).
kv::Node* createClipNode(const kv::Rect& worldRect);

// One scene of the reference comparison. Cases register themselves (see RenderScenes.cpp), so a
// new drawable kind adds its scene in a file of its own:
//   KV_RENDER_SCENE(progress_bars, 1) { ...build into `scene`, art is in `art`... }
struct RenderSceneCase {
  std::string name;
  int frames = 1;  // frames stepped before the screenshot
  std::function<void(kv::Scene* scene, const SceneArt& art)> build;
  Tolerance tolerance;
};
std::vector<RenderSceneCase>& renderSceneCases();
struct RenderSceneRegistrar {
  RenderSceneRegistrar(const char* name, int frames, void (*build)(kv::Scene*, const SceneArt&));
};
#define KV_RENDER_SCENE(name, frames)                                                        \
  static void kvRenderScene_##name(kv::Scene* scene, const kv::test::SceneArt& art);         \
  static kv::test::RenderSceneRegistrar kvRenderSceneRegistrar_##name(#name, frames,         \
                                                                      kvRenderScene_##name); \
  static void kvRenderScene_##name([[maybe_unused]] kv::Scene* scene,                        \
                                   [[maybe_unused]] const kv::test::SceneArt& art)

}  // namespace kv::test
