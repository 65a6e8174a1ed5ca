#pragma once
// A texture: pixels uploaded to the director's renderer, plus its size and sampling parameters.
//
// Pixels are premultiplied by alpha on upload (hasPremultipliedAlpha), which is what the default
// sprite blend function (ONE, ONE_MINUS_SRC_ALPHA) expects. Texture coordinates run bottom-up
// (v = 0 is the bottom row of the image), the same as render targets, so a render target's
// texture shows upright with no flip.
//
// Sizes: getPixelsWide/High in pixels; getContentSize() in points (pixels ÷ content scale factor).
// Works headless: the null renderer hands out ids, so sprites and labels measure with no GL.
// A texture belongs to the renderer that was the director's when it was made; after the director's
// renderer is replaced, textures are made again (TextureCache::removeAllTextures first).
// A texture remembers the file it came from so it can be reloaded (after a GL context loss or a
// content update).
//
// Wrap modes: GLES2 can only repeat power-of-two textures; the GLES2 renderer resamples a
// repeat-wrapped texture of any other size to the next power of two, so texture coordinates
// beyond 1 tile it either way.

#include <cstdint>
#include <string>

#include "Base/Geometry.h"
#include "Base/Ref.h"
#include "Render/Renderer.h"

namespace kv {

class Image;

// GL enum values the game passes to setTexParameters.
namespace TexParam {
constexpr uint32_t NEAREST = 0x2600;
constexpr uint32_t LINEAR = 0x2601;
constexpr uint32_t NEAREST_MIPMAP_NEAREST = 0x2700;
constexpr uint32_t LINEAR_MIPMAP_NEAREST = 0x2701;
constexpr uint32_t NEAREST_MIPMAP_LINEAR = 0x2702;
constexpr uint32_t LINEAR_MIPMAP_LINEAR = 0x2703;
constexpr uint32_t REPEAT = 0x2901;
constexpr uint32_t CLAMP_TO_EDGE = 0x812F;
constexpr uint32_t MIRRORED_REPEAT = 0x8370;
}  // namespace TexParam

struct TexParams {
  uint32_t minFilter = TexParam::LINEAR;
  uint32_t magFilter = TexParam::LINEAR;
  uint32_t wrapS = TexParam::CLAMP_TO_EDGE;
  uint32_t wrapT = TexParam::CLAMP_TO_EDGE;
};

class Texture2D : public Ref {
 public:
  // Autoreleased; nullptr (logged) on bad data. Pixels RGBA8, rows top-down, straight alpha.
  static Texture2D* createWithData(const uint8_t* rgba, int width, int height);
  static Texture2D* createWithImage(const Image& image);

  Texture2D() = default;
  bool init() { return true; }
  ~Texture2D() override;

  bool initWithImage(const Image& image);
  // RGBA8 pixels, rows top-down, straight alpha.
  bool initWithData(const uint8_t* rgba, int width, int height);
  // Adopts a render target and its colour texture (made by the renderer); the target is
  // deleted with this texture, so sprites showing it keep it alive.
  bool initWithRenderTarget(RenderTargetId target, TextureId id, int width, int height);
  RenderTargetId getRenderTarget() const { return m_target; }

  TextureId getName() const { return m_id; }
  int getPixelsWide() const { return m_width; }
  int getPixelsHigh() const { return m_height; }
  Size getContentSize() const;
  bool hasPremultipliedAlpha() const { return m_premultiplied; }

  // Unknown enum values are logged and the call ignored. The renderer knows one wrap mode for
  // both axes: repeat when either axis asks for it.
  void setTexParameters(const TexParams& params);
  void setTexParameters(uint32_t minFilter, uint32_t magFilter, uint32_t wrapS, uint32_t wrapT);
  // Smooth (bilinear) / sharp (nearest) filtering; wrap unchanged.
  void setAntiAliasTexParameters();
  void setAliasTexParameters();
  const TexParams& getTexParameters() const { return m_params; }

  // The resolved file this texture was loaded from ("" when made from memory).
  const std::string& getPath() const { return m_path; }
  void setPath(const std::string& fullPath) { m_path = fullPath; }
  // Decodes the file again and re-uploads it under the same id; false (texture unchanged) when
  // the file is gone or damaged, or the texture has no file.
  bool reload();

 private:
  bool upload(const uint8_t* rgba, int width, int height);
  void releaseId();
  // The director's renderer when it is the one the id belongs to, else nullptr.
  Renderer* owner() const;

  uint64_t m_rendererSerial = 0;  // Renderer::serial() of the renderer the id belongs to
  TextureId m_id = 0;
  RenderTargetId m_target = 0;
  bool m_premultiplied = true;
  int m_width = 0;
  int m_height = 0;
  TexParams m_params;
  std::string m_path;
};

}  // namespace kv
