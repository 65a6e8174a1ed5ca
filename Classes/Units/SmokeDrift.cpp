#include "Units/SmokeDrift.h"

#include <algorithm>
#include <cmath>

#include "Base/Random.h"
#include "Base/TimeTolerance.h"
#include "Units/BattleEffects.h"

namespace {

const char* const kSmokePictures[] = {"smoke.png", "smoke1.png", "smoke2.png", "smoke3.png"};

}  // namespace

SmokeSpin DrawSmokeSpin() {
  SmokeSpin spin;
  spin.rotation = static_cast<float>(static_cast<int>(kv::random01() * 359 * 100) % 360);
  spin.period = static_cast<float>(static_cast<int>(kv::random01() * 11 * 100) % 12 + 5);
  const bool clockwise = static_cast<int>(kv::random01() * 100) % 2 == 1;
  spin.angle = clockwise ? 360 : -360;
  return spin;
}

const char* DrawSmokePicture() {
  const int index = static_cast<int>(kv::random01() * 3 * 100) % 4;
  return kSmokePictures[index];
}

float SmokeCurve::Duration() const { return std::max(SmokeEffectNode::kGrowTime, fadeTime); }

SmokeCurve::Look SmokeCurve::At(double elapsed) const {
  Look look;
  const float grow = std::min(float(elapsed / SmokeEffectNode::kGrowTime), 1.0f);
  look.scaleX = grow >= 1 ? endScale : fromScaleX + (endScale - fromScaleX) * grow;
  look.scaleY = grow >= 1 ? endScale : fromScaleY + (endScale - fromScaleY) * grow;
  const float fade = fadeTime > 0 ? std::min(float(elapsed / fadeTime), 1.0f) : 1.0f;
  const long opacity =
      fade >= 1 ? 0 : std::lround(float(fromOpacity) + float(0 - fromOpacity) * fade);
  look.opacity = static_cast<uint8_t>(std::clamp(opacity, 0L, 255L));
  // Each full turn starts again from where the last one ended, as a repeated turn would.
  const double turns = elapsed / spinPeriod;
  const double whole = std::floor(turns);
  look.rotation = float(fromRotation + spinAngle * whole) + spinAngle * float(turns - whole);
  return look;
}

SmokeProgress SmokeProgressAt(double elapsed, float duration) {
  if (elapsed >= duration - kv::kTimeEpsilon) return {true, double(1.0f) * duration};
  const float t = static_cast<float>(std::clamp(elapsed / duration, 0.0, 1.0));
  return {false, double(t) * duration};
}
