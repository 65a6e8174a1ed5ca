/*
 * Builds sprites that draw with a fragment shader picked while they are set up. Creation loads the
 * picture or frame first and then calls setUpShader, which takes the greyscale program or one
 * compiled from a file and shared through the shader cache. SetHSL only stores numbers on the
 * sprite; draw copies them into the shared program each time, so a change shows at the next draw.
 */
#include "Animation/ColorSprite.h"

#include "Assets/FileUtils.h"
#include "Base/Log.h"
#include "Sprites/GLProgram.h"
#include "Sprites/ShaderCache.h"
#include "Sprites/SpriteFrame.h"
#include "Sprites/SpriteFrameCache.h"

namespace {

// The program of a shader file, compiled once per resolved file and kept in the shader cache;
// nullptr when the file is missing, too large, holds a NUL byte or does not build.
kv::GLProgram* programForShaderFile(const std::string& fileName) {
  kv::FileUtils* files = kv::FileUtils::getInstance();
  const std::string fullPath = files->fullPathForFilename(fileName);
  if (fullPath.empty()) {
    kv::logError("ColorSprite: shader %s not found; the standard shader is used", fileName.c_str());
    return nullptr;
  }
  // The key uses the resolved path, so two names that lead to the same file share one program, and
  // a hit avoids reading the file again.
  const std::string key = "ColorSprite:" + fullPath;
  kv::ShaderCache* cache = kv::ShaderCache::getInstance();
  if (kv::GLProgram* cached = cache->programForKey(key)) return cached;

  std::vector<uint8_t> bytes = files->getFileData(fullPath);
  std::string source(bytes.begin(), bytes.end());
  // The size limit is inclusive: 65536 bytes pass, 65537 are refused.
  if (source.empty() || source.size() > ColorSprite::kMaxShaderBytes || source.find('\0') != std::string::npos) {
    kv::logError("ColorSprite: shader %s is empty, too large or not text; the standard shader is used",
                 fileName.c_str());
    return nullptr;
  }
  kv::GLProgram* program = kv::GLProgram::createWithSources(kv::GLProgram::kVertexPositionTextureColor, source);
  if (!program) {
    kv::logError("ColorSprite: shader %s does not build; the standard shader is used", fileName.c_str());
    return nullptr;
  }
  // Only a program that was built gets here, so after a failure the next sprite naming that file
  // tries it again.
  cache->addProgram(program, key);
  return program;
}

}  // namespace

ColorSprite* ColorSprite::create(const std::string& picture) { return create(picture, std::string()); }

ColorSprite* ColorSprite::create(const std::string& picture, const std::string& shaderName) {
  ColorSprite* sprite = kv::createAutoreleased<ColorSprite>();
  // When the set-up fails the sprite needs no delete, because the autorelease pool already owns
  // it.
  return sprite && sprite->initWithPicture(picture, shaderName) ? sprite : nullptr;
}

ColorSprite* ColorSprite::createWithSpriteFrame(kv::SpriteFrame* frame) {
  if (!frame) return nullptr;
  ColorSprite* sprite = kv::createAutoreleased<ColorSprite>();
  return sprite && sprite->initWithFrame(frame) ? sprite : nullptr;
}

ColorSprite* ColorSprite::createWithSpriteFrameName(const std::string& name) {
  kv::SpriteFrame* frame = kv::SpriteFrameCache::getInstance()->spriteFrameByName(name);
  if (!frame) {
    kv::logError("ColorSprite: no sprite frame %s", name.c_str());
    return nullptr;
  }
  return createWithSpriteFrame(frame);
}

bool ColorSprite::initWithPicture(const std::string& picture, const std::string& shaderName) {
  if (!initWithFile(picture)) return false;
  m_shaderName = shaderName;
  // Records what was asked for: it stays true when the shader cannot be used, and the location is
  // then -1.
  m_hslMode = !shaderName.empty();
  setUpShader();
  return true;
}

bool ColorSprite::initWithFrame(kv::SpriteFrame* frame) {
  if (!frame || !initWithSpriteFrame(frame)) return false;
  setUpShader();
  return true;
}

void ColorSprite::setUpShader() {
  // Cleared first, so a sprite set up again without a usable program cannot keep an old location
  // that draw would use.
  m_hslLocation = -1;
  kv::GLProgram* program = nullptr;
  if (m_shaderName.empty()) {
    program = kv::ShaderCache::getInstance()->programForKey(kv::kShaderGreyscale);
  } else {
    program = programForShaderFile(m_shaderName + ".fsh");
    if (program && m_hslMode) m_hslLocation = program->getUniformLocationForName("v_hsl");
  }
  setShaderProgram(program);  // nullptr: the standard shader
}

void ColorSprite::SetHSL(float hue, float saturation, float lightness) {
  m_hue = hue;
  m_saturation = saturation;
  m_lightness = lightness;
}

void ColorSprite::draw(kv::Renderer& renderer) {
  if (normalColor) {
    // Holds a reference while the sprite gives its program up, so the same one can be put back
    // after the plain draw.
    kv::RefPtr<kv::GLProgram> own(getShaderProgram());
    setShaderProgram(nullptr);
    Sprite::draw(renderer);
    setShaderProgram(own.get());
    return;
  }
  // The program is shared: its uniform value is set right before this sprite's quad is taken.
  if (m_hslLocation >= 0) getShaderProgram()->setUniformLocationWith3f(m_hslLocation, m_hue, m_saturation, m_lightness);
  renderer.flush();
  Sprite::draw(renderer);
  // Sends this quad before another sprite can change the shared uniform: with hues 0.2 and 0.5 on
  // one program, each quad is drawn with its own.
  renderer.flush();
}
