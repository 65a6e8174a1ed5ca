/*
 * Folds the angle into the first quadrant, finds the crossing there, and mirrors it back with the
 * signs sx and sy.
 */
#include "Script/LineCrossQuad.h"

#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
double Radians(double degrees) { return degrees * kPi / 180.0; }
}  // namespace

kv::Vec2 LineCrossQuad(float angle, const kv::Size& size) {
  // fmod before any conversion to int: a huge angle must not overflow.
  double a = std::isfinite(angle) ? std::fmod(std::trunc(double(angle)), 360.0) : 0.0;
  // fmod keeps the sign, so -30 becomes 330, which folds to 30 with sy = -1.
  if (a < 0) a += 360.0;

  float sx = 1, sy = 1;
  if (a >= 90 && a <= 180) {
    a = 180 - a;
    sx = -1;
  } else if (a >= 180 && a <= 270) {
    a = a - 180;
    sx = -1;
    sy = -1;
  } else if (a >= 270 && a <= 360) {
    a = 360 - a;
    sy = -1;
  }

  const double w = size.width;
  const double h = size.height;
  const double corner = std::atan2(h, w) * 180.0 / kPi;
  double x = 0;
  double y = 0;
  // Up to the corner's angle the ray meets the vertical side, beyond it the horizontal one. For
  // 200 by 100 the corner is near 26.6 degrees, so 45 gives (50, 50).
  if (a <= corner) {
    x = w / 2;
    y = std::tan(Radians(a)) * w / 2;
  } else {
    y = h / 2;
    x = a == 90 ? 0.0 : (h / 2) / std::tan(Radians(a));
  }
  return kv::Vec2(float(x * sx), float(y * sy));
}
