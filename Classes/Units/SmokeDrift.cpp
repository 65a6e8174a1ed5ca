/*
 * Makes the random choices for a smoke puff; each call consumes draws of the shared generator, so
 * call order affects later results.
 */
#include "Units/SmokeDrift.h"

#include "Base/Random.h"

namespace {

const char* const kSmokePictures[] = {"smoke.png", "smoke1.png", "smoke2.png", "smoke3.png"};

}  // namespace

SmokeSpin DrawSmokeSpin() {
  SmokeSpin spin;
  spin.rotation = static_cast<float>(static_cast<int>(kv::random01() * 359 * 100) % 360);
  // Whole seconds from 5 to 16: a draw of 0.5 gives 550, remainder 10, period 15.
  spin.period = static_cast<float>(static_cast<int>(kv::random01() * 11 * 100) % 12 + 5);
  const bool clockwise = static_cast<int>(kv::random01() * 100) % 2 == 1;
  spin.angle = clockwise ? 360 : -360;
  return spin;
}

const char* DrawSmokePicture() {
  const int index = static_cast<int>(kv::random01() * 3 * 100) % 4;
  return kSmokePictures[index];
}
