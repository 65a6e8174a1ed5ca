/*
 * Collects stateless helpers for text, time, geometry and picture names; each can be called on its
 * own, in any order. The text functions return new strings, except split, which adds to the
 * caller's list. The geometry functions turn a node's size into a world rectangle and find where a
 * line from a rectangle's centre leaves it. The name functions share one bounds-checked lookup
 * over fixed tables, in which the position of an entry is its index.
 */
#include "Common/CommonHelper.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <limits>

#include "Core/Node.h"

namespace {

constexpr const char* kBlanks = " \t\r\n";

// An index outside the table gives an empty string. The sign is tested before the cast, since a
// negative number would turn into a huge unsigned one.
template <size_t N>
std::string lookup(const std::array<const char*, N>& table, int index) {
  if (index < 0 || static_cast<size_t>(index) >= N) return {};
  return table[static_cast<size_t>(index)];
}

// The index is the missile's position, shared with the shadow table below, so a new entry must go
// to the same place in both. The declared size must match the list too: spare places would hold
// null pointers, from which lookup cannot build a string.
constexpr std::array<const char*, 11> kMissileImages = {
    "missile_rim7.png",  "missile_rim161.png", "missile_san9.png",   "missile_agm84.png",
    "missile_ssn25.png", "missile_ssn27.png",  "missile_bgm109.png", "missile_nuclear.png",
    "missile_df21d.png", "missile_exocet.png", "missile_agm114.png"};
constexpr std::array<const char*, 11> kMissileShadows = {
    "missile_rim7_s.png",  "missile_rim161_s.png", "missile_san9_s.png",   "missile_agm84_s.png",
    "missile_ssn25_s.png", "missile_ssn27_s.png",  "missile_bgm109_s.png", "missile_nuclear_s.png",
    "missile_df21d_s.png", "missile_exocet_s.png", "missile_agm114_s.png"};
// Runs in parallel with the muzzle table: entry i there belongs to the beam at i here.
constexpr std::array<const char*, 5> kLaserBeams = {"laser_cpb", "laser_pc", "laser_mc",
                                                    "laser_hqlc", "laser_wmg"};
constexpr std::array<const char*, 5> kLaserMuzzles = {
    "laser_cpb_fire", "laser_pc_fire", "laser_mc_fire", "laser_hqlc_fire", "laser_wmg_fire"};
// The picture, shadow and rotor tables share one index, so inserting a plane in the middle of one
// means inserting at that place in all three.
constexpr std::array<const char*, 21> kPlaneImages = {
    "plane_f18.png",  "plane_rafale.png", "plane_j15.png",  "plane_su33.png", "plane_j31.png",
    "plane_f3.png",   "plane_t50.png",    "plane_f35.png",  "plane_ah1q.png", "plane_tiger.png",
    "plane_wz10.png", "plane_ah64e.png",  "plane_ah1z.png", "plane_av8.png",  "plane_uh60.png",
    "plane_b52a.png", "plane_b52b.png",   "plane_e3.png",   "plane_a10.png",  "plane_b2.png",
    "plane_c17.png"};
// Entries 15 and 16 have pictures of their own but share one shadow, so a shadow name cannot be
// derived by adding "_s" to the picture's name.
constexpr std::array<const char*, 21> kPlaneShadows = {
    "plane_f18_s.png",  "plane_rafale_s.png", "plane_j15_s.png",  "plane_su33_s.png",
    "plane_j31_s.png",  "plane_f3_s.png",     "plane_t50_s.png",  "plane_f35_s.png",
    "plane_ah1q_s.png", "plane_tiger_s.png",  "plane_wz10_s.png", "plane_ah64e_s.png",
    "plane_ah1z_s.png", "plane_av8_s.png",    "plane_uh60_s.png", "plane_b52_s.png",
    "plane_b52_s.png",  "plane_e3_s.png",     "plane_a10_s.png",  "plane_b2_s.png",
    "plane_c17_s.png"};
// Only helicopters have a rotor picture.
constexpr std::array<const char*, 21> kPlaneRotors = {"",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "plane_ah1q_p.png",
                                                      "plane_tiger_p.png",
                                                      "plane_wz10_p.png",
                                                      "plane_ah64e_p.png",
                                                      "plane_ah1z_p.png",
                                                      "",
                                                      "plane_uh60_p.png",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      "",
                                                      ""};

template <class... Args>
std::string format(const char* fmt, Args... args) {
  char buffer[64];
  const int n = std::snprintf(buffer, sizeof buffer, fmt, args...);
  if (n < 0) return {};
  // The count from snprintf leaves out the closing zero, so 63 characters fit the buffer and 64 do
  // not.
  if (static_cast<size_t>(n) < sizeof buffer) return std::string(buffer, static_cast<size_t>(n));
  // One character more than the text needs, because snprintf also writes the closing zero; the
  // resize below cuts it off again.
  std::string out(static_cast<size_t>(n) + 1, '\0');  // very large floats
  std::snprintf(out.data(), out.size(), fmt, args...);
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace

std::string CommonHelper::ConvertToString(int value) { return format("%d", value); }
std::string CommonHelper::ConvertToString(unsigned value) { return format("%u", value); }
// Always two decimals, rounded: 2 gives "2.00" and 3.14159 gives "3.14".
std::string CommonHelper::ConvertToString(float value) {
  return format("%0.2f", static_cast<double>(value));
}

std::string CommonHelper::trim(const std::string& text) {
  const size_t first = text.find_first_not_of(kBlanks);
  // Text made up of blanks alone comes back unchanged, not emptied.
  if (first == std::string::npos) return text;
  const size_t last = text.find_last_not_of(kBlanks);
  return text.substr(first, last - first + 1);
}

// Works from left to right on the source text and does not search what it has put in, so a
// replacement may contain the searched text without looping. Matches do not overlap: "aaa" with
// "aa" replaced by "b" gives "ba".
std::string CommonHelper::replace(const std::string& text, const std::string& from,
                                  const std::string& to) {
  // An empty search text would match at the same place again and again, and the loop would not
  // end.
  if (from.empty()) return text;
  std::string out;
  size_t start = 0;
  for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
    out.append(text, start, at - start);
    out += to;
    start = at + from.size();
  }
  out.append(text, start, std::string::npos);
  return out;
}

// Adds to the list without clearing it, and drops empty pieces: "a,,b," split at "," adds "a" and
// "b". With an empty separator the whole text is one piece.
void CommonHelper::split(const std::string& text, const std::string& separator,
                         std::vector<std::string>& out) {
  if (separator.empty()) {
    if (!text.empty()) out.push_back(text);
    return;
  }
  size_t start = 0;
  while (start <= text.size()) {
    size_t at = text.find(separator, start);
    // The end of the text counts as a last separator, so the final piece is kept; the start then
    // moves past the size, which ends the loop.
    if (at == std::string::npos) at = text.size();
    if (at > start) out.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

int64_t CommonHelper::millisecondNow() {
  using namespace std::chrono;
  // This is wall-clock time, which jumps when the system clock is set, so the difference of two
  // readings can even be negative.
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The size is multiplied by the scales of the node and all its parents: 100 wide at scale 2 in a
// parent at 0.5 stays 100. Rotation affects the origin only, so the rectangle fits nodes that are
// not turned.
kv::Rect CommonHelper::WorldRect(const kv::Node& node, const kv::Size& size) {
  const kv::Vec2 origin = node.convertToWorldSpace(kv::Vec2());
  float sx = 1, sy = 1;
  for (const kv::Node* at = &node; at; at = at->getParent()) {
    sx *= at->getScaleX();
    sy *= at->getScaleY();
  }
  kv::Rect rect(origin, kv::Size(size.width * sx, size.height * sy));
  // A mirrored node gives a negative size. The rectangle is turned round to cover the same area: x
  // 300 with width -100 becomes x 200 with width 100.
  if (rect.size.width < 0) {
    rect.origin.x += rect.size.width;
    rect.size.width = -rect.size.width;
  }
  if (rect.size.height < 0) {
    rect.origin.y += rect.size.height;
    rect.size.height = -rect.size.height;
  }
  return rect;
}

// Follows the line from the rectangle's centre towards the point to the edge, also when the point
// lies inside. The side comes back as an angle: 0 for the left, 90 for the top, 180 for the right,
// 270 for the bottom.
kv::Vec2 CommonHelper::LineIntersectRect(const kv::Vec2& point, const kv::Rect& rect, float& side) {
  const kv::Vec2 centre(rect.getMidX(), rect.getMidY());
  side = 0;
  const float halfW = rect.size.width * 0.5f;
  const float halfH = rect.size.height * 0.5f;
  // Written as "not greater than 0" so that NaN sizes are caught as well. The centre is returned
  // with side 0, the same value as for the left edge, so the side alone does not reveal this case.
  if (!(halfW > 0) || !(halfH > 0) || !std::isfinite(point.x) || !std::isfinite(point.y) ||
      !std::isfinite(centre.x) || !std::isfinite(centre.y)) {
    return centre;
  }
  kv::Vec2 d = point - centre;
  // A point exactly on the centre has no direction and is treated as lying to the right, which
  // also keeps one of the two divisions below defined.
  if (d.x == 0 && d.y == 0) d.x = 1;
  // Ray parameter at which each pair of sides is reached; the nearer pair is the exit. On an
  // exact corner the top or bottom side wins, as the 45° split does on a square.
  constexpr float kInf = std::numeric_limits<float>::infinity();
  // For a 200 by 100 rectangle at the origin and the point (300, 100), d is (200, 50), so tx is
  // 0.5 and ty is 1. The right side is reached first, at (200, 75), with side 180.
  const float tx = d.x != 0 ? halfW / std::fabs(d.x) : kInf;
  const float ty = d.y != 0 ? halfH / std::fabs(d.y) : kInf;
  // Clamped because rounding can put the along-side coordinate a hair past the corner.
  if (tx < ty) {
    side = d.x > 0 ? 180.0f : 0.0f;
    return {d.x > 0 ? rect.getMaxX() : rect.getMinX(),
            std::clamp(centre.y + d.y * tx, rect.getMinY(), rect.getMaxY())};
  }
  side = d.y > 0 ? 90.0f : 270.0f;
  return {std::clamp(centre.x + d.x * ty, rect.getMinX(), rect.getMaxX()),
          d.y > 0 ? rect.getMaxY() : rect.getMinY()};
}

std::string CommonHelper::GetMissileImageName(int index) { return lookup(kMissileImages, index); }
std::string CommonHelper::GetMissileImageShadowName(int index) {
  return lookup(kMissileShadows, index);
}
std::string CommonHelper::GetLaserAnimName(int index) { return lookup(kLaserBeams, index); }
std::string CommonHelper::GetLaserFireAnimName(int index) { return lookup(kLaserMuzzles, index); }
std::string CommonHelper::GetPlaneImageName(int index) { return lookup(kPlaneImages, index); }
std::string CommonHelper::GetPlaneImageShadowName(int index) {
  return lookup(kPlaneShadows, index);
}
// An empty result has two meanings: index 13 is a plane without a rotor, while 21 is outside the
// table.
std::string CommonHelper::GetPlanePropellerImageName(int index) {
  return lookup(kPlaneRotors, index);
}
