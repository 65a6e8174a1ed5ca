#pragma once
// A sprite of a whole image file that never fails: a missing or damaged file gives the engine's
// visible placeholder (logged) instead of nullptr, so a screen without its art still shows.

#include <string>

namespace kv {
class Sprite;
}

kv::Sprite* CreateImageSprite(const std::string& file);
