#pragma once
// A sprite of a whole image file that never fails: a missing or damaged file gives the engine's
// visible placeholder (logged) instead of nullptr, so a screen without its art still shows. A name
// that breaks the path rule (FileUtils::isSafeRelativeName) counts as a missing file.

#include <string>

namespace kv {
class Sprite;
}

kv::Sprite* CreateImageSprite(const std::string& file);
