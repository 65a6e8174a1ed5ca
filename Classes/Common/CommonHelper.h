#pragma once
// Small static helpers shared by the game: number formatting, text editing, the wall clock, the
// off-screen marker geometry and the art-name tables of projectiles and aircraft.

#include <cstdint>
#include <string>
#include <vector>

#include "Base/Color.h"
#include "Base/Geometry.h"

namespace kv {
class Node;
class RenderTexture;
class Sprite;
}  // namespace kv

class CommonHelper {
 public:
  // "%d", "%u" and "%0.2f".
  static std::string ConvertToString(int value);
  static std::string ConvertToString(unsigned value);
  static std::string ConvertToString(float value);

  // Removes blanks (space, tab, CR, LF) at both ends. A text made only of blanks is returned
  // unchanged: the credits use lines of spaces as spacers and rely on them keeping their height.
  static std::string trim(const std::string& text);
  // Every occurrence of `from`, left to right; replacements are not searched again. An empty
  // `from` changes nothing.
  static std::string replace(const std::string& text, const std::string& from,
                             const std::string& to);
  // Appends to `out` the non-empty pieces of `text` between occurrences of `separator` (an empty
  // separator gives the whole text as one piece).
  static void split(const std::string& text, const std::string& separator,
                    std::vector<std::string>& out);

  // Wall-clock milliseconds since 1970 (64 bits: the count no longer fits an int).
  static int64_t millisecondNow();

  // Where the ray from the centre of `rect` towards `point` leaves the rectangle, and through
  // which side: `side` is set to 90 top, 270 bottom, 180 right, 0 left. A point at the centre
  // counts as straight right; an empty rectangle or a non-finite point gives the centre, side 0.
  static kv::Vec2 LineIntersectRect(const kv::Vec2& point, const kv::Rect& rect, float& side);

  // A node's rectangle of `size` in world points, as a clip takes it: the node's origin carried to
  // world space, and the size times the product of the node's and all its ancestors' scales.
  // Where that product is negative (a mirrored ancestor), the origin moves back by the size and
  // the size is positive.
  static kv::Rect WorldRect(const kv::Node& node, const kv::Size& size);

  // An outline picture of `sprite`: 24 copies of it tinted `color` at `opacity`, drawn additively
  // (source alpha, one) on a circle of radius `width` around it, every 15 degrees, into a render
  // texture of the sprite's size plus `width` on every side. The texture stands where the sprite
  // stands; the sprite keeps its own position, colour, opacity and blending. nullptr when the
  // sprite is missing, has no size, or `width` is negative or not finite.
  static kv::RenderTexture* createStroke(kv::Sprite* sprite, float width, const kv::Color3B& color,
                                         uint8_t opacity);

  // Art names by art index; "" for an index without art.
  static std::string GetMissileImageName(int index);
  static std::string GetMissileImageShadowName(int index);
  static std::string GetLaserAnimName(int index);
  static std::string GetLaserFireAnimName(int index);
  static std::string GetPlaneImageName(int index);
  static std::string GetPlaneImageShadowName(int index);
  static std::string GetPlanePropellerImageName(int index);
};
