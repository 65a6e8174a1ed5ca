// A whole-image sprite never fails, and a name outside the path rule (as a data file may hold) is a
// missing picture: the placeholder with its name, never a file found by climbing out of the
// resources.
#include <gtest/gtest.h>

#include "Common/ImageSprite.h"
#include "LogCapture.h"
#include "Sprites/Sprite.h"
#include "SpritesTestSupport.h"

namespace {

class ImageSpriteTest : public kv::test::SpritesTest {};

TEST_F(ImageSpriteTest, ANameOutsideThePathRuleIsAMissingPicture) {
  const kv::Color4B white(255, 255, 255, 255);
  writeSolidPng("ok.png", 4, 4, white);
  const std::string outside =
      writeSolidPng("../outside.png", 4, 4, white);  // beside the resource root
  kv::Sprite* ok = CreateImageSprite("ok.png");
  ASSERT_NE(ok, nullptr);
  EXPECT_FALSE(ok->isPlaceholder());
  kv::test::LogCapture refusals;  // each missing picture is logged with its name
  for (const std::string& name :
       {std::string("../outside.png"), outside, std::string("missing.png")}) {
    SCOPED_TRACE(name);
    kv::Sprite* sprite = CreateImageSprite(name);
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(sprite->isPlaceholder());
    EXPECT_EQ(sprite->getMissingName(), name);
    EXPECT_TRUE(refusals.containsAt(kv::LogLevel::Error, "missing frame " + name));
  }
}

}  // namespace
