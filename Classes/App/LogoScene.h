#pragma once
// The first scene: the maker's logo on black for 3.5 s (wait 0.3, fade in 0.1, settle 0.1,
// hold 2, fade out 1), then the loading scene replaces it. Its two textures leave the texture
// cache when it exits.

#include "Core/Scene.h"

namespace kv {
class Sprite;
}

class LogoScene : public kv::Scene {
 public:
  static LogoScene* scene();
  bool init() override;
  void onEnter() override;
  void onExit() override;

  kv::Sprite* GetCube() const { return m_cube; }

 private:
  void GotoLoading();

  kv::Sprite* m_cube = nullptr;  // a child; owned by the scene graph
};
