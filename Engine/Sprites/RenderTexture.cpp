#include "Sprites/RenderTexture.h"

#include "Base/Log.h"
#include "Sprites/Image.h"
#include "Sprites/Sprite.h"
#include "Sprites/Texture2D.h"

namespace kv {

RenderTexture* RenderTexture::create(int width, int height) { return createAutoreleased<RenderTexture>(width, height); }
RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;
bool RenderTexture::init(int, int) { return false; }
void RenderTexture::begin() {}
void RenderTexture::beginWithClear(float, float, float, float) {}
void RenderTexture::end() {}
void RenderTexture::clear(float, float, float, float) {}
Texture2D* RenderTexture::getTexture() const { return m_texture.get(); }
Image* RenderTexture::newImage() const { return nullptr; }
bool RenderTexture::saveToFile(const std::string&) const { return false; }
void RenderTexture::visit(Renderer&) {}

}  // namespace kv
