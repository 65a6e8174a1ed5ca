// The missing-art picture: the name written on the box must be readable and every name, however
// long or strange, must give a sound picture.

#include "Sprites/PlaceholderArt.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Assets/Image.h"

namespace {

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool operator==(const Picture& o) const {
    return width == o.width && height == o.height && pixels == o.pixels;
  }
};

Picture draw(const std::string& name) {
  kv::Image image;
  EXPECT_TRUE(kv::drawPlaceholderImage(name, &image)) << name;
  return {image.getWidth(), image.getHeight(), image.getData()};
}

// Rows holding a white pixel (the writing; the box itself has none).
std::vector<int> writtenRows(const Picture& p) {
  std::vector<int> rows;
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      const uint8_t* px = &p.pixels[(static_cast<size_t>(y) * p.width + x) * 4];
      if (px[0] == 255 && px[1] == 255 && px[2] == 255) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

TEST(PlaceholderArtTest, TheBareBoxHasNoWriting) {
  const Picture box = draw("");
  EXPECT_EQ(box.width, kv::kPlaceholderBoxSide);
  EXPECT_EQ(box.height, kv::kPlaceholderBoxSide);
  EXPECT_TRUE(writtenRows(box).empty());
}

TEST(PlaceholderArtTest, TheNameIsWrittenAcrossTheMiddleAndWidensThePicture) {
  const Picture ace = draw("ace_icon9.png");
  EXPECT_EQ(ace.height, kv::kPlaceholderBoxSide);
  EXPECT_GT(ace.width, kv::kPlaceholderBoxSide);  // 13 characters do not fit 32 pixels
  const std::vector<int> rows = writtenRows(ace);
  ASSERT_FALSE(rows.empty());
  // Centred on the box's middle, well inside it.
  EXPECT_NEAR((rows.front() + rows.back()) / 2.0, kv::kPlaceholderBoxSide / 2.0, 1.5);
  EXPECT_GT(rows.front(), 4);
  EXPECT_LT(rows.back(), kv::kPlaceholderBoxSide - 4);
  // A short name keeps the box's width.
  EXPECT_EQ(draw("a").width, kv::kPlaceholderBoxSide);
}

// Each letter and digit must be told apart, or the name cannot be read.
TEST(PlaceholderArtTest, EveryLetterAndDigitLooksDifferent) {
  const std::string shown = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-/():?";
  std::vector<Picture> pictures;
  for (char c : shown) pictures.push_back(draw(std::string(1, c)));
  for (size_t i = 0; i < shown.size(); ++i) {
    EXPECT_FALSE(writtenRows(pictures[i]).empty()) << shown[i];
    for (size_t j = 0; j < i; ++j)
      EXPECT_FALSE(pictures[i] == pictures[j]) << shown[i] << " looks like " << shown[j];
  }
}

TEST(PlaceholderArtTest, NamesTheFontDoesNotHoldStillGiveASoundPicture) {
  const struct {
    const char* what;
    std::string name;
    std::string drawnAs;
  } cases[] = {
      {"small letters show as capitals", "ace_icon9.png", "ACE_ICON9.PNG"},
      {"bytes outside the font show as '?'", "\xC3\xA9t\xC3\xA9", "??T??"},
      {"control characters and NUL", std::string("a\0\tb", 4), "A??B"},
      {"a name past the limit is cut", std::string(5000, 'x'),
       std::string(kv::kMaxPlaceholderNameChars, 'X')},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(draw(c.name) == draw(c.drawnAs));
  }
}

}  // namespace
