#pragma once
// A sprite drawn through a fragment shader of its own: greyscale by default (locked or unearned
// icons), or a shader file given at creation that receives hue, saturation and lightness through
// the uniform "v_hsl". Setting the public `normalColor` draws it as a plain sprite.
//
// Greyscale: grey = dot(texture rgb, (0.299, 0.587, 0.114)), output (grey, grey, grey, texture
// alpha); the vertex colour is not applied.
//
// Shader files are read and compiled once per file name and shared by every ColorSprite using
// that file. A file that is missing, too large or does not compile is logged and the sprite
// draws with the standard shader.
//
// Each draw in its own shader is one draw call of its own (the counter rises by one).

#include <string>

#include "Sprites/Sprite.h"

namespace kv {
class SpriteFrame;
}

class ColorSprite : public kv::Sprite {
 public:
  static constexpr size_t kMaxShaderBytes = 64 * 1024;

  // From an image file, greyscale; nullptr when the image does not load.
  static ColorSprite* create(const std::string& picture);
  // From an image file, with fragment shader file shaderName + ".fsh" and its HSL uniform.
  static ColorSprite* create(const std::string& picture, const std::string& shaderName);
  // Greyscale; nullptr when the frame is missing.
  static ColorSprite* createWithSpriteFrame(kv::SpriteFrame* frame);
  static ColorSprite* createWithSpriteFrameName(const std::string& name);

  // On a sprite made by create() (the plain set-up); shaderName empty: greyscale.
  bool initWithPicture(const std::string& picture, const std::string& shaderName);
  bool initWithFrame(kv::SpriteFrame* frame);

  void SetHSL(float hue, float saturation, float lightness);
  bool isHSLMode() const { return m_hslMode; }
  // The location of "v_hsl" in the sprite's program; -1 when it has none.
  int getHSLLocation() const { return m_hslLocation; }
  const std::string& getShaderName() const { return m_shaderName; }

  void draw(kv::Renderer& renderer) override;

  bool normalColor = false;

 private:
  void setUpShader();

  std::string m_shaderName;  // file name without ".fsh"; empty for greyscale
  bool m_hslMode = false;
  float m_hue = 0, m_saturation = 0, m_lightness = 0;
  int m_hslLocation = -1;
};
