// The placeholder art as the build draws it: the text on a picture sits inside its box with room
// to spare, never touching the border.

#include <gtest/gtest.h>

#include <string>

#include "Assets/Image.h"

namespace {

// Leftmost and rightmost column holding a white text pixel; -1 when there is none.
std::pair<int, int> whiteColumns(const kv::Image& image) {
  int left = -1, right = -1;
  const std::vector<uint8_t>& px = image.getData();
  for (int y = 0; y < image.getHeight(); ++y) {
    for (int x = 0; x < image.getWidth(); ++x) {
      const uint8_t* p = &px[(static_cast<size_t>(y) * image.getWidth() + x) * 4];
      if (p[0] < 235 || p[1] < 235 || p[2] < 235 || p[3] < 235) continue;
      if (left < 0 || x < left) left = x;
      right = std::max(right, x);
    }
  }
  return {left, right};
}

TEST(PlaceholderArt, TextKeepsClearOfBothSidesOfItsBox) {
  // The two logo pictures: one long word on a box, and a short line on a wide one.
  for (const char* name : {"logo_cube.png", "logo_text.png"}) {
    SCOPED_TRACE(name);
    kv::Image image;
    ASSERT_TRUE(image.initWithImageFile(std::string(KV_BINARY_DIR) + "/Resources/iphone/" + name));
    const auto [left, right] = whiteColumns(image);
    ASSERT_GE(left, 0) << "no text drawn";
    const int margin = image.getWidth() / 16;
    EXPECT_GE(left, margin);
    EXPECT_LE(right, image.getWidth() - 1 - margin);
  }
}

}  // namespace
