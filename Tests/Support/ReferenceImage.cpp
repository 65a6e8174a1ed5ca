/*
 * Compares a screenshot with a stored PNG pixel by pixel, or overwrites that PNG when the
 * environment asks for it. The ASSERT checks return from this function only, so the calling test
 * carries on after a failure here.
 */
#include "ReferenceImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Assets/Image.h"

namespace kv::test {

void expectMatchesReference(const std::string& fixtureDir, const std::string& name, const kv::Image& image,
                            ImageTolerance tolerance) {
  const std::string reference = fixtureDir + "/reference/" + name + ".png";
  const char* update = std::getenv("KV_UPDATE_REFERENCES");
  if (update && std::string(update) == "1") {
    ASSERT_TRUE(image.saveToFile(reference)) << reference;
    std::printf("reference rewritten: %s\n", reference.c_str());
    return;
  }
  kv::Image expected;
  ASSERT_TRUE(expected.initWithImageFile(reference))
      << "no reference " << reference << " (run with KV_UPDATE_REFERENCES=1 to make it)";
  // Equal sizes are required before the loop, which walks both buffers with one index.
  ASSERT_EQ(expected.getWidth(), image.getWidth());
  ASSERT_EQ(expected.getHeight(), image.getHeight());
  size_t differing = 0;
  int worst = 0;
  const auto& a = expected.getData();
  const auto& b = image.getData();
  for (size_t i = 0; i < a.size(); i += 4) {
    int d = 0;
    // A pixel's difference is its largest channel difference, alpha included: (10, 0, 0, 255)
    // against (4, 9, 0, 255) gives 9, which a channel tolerance of 8 counts as differing.
    for (int c = 0; c < 4; ++c) d = std::max(d, std::abs(a[i + c] - b[i + c]));
    worst = std::max(worst, d);
    differing += d > tolerance.channel;
  }
  const double fraction = static_cast<double>(differing) / static_cast<double>(a.size() / 4);
  // Exactly the allowed share still passes: at 480 × 320 and 0.005, 768 differing pixels are
  // accepted and 769 are not.
  if (fraction > tolerance.fraction) {
    const std::string dir = std::string(KV_BINARY_DIR) + "/render-failures/";
    std::filesystem::create_directories(dir);
    image.saveToFile(dir + name + ".png");
    ADD_FAILURE() << name << ": " << differing << " pixels (" << fraction * 100 << " %) differ by more than "
                  << tolerance.channel << " (worst " << worst << "); allowed " << tolerance.fraction * 100
                  << " %. Actual image: " << dir << name << ".png";
  }
}

}  // namespace kv::test
