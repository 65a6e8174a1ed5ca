#pragma once
// Screenshot comparison for the pixel tests.

#include <string>

namespace kv {
class Image;
}

namespace kv::test {

// A pixel differs when any channel is off by more than `channel`; at most `fraction` of the pixels
// may differ.
struct ImageTolerance {
  int channel = 8;
  double fraction = 0.005;
};

// Compares `image` with <fixtureDir>/reference/<name>.png and adds a test failure when they differ
// by more than the tolerance; the actual image is then kept under <build>/render-failures/ for a
// look. With KV_UPDATE_REFERENCES=1 in the environment it rewrites the reference instead.
void expectMatchesReference(const std::string& fixtureDir, const std::string& name, const kv::Image& image,
                            ImageTolerance tolerance = {});

}  // namespace kv::test
