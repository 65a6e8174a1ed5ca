#include "Platform/SdlGLContext.h"

namespace kv {

std::unique_ptr<SdlGLContext> SdlGLContext::create(const Options&, std::string* error) {
  if (error) *error = "not implemented yet";
  return nullptr;
}
SdlGLContext::~SdlGLContext() = default;
void SdlGLContext::makeCurrent() {}
void SdlGLContext::swapBuffers() {}
void SdlGLContext::drawableSize(int* w, int* h) const { *w = *h = 0; }
bool SdlGLContext::recreateContext(std::string*) { return false; }

}  // namespace kv
