// The SCML loader on arbitrary bytes, then every animation it accepted played over a grid of
// times: never crashes, never reads outside the model, and every pose is finite.

#include <algorithm>
#include <cmath>
#include <vector>

#include "Animation/ScmlAnimation.h"
#include "Animation/ScmlPlayback.h"
#include "FuzzTestSupport.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  kv::fuzz::quietLogs();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  kv::RefPtr<scml::ScmlAnimation> file(kv::createAutoreleased<scml::ScmlAnimation>());
  const bool loaded = file->initWithData(reinterpret_cast<const char*>(data), size, "fuzz.scml");
  // A refused input must leave both lists empty, so the loops below then have nothing to play.
  KV_FUZZ_CHECK(loaded || (file->getEntities().empty() && file->getFolders().empty()));
  std::vector<scml::ObjectPose> poses;
  for (const scml::Entity& entity : file->getEntities()) {
    for (const scml::Animation& animation : entity.animations) {
      // No single key is known to apply at a sampled time, so the largest reference count over all
      // mainline keys serves as the upper bound on poses.
      size_t mostRefs = 0;
      for (const scml::MainlineKey& key : animation.mainline.keys) mostRefs = std::max(mostRefs, key.objectRefs.size());
      // Seventeen samples with both ends included: for a length of 1000, step 4 passes 0.25, 1.0
      // and 1000.
      for (int step = 0; step <= 16; ++step) {
        const double tau = scml::animationTime(step / 16.0, animation.length / 1000.0, animation.length);
        KV_FUZZ_CHECK(std::isfinite(tau));
        if (!scml::computePoses(animation, file->getFolders(), tau, poses)) continue;
        KV_FUZZ_CHECK(poses.size() <= mostRefs);
        for (const scml::ObjectPose& p : poses) {
          KV_FUZZ_CHECK(p.file != nullptr);
          for (float v : {p.x, p.y, p.pivotX, p.pivotY, p.angle, p.scaleX, p.scaleY, p.alpha})
            KV_FUZZ_CHECK(std::isfinite(v));
        }
      }
    }
  }
  // The local reference goes before the drain, so the pool's release can free the model before the
  // next input.
  file.reset();
  kv::AutoreleasePool::getInstance().drain();
  return 0;
}
